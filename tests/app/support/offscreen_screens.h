// Screens of the offscreen platform for the tests whose rules depend on the
// screen: where the main window opens, how wide it may grow, and how its
// twips become pixels. The platform's own single screen, 800 by 800 pixels,
// is narrower than the main window.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <initializer_list>

namespace quenlark::app::testing {

struct OffscreenScreen {
  const char* name;
  int width;
  int height;
  int logicalDpi;
};

// Gives the offscreen platform these screens, side by side from the left,
// each at its own logical DPI without scaling. Must run before the
// QApplication is made, so a test file calls it from a namespace-scope
// initialiser. A run on another platform (QT_QPA_PLATFORM naming it) keeps
// its own screens; the result tells whether the screens were set up.
inline bool UseOffscreenScreens(std::initializer_list<OffscreenScreen> screens) {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && platform != "offscreen") return false;
  static QTemporaryDir folder;
  if (!folder.isValid()) return false;
  QByteArray json = R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true, "screens": [)";
  int left = 0;
  bool first = true;
  for (const OffscreenScreen& screen : screens) {
    if (!first) json += ',';
    first = false;
    json += QByteArray(R"({"name": ")") + screen.name + R"(", "x": )" + QByteArray::number(left) +
            R"(, "y": 0, "width": )" + QByteArray::number(screen.width) + R"(, "height": )" +
            QByteArray::number(screen.height) + R"(, "logicalDpi": )" + QByteArray::number(screen.logicalDpi) +
            R"(, "logicalBaseDpi": )" + QByteArray::number(screen.logicalDpi) + R"(, "dpr": 1})";
    left += screen.width;
  }
  json += "]}";
  QFile config(folder.filePath(QStringLiteral("screens.json")));
  if (!config.open(QIODevice::WriteOnly) || config.write(json) != json.size()) return false;
  config.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
  return true;
}

}  // namespace quenlark::app::testing
