// Takes a screenshot of a window of a count's results, for the manual and
// the README: the concordance window of one phrase with its dispersion plot,
// the charts window or the explanation of a typed phrase, after a count of
// phrases of 2 to 4 words in a folder of texts; or the key phrases of one
// text against another of the same folder, counted alike:
//   quenlark_results_screenshot concordance FOLDER PHRASE OUTPUT.png
//   quenlark_results_screenshot charts FOLDER OUTPUT.png
//   quenlark_results_screenshot explain FOLDER PHRASE OUTPUT.png
//   quenlark_results_screenshot keyphrases TARGET REFERENCE OUTPUT.png
// Every dialog is answered from a script, so it runs on any platform,
// offscreen included.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <cstdio>

#include "app/charts_window.h"
#include "app/concordance_window.h"
#include "app/explain_window.h"
#include "app/file_dialog_service.h"
#include "app/key_phrases_window.h"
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
             "       quenlark_results_screenshot charts FOLDER OUTPUT.png\n"
             "       quenlark_results_screenshot explain FOLDER PHRASE OUTPUT.png\n"
             "       quenlark_results_screenshot keyphrases TARGET REFERENCE OUTPUT.png\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  const bool concordance = mode == QStringLiteral("concordance");
  const bool explain = mode == QStringLiteral("explain");
  const bool keyPhrases = mode == QStringLiteral("keyphrases");
  if (!((concordance || explain || keyPhrases) && argc == 5) && !(mode == QStringLiteral("charts") && argc == 4))
    return Usage();
  const QFileInfo source(QString::fromLocal8Bit(argv[2]));
  const QString output = QFileInfo(QString::fromLocal8Bit(argv[argc - 1])).absoluteFilePath();
  quenlark::app::testing::ScriptAllDialogs();
  MessageService::SetNextAnswers({Answer::kYes});
  MainWindow window(ProgramFolder());
  // The folder or the file is named as the window shows it, without this
  // machine's folders; the report goes to a scratch file.
  QTemporaryDir scratch;
  QDir::setCurrent(source.absolutePath());
  const StartSource start{keyPhrases ? StartSource::Kind::kFile : StartSource::Kind::kFolder,
                          FromQString(source.fileName())};
  if (!window.StartUp(start)) return 1;
  FileDialogService::SetNextPaths({FromQString(scratch.filePath(QStringLiteral("report.txt")))});
  QTest::mouseClick(Control<QPushButton>(window, "cmdFile_1"), Qt::LeftButton);
  Control<QComboBox>(window, "cboPhraseLength_0")->setCurrentIndex(0);
  Control<QComboBox>(window, "cboPhraseLength_1")->setCurrentIndex(2);
  QTest::mouseClick(Control<QPushButton>(window, "cmdCountPhrases"), Qt::LeftButton);

  QWidget* shown = nullptr;
  if (keyPhrases) {
    // A file, the one named (in the target's folder).
    MessageService::SetNextAnswers({Answer::kYes});
    FileDialogService::SetNextPaths({FromQString(QFileInfo(QString::fromLocal8Bit(argv[3])).fileName())});
    QTest::mouseClick(Control<QPushButton>(window, "cmdCompareReference"), Qt::LeftButton);
    KeyPhrasesWindow* keys = window.keyPhrasesWindow();
    if (!keys || !QTest::qWaitFor([keys] { return !keys->Comparing(); }, 30000)) return 1;
    shown = keys;
  } else if (explain) {
    // The header line names no phrase: the phrase is typed.
    QTest::mouseClick(Control<QPushButton>(window, "cmdExplain"), Qt::LeftButton);
    ExplainWindow* explaining = window.explainWindow();
    if (!explaining) return 1;
    auto* box = Control<QLineEdit>(*explaining, "txbExplainPhrase");
    QTest::keyClicks(box, QString::fromLocal8Bit(argv[3]));
    QTest::keyClick(box, Qt::Key_Return);
    if (!QTest::qWaitFor([explaining] { return !explaining->Explaining(); }, 30000)) return 1;
    shown = explaining;
  } else if (concordance) {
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
