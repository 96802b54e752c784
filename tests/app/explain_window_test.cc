// The explain window, opened from the main window as its user opens it:
// "Explain..." with the caret on a phrase's line, or the concordance
// window's "Explain"; a typed phrase explained with Enter, each thing that
// can become of a phrase told in the box; the filter of the list shown,
// and only of the list shown; an explanation that never blocks the windows,
// stops when asked and waits for the main window's own work; and the
// window closed with the results it explains.
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "app/concordance_window.h"
#include "app/explain_window.h"
#include "app/qt_text.h"
#include "app/support/app_test_support.h"
#include "app/support/main_window_driver.h"
#include "support/test_paths.h"

using namespace quenlark;
using namespace quenlark::app;
using namespace quenlark::app::testing;
using quenlark::testing::ScratchDir;

namespace {

// Three lines of one phrase, "the green hill far away", which absorbs its
// parts; the first two also hold "saw the green hill far away". Counted
// with phrases of 4 to 6 words that occur at least twice.
const char kStory[] =
    "zulu saw the green hill far away.\n"
    "alpha saw the green hill far away.\n"
    "mike met the green hill far away caf\xE9.\n";

// A text of `words` words drawn from six, ten to a line: explaining a phrase
// that is not in it reads the whole text again.
std::string LongText(int words) {
  static const char* const kVocabulary[] = {"alpha", "river", "stone", "cloud", "meadow", "harbour"};
  std::string text;
  uint32_t seed = 11;
  for (int k = 0; k < words; ++k) {
    seed = seed * 1103515245u + 12345u;
    text += kVocabulary[(seed >> 16) % 6];
    text += k % 10 == 9 ? '\n' : ' ';
  }
  return text;
}

QString Explanation(QWidget& window) { return Control<QPlainTextEdit>(window, "txbExplanation")->toPlainText(); }
QString Status(QWidget& window) { return Control<QLabel>(window, "lblExplainStatus")->text(); }

}  // namespace

class ExplainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ScratchDir> dir_;
  std::filesystem::path story_;

  // A window that has counted the story.
  std::unique_ptr<MainWindow> CountedStory() { return StartAndCountFile(Q(story_)); }

  // The explain window of `window` once its explanation has ended.
  static ExplainWindow* Explained(MainWindow& window) {
    if (!QTest::qWaitFor([&] { return window.explainWindow() && !window.explainWindow()->Explaining(); }))
      return nullptr;
    return window.explainWindow();
  }

  // Types `phrase` into the phrase box and presses Enter; returns the
  // window once the explanation has ended.
  static ExplainWindow* TypeAndExplain(MainWindow& window, const QString& phrase) {
    ExplainWindow* explain = window.explainWindow();
    if (!explain) return nullptr;
    auto* box = Control<QLineEdit>(*explain, "txbExplainPhrase");
    box->clear();
    QTest::keyClicks(box, phrase);
    QTest::keyClick(box, Qt::Key_Return);
    return Explained(window);
  }

  // The long text counted, its explain window open with nothing explained.
  std::unique_ptr<MainWindow> CountedLongText(const ScratchDir& dir) {
    const auto text = dir.Write("long.txt", LongText(600000));
    auto window = StartMainWindow();
    if (!window) return nullptr;
    ChooseInDialog(*window, "cmdFile_0", Q(text));
    MessageService::SetNextAnswers({Answer::kNo});  // "Large input file": go on without an output file
    ClickCount(*window);
    // The header line names no phrase: the window opens for one to be typed.
    if (!PutCaretOnOutputLine(*window, QStringLiteral("Phrase [longest"))) return nullptr;
    QTest::mouseClick(Control<QPushButton>(*window, "cmdExplain"), Qt::LeftButton);
    return window;
  }

 private slots:
  void initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    dir_ = std::make_unique<ScratchDir>();
    story_ = dir_->Write("story.txt", kStory);
  }
  void cleanupTestCase() { dir_.reset(); }
  void init() { ResetDialogScripts(); }
  void cleanup() { ResetDialogScripts(); }

  // "Explain..." with the caret on a phrase's line explains that phrase at
  // once; on a line without one the window waits for a phrase to be typed.
  // The button works only while the results are listed.
  void theCaretLinesPhraseIsExplained() {
    auto window = StartMainWindow();
    QVERIFY(window);
    auto* button = Control<QPushButton>(*window, "cmdExplain");
    QVERIFY(!button->isEnabled());
    ChooseInDialog(*window, "cmdFile_0", Q(story_));
    ClickCount(*window);
    QVERIFY(button->isEnabled());

    QVERIFY(PutCaretOnOutputLine(*window, QStringLiteral("Phrase [longest")));
    QTest::mouseClick(button, Qt::LeftButton);
    ExplainWindow* explain = Explained(*window);
    QVERIFY(explain);
    QVERIFY(explain->isVisible());
    QCOMPARE(explain->windowTitle(), QStringLiteral("Explain a phrase"));
    // Assistive technology finds every control by its caption, its label or
    // its accessible name.
    QCOMPARE(UnnamedControls(*explain), QStringList());
    QVERIFY(Control<QLineEdit>(*explain, "txbExplainPhrase")->text().isEmpty());
    QVERIFY(Explanation(*explain).isEmpty());
    QVERIFY(!explain->explanation());

    QVERIFY(PutCaretOnOutputLine(*window, QStringLiteral("  the green hill far away")));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(Explained(*window), explain);
    QCOMPARE(Control<QLineEdit>(*explain, "txbExplainPhrase")->text(), QStringLiteral("the green hill far away"));
    QCOMPARE(Explanation(*explain), QStringLiteral("“the green hill far away” occurs 3 times.\nIt is listed, at rank 1."));
    QCOMPARE(explain->explanation()->verdict, PhraseVerdict::kListed);
    QVERIFY(Status(*explain).isEmpty());
    QVERIFY(!Control<QPushButton>(*explain, "cmdStopExplaining")->isVisible());
    QVERIFY(Control<QPushButton>(*explain, "cmdExplainPhrase")->isDefault());
  }

  // A typed phrase, explained with Enter in the box, tells what became of
  // it, in the count's words.
  void aTypedPhraseIsExplained_data() {
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("sentences");
    QTest::newRow("cut by a period") << QStringLiteral("Hill far  away alpha") << int(PhraseVerdict::kNeverFormed)
                                     << QStringLiteral("“hill far away alpha” was never counted.\n"
                                                       "Its words stand together once in the text.\n"
                                                       "Each time a period after “away” ends the phrase.");
    QTest::newRow("too short") << QStringLiteral("far away") << int(PhraseVerdict::kNeverFormed)
                               << QStringLiteral("“far away” was never counted.\n"
                                                 "“far away” has 2 words; this count forms phrases of 4 to 6 words.");
    QTest::newRow("absorbed") << QStringLiteral("green hill far away") << int(PhraseVerdict::kAbsorbed)
                              << QStringLiteral("“green hill far away” occurs 3 times.\n"
                                                "It is dropped as a part of the longer phrase “the green hill far "
                                                "away”, listed with the same frequency.");
    QTest::newRow("below the minimum") << QStringLiteral("zulu saw the green") << int(PhraseVerdict::kBelowMinimum)
                                       << QStringLiteral("“zulu saw the green” occurs once.\n"
                                                         "That is fewer than the minimum frequency, 2.");
    QTest::newRow("not in the text") << QStringLiteral("the purple hill far") << int(PhraseVerdict::kNeverFormed)
                                     << QStringLiteral("“the purple hill far” was never counted.\n"
                                                       "“the purple hill far” does not occur in the text as a run "
                                                       "of words.\n"
                                                       "The text holds no word “purple” at all.");
  }
  void aTypedPhraseIsExplained() {
    QFETCH(QString, phrase);
    QFETCH(int, verdict);
    QFETCH(QString, sentences);
    auto window = CountedStory();
    QVERIFY(window);
    QVERIFY(PutCaretOnOutputLine(*window, QStringLiteral("Phrase [longest")));
    QTest::mouseClick(Control<QPushButton>(*window, "cmdExplain"), Qt::LeftButton);
    ExplainWindow* explain = TypeAndExplain(*window, phrase);
    QVERIFY(explain);
    QCOMPARE(Explanation(*explain), sentences);
    QCOMPARE(int(explain->explanation()->verdict), verdict);
  }

  // The concordance window's "Explain" explains its phrase in the same
  // window; it is off once the box no longer lists the results, which closes
  // the explain window.
  void theConcordanceWindowExplainsItsPhrase() {
    auto window = CountedStory();
    QVERIFY(window);
    QVERIFY(DoubleClickOutputLine(*window, QStringLiteral("  saw the green hill far away")));
    QVERIFY(QTest::qWaitFor([&] { return window->concordanceWindow() && !window->concordanceWindow()->Finding(); }));
    ConcordanceWindow* concordance = window->concordanceWindow();
    auto* button = Control<QPushButton>(*concordance, "cmdExplainConcordance");
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    ExplainWindow* explain = Explained(*window);
    QVERIFY(explain);
    QCOMPARE(Control<QLineEdit>(*explain, "txbExplainPhrase")->text(), QStringLiteral("saw the green hill far away"));
    QCOMPARE(Explanation(*explain),
             QStringLiteral("“saw the green hill far away” occurs 2 times.\nIt is listed, at rank 2."));

    QPointer<ExplainWindow> closing = explain;
    QTest::mouseClick(Control<QPushButton>(*window, "cmdClearOutput"), Qt::LeftButton);
    QVERIFY(!closing);
    QVERIFY(!button->isEnabled());
    QVERIFY(!Control<QPushButton>(*window, "cmdExplain")->isEnabled());
  }

  // A phrase the filter words hide is told so while the list shown is the
  // filtered one: after the count that filtered it, and after "Filter
  // results"; a relisting shows every phrase, and the phrase is listed.
  void theFilterOfTheListShownHidesAPhrase() {
    auto window = StartMainWindow();
    QVERIFY(window);
    ChooseInDialog(*window, "cmdFile_0", Q(story_));
    auto* filterWords = Control<QLineEdit>(*window, "txbFilterWords");
    QTest::keyClicks(filterWords, QStringLiteral("saw"));
    MessageService::SetNextAnswers({Answer::kYes});  // keep the filter settings
    ClickCount(*window);
    QVERIFY(!OutputText(*window).contains(QStringLiteral("  the green hill far away")));
    QVERIFY(PutCaretOnOutputLine(*window, QStringLiteral("  saw the green hill far away")));
    QTest::mouseClick(Control<QPushButton>(*window, "cmdExplain"), Qt::LeftButton);
    QVERIFY(Explained(*window));

    const QString hidden = QStringLiteral("“the green hill far away” occurs 3 times.\n"
                                          "It is listed, but the filter words “saw” hide it.");
    const QString listed = QStringLiteral("“the green hill far away” occurs 3 times.\nIt is listed, at rank 1.");
    const QString phrase = QStringLiteral("the green hill far away");
    ExplainWindow* explain = TypeAndExplain(*window, phrase);
    QCOMPARE(Explanation(*explain), hidden);

    // A display option lists every phrase again.
    QTest::mouseClick(Control<QCheckBox>(*window, "chkDisplayRelativeFrequency"), Qt::LeftButton);
    QVERIFY(OutputText(*window).contains(QStringLiteral("  the green hill far away")));
    QCOMPARE(Explanation(*TypeAndExplain(*window, phrase)), listed);

    // The filter words changed in the box do not filter the list shown.
    filterWords->clear();
    QTest::keyClicks(filterWords, QStringLiteral("zulu"));
    filterWords->clearFocus();
    QCOMPARE(Explanation(*TypeAndExplain(*window, phrase)), listed);

    QTest::mouseClick(Control<QPushButton>(*window, "cmdFilterResults"), Qt::LeftButton);
    QCOMPARE(Explanation(*TypeAndExplain(*window, phrase)),
             QStringLiteral("“the green hill far away” occurs 3 times.\n"
                            "It is listed, but the filter words “zulu” hide it."));
  }

  // Reading a long text again for a phrase not in it, both windows go on
  // processing events; "Stop" ends the explanation, which says that it is
  // incomplete.
  void explainingNeverBlocksAndStops() {
    ScratchDir dir;
    auto window = CountedLongText(dir);
    QVERIFY(window);
    ExplainWindow* explain = Explained(*window);
    QVERIFY(explain);
    auto* box = Control<QLineEdit>(*explain, "txbExplainPhrase");
    QTest::keyClicks(box, QStringLiteral("alpha river stone zebra"));

    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticks;
    ticks.setInterval(10);
    connect(&ticks, &QTimer::timeout, this, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    sinceTick.start();
    ticks.start();
    QElapsedTimer explainTime;
    explainTime.start();
    QTest::keyClick(box, Qt::Key_Return);
    longestGap = std::max(longestGap, sinceTick.restart());
    QVERIFY(explain->Explaining());
    QCOMPARE(Status(*explain), QStringLiteral("Explaining ..."));
    QVERIFY(Control<QPushButton>(*explain, "cmdStopExplaining")->isVisible());
    QVERIFY(Explained(*window));
    ticks.stop();
    const qint64 explained = explainTime.elapsed();
    QVERIFY2(longestGap < 500 && longestGap * 2 < explained,
             qPrintable(QStringLiteral("%1 ms without events in an explanation of %2 ms").arg(longestGap).arg(explained)));
    QVERIFY(!explain->explanation()->stopped);
    QVERIFY(Explanation(*explain).endsWith(QStringLiteral("The text holds no word “zebra” at all.")));

    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(explain->Explaining());
    QTest::mouseClick(Control<QPushButton>(*explain, "cmdStopExplaining"), Qt::LeftButton);
    QVERIFY(Explained(*window));
    QVERIFY(explain->explanation()->stopped);
    QVERIFY(Explanation(*explain).contains(QStringLiteral("The search of the text was stopped; what follows is incomplete.")));
    QCOMPARE(Status(*explain), QStringLiteral("Stopped."));
    QVERIFY(!Control<QPushButton>(*explain, "cmdStopExplaining")->isVisible());
  }

  // The main window's own work on the count (a relisting) waits for a
  // running explanation, which is then made again, whole. The main window
  // destroyed meanwhile ends the explanation before the count it reads.
  void theMainWindowsWorkWaitsForAnExplanation() {
    ScratchDir dir;
    auto window = CountedLongText(dir);
    QVERIFY(window);
    ExplainWindow* explain = Explained(*window);
    QVERIFY(explain);
    auto* box = Control<QLineEdit>(*explain, "txbExplainPhrase");
    QTest::keyClicks(box, QStringLiteral("alpha river stone zebra"));
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(explain->Explaining());
    QTest::mouseClick(Control<QCheckBox>(*window, "chkDisplayRelativeFrequency"), Qt::LeftButton);
    QVERIFY(explain->Explaining());
    QVERIFY(Explained(*window));
    QVERIFY(!explain->explanation()->stopped);
    QVERIFY(Explanation(*explain).endsWith(QStringLiteral("The text holds no word “zebra” at all.")));

    QTest::keyClick(box, Qt::Key_Return);
    QPointer<ExplainWindow> running = explain;
    QVERIFY(running->Explaining());
    window.reset();
    QVERIFY(!running);
  }

  // A new count closes the window, as does closing the main window.
  void theWindowGoesWithTheResults() {
    auto window = CountedStory();
    QVERIFY(window);
    QVERIFY(PutCaretOnOutputLine(*window, QStringLiteral("  the green hill far away")));
    QTest::mouseClick(Control<QPushButton>(*window, "cmdExplain"), Qt::LeftButton);
    QPointer<ExplainWindow> explain = Explained(*window);
    QVERIFY(explain);
    ClickCount(*window);
    QVERIFY(!explain);

    QVERIFY(PutCaretOnOutputLine(*window, QStringLiteral("  the green hill far away")));
    QTest::mouseClick(Control<QPushButton>(*window, "cmdExplain"), Qt::LeftButton);
    explain = Explained(*window);
    QVERIFY(explain);
    window->close();
    QVERIFY(!explain);
  }
};

QUENLARK_APP_TEST_MAIN(ExplainWindowTest)
#include "explain_window_test.moc"
