// Text crosses between the core (code points) and Qt (UTF-16) only here.
#pragma once

#include <QString>

#include "base/text.h"

namespace quenlark::app {

inline QString ToQString(TextView text) {
  std::u16string units = EncodeUtf16(text);
  return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

inline Text FromQString(const QString& text) {
  return DecodeUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                         static_cast<size_t>(text.size())));
}

// The core joins lines with CR LF; Qt's text widgets break lines at LF.
inline QString ToDisplayText(TextView text) {
  QString shown = ToQString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

}  // namespace quenlark::app
