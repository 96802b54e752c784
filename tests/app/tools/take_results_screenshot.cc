// Takes a screenshot of a window of a count's results, for the manual and
// the README: the concordance window of one phrase with its dispersion plot,
// or the charts window, after a count of phrases of 2 to 4 words in a folder
// of texts:
//   quenlark_results_screenshot concordance FOLDER PHRASE OUTPUT.png
//   quenlark_results_screenshot charts FOLDER OUTPUT.png
// Every dialog is answered from a script, so it runs on any platform,
// offscreen included.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <cstdio>

#include "app/charts_window.h"
#include "app/concordance_window.h"
#include "app/file_dialog_service.h"
#include "app/main_window.h"
#include "app/message_service.h"
#include "app/qt_text.h"
#include "app/support/app_test_support.h"
#include "base/program_folder.h"

namespace {

using namespace quenlark;
using namespace quenlark::app;

template <typename W>
W* Control(const QWidget& window, const char* name) {
  return window.findChild<W*>(QString::fromLatin1(name));
}

// The caret on the listed line of `phrase` ("  phrase" ends the line).
bool PutCaretOn(MainWindow& window, const QString& phrase) {
  auto* box = Control<QPlainTextEdit>(window, "txbOutput");
  for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
    if (!block.text().endsWith(QStringLiteral("  ") + phrase)) continue;
    box->setTextCursor(QTextCursor(block));
    return true;
  }
  return false;
}

int Usage() {
  std::fputs("usage: quenlark_results_screenshot concordance FOLDER PHRASE OUTPUT.png\n"
             "       quenlark_results_screenshot charts FOLDER OUTPUT.png\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  const bool concordance = mode == QStringLiteral("concordance");
  if (!(concordance && argc == 5) && !(mode == QStringLiteral("charts") && argc == 4)) return Usage();
  const QFileInfo folder(QString::fromLocal8Bit(argv[2]));
  const QString output = QFileInfo(QString::fromLocal8Bit(argv[argc - 1])).absoluteFilePath();
  quenlark::app::testing::ScriptAllDialogs();
  MessageService::SetNextAnswers({Answer::kYes});
  MainWindow window(ProgramFolder());
  // The folder is named as the window shows it, without this machine's
  // folders; the report goes to a scratch file.
  QTemporaryDir scratch;
  QDir::setCurrent(folder.absolutePath());
  if (!window.StartUp({StartSource::Kind::kFolder, FromQString(folder.fileName())})) return 1;
  FileDialogService::SetNextPaths({FromQString(scratch.filePath(QStringLiteral("report.txt")))});
  QTest::mouseClick(Control<QPushButton>(window, "cmdFile_1"), Qt::LeftButton);
  Control<QComboBox>(window, "cboPhraseLength_0")->setCurrentIndex(0);
  Control<QComboBox>(window, "cboPhraseLength_1")->setCurrentIndex(2);
  QTest::mouseClick(Control<QPushButton>(window, "cmdCountPhrases"), Qt::LeftButton);

  QWidget* shown = nullptr;
  if (concordance) {
    if (!PutCaretOn(window, QString::fromLocal8Bit(argv[3]))) {
      std::fputs("the phrase is not listed\n", stderr);
      return 1;
    }
    QTest::mouseClick(Control<QPushButton>(window, "cmdConcordance"), Qt::LeftButton);
    ConcordanceWindow* lines = window.concordanceWindow();
    if (!lines || !QTest::qWaitFor([lines] { return !lines->Finding(); }, 30000)) return 1;
    shown = lines;
  } else {
    QTest::mouseClick(Control<QPushButton>(window, "cmdCharts"), Qt::LeftButton);
    shown = window.chartsWindow();
  }
  if (!shown || !QTest::qWaitForWindowExposed(shown)) return 1;
  // Time for the layout and the paint to settle, as a user sees them.
  QTest::qWait(500);
  if (!shown->grab().save(output)) return 1;
  return 0;
}
