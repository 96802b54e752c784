#include "app/desktop_launch.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "app/message_service.h"
#include "app/qt_text.h"

namespace quenlark::app {
namespace {

// The error code of a refused open action. The desktop gives no reason, so
// the code-specific notes of the message (kept for the codes Windows
// reports) never apply to it.
constexpr int kOpenRefused = -1;

UrlOpener& Opener() {
  static UrlOpener opener;
  return opener;
}

bool Open(const QUrl& url) {
  const UrlOpener& opener = Opener();
  return opener ? opener(url) : QDesktopServices::openUrl(url);
}

// Every "http:" in the address, in any mixture of case, as "https:".
Text WithSecureScheme(const Text& address) {
  static const Text kPlain = U"http:";
  static const Text kSecure = U"https:";
  Text out;
  out.reserve(address.size() + 8);
  TextView view = address;
  size_t i = 0;
  while (i < address.size()) {
    if (ToLower(view.substr(i, kPlain.size())) == kPlain) {
      out += kSecure;
      i += kPlain.size();
    } else {
      out += address[i++];
    }
  }
  return out;
}

// The part after the last "." of the address's last path element, lower
// case; empty when that element has no ".".
Text AddressExtension(const Text& address) {
  size_t slash = address.rfind(U'/');
  TextView name = TextView(address).substr(slash == Text::npos ? 0 : slash + 1);
  size_t dot = name.rfind(U'.');
  return dot == TextView::npos ? Text() : ToLower(name.substr(dot + 1));
}

Text LaunchFailureMessage(int code, const Text& extension) {
  Text message = T("Error launching web browser, error code =") + U" " + IntegerText(code) + U".";
  switch (code) {
    case 31:
      message += kLineBreak + kLineBreak + T("File extension '") + extension +
                 T("' is not associated with any application program.");
      break;
    case 8: message += kLineBreak + kLineBreak + T("Out of memory."); break;
    case 2: message += kLineBreak + kLineBreak + T("Please try once more."); break;
    default: break;
  }
  return message;
}

}  // namespace

Text OnlineManualAddress() { return T(QUENLARK_MANUAL_URL); }

bool LaunchWebPage(QWidget* parent, const Text& address) {
  Text secure = WithSecureScheme(address);
  if (Open(QUrl(ToQString(secure), QUrl::TolerantMode))) return true;
  MessageService::Show(parent, LaunchFailureMessage(kOpenRefused, AddressExtension(secure)),
                       T("Cannot launch web browser"), MessageIcon::kExclamation);
  return false;
}

bool OpenWithAssociatedProgram(QWidget* parent, const Text& path, bool report, bool hint) {
  QString file = ToQString(path);
  QFileInfo info(file);
  bool accepted = info.isFile() && info.isExecutable() ? StartProgram(path) : Open(QUrl::fromLocalFile(file));
  if (accepted) return true;
  if (report) {
    Text message = T("Error when opening file ") + path + U".";
    if (hint) message += kLineBreak + T("Perhaps the file extension has no association.");
    MessageService::Show(parent, message, T("Error"), MessageIcon::kExclamation);
  }
  return false;
}

bool StartProgram(const Text& path) { return QProcess::startDetached(ToQString(path), {}); }

void SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

}  // namespace quenlark::app
