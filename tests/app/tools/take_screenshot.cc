// Takes a screenshot of the main window after a count of one file, for the
// manual and the README: quenlark_screenshot INPUT OUTPUT.png. Every dialog
// is answered from a script (Yes to the common-words question), so it runs
// on any platform, offscreen included.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include "app/main_window.h"
#include "app/message_service.h"
#include "app/qt_text.h"
#include "app/support/app_test_support.h"
#include "base/program_folder.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fputs("usage: quenlark_screenshot INPUT OUTPUT.png\n", stderr);
    return 2;
  }
  quenlark::app::testing::ScriptAllDialogs();
  quenlark::app::MessageService::SetNextAnswers({quenlark::Answer::kYes});
  quenlark::app::MainWindow window(quenlark::ProgramFolder());
  // The input box shows the file's own name, not the folders of this machine.
  const QFileInfo input(QString::fromLocal8Bit(argv[1]));
  const QString output = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
  QDir::setCurrent(input.absolutePath());
  if (!window.StartUp({quenlark::app::StartSource::Kind::kFile, quenlark::app::FromQString(input.fileName())}))
    return 1;
  auto* count = window.findChild<QPushButton*>(QStringLiteral("cmdCountPhrases"));
  QTest::mouseClick(count, Qt::LeftButton);
  // A second of refresh, so that the enabled states settle as a user sees them.
  QTest::qWait(1200);
  if (!window.grab().save(output)) return 1;
  return 0;
}
