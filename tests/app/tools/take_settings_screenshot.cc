// Takes a screenshot of the settings window as it stands after start-up
// with the English common words loaded and a few extra words typed, for the
// manual and the README: quenlark_settings_screenshot OUTPUT.png. Every
// dialog is answered from a script, so it runs on any platform, offscreen
// included.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <cstdio>

#include "app/message_service.h"
#include "app/support/app_test_support.h"
#include "app/support/settings_window_host_stub.h"
#include "base/program_folder.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fputs("usage: quenlark_settings_screenshot OUTPUT.png\n", stderr);
    return 2;
  }
  quenlark::app::testing::ScriptAllDialogs();
  const QString output = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  // The list shows the common-word file's own name, not the folders of this
  // machine.
  QDir::setCurrent(QString::fromStdString(quenlark::ProgramFolder().string()));
  quenlark::app::testing::SettingsWindowHostStub host(".");
  if (!host.StartUp(/*englishWords=*/true)) return 1;
  host.window().Open();
  if (!QTest::qWaitForWindowExposed(&host.window())) return 1;
  auto* extraWords = host.window().findChild<QLineEdit*>(QStringLiteral("txbWordsToIgnoreOrCount_0"));
  extraWords->setText(QStringLiteral("ibid viz"));
  QTest::keyClick(extraWords, Qt::Key_Return);
  QTest::qWait(200);
  // What the main window's one-second refresh shows; the stand-in has none.
  host.window().RefreshControls();
  if (!host.window().grab().save(output)) return 1;
  return 0;
}
