// The main window's one-second refresh and the copy command: the clear and
// copy buttons follow the output box, the path and pattern boxes explain
// themselves in their tooltips, the output box asks for more width for long
// phrases, and copying takes the selection or the whole report.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextCursor>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "app/file_dialog_service.h"
#include "app/main_window.h"
#include "app/message_service.h"
#include "app/qt_text.h"
#include "app/settings_window.h"
#include "app/support/app_test_support.h"
#include "app/support/offscreen_screens.h"
#include "app/twips.h"
#include "settings/save_state.h"
#include "sources/path_utilities.h"
#include "support/test_paths.h"

using namespace quenlark;
using namespace quenlark::app;

namespace {

// Room beside the window to widen it.
[[maybe_unused]] const bool kScreensSetUp = quenlark::app::testing::UseOffscreenScreens({{"wide", 1920, 1080, 96}});

// The tests other than the first refresh every few milliseconds, so that
// they need not wait for the one-second tick; this is long enough for a
// tick to come, short of a stalled test.
constexpr int kQuickRefresh = 20;
constexpr int kRefreshWait = 3000;

template <typename W>
W* Find(const QWidget& window, const QString& name) {
  W* widget = window.findChild<W*>(name);
  if (!widget) qWarning("no control %s", qPrintable(name));
  return widget;
}

// `pattern` repeated and cut to `length` characters.
QString Repeated(const QString& pattern, int length) {
  QString text;
  while (text.size() < length) text += pattern;
  return text.left(length);
}

}  // namespace

class MainWindowRefreshTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<MainWindow> window_;
  QTimer* timer_ = nullptr;

  template <typename W>
  W* Control(const QString& name) const {
    return Find<W>(*window_, name);
  }
  // Puts `text` into the core's output box, as a count's report would.
  void SetOutput(const QString& text) {
    window_->session().engine.output.SetText(FromQString(text));
  }

 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

  void init() {
    // The user folders of the test program are scratch folders; the user's
    // own state file is never touched.
    const std::filesystem::path stateFolder = TextToPath(StateFilePath()).parent_path();
    QVERIFY(QString::fromStdString(stateFolder.string()).startsWith(QDir::tempPath()));
    std::error_code ec;
    std::filesystem::remove_all(stateFolder, ec);
    MessageService::ClearShown();
    MessageService::SetNextAnswers({Answer::kNo});
    window_ = std::make_unique<MainWindow>(quenlark::testing::DataDir());
    QVERIFY(window_->StartUp());
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    timer_ = window_->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer_);
    if (QTest::currentTestFunction() != QByteArrayLiteral("refreshRunsEverySecondFromStartUp"))
      timer_->setInterval(kQuickRefresh);
  }
  void cleanup() { window_.reset(); }

  // Start-up enables the commands as a group; within a second the refresh
  // disables those with nothing to work on.
  void refreshRunsEverySecondFromStartUp() {
    QVERIFY(timer_->isActive());
    QCOMPARE(timer_->interval(), 1000);
    auto* clear = Control<QPushButton>(QStringLiteral("cmdClearOutput"));
    auto* copy = Control<QPushButton>(QStringLiteral("cmdCopyOutput"));
    QVERIFY(clear->isEnabled());
    QVERIFY(copy->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!clear->isEnabled() && !copy->isEnabled(), 1500);
    QVERIFY(!Control<QPushButton>(QStringLiteral("cmdClearFile_0"))->isEnabled());
    QVERIFY(Control<QPushButton>(QStringLiteral("cmdCountPhrases"))->isEnabled());
  }

  // Clear needs a character in the box, copy 21: less is no report.
  void clearAndCopyFollowTheOutputBox_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("clearEnabled");
    QTest::addColumn<bool>("copyEnabled");
    QTest::newRow("emptied") << 21 << 0 << false << false;
    QTest::newRow("20 characters") << 21 << 20 << true << false;
    QTest::newRow("21 characters") << 20 << 21 << true << true;
  }
  void clearAndCopyFollowTheOutputBox() {
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(bool, clearEnabled);
    QFETCH(bool, copyEnabled);
    auto* clear = Control<QPushButton>(QStringLiteral("cmdClearOutput"));
    auto* copy = Control<QPushButton>(QStringLiteral("cmdCopyOutput"));
    auto* box = Control<QPlainTextEdit>(QStringLiteral("txbOutput"));
    const QString report = QStringLiteral("in the end of the day ");

    SetOutput(Repeated(report, before));
    QCOMPARE(box->toPlainText(), Repeated(report, before));
    QTRY_COMPARE_WITH_TIMEOUT(copy->isEnabled(), before >= 21, kRefreshWait);
    QTRY_COMPARE_WITH_TIMEOUT(clear->isEnabled(), true, kRefreshWait);

    SetOutput(Repeated(report, after));
    QCOMPARE(box->toPlainText(), Repeated(report, after));
    QTRY_COMPARE_WITH_TIMEOUT(copy->isEnabled(), copyEnabled, kRefreshWait);
    QTRY_COMPARE_WITH_TIMEOUT(clear->isEnabled(), clearEnabled, kRefreshWait);
    // The next ticks keep the state.
    QTest::qWait(5 * kQuickRefresh);
    QCOMPARE(copy->isEnabled(), copyEnabled);
    QCOMPARE(clear->isEnabled(), clearEnabled);
  }

  // An empty box tells how to fill it, a long text shows itself, and a
  // text that fits the box needs no tooltip. "<text>" stands for the text
  // typed into the box.
  void pathAndPatternBoxTooltips_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("buttonTooltip");
    const QString inputHint = QStringLiteral("To specify an input file click on the button labelled 'Single file'.");
    const QString inputButton = QStringLiteral("Click on the 'Single file' button to specify an input file.");
    const QString outputHint = QStringLiteral("To specify an output file click on the button labelled 'Output file'.");
    const QString folderHint = QStringLiteral("To specify a folder click on the button labelled 'Folder'.");
    const QString folderButton = QStringLiteral("Click on the 'Folder' button to specify a folder with input files.");
    const QString text = QStringLiteral("<text>");
    QTest::newRow("input file empty") << "file" << "txbFile_0" << 0 << inputHint << "cmdFile_0" << inputButton;
    QTest::newRow("input file of 51") << "file" << "txbFile_0" << 51 << QString() << "cmdFile_0" << QString();
    QTest::newRow("input file of 52") << "file" << "txbFile_0" << 52 << text << "cmdFile_0" << QString();
    QTest::newRow("output file empty") << "file" << "txbFile_1" << 0 << outputHint << "" << "";
    QTest::newRow("output file of 41") << "file" << "txbFile_1" << 41 << QString() << "" << "";
    QTest::newRow("output file of 42") << "file" << "txbFile_1" << 42 << text << "" << "";
    QTest::newRow("folder empty") << "folder" << "txbFolder" << 0 << folderHint << "cmdFolder" << folderButton;
    QTest::newRow("folder of 51") << "folder" << "txbFolder" << 51 << QString() << "cmdFolder" << QString();
    QTest::newRow("folder of 52") << "folder" << "txbFolder" << 52 << text << "cmdFolder" << QString();
    QTest::newRow("patterns empty") << "folder" << "txbFileFilepathSpecifications_0" << 0
                                    << QStringLiteral("E.g., *.txt, *.docx, a*.htm*, b*.xml") << "" << "";
    QTest::newRow("patterns of 30") << "folder" << "txbFileFilepathSpecifications_0" << 30 << QString() << "" << "";
    QTest::newRow("patterns of 31") << "folder" << "txbFileFilepathSpecifications_0" << 31 << text << "" << "";
    QTest::newRow("excluded fragments empty") << "folder" << "txbFileFilepathSpecifications_1" << 0
                                              << QStringLiteral("E.g., copy, bak") << "" << "";
  }
  void pathAndPatternBoxTooltips() {
    QFETCH(QString, source);
    QFETCH(QString, box);
    QFETCH(int, length);
    QFETCH(QString, tooltip);
    QFETCH(QString, button);
    QFETCH(QString, buttonTooltip);
    if (source == QStringLiteral("folder")) QTest::mouseClick(Control<QRadioButton>(QStringLiteral("optFolder")), Qt::LeftButton);
    auto* edit = Control<QLineEdit>(box);
    QVERIFY(edit);
    QVERIFY(edit->isVisible());
    QVERIFY(edit->isEnabled());
    QVERIFY(edit->text().isEmpty());
    // The empty box's tooltip first, so that a changed one shows a refresh.
    QTRY_VERIFY_WITH_TIMEOUT(!edit->toolTip().isEmpty(), kRefreshWait);

    const bool pattern = box.startsWith(QStringLiteral("txbFileFilepath"));
    const QString typed = pattern ? Repeated(QStringLiteral("*.txt, "), length)
                                  : Repeated(QStringLiteral("/home/reader/texts"), length);
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), typed);
    QTRY_COMPARE_WITH_TIMEOUT(edit->toolTip(), tooltip == QStringLiteral("<text>") ? typed : tooltip, kRefreshWait);
    if (!button.isEmpty()) QCOMPARE(Control<QPushButton>(button)->toolTip(), buttonTooltip);
  }

  // After a count whose longest phrase has 8 or more words, the output box
  // asks for more width while the window is no wider than at start-up.
  void outputBoxAsksForWidthForLongPhrases_data() {
    QTest::addColumn<int>("phraseWords");
    QTest::addColumn<bool>("asks");
    QTest::newRow("7 words") << 7 << false;
    QTest::newRow("8 words") << 8 << true;
  }
  void outputBoxAsksForWidthForLongPhrases() {
    QFETCH(int, phraseWords);
    QFETCH(bool, asks);
    const char* const words[] = {"amber", "bright", "copper", "dawn", "ember", "frost", "glow", "haze", "iris"};
    std::string line;
    for (int k = 0; k < phraseWords; ++k) line += std::string(k ? " " : "") + words[k];
    quenlark::testing::ScratchDir folder;
    const std::filesystem::path file = folder.Write("long_phrase.txt", line + "\r\n" + line + "\r\n");

    auto* longest = Control<QComboBox>(QStringLiteral("cboPhraseLength_1"));
    longest->setCurrentIndex(longest->findText(QStringLiteral("10")));
    FileDialogService::SetNextPaths({PathToText(file)});
    QTest::mouseClick(Control<QPushButton>(QStringLiteral("cmdFile_0")), Qt::LeftButton);
    QCOMPARE(Control<QLineEdit>(QStringLiteral("txbFile_0"))->text(), QString::fromStdString(file.string()));
    QTest::mouseClick(Control<QPushButton>(QStringLiteral("cmdCountPhrases")), Qt::LeftButton);
    QTRY_VERIFY(!window_->Counting());
    auto* box = Control<QPlainTextEdit>(QStringLiteral("txbOutput"));
    QVERIFY2(box->toPlainText().contains(QString::fromStdString(line)), qPrintable(box->toPlainText()));

    const QString ask = QStringLiteral("You may need to increase the width.");
    if (!asks) {
      QTest::qWait(5 * kQuickRefresh);
      QCOMPARE(box->toolTip(), QString());
      return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(box->toolTip(), ask, kRefreshWait);
    const QRect available = window_->screen()->availableGeometry();
    if (PixelsToTwips(window_->frameGeometry().right() + 150 - available.left(), window_.get()) >=
        PixelsToTwips(available.width(), window_.get()) - 500)
      QSKIP("the screen leaves no room to widen the window");
    window_->resize(window_->width() + 150, window_->height());
    QTRY_COMPARE_WITH_TIMEOUT(box->toolTip(), QString(), kRefreshWait);
  }

  // Copying empties the clipboard first and leaves no selection behind.
  void copyTakesTheSelectionOrTheWholeReport_data() {
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");  // 0: no selection
    QTest::newRow("whole report, button") << true << 0 << 0;
    QTest::newRow("whole report, Ctrl+C") << false << 0 << 0;
    QTest::newRow("part of a line, button") << true << 6 << 4;
    QTest::newRow("across lines, Ctrl+C") << false << 11 << 12;
  }
  void copyTakesTheSelectionOrTheWholeReport() {
    QFETCH(bool, byButton);
    QFETCH(int, start);
    QFETCH(int, length);
    auto* box = Control<QPlainTextEdit>(QStringLiteral("txbOutput"));
    auto* copy = Control<QPushButton>(QStringLiteral("cmdCopyOutput"));
    SetOutput(QStringLiteral("alpha beta gamma\r\ndelta epsilon zeta\r\n"));
    const QString shown = box->toPlainText();
    QTRY_VERIFY_WITH_TIMEOUT(copy->isEnabled(), kRefreshWait);
    QApplication::clipboard()->setText(QStringLiteral("left over"));

    if (length > 0) {
      QTextCursor cursor = box->textCursor();
      cursor.setPosition(start);
      cursor.setPosition(start + length, QTextCursor::KeepAnchor);
      box->setTextCursor(cursor);
      QVERIFY(box->textCursor().hasSelection());
    }
    if (byButton) QTest::mouseClick(copy, Qt::LeftButton);
    else QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);

    QCOMPARE(QApplication::clipboard()->text(), length > 0 ? shown.mid(start, length) : shown);
    QVERIFY(!box->textCursor().hasSelection());
    QCOMPARE(box->toPlainText(), shown);
  }

  // The settings window's words-file controls follow the list: usable only
  // with entries, the button naming how many, a long path as the tooltip;
  // the extra words' Clear button only with words in the box.
  void settingsWindowFollowsItsLists() {
    auto* files = Control<QPushButton>(QStringLiteral("cmdSelectWordsFile_0"));
    auto* clearFiles = Control<QPushButton>(QStringLiteral("cmdClearWordsFile_0"));
    auto* list = Control<QComboBox>(QStringLiteral("cboWordsFile_0"));
    auto* extra = Control<QLineEdit>(QStringLiteral("txbWordsToIgnoreOrCount_0"));
    auto* clearExtra = Control<QPushButton>(QStringLiteral("cmdClearWordsToIgnoreOrCount_0"));
    QTRY_COMPARE_WITH_TIMEOUT(files->text(), QStringLiteral("Words-to-ignore files (0)"), kRefreshWait);
    QVERIFY(!clearFiles->isEnabled());
    QVERIFY(!list->isEnabled());
    QVERIFY(!clearExtra->isEnabled());

    extra->setText(QStringLiteral("ibid"));
    QTRY_VERIFY_WITH_TIMEOUT(clearExtra->isEnabled(), kRefreshWait);

    quenlark::testing::ScratchDir scratch;
    const std::string longName(80, 'w');
    const auto path = scratch.Write(longName + ".txt", "ibid\r\nviz\r\n");
    WordsFileList& words = window_->session().wordsToIgnore.wordsFileList();
    QVERIFY(words.AddToList(PathToText(path), false, window_->frontEnd()));
    window_->settingsWindow()->ShowModel();
    QTRY_COMPARE_WITH_TIMEOUT(files->text(), QStringLiteral("Words-to-ignore files (1)"), kRefreshWait);
    QVERIFY(clearFiles->isEnabled());
    QVERIFY(list->isEnabled());
    QCOMPARE(list->toolTip(), QString::fromStdString(path.string()));
  }
};

QUENLARK_APP_TEST_MAIN(MainWindowRefreshTest)
#include "main_window_refresh_test.moc"
