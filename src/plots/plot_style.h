// What every plot shares: its fonts, its colours (all readable on the white
// the plots are painted on) and the crossing of the core's text into Qt.
// Fonts have pixel sizes, so that a plot has the same layout on the screen,
// in a PNG and in an SVG whatever their resolution.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "base/text.h"

namespace quenlark {

enum class PlotFont {
  kTitle,  // the phrase or the chart's title
  kLabel,  // file names, phrases, axis names
  kSmall,  // rates, figures, scale numbers
};

inline QFont PlotFontOf(PlotFont kind) {
  // The program's font; fontconfig gives Liberation Sans where Arial is missing.
  QFont font(QStringLiteral("Arial"));
  switch (kind) {
    case PlotFont::kTitle:
      font.setPixelSize(16);
      font.setBold(true);
      break;
    case PlotFont::kLabel: font.setPixelSize(13); break;
    case PlotFont::kSmall: font.setPixelSize(11); break;
  }
  return font;
}

inline const QColor kPlotBackground = Qt::white;
inline const QColor kPlotInk{0x20, 0x20, 0x20};       // text and axes
inline const QColor kPlotMutedInk{0x55, 0x55, 0x55};  // figures beside the text
inline const QColor kPlotGrid{0xe6, 0xe6, 0xe6};      // guide lines, kept faint under the marks
inline const QColor kPlotStrip{0xcf, 0xd6, 0xe0};     // the bar of a dispersion strip
inline const QColor kPlotMark{0x17, 0x45, 0x7a};      // occurrences and the rank/frequency line
inline const QColor kPlotBar{0x4a, 0x78, 0xb0};       // the bars of the top phrases

inline QString PlotText(TextView text) {
  std::u16string units = EncodeUtf16(text);
  return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

}  // namespace quenlark
