// The window and the command line are one counter: the same texts counted
// with the same settings give, in the window's output box, exactly what
// quenlark-cli prints (line breaks aside: the box shows LF, the command
// line writes CR LF).
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include "app/qt_text.h"
#include "app/support/app_test_support.h"
#include "app/support/main_window_driver.h"
#include "support/test_paths.h"

using namespace quenlark;
using namespace quenlark::app;
using namespace quenlark::app::testing;
using quenlark::testing::ScratchDir;

namespace {


// The settings a row sets in the window's controls and passes to the
// command line.
struct Settings {
  // A row that names none of these counts phrases of 4 to 6 words that occur at least twice. Both
  // sides are given the values explicitly, so the command line's own defaults for them play no
  // part.
  int minWords = 4, maxWords = 6, minFrequency = 2;
  int format = 0;
  bool alphabetical = false;
  bool relative = false;
  bool commonWords = false;      // the English common words are words to ignore
  // Set both names or neither: with one alone, only one side would change its mode. With both
  // null, the window keeps its starting mode and no --mode is passed, so the row also compares the
  // two defaults.
  const char* mode = nullptr;    // the words-to-ignore mode's button and its --mode name
  const char* modeName = nullptr;
  QString filter{};              // filter words, "all words" mode
};

// Turns a row into the command line's options; the test appends the text source afterwards. Mode,
// filter and relative frequency are passed only when the row sets them.
QStringList CliArguments(const Settings& s) {
  QStringList args{QStringLiteral("--min"),        QString::number(s.minWords),
                   QStringLiteral("--max"),        QString::number(s.maxWords),
                   QStringLiteral("--min-freq"),   QString::number(s.minFrequency),
                   QStringLiteral("--format"),     QString::number(s.format),
                   QStringLiteral("--order"),      s.alphabetical ? QStringLiteral("alphabetical") : QStringLiteral("frequency"),
                   QStringLiteral("--common-words"), s.commonWords ? QStringLiteral("en") : QStringLiteral("none")};
  if (s.relative) args << QStringLiteral("--relative");
  if (s.modeName) args << QStringLiteral("--mode") << QLatin1String(s.modeName);
  // The filter is one list element, so "old man" reaches the program as a single argument, space
  // included.
  if (!s.filter.isEmpty()) args << QStringLiteral("--filter") << s.filter;
  return args;
}

// Sets the same row in the window by list index. The phrase length lists start at 2 words and the
// frequency list at 1, so the first settings (4, 6, 2) become the indexes 2, 4 and 1.
void SetWindow(MainWindow& window, const Settings& s) {
  ChooseListEntry(Control<QComboBox>(window, "cboPhraseLength_0"), s.minWords - 2);
  ChooseListEntry(Control<QComboBox>(window, "cboPhraseLength_1"), s.maxWords - 2);
  ChooseListEntry(Control<QComboBox>(window, "cboMinimumFrequency"), s.minFrequency - 1);
  ChooseListEntry(Control<QComboBox>(window, "cboDisplayFormat"), s.format);
  ChooseListEntry(Control<QComboBox>(window, "cboWordOrder"), s.alphabetical ? 1 : 0);
  auto* relative = Control<QCheckBox>(window, "chkDisplayRelativeFrequency");
  // A click turns the box over, so it is clicked only when its state differs from the row's.
  if (relative->isChecked() != s.relative) QTest::mouseClick(relative, Qt::LeftButton);
  if (s.mode) QTest::mouseClick(Control<QRadioButton>(window, s.mode), Qt::LeftButton);
  if (!s.filter.isEmpty()) QTest::keyClicks(Control<QLineEdit>(window, "txbFilterWords"), s.filter);
}

// The first line break is where the folder rows cut this text in two. Ignoring case, "the old man
// and the" stands twice before it and once after it, so those rows have a phrase that both files
// share.
const std::string kHarbour =
    "The old man and the sea went out at dawn. The old man and the sea came home at dusk.\n"
    "The boy and the old man mended the nets; the boy and the old man sold the fish.\n"
    "At the end of the day the old man and the boy sat by the harbour wall.\n";

// Accented words in UTF-8, declared in the head, inside mark-up with
// character entities.
const std::string kCafe =
    "<html><head><meta charset=\"UTF-8\"><title>Caf\xC3\xA9</title>\n"
    "<style>p { color: red }</style></head><body>\n"
    "<p>Le caf\xC3\xA9 du port &amp; la cr\xC3\xAAme br\xC3\xBBl\xC3\xA9" "e du chef.</p>\n"
    "<p>Le caf\xC3\xA9 du port &amp; la cr\xC3\xAAme br\xC3\xBBl\xC3\xA9" "e du chef.</p>\n"
    "<!-- le caf\xC3\xA9 du port -->\n<p>Encore le caf\xC3\xA9 du port.</p></body></html>\n";

// How many phrases a report lists: the items of a comma list, else the
// lines below the header.
int ListedPhrases(const QString& report) {
  // Blank lines are dropped here, so they never count as phrases; an empty report gives 0.
  QStringList lines = report.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // A comma list stands on one line: "a, b, c" holds two separators and so three phrases.
  if (lines.size() == 1) return int(lines[0].count(QStringLiteral(", "))) + 1;
  // The last matching line wins. With 7 lines and the header at index 3, 7 - 3 - 1 leaves 3
  // phrases; without a header, -1 makes every line count.
  int header = -1;
  for (int k = 0; k < lines.size(); ++k)
    if (lines[k].contains(QStringLiteral("Phrase")) || lines[k].startsWith(QStringLiteral("{Folder}"))) header = k;
  return int(lines.size()) - header - 1;
}

}  // namespace

// Lets Settings be a column of the test's data. The macro specialises a Qt template, so it stands
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Settings)

class WindowMatchesCliTest : public QObject {
  Q_OBJECT

 private:
  QString cli_;

 private slots:
  void initTestCase() {
    // The program is looked for in the data folder. When this check fails, Qt Test runs none of
    // the rows.
    cli_ = Q(quenlark::testing::DataDir() / "quenlark-cli");
    QVERIFY2(QFileInfo(cli_).isExecutable(), qPrintable(cli_));
  }
  // Runs before each data row, as cleanup runs after it, so the messages checked at the end of a
  // row are its own.
  void init() { ResetDialogScripts(); }
  void cleanup() { ResetDialogScripts(); }

  // Each row's values follow the order of the columns: source, input, settings. Fields that a row
  // does not name keep their first values, so a row with only minWords = 2 counts 2 to 6 words.
  void outputBoxEqualsStandardOutput_data() {
    QTest::addColumn<QString>("source");  // "file", "clipboard" or "folder"
    QTest::addColumn<QString>("input");   // "sample" for the shipped sample text
    QTest::addColumn<Settings>("settings");
    const QString sample = QStringLiteral("sample");
    const QString harbour = QString::fromStdString(kHarbour);
    QTest::newRow("sample text, first settings") << QStringLiteral("file") << sample << Settings{};
    QTest::newRow("2 to 3 words, once, phrase and frequency, alphabetical")
        << QStringLiteral("file") << sample << Settings{.minWords = 2, .maxWords = 3, .minFrequency = 1, .format = 7, .alphabetical = true};
    QTest::newRow("relative frequencies, frequency and phrase")
        << QStringLiteral("file") << sample << Settings{.minWords = 2, .maxWords = 5, .format = 5, .relative = true};
    QTest::newRow("English common words removed from phrases")
        << QStringLiteral("file") << sample
        << Settings{.minWords = 2, .maxWords = 4, .commonWords = true, .mode = "optRemoveWordsToIgnore", .modeName = "remove"};
    // The comma list puts the report through the one-line branch of ListedPhrases.
    QTest::newRow("phrases containing a common word excluded, comma list")
        << QStringLiteral("file") << sample
        << Settings{.minWords = 2, .maxWords = 3, .format = 9, .commonWords = true,
                    .mode = "optExcludePhrasesWithWordToIgnore", .modeName = "exclude-containing"};
    QTest::newRow("filter words") << QStringLiteral("file") << harbour
                                  << Settings{.minWords = 2, .format = 1, .filter = QStringLiteral("old man")};
    // "Le café du port" stands three times in the paragraphs, enough for the minimum frequency of
    // 2 that this row keeps.
    QTest::newRow("mark-up and UTF-8") << QStringLiteral("file") << QString::fromStdString(kCafe)
                                       << Settings{.minWords = 2, .format = 3};
    QTest::newRow("clipboard") << QStringLiteral("clipboard") << harbour << Settings{.minWords = 2, .maxWords = 4, .format = 6};
    QTest::newRow("folder, files column") << QStringLiteral("folder") << harbour << Settings{.minWords = 2, .maxWords = 4, .format = 10};
    QTest::newRow("folder, files with frequencies") << QStringLiteral("folder") << harbour
                                                    << Settings{.minWords = 3, .maxWords = 5, .format = 12, .relative = true};
  }
  void outputBoxEqualsStandardOutput() {
    QFETCH(QString, source);
    QFETCH(QString, input);
    QFETCH(Settings, settings);
    ScratchDir dir;
    std::filesystem::path path;
    // The clipboard row also gets a file written here, but its path is not used; that row writes
    // its own file further down.
    if (input == QStringLiteral("sample")) path = quenlark::testing::DataDir() / "sample.txt";
    else if (source != QStringLiteral("folder"))
      path = dir.Write(input.startsWith(QStringLiteral("<html>")) ? "input.htm" : "input.txt", input.toStdString());
    if (source == QStringLiteral("folder")) {
      // The same text split over two folders, with one file no pattern takes.
      const std::string text = input.toStdString();
      // The first line, with its line break, goes to one file and the rest to the other. The .md
      // file repeats the whole text, so a side that ignored the pattern would report higher
      // frequencies.
      const size_t half = text.find('\n') + 1;
      dir.Write("corpus/part one.txt", text.substr(0, half));
      dir.Write("corpus/nested/part two.txt", text.substr(half));
      dir.Write("corpus/nested/notes.md", text);
      path = dir.path() / "corpus";
    }

    QStringList args = CliArguments(settings);
    // Answers the common-words question as --common-words does: Yes for "en", No for "none".
    auto window = StartMainWindow(settings.commonWords);
    QVERIFY(window);
    if (source == QStringLiteral("file")) {
      ChooseInDialog(*window, "cmdFile_0", Q(path));
      args << Q(path);
    } else if (source == QStringLiteral("clipboard")) {
      QTest::mouseClick(Control<QRadioButton>(*window, "optOnClipboard"), Qt::LeftButton);
      // The window reads the real clipboard, while the command line is given the same text in a
      // file.
      QApplication::clipboard()->setText(input);
      args << QStringLiteral("--clipboard") << Q(dir.Write("clipboard.txt", input.toStdString()));
    } else {
      QTest::mouseClick(Control<QRadioButton>(*window, "optFolder"), Qt::LeftButton);
      ChooseInDialog(*window, "cmdFolder", Q(path));
      // The click matches --subfolders only because the box starts unchecked.
      QTest::mouseClick(Control<QCheckBox>(*window, "chkIncludeSubfolders"), Qt::LeftButton);
      // Several files: the window wants an output file (the command line
      // counts without one).
      ChooseInDialog(*window, "cmdFile_1", Q(dir.path() / "report.txt"));
      auto* patterns = Control<QLineEdit>(*window, "txbFileFilepathSpecifications_0");
      QTest::keyClicks(patterns, QStringLiteral("*.txt"));
      QTest::keyClick(patterns, Qt::Key_Return);
      args << QStringLiteral("--folder") << Q(path) << QStringLiteral("--subfolders") << QStringLiteral("--include")
           << QStringLiteral("*.txt");
    }
    SetWindow(*window, settings);
    // Returns when the count has ended, so the messages and the output box can be read at once.
    ClickCount(*window);
    // Any message or question with another title fails the row and is named in the failure.
    for (const MessageService::Shown& shown : MessageService::AllShown())
      QVERIFY2(ToQString(shown.title) == QStringLiteral("Filter results?"), qPrintable(ToQString(shown.title)));
    // At least three listed phrases are required, so that two reports that are equally empty
    // cannot pass as a match.
    const QString shown = OutputText(*window);
    // Something was counted and listed.
    QVERIFY2(ListedPhrases(shown) >= 3, qPrintable(shown));

    QProcess cli;
    // Keeps error output apart from the report: it must be empty even when the exit code is 0, and
    // it must not mix with the text compared.
    cli.setProcessChannelMode(QProcess::SeparateChannels);
    cli.start(cli_, args);
    // False when the program did not start as well as when it runs longer than 30 seconds.
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    QVERIFY2(cli.readAllStandardError().isEmpty(), qPrintable(args.join(QLatin1Char(' '))));
    QString printed = QString::fromUtf8(cli.readAllStandardOutput());
    printed.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The whole report is compared, header and order of phrases included; only the line breaks
    // were made alike.
    QCOMPARE(shown, printed);
  }
};

// The test class is declared in a .cc file, so the code moc generates for it is included below,
// after the class.
QUENLARK_APP_TEST_MAIN(WindowMatchesCliTest)
#include "window_matches_cli_test.moc"
