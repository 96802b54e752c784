// The count button and what follows a count in the main window: stopping a
// long count with the same button, closing the window in the middle of one,
// listing the results again in another format or order, filtering them,
// clearing the box, and a report larger than the output box.
#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <functional>
#include <set>

#include "app/file_dialog_service.h"
#include "app/qt_text.h"
#include "app/support/app_test_support.h"
#include "app/support/main_window_driver.h"
#include "app/text_input_service.h"
#include "support/test_paths.h"

using namespace quenlark;
using namespace quenlark::app;
using namespace quenlark::app::testing;
using quenlark::testing::ScratchDir;

namespace {


QByteArray ReadBytes(const std::filesystem::path& path) {
  QFile file(Q(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// A text of `words` words drawn from twenty, twelve to a line: long enough
// to read that a click lands while it is read, with phrases repeated often.
std::string LongText(int words) {
  static const char* const kVocabulary[] = {"alpha",  "beta",    "gamma", "delta",  "epsilon", "zeta",  "theta",
                                            "iota",   "kappa",   "lambda", "omicron", "sigma", "upsilon", "omega",
                                            "river",  "stone",   "cloud", "forest", "meadow",  "harbour"};
  std::string text;
  text.reserve(static_cast<size_t>(words) * 7);
  uint32_t seed = 1;
  for (int k = 0; k < words; ++k) {
    seed = seed * 1103515245u + 12345u;
    text += kVocabulary[(seed >> 16) % 20];
    text += k % 12 == 11 ? '\n' : ' ';
  }
  return text;
}

// A word of letters only, different for every number.
std::string LetterWord(int number) {
  std::string word = "w";
  for (int k = 0; k < 4; ++k, number /= 26) word += static_cast<char>('a' + number % 26);
  return word;
}

// The report's lines after its header line (which follows the summary and
// the filter's preamble).
QStringList ListedLines(const QString& report) {
  QStringList lines = report.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  int header = -1;
  for (int k = 0; k < lines.size(); ++k)
    if (lines[k].contains(QStringLiteral("Phrase")) && !lines[k].startsWith(QStringLiteral("Phrase filtering"))) {
      header = k;
      break;
    }
  return lines.mid(header + 1);
}

// The controls a count disables and enables again (the count button itself
// stays usable: it stops the count).
const char* const kControlsOffDuringACount[] = {
    "fraSource",        "cmdFile_0",        "txbFile_0",        "cmdFile_1",         "fraPhraseLength",
    "fraExcludePhrases", "fraFilterResults", "cboDisplayFormat", "cboWordOrder",      "cmdSetParameters",
    "cmdHelp",          "cmdClearOutput",   "cmdSaveState"};

constexpr const char* kSettingsOffDuringACount[] = {
    "fraAllowWords",      "fraIgnoreWords",    "fraPhraseEnds",        "fraIgnoreTheseWords", "fraProgramOptions",
    "cmdRestoreDefaults", "cmdSaveLoadState_1", "cmdSetOrClearCheckboxes_0", "cmdInitialize"};

QStringList EnabledOf(const MainWindow& window) {
  QStringList enabled;
  for (const char* name : kControlsOffDuringACount)
    if (Control<QWidget>(window, name)->isEnabled()) enabled << QLatin1String(name);
  // In the settings window, whatever changes or loads a setting.
  for (const char* name : kSettingsOffDuringACount)
    if (Control<QWidget>(window, name)->isEnabled()) enabled << QLatin1String(name);
  return enabled;
}

QStringList AllControlsOff() {
  QStringList all;
  for (const char* name : kControlsOffDuringACount) all << QLatin1String(name);
  for (const char* name : kSettingsOffDuringACount) all << QLatin1String(name);
  return all;
}

// Runs `act` once, as soon as the file's progress bar shows that part of
// the text has been read, while the count goes on.
class WhileReading : public QObject {
 public:
  WhileReading(MainWindow& window, std::function<void()> act) : window_(window), act_(std::move(act)) {
    poll_.setInterval(1);
    connect(&poll_, &QTimer::timeout, this, [this] {
      auto* bar = Control<QLabel>(window_, "lblTotalNumOccurrences");
      if (done_ || !window_.Counting() || !bar->text().contains(QStringLiteral("->"))) return;
      done_ = true;
      poll_.stop();
      act_();
    });
    poll_.start();
  }
  bool done() const { return done_; }

 private:
  MainWindow& window_;
  std::function<void()> act_;
  QTimer poll_;
  bool done_ = false;
};

}  // namespace

class MainWindowCountTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ScratchDir> longDir_;
  std::filesystem::path longText_;

  // A window with the long text chosen, counting phrases of 2 to 25 words.
  std::unique_ptr<MainWindow> LongCountWindow() {
    auto window = StartMainWindow();
    if (!window) return nullptr;
    ChooseInDialog(*window, "cmdFile_0", Q(longText_));
    ChooseListEntry(Control<QComboBox>(*window, "cboPhraseLength_0"), 0);
    ChooseListEntry(Control<QComboBox>(*window, "cboPhraseLength_1"), 23);
    return window;
  }

  // Counts, in a fresh window, what `window` counted, and returns the report.
  QString ReportOfACompleteCount() {
    auto window = LongCountWindow();
    MessageService::SetNextAnswers({Answer::kNo});  // "Large input file": go on without an output file
    ClickCount(*window);
    return OutputText(*window);
  }

 private slots:
  void initTestCase() {
    longDir_ = std::make_unique<ScratchDir>();
    longText_ = longDir_->Write("long.txt", LongText(400000));
  }
  void cleanupTestCase() { longDir_.reset(); }
  void init() { ResetDialogScripts(); }
  void cleanup() { ResetDialogScripts(); }

  // --- Stopping a count ---------------------------------------------------

  // The count button stops the count it started: "Really stop?" No lets it
  // finish; Yes stops it and offers the phrases found so far.
  void countButtonStopsARunningCount_data() {
    QTest::addColumn<bool>("reallyStop");
    QTest::addColumn<bool>("listFound");
    QTest::newRow("stop, list what was found") << true << true;
    QTest::newRow("stop, list nothing") << true << false;
    QTest::newRow("go on counting") << false << false;
  }
  void countButtonStopsARunningCount() {
    QFETCH(bool, reallyStop);
    QFETCH(bool, listFound);
    auto window = LongCountWindow();
    QVERIFY(window);
    auto* button = Control<QPushButton>(*window, "cmdCountPhrases");

    QString captionWhileCounting, timeWhileCounting;
    QStringList enabledWhileCounting;
    bool buttonEnabledWhileCounting = false;
    WhileReading stop(*window, [&] {
      captionWhileCounting = button->text();
      auto* time = Control<QLabel>(*window, "lblTimeElapsed_1");
      if (time->isVisible()) timeWhileCounting = time->text();
      enabledWhileCounting = EnabledOf(*window);
      buttonEnabledWhileCounting = button->isEnabled();
      MessageService::SetNextAnswers({reallyStop ? Answer::kYes : Answer::kNo, listFound ? Answer::kYes : Answer::kNo});
      ClickCount(*window);
    });
    MessageService::SetNextAnswers({Answer::kNo});  // "Large input file": go on without an output file
    ClickCount(*window);
    QVERIFY(stop.done());

    QVERIFY2(captionWhileCounting == CatalogueText(25) || captionWhileCounting == CatalogueText(90),
             qPrintable(captionWhileCounting));
    QVERIFY2(enabledWhileCounting.isEmpty(), qPrintable(enabledWhileCounting.join(QLatin1Char(' '))));
    QVERIFY(buttonEnabledWhileCounting);
    QVERIFY2(timeWhileCounting.startsWith(QStringLiteral("Time elapsed: ")), qPrintable(timeWhileCounting));
    const MessageService::Shown really = LastShown(CatalogueText(21));
    QCOMPARE(ToQString(really.text), QStringLiteral("Really stop?"));
    QCOMPARE(really.buttons, QuestionButtons::kYesNo);
    QCOMPARE(really.defaultAnswer, Answer::kNo);

    // Whatever the answers, the window is ready for the next count.
    QCOMPARE(button->text(), CatalogueText(21));
    QVERIFY(button->isEnabled());
    QCOMPARE(EnabledOf(*window), AllControlsOff());

    const QString report = OutputText(*window);
    const int interrupted = CountShown(QStringLiteral("Counting interrupted"));
    if (!reallyStop) {
      QCOMPARE(interrupted, 0);
      QCOMPARE(report, ReportOfACompleteCount());
      return;
    }
    QCOMPARE(interrupted, 1);
    QCOMPARE(ToDisplayText(LastShown(QStringLiteral("Counting interrupted")).text),
             QStringLiteral("The operation was stopped before all phrases were counted.\n"
                            "Do you wish to list those which were were found?"));
    if (listFound) {
      QVERIFY2(report.startsWith(QStringLiteral("There are ")), qPrintable(report.left(200)));
      QVERIFY(!ListedLines(report).isEmpty());
      QVERIFY(report != ReportOfACompleteCount());
      // A listing after a stop has no count of instances.
      QVERIFY(Control<QLabel>(*window, "lblNumWordsExcluded")->text().isEmpty());
      // Listing it again says that the list is incomplete.
      MessageService::ClearShown();
      ChooseListEntry(Control<QComboBox>(*window, "cboDisplayFormat"), 7);
      QCOMPARE(ToDisplayText(LastShown(CatalogueText(23)).text), CatalogueText(22));
    } else {
      QVERIFY2(report.contains(QStringLiteral("Counting of all phrases was stopped.")), qPrintable(report));
      QVERIFY2(report.endsWith(QStringLiteral("Stopped")), qPrintable(report));
      // Nothing is there to list again.
      ChooseListEntry(Control<QComboBox>(*window, "cboDisplayFormat"), 7);
      QCOMPARE(OutputText(*window), report);
    }
  }

  // Closing the window stops the count without a question, the window
  // closes, and an output file named beforehand is never left half-written:
  // neither when the window closes while the text is read, nor as the
  // listing into the file begins.
  void closingTheWindowDuringACountStopsIt_data() {
    QTest::addColumn<bool>("duringTheFileListing");
    QTest::newRow("while the text is read") << false;
    QTest::newRow("as the file is listed") << true;
  }
  void closingTheWindowDuringACountStopsIt() {
    QFETCH(bool, duringTheFileListing);
    ScratchDir dir;
    const auto report = dir.Write("report.txt", "an earlier report\r\n");
    auto window = LongCountWindow();
    QVERIFY(window);
    ChooseInDialog(*window, "cmdFile_1", Q(report));
    MessageService::ClearShown();

    std::unique_ptr<WhileReading> whileReading;
    std::unique_ptr<RealInputBoxes> overwriteBox;
    if (duringTheFileListing) {
      // The overwrite box comes just before the file is written: the window
      // is closed as that box is answered.
      window->model().chkWarnOnOverwrite = true;
      overwriteBox = std::make_unique<RealInputBoxes>([&] { window->close(); });
    } else {
      whileReading = std::make_unique<WhileReading>(*window, [&] { window->close(); });
    }
    ClickCount(*window);

    QVERIFY(!window->isVisible());
    QVERIFY(duringTheFileListing ? overwriteBox->answered == 1 : whileReading->done());
    for (const MessageService::Shown& shown : MessageService::AllShown())
      QFAIL(qPrintable(QStringLiteral("asked after the close: ") + ToQString(shown.title)));
    QCOMPARE(ReadBytes(report), QByteArray("an earlier report\r\n"));
    // No temporary file of the listing is left beside it.
    QCOMPARE(int(std::distance(std::filesystem::directory_iterator(dir.path()), {})), 1);
  }

  // --- Listing the results again ------------------------------------------

  // The format, the order and relative frequencies list the last results
  // again, without counting: the input file is gone by then.
  void displayControlsListTheResultsAgain_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("expected");  // the header line and the listed lines
    QTest::newRow("format #7: phrase, frequency")
        << QStringLiteral("cboDisplayFormat") << 7
        << QStringList{QStringLiteral("Phrase                         Freq"),
                       QStringLiteral("zulu yankee xray whiskey          3"),
                       QStringLiteral("echo foxtrot golf hotel           2")};
    QTest::newRow("format #8: phrase only")
        << QStringLiteral("cboDisplayFormat") << 8
        << QStringList{QStringLiteral("Phrase [longest has 24 characters]"), QStringLiteral("zulu yankee xray whiskey"),
                       QStringLiteral("echo foxtrot golf hotel")};
    QTest::newRow("alphabetical order")
        << QStringLiteral("cboWordOrder") << 1
        << QStringList{QStringLiteral("     Rank      Freq  Phrase [longest has 24 characters]"),
                       QStringLiteral("        2         2  echo foxtrot golf hotel"),
                       QStringLiteral("        1         3  zulu yankee xray whiskey")};
    QTest::newRow("relative frequency")
        << QStringLiteral("chkDisplayRelativeFrequency") << 1
        << QStringList{QStringLiteral("     Rank  Rel freq  Phrase [longest has 24 characters]"),
                       QStringLiteral("        1    60.00%  zulu yankee xray whiskey"),
                       QStringLiteral("        2    40.00%  echo foxtrot golf hotel")};
  }
  void displayControlsListTheResultsAgain() {
    QFETCH(QString, control);
    QFETCH(int, value);
    QFETCH(QStringList, expected);
    ScratchDir dir;
    const auto input = dir.Write("story.txt", "zulu yankee xray whiskey. echo foxtrot golf hotel.\n"
                                              "zulu yankee xray whiskey. echo foxtrot golf hotel.\n"
                                              "zulu yankee xray whiskey.\n");
    auto window = StartMainWindow();
    QVERIFY(window);
    ChooseInDialog(*window, "cmdFile_0", Q(input));
    ClickCount(*window);
    const QString summary = QStringLiteral("There are 2 phrases with 4 to 6 words which occur at least twice.\n\n");
    QVERIFY2(OutputText(*window).startsWith(summary), qPrintable(OutputText(*window)));
    std::filesystem::remove(input);

    QWidget* widget = Control<QWidget>(*window, control.toLatin1().constData());
    if (auto* list = qobject_cast<QComboBox*>(widget)) ChooseListEntry(list, value);
    else QTest::mouseClick(widget, Qt::LeftButton);
    QCOMPARE(OutputText(*window), summary + expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    QVERIFY(MessageService::AllShown().empty());
  }

  // A format for folders only is refused for a single file, and the first
  // format is selected again without listing anything.
  void folderFormatIsRefusedForASingleFile() {
    ScratchDir dir;
    const auto input = dir.Write("story.txt", "zulu yankee xray whiskey.\nzulu yankee xray whiskey.\n");
    auto window = StartMainWindow();
    QVERIFY(window);
    ChooseInDialog(*window, "cmdFile_0", Q(input));
    ClickCount(*window);
    const QString report = OutputText(*window);

    auto* formats = Control<QComboBox>(*window, "cboDisplayFormat");
    ChooseListEntry(formats, 10);
    const MessageService::Shown refused = LastShown(QStringLiteral("Unavailable display format"));
    QCOMPARE(ToDisplayText(refused.text), QStringLiteral("The display format '") + formats->itemText(10) +
                                              QStringLiteral("' is available\nonly when the source of the text is a folder."));
    QCOMPARE(refused.icon, MessageIcon::kInformation);
    QCOMPARE(formats->currentIndex(), 0);
    QCOMPARE(OutputText(*window), report);
  }

  // "Set display format to #10" after a folder count, and back.
  void fileListBoxSwitchesToTheFilesFormatAndBack() {
    ScratchDir dir;
    dir.Write("corpus/one.txt", "zulu yankee xray whiskey.\nzulu yankee xray whiskey.\n");
    dir.Write("corpus/two.txt", "zulu yankee xray whiskey.\n");
    auto window = StartMainWindow();
    QVERIFY(window);
    QTest::mouseClick(Control<QRadioButton>(*window, "optFolder"), Qt::LeftButton);
    ChooseInDialog(*window, "cmdFolder", Q(dir.path() / "corpus"));
    ChooseInDialog(*window, "cmdFile_1", Q(dir.path() / "report.txt"));
    auto* formats = Control<QComboBox>(*window, "cboDisplayFormat");
    ChooseListEntry(formats, 3);
    ClickCount(*window);
    const QString before = OutputText(*window);
    QVERIFY2(before.endsWith(QStringLiteral("        1  zulu yankee xray whiskey\n")), qPrintable(before));

    auto* fileList = Control<QCheckBox>(*window, "chkFileList");
    QVERIFY(fileList->isVisible());
    QVERIFY(fileList->isEnabled());
    const QPoint onTheBox(6, fileList->height() / 2);
    QTest::mouseClick(fileList, Qt::LeftButton, {}, onTheBox);
    QCOMPARE(formats->currentIndex(), 10);
    QVERIFY2(OutputText(*window).endsWith(QStringLiteral("Phrase                         Freq  Files\n"
                                                         "zulu yankee xray whiskey          3     2\n")),
             qPrintable(OutputText(*window)));
    QTest::mouseClick(fileList, Qt::LeftButton, {}, onTheBox);
    QCOMPARE(formats->currentIndex(), 3);
    QCOMPARE(OutputText(*window), before);
    // The box belongs to the folder source.
    QTest::mouseClick(Control<QRadioButton>(*window, "optInFile"), Qt::LeftButton);
    QVERIFY(!fileList->isVisible());
  }

  // --- Filtering ------------------------------------------------------------

  void filterNarrowsTheReport_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("modeText");
    QTest::addColumn<QStringList>("phrases");
    QTest::newRow("all words") << QStringLiteral("optIncludeAllWords") << QStringLiteral("Red, WINE")
                               << QStringLiteral("all filter words")
                               << QStringList{QStringLiteral("red old wine"), QStringLiteral("red wine glass"),
                                              QStringLiteral("wine and red")};
    QTest::newRow("in same order") << QStringLiteral("optIncludeAllWordsInSameOrder") << QStringLiteral("Red, WINE")
                                   << QStringLiteral("all filter words in same order")
                                   << QStringList{QStringLiteral("red old wine"), QStringLiteral("red wine glass")};
    QTest::newRow("as subphrase") << QStringLiteral("optIncludeAllWordsAsSubphrase") << QStringLiteral("Red, WINE")
                                  << QStringLiteral("all filter words as a subphrase")
                                  << QStringList{QStringLiteral("red wine glass")};
    QTest::newRow("nothing matches") << QStringLiteral("optIncludeAllWords") << QStringLiteral("purple")
                                     << QStringLiteral("all filter words") << QStringList{};
  }
  void filterNarrowsTheReport() {
    QFETCH(QString, mode);
    QFETCH(QString, typed);
    QFETCH(QString, modeText);
    QFETCH(QStringList, phrases);
    ScratchDir dir;
    std::string text;
    for (const char* sentence : {"red wine glass", "wine and red", "red old wine", "red winery glass", "blue sky today"})
      text += std::string(sentence) + ". " + sentence + ".\n";
    const auto input = dir.Write("wines.txt", text);
    auto window = StartMainWindow();
    QVERIFY(window);
    ChooseInDialog(*window, "cmdFile_0", Q(input));
    ChooseListEntry(Control<QComboBox>(*window, "cboPhraseLength_0"), 0);
    ChooseListEntry(Control<QComboBox>(*window, "cboWordOrder"), 1);
    ClickCount(*window);
    QCOMPARE(ListedLines(OutputText(*window)).size(), 5);

    QTest::mouseClick(Control<QRadioButton>(*window, mode.toLatin1().constData()), Qt::LeftButton);
    auto* words = Control<QLineEdit>(*window, "txbFilterWords");
    QTest::keyClicks(words, typed);
    QVERIFY(Control<QPushButton>(*window, "cmdClear")->isEnabled());
    QTest::mouseClick(Control<QPushButton>(*window, "cmdFilterResults"), Qt::LeftButton);
    const QString normalized = typed.toLower().remove(QLatin1Char(','));
    QCOMPARE(words->text(), normalized);

    const QString report = OutputText(*window);
    QVERIFY2(report.contains(QStringLiteral("Phrase filtering (") + modeText + QStringLiteral(") has been applied.\n") +
                             QStringLiteral("Filter words: ") + normalized + QStringLiteral("\n\n")),
             qPrintable(report));
    QStringList listed;
    for (const QString& line : ListedLines(report))
      if (line.startsWith(QLatin1Char(' '))) listed << line.mid(21);
    QCOMPARE(listed, phrases);
    if (phrases.isEmpty())
      QVERIFY2(report.endsWith(QStringLiteral("No phrase containing ") + modeText + QStringLiteral(" found.")),
               qPrintable(report));
    // The phrases are all still there for the next listing.
    QTest::mouseClick(Control<QPushButton>(*window, "cmdClear"), Qt::LeftButton);
    QVERIFY(words->text().isEmpty());
    ChooseListEntry(Control<QComboBox>(*window, "cboWordOrder"), 0);
    QCOMPARE(ListedLines(OutputText(*window)).size(), 5);
  }

  // --- The output box -------------------------------------------------------

  // "Clear textbox" empties the box, hides the result labels and forgets
  // the results: nothing is listed again afterwards.
  void clearTextboxForgetsTheResults() {
    ScratchDir dir;
    const auto input = dir.Write("story.txt", "zulu yankee xray whiskey.\nzulu yankee xray whiskey.\n");
    auto window = StartMainWindow();
    QVERIFY(window);
    ChooseInDialog(*window, "cmdFile_0", Q(input));
    ClickCount(*window);
    auto* phrasesLabel = Control<QLabel>(*window, "lblNumberOfWords");
    QVERIFY(phrasesLabel->isVisible());
    auto* clear = Control<QPushButton>(*window, "cmdClearOutput");
    QTRY_VERIFY(clear->isEnabled());

    QTest::mouseClick(clear, Qt::LeftButton);
    QVERIFY(OutputText(*window).isEmpty());
    QVERIFY(!phrasesLabel->isVisible());
    QVERIFY(Control<QLabel>(*window, "lblOnlineDocumentation")->isVisible());
    ChooseListEntry(Control<QComboBox>(*window, "cboDisplayFormat"), 7);
    QVERIFY(OutputText(*window).isEmpty());
    QTest::keyClicks(Control<QLineEdit>(*window, "txbFilterWords"), QStringLiteral("zulu"));
    QTest::mouseClick(Control<QPushButton>(*window, "cmdFilterResults"), Qt::LeftButton);
    QVERIFY(OutputText(*window).isEmpty());
    QTRY_VERIFY(!clear->isEnabled());
  }

  // A report longer than the box's 65000 characters: the box ends with
  // "Textbox is full." and the message says where the whole list is.
  void reportLargerThanTheBoxFillsIt_data() {
    QTest::addColumn<bool>("outputFile");
    QTest::newRow("no output file") << false;
    QTest::newRow("output file") << true;
  }
  void reportLargerThanTheBoxFillsIt() {
    QFETCH(bool, outputFile);
    ScratchDir dir;
    std::string text;
    const int phrases = 3000;
    for (int k = 0; k < phrases; ++k) {
      std::string sentence = LetterWord(4 * k) + " " + LetterWord(4 * k + 1) + " " + LetterWord(4 * k + 2) + " " +
                             LetterWord(4 * k + 3) + ". ";
      text += sentence + sentence + "\n";
    }
    const auto input = dir.Write("many.txt", text);
    const auto report = dir.path() / "report.txt";
    auto window = StartMainWindow();
    QVERIFY(window);
    ChooseInDialog(*window, "cmdFile_0", Q(input));
    if (outputFile) ChooseInDialog(*window, "cmdFile_1", Q(report));
    MessageService::SetNextAnswers({Answer::kNo});  // "Large input file": go on without an output file
    ClickCount(*window);

    const QString shown = OutputText(*window);
    QVERIFY2(shown.endsWith(QStringLiteral("\n\n") + CatalogueText(93)), qPrintable(shown.right(200)));
    QVERIFY(shown.size() <= 65000);
    QVERIFY(shown.startsWith(QStringLiteral("There are 3000 phrases")));
    const MessageService::Shown full = LastShown(CatalogueText(93));
    QCOMPARE(full.icon, MessageIcon::kExclamation);
    QCOMPARE(ToDisplayText(full.text), outputFile ? CatalogueText(93) + QStringLiteral("  \n") + CatalogueText(96)
                                                  : CatalogueText(93) + QStringLiteral("  ") + CatalogueText(94));
    if (outputFile) {
      // The file holds the whole list: the source, two lines of summary and
      // an empty one, the header, then one line a phrase.
      const QList<QByteArray> lines = ReadBytes(report).split('\n');
      QCOMPARE(lines.size(), 1 + 3 + 1 + phrases + 1);
      std::set<std::string> written;
      for (qsizetype k = 5; k < lines.size() - 1; ++k) {
        const QList<QByteArray> fields = lines[k].split('\t');
        QCOMPARE(fields.size(), 4);
        QCOMPARE(fields[1].trimmed(), QByteArray("2"));
        written.insert(fields[2].toStdString());
      }
      std::set<std::string> counted;
      for (int k = 0; k < phrases; ++k)
        counted.insert(LetterWord(4 * k) + " " + LetterWord(4 * k + 1) + " " + LetterWord(4 * k + 2) + " " +
                       LetterWord(4 * k + 3));
      QVERIFY(written == counted);
    }
  }
};

QUENLARK_APP_TEST_MAIN(MainWindowCountTest)
#include "main_window_count_test.moc"
