// Choosing the text to count in the main window as a user does: a file from
// the dialog, the clipboard with its limits, a folder with file patterns and
// excluded path fragments typed into their boxes, the files listing, the
// question about several files without an output file, and the output-file
// row with its overwrite question and "Disable" box.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTest>

#include "app/file_dialog_service.h"
#include "app/qt_text.h"
#include "app/support/app_test_support.h"
#include "app/support/main_window_driver.h"
#include "app/text_input_service.h"
#include "base/number_format.h"
#include "support/test_paths.h"

using namespace quenlark;
using namespace quenlark::app;
using namespace quenlark::app::testing;
using quenlark::testing::ScratchDir;

namespace {


// A sentence said twice: at the window's first settings (4 to 6 words, at
// least twice, phrases cut at periods) its four words are one phrase.
std::string Twice(const std::string& sentence) { return sentence + ".\n" + sentence + ".\n"; }

// A file that cannot be opened yields an empty array, just as an empty file does, so checks that
// nothing was written use std::filesystem::exists instead. Opening without text mode keeps the
// "\r\n" line ends in the bytes, which the comparisons below spell out.
QByteArray ReadBytes(const std::filesystem::path& path) {
  QFile file(Q(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

// Qt Test runs the private slots as tests, apart from init, cleanup and the slots ending in _data.
// Such a _data slot fills a table, and the test of the same name runs once per row, with init and
// cleanup around each run. Each test starts its own window, works it through controls found by
// name, and reads back widgets, output text, written files and the records of the dialog services.
// Answers must be scripted before the click that raises the question.
class MainWindowSourcesTest : public QObject {
  Q_OBJECT

 private slots:
  // Messages, dialog titles and prompts are recorded through static calls, so the records are not
  // tied to one window. Checks such as AllShown().empty() or a prompt count of 1 hold only if
  // nothing is left from the test or row before.
  void init() { ResetDialogScripts(); }
  // Qt Test calls this even when a check fails and leaves the test early, which is when scripted
  // answers can remain unused.
  void cleanup() { ResetDialogScripts(); }

  // --- One file ---------------------------------------------------------

  void fileChosenInTheDialogIsCounted() {
    // Declared before the window, so the window is destroyed first, while the scratch directory
    // object still exists.
    ScratchDir dir;
    // The first sentence occurs twice and is listed; the second occurs once, misses the minimum of
    // two and must not appear in the result.
    auto path = dir.Write("story.txt", Twice("alpha bravo charlie delta") + "echo foxtrot golf hotel.\n");
    auto window = StartMainWindow();
    QVERIFY(window);

    ChooseInDialog(*window, "cmdFile_0", Q(path));
    QCOMPARE(FileDialogService::TitlesShown().back(), FromQString(CatalogueText(46)));
    QCOMPARE(Control<QLineEdit>(*window, "txbFile_0")->text(), Q(path));
    QVERIFY(Control<QRadioButton>(*window, "optInFile")->isChecked());
    // The first sentence has 25 characters, 27 with its period and line feed, so 54 for both
    // copies. The second has 23, or 25 with its ending, and 54 + 25 = 79.
    QCOMPARE(Control<QLabel>(*window, "lblFilesize")->text(), QStringLiteral("Filesize: 79 bytes"));
    // Choosing a file shows its size but starts no count; that waits for the button.
    QVERIFY(OutputText(*window).isEmpty());

    ClickCount(*window);
    // The whole text is compared, so a stray line, a changed column width or the phrase that
    // occurs once would fail here. The 25 in the heading is the length of "alpha bravo charlie
    // delta".
    QCOMPARE(OutputText(*window),
             QStringLiteral("There is one phrase with 4 to 6 words which occurs at least twice.\n\n"
                            "     Rank      Freq  Phrase [longest has 25 characters]\n"
                            "        1         2  alpha bravo charlie delta\n"));
    QCOMPARE(Control<QLabel>(*window, "lblNumberOfWords")->text(),
             QStringLiteral("Number of phrases in this list: 1"));
    QVERIFY(MessageService::AllShown().empty());

    // A cancelled dialog keeps the file.
    ChooseInDialog(*window, "cmdFile_0", QString());
    // The empty path passed to the helper stands for a cancelled dialog; it must not be taken as a
    // new, empty choice.
    QCOMPARE(Control<QLineEdit>(*window, "txbFile_0")->text(), Q(path));
  }

  // Each source shows its own row and keeps its path while another source
  // is chosen.
  void eachSourceShowsItsControlsAndKeepsItsPath() {
    ScratchDir dir;
    auto input = dir.Write("story.txt", Twice("alpha bravo charlie delta"));
    dir.Write("corpus/one.txt", Twice("alpha bravo charlie delta"));
    auto window = StartMainWindow();
    QVERIFY(window);
    ChooseInDialog(*window, "cmdFile_0", Q(input));
    // Names are joined in the order of the array, so the expected strings below must keep that
    // order. isVisible() is also false for a child of a hidden parent, so it does not matter
    // whether a control or its container is hidden.
    auto shownOf = [&] {
      QStringList shown;
      for (const char* name : {"cmdFile_0", "txbFile_0", "cmdClearFile_0", "cmdFolder", "txbFolder", "cmdClearFolder",
                               "chkIncludeSubfolders", "txbFileFilepathSpecifications_0",
                               "txbFileFilepathSpecifications_1", "cmdListFiles", "cmdFile_1", "txbFile_1"})
        if (Control<QWidget>(*window, name)->isVisible()) shown << QLatin1String(name);
      return shown.join(QLatin1Char(' '));
    };
    // The output-file controls cmdFile_1 and txbFile_1 belong to no source and stay in the
    // expected list for all three.
    const QString fileRow = QStringLiteral("cmdFile_0 txbFile_0 cmdClearFile_0 cmdFile_1 txbFile_1");
    QCOMPARE(shownOf(), fileRow);

    QTest::mouseClick(Control<QRadioButton>(*window, "optFolder"), Qt::LeftButton);
    QCOMPARE(shownOf(), QStringLiteral("cmdFolder txbFolder cmdClearFolder chkIncludeSubfolders "
                                       "txbFileFilepathSpecifications_0 txbFileFilepathSpecifications_1 cmdListFiles "
                                       "cmdFile_1 txbFile_1"));
    ChooseInDialog(*window, "cmdFolder", Q(dir.path() / "corpus"));
    QTest::mouseClick(Control<QRadioButton>(*window, "optOnClipboard"), Qt::LeftButton);
    // The clipboard needs no path, so both the file row and the folder rows are gone.
    QCOMPARE(shownOf(), QStringLiteral("cmdFile_1 txbFile_1"));

    QTest::mouseClick(Control<QRadioButton>(*window, "optInFile"), Qt::LeftButton);
    QCOMPARE(shownOf(), fileRow);
    QCOMPARE(Control<QLineEdit>(*window, "txbFile_0")->text(), Q(input));
    QTest::mouseClick(Control<QRadioButton>(*window, "optFolder"), Qt::LeftButton);
    QCOMPARE(Control<QLineEdit>(*window, "txbFolder")->text(), Q(dir.path() / "corpus"));
    // Counting the folder needs nothing chosen again.
    ClickCount(*window);
    // The subfolder box was not ticked, so one folder is visited. A single file raises no question
    // about a missing output file, and the sentence takes its singular form.
    QVERIFY2(OutputText(*window).startsWith(QStringLiteral("1 file (in 1 folder) was scanned.\n")),
             qPrintable(OutputText(*window)));
  }

  // --- The clipboard ------------------------------------------------------

  void clipboardTextIsTakenOrRefused_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("refusalTitle");  // empty: counted
    QTest::addColumn<QString>("refusalText");
    QTest::addColumn<bool>("singleFileSelected");

    const QString sentence = QStringLiteral("alpha bravo charlie delta. ");
    QTest::newRow("plain text") << sentence.repeated(2) << QString() << QString() << false;
    // The sentence with its trailing space has 27 characters. 100000 / 27 is 3703, and one more
    // repeat gives 3704 * 27 = 100008, cut to 100000. The cut leaves 19 characters at the end,
    // "alpha bravo charlie", which is three words and too short to add a second phrase.
    QString limit = sentence.repeated(100000 / sentence.size() + 1).left(100000);
    QTest::newRow("exactly the limit") << limit << QString() << QString() << false;
    // The numbers go through GroupedInteger, so the expected text does not fix how digits are
    // grouped.
    const QString tooMuch =
        QStringLiteral("There are ") + ToQString(GroupedInteger(100001)) +
        QStringLiteral(" characters in the text on the clipboard.\nThe maximum permitted is ") +
        ToQString(GroupedInteger(100000)) +
        QStringLiteral(".  If possible,\ncount word frequencies for this text using an input file.");
    // One more letter makes 100001 characters. This is the one row that expects the window to have
    // switched to the single-file source, in line with the advice in the message.
    QTest::newRow("one character over the limit")
        << limit + QLatin1Char('a') << QStringLiteral("Too much clipboard text") << tooMuch << true;
    // This refusal has a text but an empty title, so an empty title alone does not mean that the
    // text was counted.
    QTest::newRow("empty") << QString() << QString() << CatalogueText(213) << false;
    // The space after \x01 also ends the escape: without it the c of "charlie" would be read as
    // another hex digit.
    QTest::newRow("control character")
        << QStringLiteral("alpha bravo\x01 charlie delta") << QStringLiteral("Invalid input")
        << QStringLiteral("The text on the clipboard does not consist\nsolely of natural language words.") << false;
  }
  void clipboardTextIsTakenOrRefused() {
    QFETCH(QString, clipboard);
    QFETCH(QString, refusalTitle);
    QFETCH(QString, refusalText);
    QFETCH(bool, singleFileSelected);
    auto window = StartMainWindow();
    QVERIFY(window);
    QTest::mouseClick(Control<QRadioButton>(*window, "optOnClipboard"), Qt::LeftButton);
    QVERIFY(Control<QRadioButton>(*window, "optOnClipboard")->isChecked());
    QVERIFY(!Control<QWidget>(*window, "txbFile_0")->isVisible());
    // The empty row clears the clipboard, so that it holds no data at all rather than a text of
    // length zero.
    if (clipboard.isEmpty()) QApplication::clipboard()->clear();
    else QApplication::clipboard()->setText(clipboard);

    ClickCount(*window);
    // The message text decides the branch, not the title, because the empty-clipboard row is
    // refused under an empty title.
    if (refusalText.isEmpty()) {
      QVERIFY2(MessageService::AllShown().empty(), qPrintable(ShownTitles()));
      QVERIFY2(OutputText(*window).startsWith(QStringLiteral("There is one phrase")), qPrintable(OutputText(*window)));
      QVERIFY(OutputText(*window).contains(QStringLiteral("  alpha bravo charlie delta\n")));
    } else {
      QCOMPARE(int(MessageService::AllShown().size()), 1);
      const MessageService::Shown& shown = MessageService::AllShown()[0];
      QCOMPARE(ToQString(shown.title), refusalTitle);
      QCOMPARE(ToDisplayText(shown.text), refusalText);
      // A refused text must leave no listing behind, not even a heading that reports zero phrases.
      QVERIFY(!OutputText(*window).contains(QStringLiteral("phrase")));
    }
    // After the other refusals, and after a successful count, the clipboard stays the chosen
    // source.
    QCOMPARE(Control<QRadioButton>(*window, "optInFile")->isChecked(), singleFileSelected);
    // The button caption and the enabled source frame show that the window is ready for another
    // count, after a refusal as well as after a result.
    QCOMPARE(Control<QPushButton>(*window, "cmdCountPhrases")->text(), CatalogueText(21));
    QVERIFY(Control<QWidget>(*window, "fraSource")->isEnabled());
  }

  // --- A folder -------------------------------------------------------

  // Enter and leaving the box both normalise it; the Enter key itself does
  // not reach the box.
  void patternBoxIsNormalised_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter");  // else the focus moves away
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("messageTitle");
    QTest::addColumn<QString>("messageText");
    // Commas and spaces both separate entries, so ",," and the double space add nothing. The order
    // is by character code: '*' comes before 'a', which puts *.txt first.
    QTest::newRow("sorted, repeats and empty entries dropped (Enter)")
        << 0 << QStringLiteral("a*.htm*, b*.XML,,  *.txt") << true << QStringLiteral("*.txt, a*.htm*, b*.XML")
        << QString() << QString();
    QTest::newRow("sorted, repeats and empty entries dropped (focus)")
        << 0 << QStringLiteral("a*.htm*, b*.XML,,  *.txt") << false << QStringLiteral("*.txt, a*.htm*, b*.XML")
        << QString() << QString();
    // The second *.txt is dropped as an exact repeat, while *.TXT counts as a different spelling.
    // Capitals have lower character codes, so it is listed first.
    QTest::newRow("spellings in other case are kept")
        << 0 << QStringLiteral("*.txt *.txt *.TXT") << true << QStringLiteral("*.TXT, *.txt") << QString()
        << QString();
    // The pattern stays in the box; the user is told about it but nothing is removed.
    QTest::newRow(".doc files") << 0 << QStringLiteral("*.doc") << true << QStringLiteral("*.doc")
                                << QStringLiteral("Match file patterns")
                                << QStringLiteral("This software does not process .doc files.  To process\n"
                                                  "Word .doc files they should first be converted to .docx files.");
    // A semicolon does not separate entries, so the whole text is one pattern and the message
    // quotes it as one.
    QTest::newRow("invalid character in a file pattern")
        << 0 << QStringLiteral("*.txt;*.htm") << false << QStringLiteral("*.txt;*.htm")
        << QStringLiteral("Invalid input") << QStringLiteral("File pattern '*.txt;*.htm' contains an invalid character.");
    // The entries are sorted even though one of them is refused, and the message quotes the faulty
    // entry alone, not the whole box. The same asterisk is accepted in the file-pattern box.
    QTest::newRow("wildcard in an excluded fragment")
        << 1 << QStringLiteral("copy  *bak") << true << QStringLiteral("*bak, copy") << QStringLiteral("Invalid input")
        << QStringLiteral("Folder pattern '*bak' contains an invalid character.");
  }
  void patternBoxIsNormalised() {
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(QString, shown);
    QFETCH(QString, messageTitle);
    QFETCH(QString, messageText);
    auto window = StartMainWindow();
    QVERIFY(window);
    // hasFocus() is true only in the active window, so without this the focus checks below would
    // time out.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::mouseClick(Control<QRadioButton>(*window, "optFolder"), Qt::LeftButton);
    auto* patterns = Control<QLineEdit>(*window, box == 0 ? "txbFileFilepathSpecifications_0"
                                                          : "txbFileFilepathSpecifications_1");
    QVERIFY(patterns->isVisible());

    patterns->setFocus();
    // keyClicks sends its events straight to the box and would work without focus, but the box
    // must hold the focus first if moving it away is to have an effect.
    QTRY_VERIFY(patterns->hasFocus());
    QTest::keyClicks(patterns, typed);
    // Nothing is rearranged during typing; that would move the text under the cursor.
    QCOMPARE(patterns->text(), typed);
    if (enter) {
      QTest::keyClick(patterns, Qt::Key_Return);
    } else {
      // The list button is visible while the folder source is chosen and so can take the focus. It
      // is not clicked, so no listing starts.
      Control<QPushButton>(*window, "cmdListFiles")->setFocus();
      QTRY_VERIFY(!patterns->hasFocus());
    }
    QCOMPARE(patterns->text(), shown);
    // One message is expected per entry made, whichever way the box was finished.
    QCOMPARE(CountShown(messageTitle), messageTitle.isEmpty() ? 0 : 1);
    if (!messageTitle.isEmpty()) QCOMPARE(ToDisplayText(LastShown(messageTitle).text), messageText);
  }

  // Patterns choose files by name, fragments leave out files and whole
  // folders by path, and the output file's header names the folder.
  void folderCountScansTheFilesThePatternsAccept() {
    ScratchDir dir;
    dir.Write("corpus/notes.txt", Twice("alpha bravo charlie delta"));
    dir.Write("corpus/about.html", "<html><body><p>" + Twice("echo foxtrot golf hotel") + "</p></body></html>");
    dir.Write("corpus/b1.xml", "<r>" + Twice("india juliet kilo lima") + "</r>");
    dir.Write("corpus/other.htm", Twice("mike november oscar papa"));
    dir.Write("corpus/readme.md", Twice("quebec romeo sierra tango"));
    dir.Write("corpus/notes-copy.txt", Twice("uniform victor whiskey xray"));
    dir.Write("corpus/sub/more.txt", Twice("alpha bravo charlie delta") + Twice("yankee zulu amber basil"));
    dir.Write("corpus/drafts/draft.txt", Twice("cedar daisy elder fennel"));
    const auto folder = dir.path() / "corpus";
    const auto report = dir.path() / "report.txt";

    auto window = StartMainWindow();
    QVERIFY(window);
    QTest::mouseClick(Control<QRadioButton>(*window, "optFolder"), Qt::LeftButton);
    ChooseInDialog(*window, "cmdFolder", Q(folder));
    QCOMPARE(FileDialogService::TitlesShown().back(), FromQString(CatalogueText(45)));
    QCOMPARE(Control<QLineEdit>(*window, "txbFolder")->text(), Q(folder));
    auto* subfolders = Control<QCheckBox>(*window, "chkIncludeSubfolders");
    QVERIFY(subfolders->isEnabled());
    // A click toggles the box, so the check that follows also shows that it started unticked.
    QTest::mouseClick(subfolders, Qt::LeftButton);
    QVERIFY(subfolders->isChecked());
    // With an output file chosen beforehand, scanning several files must not raise the "Multiple
    // files/folders" question, which is checked after the count.
    ChooseInDialog(*window, "cmdFile_1", Q(report));
    QVERIFY(!Control<QCheckBox>(*window, "chkDisableOutputToFile")->isChecked());

    auto* patterns = Control<QLineEdit>(*window, "txbFileFilepathSpecifications_0");
    QTest::keyClicks(patterns, QStringLiteral("*.txt a*.htm* B*.XML"));
    QTest::keyClick(patterns, Qt::Key_Return);
    auto* fragments = Control<QLineEdit>(*window, "txbFileFilepathSpecifications_1");
    QTest::keyClicks(fragments, QStringLiteral("copy, DRAFTS"));
    QTest::keyClick(fragments, Qt::Key_Return);
    // Sorting by character code puts the capitals of DRAFTS ahead of "copy", although the alphabet
    // would have it the other way round.
    QCOMPARE(fragments->text(), QStringLiteral("DRAFTS, copy"));

    ClickCount(*window);
    const QString shown = OutputText(*window);
    // The excluded folder is visited, though nothing in it is scanned.
    QVERIFY2(shown.startsWith(QStringLiteral("4 files (in 3 folders) were scanned.\n")), qPrintable(shown));
    for (const char* scanned : {"alpha bravo charlie delta", "echo foxtrot golf hotel", "india juliet kilo lima",
                                "yankee zulu amber basil"})
      QVERIFY2(shown.contains(QLatin1String(scanned)), scanned);
    for (const char* skipped :
         {"mike november", "quebec romeo", "uniform victor", "cedar daisy"})
      QVERIFY2(!shown.contains(QLatin1String(skipped)), skipped);
    QVERIFY(CountShown(QStringLiteral("Multiple files/folders")) == 0);
    // The folder source hides the single-file row after the count.
    QVERIFY(!Control<QWidget>(*window, "txbFile_0")->isVisible());

    const QByteArray written = ReadBytes(report);
    // The file carries a folder line that the window text does not begin with, and it ends lines
    // with "\r\n" where the window uses "\n".
    QVERIFY2(written.startsWith("Folder: " + Q(folder).toUtf8() + " plus any subfolders\r\n"
                                "4 files (in 3 folders) were scanned.\r\n"),
             written.constData());
    QVERIFY(written.contains("alpha bravo charlie delta"));
    // This would also pass on an unreadable file, since ReadBytes then returns nothing; the two
    // checks before it rule that out.
    QVERIFY(!written.contains("cedar daisy"));
  }

  // The listing only walks the folder: the files that a count would scan,
  // and how many, with nothing counted.
  void listFilesShowsWhatACountWouldScan() {
    ScratchDir dir;
    dir.Write("corpus/one.txt", Twice("alpha bravo charlie delta"));
    dir.Write("corpus/two.htm", Twice("echo foxtrot golf hotel"));
    dir.Write("corpus/skip.md", Twice("india juliet kilo lima"));
    dir.Write("corpus/old/three.txt", Twice("mike november oscar papa"));
    dir.Write("corpus/old-copy/four.txt", Twice("quebec romeo sierra tango"));
    const auto folder = dir.path() / "corpus";

    auto window = StartMainWindow();
    QVERIFY(window);
    QTest::mouseClick(Control<QRadioButton>(*window, "optFolder"), Qt::LeftButton);
    ChooseInDialog(*window, "cmdFolder", Q(folder));
    QTest::mouseClick(Control<QCheckBox>(*window, "chkIncludeSubfolders"), Qt::LeftButton);
    auto* patterns = Control<QLineEdit>(*window, "txbFileFilepathSpecifications_0");
    QTest::keyClicks(patterns, QStringLiteral("*.txt, *.htm"));
    QTest::keyClick(patterns, Qt::Key_Return);
    auto* fragments = Control<QLineEdit>(*window, "txbFileFilepathSpecifications_1");
    QTest::keyClicks(fragments, QStringLiteral("copy"));
    QTest::keyClick(fragments, Qt::Key_Return);

    auto* list = Control<QPushButton>(*window, "cmdListFiles");
    QVERIFY(list->isVisible());
    QTest::mouseClick(list, Qt::LeftButton);
    const QString shown = OutputText(*window);
    // The full path is given once at the top, and the entries below use {Folder} in its place.
    QVERIFY2(shown.startsWith(QStringLiteral("{Folder} = ") + Q(folder) + QStringLiteral("\n\n")), qPrintable(shown));
    QVERIFY2(shown.endsWith(QStringLiteral("3 files in 3 folders will be scanned.\n")), qPrintable(shown));
    // Sizes are those on disk: two sentences of 25, 23 and 24 characters, each with a period and
    // line feed, make 2 * 27 = 54, 2 * 25 = 50 and 2 * 26 = 52.
    for (const char* listed : {"{Folder}/one.txt [54 bytes]", "{Folder}/two.htm [50 bytes]",
                               "{Folder}/old/three.txt [52 bytes]"})
      QVERIFY2(shown.contains(QLatin1String(listed)), listed);
    for (const char* left : {"skip.md", "four.txt"}) QVERIFY2(!shown.contains(QLatin1String(left)), left);
    QVERIFY(!shown.contains(QStringLiteral("alpha bravo")));
    QVERIFY(MessageService::AllShown().empty());
    // A listing must not leave the session looking as if words had been collected.
    QVERIFY(!window->session().engine.state.blnWordsGot);
    QCOMPARE(Control<QPushButton>(*window, "cmdCountPhrases")->text(), CatalogueText(21));
    // The controls must be usable again once the listing ends.
    QVERIFY(list->isEnabled());
    QVERIFY(Control<QWidget>(*window, "cmdFolder")->isEnabled());
  }

  // Two files and no output file: OK chooses the output file and the count
  // is started again; Cancel leaves everything as it was.
  void severalFilesWithoutAnOutputFileAsk_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
  }
  void severalFilesWithoutAnOutputFileAsk() {
    QFETCH(bool, ok);
    ScratchDir dir;
    dir.Write("corpus/one.txt", Twice("alpha bravo charlie delta"));
    dir.Write("corpus/two.txt", Twice("alpha bravo charlie delta"));
    const auto report = dir.path() / "report.txt";
    auto window = StartMainWindow();
    QVERIFY(window);
    QTest::mouseClick(Control<QRadioButton>(*window, "optFolder"), Qt::LeftButton);
    ChooseInDialog(*window, "cmdFolder", Q(dir.path() / "corpus"));
    // Choosing the folder has already recorded a title; it has to go before the Cancel row can
    // check that no dialog followed the question.
    FileDialogService::ClearTitlesShown();

    // Both scripts are set before the click because the question and the file dialog come up while
    // it is handled. The path is scripted for Cancel too, where it must stay unused.
    MessageService::SetNextAnswers({ok ? Answer::kOk : Answer::kCancel});
    FileDialogService::SetNextPaths({FromQString(Q(report))});
    ClickCount(*window);
    const MessageService::Shown asked = LastShown(QStringLiteral("Multiple files/folders"));
    QVERIFY(asked.question);
    QCOMPARE(asked.buttons, QuestionButtons::kOkCancel);
    QCOMPARE(ToDisplayText(asked.text), QStringLiteral("When scanning multiple files or folders\n"
                                                       "you must specify an output file in case\n"
                                                       "the text window will not hold the result."));
    // Even after OK this click only settles the output file: no phrase is listed and no report is
    // written until the user clicks the count button again.
    QVERIFY(!OutputText(*window).contains(QStringLiteral("alpha bravo")));
    QVERIFY(!std::filesystem::exists(report));
    QCOMPARE(Control<QPushButton>(*window, "cmdCountPhrases")->text(), CatalogueText(21));
    auto* output = Control<QLineEdit>(*window, "txbFile_1");
    if (!ok) {
      // Cancel opens no file dialog and leaves the output path empty, so the remaining steps do
      // not apply.
      QVERIFY(FileDialogService::TitlesShown().empty());
      QVERIFY(output->text().isEmpty());
      return;
    }
    QCOMPARE(FileDialogService::TitlesShown().back(), FromQString(CatalogueText(47)));
    QCOMPARE(output->text(), Q(report));
    auto* disable = Control<QCheckBox>(*window, "chkDisableOutputToFile");
    QVERIFY(disable->isEnabled());
    QVERIFY(!disable->isChecked());

    // The question from the first click is forgotten here, so the count of 0 below speaks for the
    // second click alone.
    MessageService::ClearShown();
    ClickCount(*window);
    QCOMPARE(CountShown(QStringLiteral("Multiple files/folders")), 0);
    QVERIFY2(OutputText(*window).contains(QStringLiteral("2 files (in 1 folder) were scanned.")),
             qPrintable(OutputText(*window)));
    QVERIFY(ReadBytes(report).contains("alpha bravo charlie delta"));
  }

  // --- The output file ------------------------------------------------

  // The settings chosen before the output file stay as chosen.
  void outputFileChosenInTheDialogIsWritten() {
    ScratchDir dir;
    auto input = dir.Write("story.txt", Twice("alpha bravo charlie delta"));
    auto report = dir.path() / "report.txt";
    auto window = StartMainWindow();
    QVERIFY(window);
    ChooseInDialog(*window, "cmdFile_0", Q(input));
    auto* shortest = Control<QComboBox>(*window, "cboPhraseLength_0");
    // This lowers the shortest phrase length from 4 to 3. It is done before the output file is
    // chosen, so the later check of "3" shows that the choice did not reset it.
    ChooseListEntry(shortest, 1);
    auto* disable = Control<QCheckBox>(*window, "chkDisableOutputToFile");
    // Without an output path there is nothing to disable, so the box cannot be ticked yet.
    QVERIFY(!disable->isEnabled());
    ChooseInDialog(*window, "cmdFile_1", Q(report));
    QCOMPARE(FileDialogService::TitlesShown().back(), FromQString(CatalogueText(47)));
    QCOMPARE(Control<QLineEdit>(*window, "txbFile_1")->text(), Q(report));
    QVERIFY(disable->isEnabled());
    QVERIFY(!disable->isChecked());
    QCOMPARE(shortest->currentText(), QStringLiteral("3"));

    ClickCount(*window);
    // The file separates columns with tabs and ends the phrase row with one. At 3 to 6 words
    // "alpha bravo charlie" and "bravo charlie delta" also occur twice, but just the longest
    // phrase is listed.
    QCOMPARE(ReadBytes(report),
             "File: " + Q(input).toUtf8() +
                 "\r\n"
                 "There is one phrase with 3 to 6 words which occurs at least twice.\r\n\r\n"
                 "    Rank\t    Freq\tPhrase\t [longest has 25 characters]\r\n"
                 "       1\t       2\talpha bravo charlie delta\t\r\n");
    // The same listing is shown in the window.
    QVERIFY(OutputText(*window).contains(QStringLiteral("        1         2  alpha bravo charlie delta\n")));
    // The report did not exist before this count, so there was nothing to ask about.
    QVERIFY(TextInputService::PromptsShown().empty());
  }

  // "Warn on overwrite" with an existing file: OK overwrites it, Cancel and
  // a path in a folder that does not exist turn file output off.
  void existingOutputFileAsksBeforeOverwriting_data() {
    QTest::addColumn<QString>("answer");  // "=" keeps the proposed path
    QTest::addColumn<bool>("overwritten");
    QTest::addColumn<QString>("message");
    QTest::newRow("OK") << QStringLiteral("=") << true << QString();
    QTest::newRow("Cancel") << QString() << false << QString();
    // The row relies on this path being absent from the machine that runs the test.
    QTest::newRow("folder does not exist") << QStringLiteral("/no/such/folder/report.txt") << false
                                            << QStringLiteral("Folder does not exist.");
  }
  void existingOutputFileAsksBeforeOverwriting() {
    QFETCH(QString, answer);
    QFETCH(bool, overwritten);
    QFETCH(QString, message);
    ScratchDir dir;
    auto input = dir.Write("story.txt", Twice("alpha bravo charlie delta"));
    auto report = dir.Write("report.txt", "old report\r\n");
    auto window = StartMainWindow();
    QVERIFY(window);
    // The option is set in the model directly, so no control has to be worked for it.
    window->model().chkWarnOnOverwrite = true;
    ChooseInDialog(*window, "cmdFile_0", Q(input));
    ChooseInDialog(*window, "cmdFile_1", Q(report));

    // For "=" nothing is scripted, and the prompt then comes back with the path it proposed. An
    // empty scripted text stands for Cancel.
    if (answer != QStringLiteral("=")) TextInputService::SetNextTexts({FromQString(answer)});
    ClickCount(*window);
    // The question is put once per count; a path in a missing folder leads to an error message,
    // not to a second prompt.
    QCOMPARE(int(TextInputService::PromptsShown().size()), 1);
    QCOMPARE(ToDisplayText(TextInputService::PromptsShown().front()),
             QStringLiteral("To overwrite the current output file click on 'OK'.\n"
                            "To write to a different file edit the filepath below.\n"
                            "To disable file output click on 'Cancel'."));
    const QByteArray written = ReadBytes(report);
    // When the overwrite does not go ahead, the old report must survive byte for byte, so it may
    // not be emptied before the answer is known.
    if (overwritten) QVERIFY2(written.startsWith("File: "), written.constData());
    else QCOMPARE(written, QByteArray("old report\r\n"));
    // The window ticks "Disable" by itself when it gives up writing, so the user can see that file
    // output is off.
    QCOMPARE(Control<QCheckBox>(*window, "chkDisableOutputToFile")->isChecked(), !overwritten);
    // The box keeps the path first chosen, even when another one was typed into the prompt and
    // refused.
    QCOMPARE(Control<QLineEdit>(*window, "txbFile_1")->text(), Q(report));
    QVERIFY(OutputText(*window).contains(QStringLiteral("  alpha bravo charlie delta\n")));
    QCOMPARE(CountShown(QStringLiteral("Error")), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) QCOMPARE(ToQString(LastShown(QStringLiteral("Error")).text), message);
  }

  // Unscripted, the question is the window's own input box, shown over the
  // main window on the window's thread while the count waits.
  void overwriteQuestionIsAnInputBoxOverTheWindow() {
    ScratchDir dir;
    auto input = dir.Write("story.txt", Twice("alpha bravo charlie delta"));
    auto report = dir.Write("report.txt", "old report\r\n");
    auto window = StartMainWindow();
    QVERIFY(window);
    window->model().chkWarnOnOverwrite = true;
    ChooseInDialog(*window, "cmdFile_0", Q(input));
    ChooseInDialog(*window, "cmdFile_1", Q(report));

    // Created after the file dialogs and before the count, so that it is in place when the
    // question appears during the click.
    RealInputBoxes boxes;
    ClickCount(*window);
    QCOMPARE(boxes.answered, 1);
    QVERIFY(boxes.onWindowThread);
    QCOMPARE(boxes.parent, window.get());
    QCOMPARE(boxes.title, QStringLiteral("The output file exists."));
    QVERIFY(boxes.label.startsWith(QStringLiteral("To overwrite the current output file click on 'OK'.\n")));
    // The input box opens with the current output path filled in, so accepting it unchanged means
    // overwriting, as the last check confirms.
    QCOMPARE(boxes.text, Q(report));
    QVERIFY(ReadBytes(report).startsWith("File: "));
  }

  void clearingTheOutputFileUnticksAndDisablesDisable() {
    ScratchDir dir;
    auto window = StartMainWindow();
    QVERIFY(window);
    // The path is accepted although no such file exists; choosing it does not create one.
    ChooseInDialog(*window, "cmdFile_1", Q(dir.path() / "report.txt"));
    auto* disable = Control<QCheckBox>(*window, "chkDisableOutputToFile");
    QTest::mouseClick(disable, Qt::LeftButton);
    QVERIFY(disable->isChecked());

    QTest::mouseClick(Control<QPushButton>(*window, "cmdClearFile_1"), Qt::LeftButton);
    QVERIFY(Control<QLineEdit>(*window, "txbFile_1")->text().isEmpty());
    QVERIFY(!disable->isChecked());
    QVERIFY(!disable->isEnabled());
    // The model has to follow the control, or later code that reads the model would still find
    // output disabled.
    QVERIFY(!window->model().chkDisableOutputToFile);
  }

  // Output disabled during the count: unticking "Disable" afterwards offers
  // to list again so that the file is written.
  void unTickingDisableAfterACountOffersToRelist_data() {
    QTest::addColumn<bool>("relist");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
  }
  void unTickingDisableAfterACountOffersToRelist() {
    QFETCH(bool, relist);
    ScratchDir dir;
    auto input = dir.Write("story.txt", Twice("alpha bravo charlie delta"));
    auto report = dir.path() / "report.txt";
    auto window = StartMainWindow();
    QVERIFY(window);
    ChooseInDialog(*window, "cmdFile_0", Q(input));
    ChooseInDialog(*window, "cmdFile_1", Q(report));
    auto* disable = Control<QCheckBox>(*window, "chkDisableOutputToFile");
    QTest::mouseClick(disable, Qt::LeftButton);
    ClickCount(*window);
    // The tick holds back the file but not the count, and neither ticking nor counting raises the
    // "Relist?" question.
    QVERIFY(!std::filesystem::exists(report));
    QCOMPARE(CountShown(QStringLiteral("Relist?")), 0);

    // The question comes up while the untick is being handled, so the answer must be ready before
    // the click.
    MessageService::SetNextAnswers({relist ? Answer::kYes : Answer::kNo});
    QTest::mouseClick(disable, Qt::LeftButton);
    // The box is unticked whichever answer is given; the answer decides only whether the list is
    // written now.
    QVERIFY(!disable->isChecked());
    const MessageService::Shown asked = LastShown(QStringLiteral("Relist?"));
    QVERIFY(asked.question);
    QCOMPARE(ToQString(asked.text), QStringLiteral("Relist words (so as to write to file)?"));
    // Yes writes the report without another click on the count button, and No leaves it unwritten.
    QCOMPARE(std::filesystem::exists(report), relist);
    if (relist) QVERIFY(ReadBytes(report).endsWith("\t       2\talpha bravo charlie delta\t\r\n"));
    QVERIFY(OutputText(*window).contains(QStringLiteral("  alpha bravo charlie delta\n")));
  }
};

// The class has Q_OBJECT but is declared in a .cc file, so the generated .moc must be included
// after it, or its meta-object is undefined at link time.
QUENLARK_APP_TEST_MAIN(MainWindowSourcesTest)
#include "main_window_sources_test.moc"
