// Start-up and shutdown of the main window: the defaults every start-up
// establishes, the first words-to-ignore question, a catalogue that cannot
// be loaded, where the window opens, and closing it by its close box or by
// "Quit".
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/main_window.h"
#include "app/message_service.h"
#include "app/qt_text.h"
#include "app/support/app_test_support.h"
#include "app/support/offscreen_screens.h"
#include "app/twips.h"
#include "engine/silent_front_end.h"
#include "settings/restore_saved_state.h"
#include "settings/save_state.h"
#include "sources/path_utilities.h"
#include "support/test_paths.h"
#include "wordlists/words_to_ignore_settings.h"

using namespace quenlark;
using namespace quenlark::app;

namespace {

// Two screens that each hold the whole window, so that a position can be
// kept or corrected on either.
[[maybe_unused]] const bool kScreensSetUp = quenlark::app::testing::UseOffscreenScreens({{"left", 1600, 1000, 96}, {"right", 1280, 1024, 96}});

// Searches the window's whole tree of children by class and object name. A control that is
// missing, or is not a W, gives a warning with its name and a null pointer, so the log names the
// control before a caller that uses the result directly fails.
template <typename W>
W* Find(const QWidget& window, const char* name) {
  W* widget = window.findChild<W*>(QString::fromLatin1(name));
  if (!widget) qWarning("no control %s", name);
  return widget;
}

std::filesystem::path StateFile() { return TextToPath(StateFilePath()); }
// The window's position is kept beside the state file.
std::filesystem::path PlacementFolder() { return StateFile().parent_path(); }

}  // namespace

// Tests here share one loaded catalogue and start from an emptied state folder and empty message
// records. Most expected captions are looked up by number in the catalogue the window itself
// reads, so rewording an entry does not break them.
class MainWindowStartUpTest : public QObject {
  Q_OBJECT

 private:
  MessageCatalogue catalogue_;

  // Two empty texts compare equal, so a number without an entry could pass a caption check on both
  // sides. That is why some tests also verify that an entry is not empty.
  QString Catalogue(int n) const { return ToQString(catalogue_.Get(n)); }

  // A start-up with the program's real data files; the first question gets
  // `answer`.
  std::unique_ptr<MainWindow> Start(Answer answer, std::filesystem::path folder = quenlark::testing::DataDir()) {
    // The answer has to be queued before StartUp(), because the question is asked inside that
    // call.
    MessageService::SetNextAnswers({answer});
    auto window = std::make_unique<MainWindow>(std::move(folder));
    // A failed start-up destroys the window and gives null, so callers verify the pointer before
    // using it.
    if (!window->StartUp()) return nullptr;
    return window;
  }

 private slots:
  void initTestCase() {
    // Without the catalogue no caption could be compared. A failure in initTestCase() makes Qt
    // Test skip the test functions.
    QVERIFY(catalogue_.Load(quenlark::testing::DataDir() / kProgramTextFileName) > 0);
    // Tests close the last visible window and then go on. With Qt's default, that would ask the
    // application to quit and could cut short later waits on events.
    QApplication::setQuitOnLastWindowClosed(false);
  }

  // Every test starts as a first start: no state file, no saved position.
  void init() {
    // The user folders of the test program are scratch folders; the user's
    // own state file is never touched.
    const std::filesystem::path stateFolder = PlacementFolder();
    // This check must stay ahead of remove_all(): when it fails, QVERIFY returns from init() and
    // nothing is deleted.
    QVERIFY(QString::fromStdString(stateFolder.string()).startsWith(QDir::tempPath()));
    // With an error code the removal does not throw, and a folder that does not exist yet counts
    // as nothing removed.
    std::error_code ec;
    std::filesystem::remove_all(stateFolder, ec);
    // The messages shown and the queued answers are static and outlive a test. Tests that count
    // messages rely on starting from zero.
    MessageService::ClearShown();
    MessageService::ClearNextAnswers();
  }

  // The defaults hold even when a state file with other settings exists:
  // start-up does not read it.
  void startUpSetsTheDefaultsAndIgnoresTheStateFile() {
    // These values differ from the defaults checked below, for example 3 to 9 words against 4 to 6
    // and frequency 5 against 2, so a start-up that read the file would be noticed.
    SettingsModel saved = StartUpSettings();
    saved.count.intMinNumWordsInPhrase = 3;
    saved.count.intMaxNumWordsInPhrase = 9;
    saved.count.intMFPThresholdFrequency = 5;
    saved.source = TextSource::kFolder;
    saved.cboDisplayFormat = 2;
    saved.cboWordOrder = 1;
    saved.txbFilterWords = T("alpha");
    saved.txbInputFile = T("/nowhere/input.txt");
    // An empty result means the file was written. Otherwise the test would prove nothing about
    // ignoring it.
    QVERIFY(SaveState(quenlark::Text(), saved, StateFilePath()).empty());

    auto window = Start(Answer::kNo);
    QVERIFY(window);
    QVERIFY(window->startUpCompleted());
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), Catalogue(1));
    QVERIFY(!Catalogue(1).isEmpty());

    // The lists are checked by size and both ends: 2 to 25 makes 24 entries, 1 to 20 makes 20. The
    // lengths begin at 2, so the default "4" stands at position 2.
    struct List { const char* name; QString current; int count; QString first, last; };
    for (const List& list : {List{"cboPhraseLength_0", "4", 24, "2", "25"}, List{"cboPhraseLength_1", "6", 24, "2", "25"},
                             List{"cboMinimumFrequency", "2", 20, "1", "20"}}) {
      auto* box = Find<QComboBox>(*window, list.name);
      QVERIFY(box);
      QCOMPARE(box->currentText(), list.current);
      QCOMPARE(box->count(), list.count);
      QCOMPARE(box->itemText(0), list.first);
      QCOMPARE(box->itemText(box->count() - 1), list.last);
    }
    auto* format = Find<QComboBox>(*window, "cboDisplayFormat");
    auto* order = Find<QComboBox>(*window, "cboWordOrder");
    QCOMPARE(format->count(), 13);
    QCOMPARE(format->currentIndex(), 0);
    QCOMPARE(order->count(), 2);
    QCOMPARE(order->currentIndex(), 0);
    QCOMPARE(order->itemText(0), Catalogue(43));
    QCOMPARE(order->itemText(1), Catalogue(44));

    QVERIFY(Find<QRadioButton>(*window, "optInFile")->isChecked());
    for (const char* box : {"txbFile_0", "txbFolder", "txbFileFilepathSpecifications_0", "txbFilterWords"})
      QVERIFY2(Find<QLineEdit>(*window, box)->text().isEmpty(), box);
    QVERIFY(Find<QPushButton>(*window, "cmdFile_0")->isVisible());
    QVERIFY(!Find<QPushButton>(*window, "cmdFolder")->isVisible());
    QVERIFY(Find<QRadioButton>(*window, "optExcludePhrasesAllWordsToIgnore")->isChecked());
    QVERIFY(Find<QRadioButton>(*window, "optIncludeAllWords")->isChecked());
    for (const char* box : {"chkDisplayRelativeFrequency", "chkSortByNumberOfFiles", "chkFileList"})
      QVERIFY2(!Find<QCheckBox>(*window, box)->isChecked(), box);
    QVERIFY(!Find<QCheckBox>(*window, "chkFileList")->isVisible());
    QCOMPARE(Find<QCheckBox>(*window, "chkFileList")->text(), Catalogue(374));
    // The box is hidden yet must be ticked, so its state is checked apart from its visibility.
    auto* suppress = Find<QCheckBox>(*window, "chkSuppressWords");
    QVERIFY(suppress->isChecked());
    QVERIFY(!suppress->isVisible());

    auto* count = Find<QPushButton>(*window, "cmdCountPhrases");
    QCOMPARE(count->text(), Catalogue(21));
    QVERIFY(count->isEnabled());
    QVERIFY(!window->Counting());
    QCOMPARE(Find<QLabel>(*window, "lblSelectSource")->text(), Catalogue(19));
    auto* copy = Find<QPushButton>(*window, "cmdCopyOutput");
    QCOMPARE(copy->text(), Catalogue(9));
    QVERIFY(copy->isVisible());
    QVERIFY(Find<QPushButton>(*window, "cmdSaveState")->isVisible());
    QVERIFY(!Find<QPushButton>(*window, "cmdListFiles")->isVisible());
    QVERIFY(!Find<QLabel>(*window, "lblTimeElapsed_1")->isVisible());

    // At rest the status area shows the manual link, not the result labels.
    QVERIFY(Find<QPlainTextEdit>(*window, "txbOutput")->toPlainText().isEmpty());
    for (const char* label : {"lblNumberOfWords", "lblNumWordsExcluded", "lblNumOccurrences", "lblTotalNumOccurrences"})
      QVERIFY2(!Find<QLabel>(*window, label)->isVisible(), label);
    QVERIFY(Find<QLabel>(*window, "lblOnlineDocumentation")->isVisible());
    QVERIFY(Find<QLabel>(*window, "lblFilesize")->text().isEmpty());
    QVERIFY(Find<QLabel>(*window, "lblXMLsize")->text().isEmpty());

    // QFont::family() gives the family that was asked for, not the one the system substitutes, so
    // these checks do not need the fonts installed.
    QCOMPARE(Find<QLabel>(*window, "lblPhraseLength_0")->font().family(), QStringLiteral("Arial"));
    QCOMPARE(count->font().family(), QStringLiteral("Arial"));
    QCOMPARE(Find<QLineEdit>(*window, "txbFilterWords")->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(Find<QLineEdit>(*window, "txbFilterWords")->font().pointSize(), 9);
    QCOMPARE(Find<QLabel>(*window, "lblTwirler")->font().family(), QStringLiteral("Symbol"));

    // The window's record holds the defaults too, for the next count.
    QCOMPARE(window->model().count.intMinNumWordsInPhrase, 4);
    QCOMPARE(window->model().count.intMaxNumWordsInPhrase, 6);
    QCOMPARE(window->model().count.intMFPThresholdFrequency, 2);
    QCOMPARE(window->model().source, TextSource::kSingleFile);
  }

  // The words-to-ignore file list starts empty, so every start-up asks
  // whether to use the English common words, over the window already shown.
  void firstQuestionDecidesTheWordsToIgnore_data() {
    QTest::addColumn<bool>("withCommonWordFiles");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("wordsToIgnore");
    // The expected number of the language list. A negative value leaves the list unchecked, as in
    // the last row.
    QTest::addColumn<int>("language");
    QTest::newRow("No: no words to ignore") << true << Answer::kNo << false << int(kLanguageListNone);
    QTest::newRow("Yes: English common words") << true << Answer::kYes << true << 0;
    // The missing file is not reported during start-up; it goes on without.
    QTest::newRow("Yes without the common-word files") << false << Answer::kYes << false << -1;
  }
  // Does not use Start(), which hands over the window only once the question has been answered.
  // Here the callback must reach the window while the question is being asked.
  void firstQuestionDecidesTheWordsToIgnore() {
    QFETCH(bool, withCommonWordFiles);
    QFETCH(Answer, answer);
    QFETCH(bool, wordsToIgnore);
    QFETCH(int, language);
    // Declared before the window, so that it is destroyed after it and the folder outlasts the
    // window that was given it.
    quenlark::testing::ScratchDir bare;
    std::filesystem::path folder = quenlark::testing::DataDir();
    if (!withCommonWordFiles) {
      // With the catalogue alone in the folder, start-up can succeed while the common words are
      // missing.
      std::filesystem::copy_file(folder / kProgramTextFileName, bare.path() / kProgramTextFileName);
      folder = bare.path();
    }
    std::unique_ptr<MainWindow> window;
    bool visibleWhenAsked = false;
    // The callback sees the window through the variable declared above. The null test covers a
    // message shown during construction, before the pointer is assigned.
    MessageService::OnShown() = [&](const MessageService::Shown& shown) {
      if (shown.question && window) visibleWhenAsked = window->isVisible();
    };
    MessageService::SetNextAnswers({answer});
    window = std::make_unique<MainWindow>(folder);
    bool started = window->StartUp();
    // The callback holds references to locals, so it is removed before the first check that could
    // return from this function and leave it behind.
    MessageService::OnShown() = nullptr;
    QVERIFY(started);

    const auto& shown = MessageService::AllShown();
    // The single message must be the question. In the row without common-word files, a report of
    // the missing file would make it two.
    QCOMPARE(shown.size(), size_t(1));
    QVERIFY(shown[0].question);
    QCOMPARE(ToQString(shown[0].text), Catalogue(41));
    QCOMPARE(ToQString(shown[0].title), Catalogue(42));
    QVERIFY(!Catalogue(41).isEmpty());
    QCOMPARE(shown[0].buttons, QuestionButtons::kYesNo);
    QVERIFY(visibleWhenAsked);

    IgnoreLists& lists = window->session().wordsToIgnore.lists();
    QCOMPARE(lists.ThereAreWordsToIgnore(), wordsToIgnore);
    if (wordsToIgnore) {
      // A loose lower bound: it tells a loaded list from an empty one without fixing the exact
      // number of words.
      QVERIFY(lists.lngNumWordsToIgnore > 100);
      QCOMPARE(TextToPath(window->session().wordsToIgnore.loadedWordsFile()).filename(),
               std::filesystem::path("cwds_en.txt"));
    }
    if (language >= 0) QCOMPARE(int(window->model().cboCommonWordsLanguages), language);
    QCOMPARE(Find<QLabel>(*window, "lblWordsToIgnoreNotice")->text(),
             QString::fromLatin1(wordsToIgnore ? kWordsToIgnoreInForceNotice : kNoWordsToIgnoreNotice));
    // The four modes make a difference only when there are words to ignore, so they are enabled
    // exactly in the row that loaded some.
    for (const char* mode : {"optAllowPhrasesAllWordsToIgnore", "optExcludePhrasesAllWordsToIgnore",
                             "optRemoveWordsToIgnore", "optExcludePhrasesWithWordToIgnore"})
      QCOMPARE(Find<QRadioButton>(*window, mode)->isEnabled(), wordsToIgnore);
    QCOMPARE(Find<QPushButton>(*window, "cmdCountPhrases")->text(), Catalogue(21));
  }

  void catalogueThatCannotBeLoadedEndsTheStartUp_data() {
    QTest::addColumn<bool>("emptyFile");
    // Spelled out here rather than looked up, since a catalogue that failed to load cannot supply
    // the text of its own error.
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("no catalogue") << false << QStringLiteral("Cannot open file containing program text.");
    QTest::newRow("empty catalogue") << true << QStringLiteral("File is empty.");
  }
  void catalogueThatCannotBeLoadedEndsTheStartUp() {
    QFETCH(bool, emptyFile);
    QFETCH(QString, firstLine);
    quenlark::testing::ScratchDir folder;
    if (emptyFile) folder.Write(kProgramTextFileName, "");
    // The common words are present in both rows, which leaves the catalogue as the cause of the
    // failure.
    std::filesystem::copy_file(quenlark::testing::DataDir() / "cwds_en.txt", folder.path() / "cwds_en.txt");

    // Built directly, because Start() would discard the window on failure and leave nothing to
    // inspect.
    MainWindow window(folder.path());
    QVERIFY(!window.StartUp());
    QVERIFY(!window.isVisible());
    QVERIFY(!window.startUpCompleted());
    const auto& shown = MessageService::AllShown();
    QCOMPARE(shown.size(), size_t(1));  // nothing is asked after it
    QVERIFY(!shown[0].question);
    QCOMPARE(shown[0].icon, MessageIcon::kCritical);
    // The message's lines are parted by CR LF. Below, value(1) gives an empty string when there is
    // no second line, so the comparison fails instead of reading out of range.
    QStringList lines = ToQString(shown[0].text).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.first(), firstLine);
    if (!emptyFile) QCOMPARE(lines.value(1), QString::fromStdString((folder.path() / kProgramTextFileName).string()));
  }

  // Left edge 500 twips from the screen's left, centred from top to bottom.
  void firstStartOpensAtTheLeftCentred() {
    auto window = Start(Answer::kNo);
    QVERIFY(window);
    // The frame's size includes the title bar and borders, which are dependable only once the
    // window is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (frame.height() > available.height()) QSKIP("the screen cannot hold the whole window");
    // A twip is 1/1440 inch, so at 96 pixels to the inch 500 twips come to about 33 pixels.
    QCOMPARE(frame.left() - available.left(), TwipsToPixels(500, window.get()));
    const int above = frame.top() - available.top();
    // QRect::bottom() is the last row inside the rectangle, so this difference is the number of
    // free rows. On rows 0 to 999, a frame 600 high at row 200 ends at 799 and leaves 200 on
    // either side.
    const int below = available.bottom() - frame.bottom();
    // The allowance is the height of the title bar and borders, plus one for an odd remainder.
    // Centring by the inner height instead of the frame's shifts the two gaps apart by just that
    // much, so either way passes.
    QVERIFY2(above > 0 && qAbs(above - below) <= frame.height() - window->height() + 1,
             qPrintable(QStringLiteral("%1 above, %2 below").arg(above).arg(below)));
  }

  // Closing a window keeps its position for the next start; a position that
  // would put any part of the window off its screen is brought back just
  // far enough to show the whole window.
  void reopensWhereItWasClosed_data() {
    QTest::addColumn<QString>("screenName");
    QTest::addColumn<QPoint>("offset");  // from the screen's top left
    // The expectations are words because the coordinates depend on the frame's size, which is
    // known only when the test runs.
    QTest::addColumn<QString>("expectedX");
    QTest::addColumn<QString>("expectedY");
    QTest::newRow("on the screen") << "left" << QPoint(90, 70) << "as closed" << "as closed";
    QTest::newRow("on the other screen") << "right" << QPoint(40, 30) << "as closed" << "as closed";
    QTest::newRow("past the left and top") << "left" << QPoint(-3000, -3000) << "left edge" << "top edge";
    // Of the screen's 1280 pixels, offset 1000 leaves 280 for the window. In the next row, offset
    // 980 of 1024 leaves 44 rows.
    QTest::newRow("past the right edge") << "right" << QPoint(1000, 60) << "right edge" << "as closed";
    QTest::newRow("past the bottom edge") << "right" << QPoint(30, 980) << "as closed" << "bottom edge";
  }
  void reopensWhereItWasClosed() {
    QFETCH(QString, screenName);
    QFETCH(QPoint, offset);
    QFETCH(QString, expectedX);
    QFETCH(QString, expectedY);
    QScreen* screen = nullptr;
    for (QScreen* candidate : QGuiApplication::screens())
      if (candidate->name() == screenName) screen = candidate;
    // The names come from the screens set up at the top of the file. On a platform without them
    // the test is skipped rather than failed.
    if (!screen) QSKIP("needs the test's own offscreen screens");

    auto first = Start(Answer::kNo);
    QVERIFY(first);
    QVERIFY(QTest::qWaitForWindowExposed(first.get()));
    const QRect available = screen->availableGeometry();
    const QSize frameSize = first->frameGeometry().size();
    if (frameSize.width() > available.width() || frameSize.height() > available.height())
      QSKIP("the screen cannot hold the whole window");
    // The window goes to the screen first, then to where it is closed.
    first->move(available.topLeft() + QPoint(40, 30));
    // The window must belong to this screen before it goes out of bounds: a point such as -3000,
    // -3000 does not itself say which screen is meant.
    QTRY_COMPARE(first->screen(), screen);
    const QPoint closedAt = available.topLeft() + offset;
    first->move(closedAt);
    QTRY_COMPARE(first->frameGeometry().topLeft(), closedAt);
    first->close();
    QVERIFY(!first->isVisible());
    // The first window is gone before the second starts, and init() does not run in between, so
    // the position can come only from what closing kept.
    first.reset();

    auto second = Start(Answer::kNo);
    QVERIFY(second);
    QVERIFY(QTest::qWaitForWindowExposed(second.get()));
    const QRect frame = second->frameGeometry();
    // QRect::right() is the last column inside, hence the + 1. On columns 0 to 1279, a frame 800
    // wide goes to 1279 - 800 + 1 = 480 and ends exactly at 1279. The bottom edge works the same
    // way.
    const int x = expectedX == "left edge"    ? available.left()
                  : expectedX == "right edge" ? available.right() - frame.width() + 1
                                              : closedAt.x();
    const int y = expectedY == "top edge"      ? available.top()
                  : expectedY == "bottom edge" ? available.bottom() - frame.height() + 1
                                               : closedAt.y();
    QTRY_COMPARE(frame.topLeft(), QPoint(x, y));
    QCOMPARE(second->screen(), screen);
    QVERIFY(available.contains(frame));
  }

  // The close box and "Quit" are one command: the window closes without a
  // question, and the state file is written exactly when "Save settings when
  // quitting" is ticked, with the settings shown at that moment.
  void closingIsTheQuitCommand_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<bool>("saveOnQuit");
    QTest::newRow("close box, saving") << true << true;
    QTest::newRow("close box, not saving") << true << false;
    QTest::newRow("Quit, saving") << false << true;
    QTest::newRow("Quit, not saving") << false << false;
  }
  void closingIsTheQuitCommand() {
    QFETCH(bool, closeBox);
    QFETCH(bool, saveOnQuit);
    std::error_code ec;
    // A file left here would satisfy the existence check at the end without closing having written
    // it.
    std::filesystem::remove(StateFile(), ec);
    auto window = Start(Answer::kNo);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->model().chkSaveStateOnQuit = saveOnQuit;
    // The user changes the shortest phrase just before closing.
    auto* shortest = Find<QComboBox>(*window, "cboPhraseLength_0");
    // Up selects the previous entry, from "4" to "3". The value differs from the default, so
    // finding 3 in the file later shows that the change was saved.
    QTest::keyClick(shortest, Qt::Key_Up);
    QCOMPARE(shortest->currentText(), QStringLiteral("3"));
    auto* settings = window->findChild<QWidget*>(QStringLiteral("frmParams"));
    QVERIFY(settings);
    // The settings window is opened so that closing the main window has to hide it as well.
    QTest::mouseClick(Find<QPushButton>(*window, "cmdSetParameters"), Qt::LeftButton);
    QVERIFY(settings->isVisible());
    // Drops the start-up question, which would otherwise fail the check below that closing asks
    // nothing.
    MessageService::ClearShown();

    if (closeBox) {
      QVERIFY(window->windowHandle());
      // Closes the native window, as the window system does for the close box, instead of calling
      // the widget's own close().
      window->windowHandle()->close();
    } else {
      QTest::mouseClick(Find<QPushButton>(*window, "cmdQuit"), Qt::LeftButton);
    }
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(!settings->isVisible());
    QVERIFY(!window->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    // Messages as such are allowed here; a question is not.
    for (const MessageService::Shown& shown : MessageService::AllShown())
      QVERIFY2(!shown.question, qPrintable(ToQString(shown.text)));

    QCOMPARE(std::filesystem::exists(StateFile()), saveOnQuit);
    if (saveOnQuit) {
      // Restoring starts from the defaults 4 and 6, so the 3 must come from the file, while 6
      // shows that the longest phrase was left as it was.
      SettingsModel restored = StartUpSettings();
      SilentFrontEnd silent;
      RestoreResult result = RestoreSavedState(quenlark::Text(), restored, StateFilePath(), silent, false);
      QCOMPARE(result.code, kRestored);
      QCOMPARE(int(restored.count.intMinNumWordsInPhrase), 3);
      QCOMPARE(int(restored.count.intMaxNumWordsInPhrase), 6);
    }
  }
};

QUENLARK_APP_TEST_MAIN(MainWindowStartUpTest)
#include "main_window_startup_test.moc"
