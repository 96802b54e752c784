// The concordance window, opened from the main window as its user opens it:
// a double click on a phrase's line of the output box, or the caret on the
// line and "Concordance". The lines it shows and their orders, narrowing to
// a file, copying and saving in both encodings, the dispersion plot saved
// as PNG and SVG, opening a folder's file from its line, a search that
// never blocks the windows and stops when asked, and the windows closed by
// a new count.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "analysis/listed_frequencies.h"
#include "app/charts_window.h"
#include "app/concordance_model.h"
#include "app/concordance_window.h"
#include "app/desktop_launch.h"
#include "app/file_dialog_service.h"
#include "app/qt_text.h"
#include "app/support/app_test_support.h"
#include "app/support/main_window_driver.h"
#include "sources/path_utilities.h"
#include "support/test_paths.h"

using namespace quenlark;
using namespace quenlark::app;
using namespace quenlark::app::testing;
using quenlark::testing::ScratchDir;

namespace {

// Three lines of one phrase, "the green hill far away"; the first two also
// hold "saw the green hill far away". The last word is "café" in
// Windows-1252, as the program reads a text file.
const char kStory[] =
    "zulu saw the green hill far away.\n"
    "alpha saw the green hill far away.\n"
    "mike met the green hill far away caf\xE9.\n";
const QString kPhrase = QStringLiteral("the green hill far away");

QByteArray ReadBytes(const std::filesystem::path& path) {
  QFile file(Q(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// A text of `words` words drawn from six, ten to a line: its phrases
// occur hundreds of times each.
std::string LongText(int words) {
  static const char* const kVocabulary[] = {"alpha", "river", "stone", "cloud", "meadow", "harbour"};
  std::string text;
  uint32_t seed = 7;
  for (int k = 0; k < words; ++k) {
    seed = seed * 1103515245u + 12345u;
    text += kVocabulary[(seed >> 16) % 6];
    text += k % 10 == 9 ? '\n' : ' ';
  }
  return text;
}

QTableView* Lines(QWidget& window) { return Control<QTableView>(window, "lvwConcordance"); }
int RowCount(QWidget& window) { return Lines(window)->model()->rowCount(); }
QString Cell(QWidget& window, int row, int column) {
  QAbstractItemModel* model = Lines(window)->model();
  return model->data(model->index(row, column)).toString();
}

}  // namespace

class ConcordanceWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ScratchDir> dir_;
  std::filesystem::path story_;

  // A window that has counted the story.
  std::unique_ptr<MainWindow> CountedStory() { return StartAndCountFile(Q(story_)); }

  // The concordance window of `window` once its search has ended.
  static ConcordanceWindow* FoundWindow(MainWindow& window) {
    if (!QTest::qWaitFor([&] { return window.concordanceWindow() && !window.concordanceWindow()->Finding(); }))
      return nullptr;
    return window.concordanceWindow();
  }

  // Chooses an entry of one of the concordance's lists and waits for the
  // lines made again.
  static bool Choose(ConcordanceWindow& concordance, const char* list, int index) {
    ChooseListEntry(Control<QComboBox>(concordance, list), index);
    auto* status = Control<QLabel>(concordance, "lblConcordanceStatus");
    return QTest::qWaitFor([&] { return !status->text().startsWith(QStringLiteral("Sorting")); });
  }

 private slots:
  void initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    dir_ = std::make_unique<ScratchDir>();
    story_ = dir_->Write("story.txt", kStory);
  }
  void cleanupTestCase() { dir_.reset(); }
  void init() { ResetDialogScripts(); }
  void cleanup() {
    ResetDialogScripts();
    SetUrlOpener({});
  }

  // --- Opening it from the main window ------------------------------------

  // A double click on the phrase's line and the caret on it with the
  // button open the same concordance; a line without a phrase opens none.
  void aPhraseLineOpensItsConcordance_data() {
    QTest::addColumn<bool>("byButton");
    QTest::newRow("double click") << false;
    QTest::newRow("Concordance button") << true;
  }
  void aPhraseLineOpensItsConcordance() {
    QFETCH(bool, byButton);
    auto window = CountedStory();
    QVERIFY(window);
    const QString report = OutputText(*window);
    auto* button = Control<QPushButton>(*window, "cmdConcordance");
    QVERIFY(button->isEnabled());

    // The header line names no phrase.
    QVERIFY(PutCaretOnOutputLine(*window, QStringLiteral("Phrase [longest")));
    if (byButton) {
      QTest::mouseClick(button, Qt::LeftButton);
      const MessageService::Shown shown = LastShown(QStringLiteral("Concordance"));
      QCOMPARE(ToQString(shown.text), QStringLiteral("Put the caret on the line of a listed phrase, then click 'Concordance'."));
    } else {
      QVERIFY(DoubleClickOutputLine(*window, QStringLiteral("Phrase [longest")));
      QVERIFY(MessageService::AllShown().empty());
    }
    QVERIFY(!window->concordanceWindow());

    QVERIFY(PutCaretOnOutputLine(*window, QStringLiteral("  ") + kPhrase));
    if (byButton) QTest::mouseClick(button, Qt::LeftButton);
    else QVERIFY(DoubleClickOutputLine(*window, QStringLiteral("  ") + kPhrase));
    ConcordanceWindow* concordance = FoundWindow(*window);
    QVERIFY(concordance);
    QVERIFY(concordance->isVisible());
    QCOMPARE(ToQString(concordance->phrase()), kPhrase);
    QCOMPARE(RowCount(*concordance), 3);
    QCOMPARE(Control<QLabel>(*concordance, "lblConcordanceStatus")->text(),
             QStringLiteral("\"the green hill far away\": 3 occurrences"));
    for (int row = 0; row < 3; ++row) {
      QCOMPARE(Cell(*concordance, row, ConcordanceModel::kPhrase), kPhrase);
      QCOMPARE(Cell(*concordance, row, ConcordanceModel::kFile), QStringLiteral("story.txt"));
      QCOMPARE(Cell(*concordance, row, ConcordanceModel::kLine), QString::number(row + 1));
    }
    QVERIFY(Cell(*concordance, 1, ConcordanceModel::kLeft).endsWith(QStringLiteral("far away. alpha saw")));
    QVERIFY(Cell(*concordance, 2, ConcordanceModel::kRight).startsWith(QStringLiteral("café.")));
    // The box is as it was: a double click selects nothing in it.
    QCOMPARE(OutputText(*window), report);
  }

  // The buttons work only while the box lists a completed count's results.
  // The results stay those of the count: another source chosen afterwards
  // and a count refused before it began leave them listed and searched
  // where they were counted; clearing the box ends them.
  void theButtonsFollowTheListedResults() {
    auto window = StartMainWindow();
    QVERIFY(window);
    auto* concordanceButton = Control<QPushButton>(*window, "cmdConcordance");
    auto* chartsButton = Control<QPushButton>(*window, "cmdCharts");
    QVERIFY(!concordanceButton->isEnabled());
    QVERIFY(!chartsButton->isEnabled());
    ChooseInDialog(*window, "cmdFile_0", Q(story_));
    ClickCount(*window);
    QVERIFY(concordanceButton->isEnabled());
    QVERIFY(chartsButton->isEnabled());

    // Another source, and a count of it refused before it began (no folder
    // is chosen): the story's results stay listed.
    const QString report = OutputText(*window);
    QTest::mouseClick(Control<QRadioButton>(*window, "optFolder"), Qt::LeftButton);
    ClickCount(*window);
    QVERIFY(!MessageService::AllShown().empty());
    QCOMPARE(OutputText(*window), report);
    QVERIFY(concordanceButton->isEnabled());
    QVERIFY(DoubleClickOutputLine(*window, QStringLiteral("  ") + kPhrase));
    ConcordanceWindow* concordance = FoundWindow(*window);
    QVERIFY(concordance);
    QCOMPARE(RowCount(*concordance), 3);

    QTest::mouseClick(Control<QPushButton>(*window, "cmdClearOutput"), Qt::LeftButton);
    QVERIFY(!concordanceButton->isEnabled());
    QVERIFY(!chartsButton->isEnabled());
  }

  // A new count closes the windows of the last results, stopping a search
  // that still runs; closing the main window closes them too.
  void aNewCountClosesTheResultsWindows() {
    auto window = CountedStory();
    QVERIFY(window);
    QVERIFY(DoubleClickOutputLine(*window, QStringLiteral("  ") + kPhrase));
    QTest::mouseClick(Control<QPushButton>(*window, "cmdCharts"), Qt::LeftButton);
    QPointer<ConcordanceWindow> concordance = window->concordanceWindow();
    QPointer<ChartsWindow> charts = window->chartsWindow();
    QVERIFY(concordance && charts);
    QVERIFY(charts->isVisible());
    ClickCount(*window);
    QVERIFY(!concordance);
    QVERIFY(!charts);
    QVERIFY(Control<QPushButton>(*window, "cmdConcordance")->isEnabled());

    QVERIFY(DoubleClickOutputLine(*window, QStringLiteral("  ") + kPhrase));
    concordance = window->concordanceWindow();
    QVERIFY(concordance && concordance->isVisible());
    window->close();
    QTRY_VERIFY(!concordance || !concordance->isVisible());
  }

  // Assistive technology finds every control of both windows by its
  // caption, its label or its accessible name.
  void everyControlOfTheResultsWindowsIsNamed() {
    auto window = CountedStory();
    QVERIFY(window);
    QVERIFY(DoubleClickOutputLine(*window, QStringLiteral("  ") + kPhrase));
    QTest::mouseClick(Control<QPushButton>(*window, "cmdCharts"), Qt::LeftButton);
    QVERIFY(FoundWindow(*window));
    for (QWidget* results : {static_cast<QWidget*>(window->concordanceWindow()),
                             static_cast<QWidget*>(window->chartsWindow())}) {
      QVERIFY(results);
      QCOMPARE(UnnamedControls(*results), QStringList());
    }
  }

  // --- The lines ----------------------------------------------------------

  // Each order puts the lines by the word it names; the text order comes
  // back as it was.
  void theOrdersSortTheLines_data() {
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("text order") << 0 << "Text order" << QStringList{"1", "2", "3"};
    QTest::newRow("1st word left: met, saw, saw") << 1 << "1st word left" << QStringList{"3", "1", "2"};
    QTest::newRow("2nd word left: alpha, mike, zulu") << 2 << "2nd word left" << QStringList{"2", "3", "1"};
  }
  void theOrdersSortTheLines() {
    QFETCH(int, order);
    QFETCH(QString, caption);
    QFETCH(QStringList, lines);
    auto window = CountedStory();
    QVERIFY(window);
    QVERIFY(DoubleClickOutputLine(*window, QStringLiteral("  ") + kPhrase));
    ConcordanceWindow* concordance = FoundWindow(*window);
    QVERIFY(concordance);
    auto* orders = Control<QComboBox>(*concordance, "cboConcordanceOrder");
    QCOMPARE(orders->count(), 7);
    QCOMPARE(orders->itemText(order), caption);
    QVERIFY(Choose(*concordance, "cboConcordanceOrder", order == 0 ? 3 : 0));
    QVERIFY(Choose(*concordance, "cboConcordanceOrder", order));
    QStringList shown;
    for (int row = 0; row < RowCount(*concordance); ++row) shown << Cell(*concordance, row, ConcordanceModel::kLine);
    QCOMPARE(shown, lines);
  }

  // The shown lines go to the clipboard as tab-separated text and to a
  // file in the encoding chosen; a file of that name is replaced only when
  // the user says so.
  void theLinesAreCopiedAndSaved_data() {
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("cafe");
    QTest::newRow("Windows-1252") << 0 << QByteArray("caf\xE9");
    QTest::newRow("UTF-8") << 1 << QByteArray("caf\xC3\xA9");
  }
  void theLinesAreCopiedAndSaved() {
    QFETCH(int, encoding);
    QFETCH(QByteArray, cafe);
    auto window = CountedStory();
    QVERIFY(window);
    QVERIFY(DoubleClickOutputLine(*window, QStringLiteral("  ") + kPhrase));
    ConcordanceWindow* concordance = FoundWindow(*window);
    QVERIFY(concordance);
    QVERIFY(Choose(*concordance, "cboConcordanceOrder", 2));

    QApplication::clipboard()->clear();
    QTest::mouseClick(Control<QPushButton>(*concordance, "cmdCopyConcordance"), Qt::LeftButton);
    const QStringList copied = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(copied.size(), 3);
    const QStringList first = copied[0].split(QLatin1Char('\t'));
    QCOMPARE(first.size(), 5);
    QCOMPARE(first[0], Q(story_));
    QCOMPARE(first[1], QStringLiteral("2"));  // sorted as shown: "alpha" first
    QVERIFY(first[2].endsWith(QStringLiteral("alpha saw")));
    QCOMPARE(first[3], kPhrase);

    ChooseListEntry(Control<QComboBox>(*concordance, "cboConcordanceEncoding"), encoding);
    ScratchDir out;
    const auto saved = out.path() / "lines.txt";
    FileDialogService::SetNextPaths({PathToText(saved)});
    QTest::mouseClick(Control<QPushButton>(*concordance, "cmdSaveConcordance"), Qt::LeftButton);
    const QByteArray bytes = ReadBytes(saved);
    QCOMPARE(bytes.count("\r\n"), 3);
    QVERIFY2(bytes.contains(cafe), bytes.constData());
    QString decoded = encoding == 1 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    QCOMPARE(decoded.replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
             QApplication::clipboard()->text());

    // Saved again over it: No keeps the file, Yes replaces it.
    const auto earlier = out.Write("earlier.txt", "keep me");
    for (Answer answer : {Answer::kNo, Answer::kYes}) {
      MessageService::SetNextAnswers({answer});
      FileDialogService::SetNextPaths({PathToText(earlier)});
      QTest::mouseClick(Control<QPushButton>(*concordance, "cmdSaveConcordance"), Qt::LeftButton);
      QCOMPARE(ReadBytes(earlier) == "keep me", answer == Answer::kNo);
    }
    QCOMPARE(ToQString(LastShown(QStringLiteral("Save concordance")).text),
             Q(earlier) + QStringLiteral(" already exists.\r\nDo you want to replace it?"));
  }

  // The plot is saved as the name's extension says, or as the type chosen
  // in the dialog for a name without one.
  void thePlotIsSavedAsPngOrSvg_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("PNG by extension") << "plot.png" << 1 << "plot.png" << QByteArray("\x89PNG");
    QTest::newRow("SVG by extension") << "plot.SVG" << 0 << "plot.SVG" << QByteArray("<?xml");
    QTest::newRow("SVG by type") << "plot" << 1 << "plot.svg" << QByteArray("<?xml");
    QTest::newRow("PNG by type") << "plot.v2" << 0 << "plot.v2.png" << QByteArray("\x89PNG");
  }
  void thePlotIsSavedAsPngOrSvg() {
    QFETCH(QString, typed);
    QFETCH(int, type);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    auto window = CountedStory();
    QVERIFY(window);
    QVERIFY(DoubleClickOutputLine(*window, QStringLiteral("  ") + kPhrase));
    ConcordanceWindow* concordance = FoundWindow(*window);
    QVERIFY(concordance);
    ScratchDir out;
    FileDialogService::SetNextPaths({PathToText(out.path() / typed.toStdString())});
    FileDialogService::SetNextFilters({type});
    QTest::mouseClick(Control<QPushButton>(*concordance, "cmdSavePlot"), Qt::LeftButton);
    const QByteArray bytes = ReadBytes(out.path() / written.toStdString());
    QVERIFY2(bytes.startsWith(start), qPrintable(ShownTitles()));
    if (start.startsWith("<?xml")) QVERIFY(bytes.contains(kPhrase.toUtf8()));
    QCOMPARE(int(std::distance(std::filesystem::directory_iterator(out.path()), {})), 1);
  }

  // --- A folder -----------------------------------------------------------

  // The lines name their files under the folder; one file's lines are
  // shown alone; a double click opens the line's file with its program
  // (for a single file, nothing is opened).
  void aFolderCountsLinesLeadToTheirFiles() {
    ScratchDir dir;
    const auto one = dir.Write("corpus/one.txt", "zulu saw the green hill far away.\nalpha saw the green hill far away.\n");
    const auto two = dir.Write("corpus/sub/two.txt", "mike met the green hill far away.\n");
    auto window = StartMainWindow();
    QVERIFY(window);
    QTest::mouseClick(Control<QRadioButton>(*window, "optFolder"), Qt::LeftButton);
    ChooseInDialog(*window, "cmdFolder", Q(dir.path() / "corpus"));
    Control<QCheckBox>(*window, "chkIncludeSubfolders")->setChecked(true);
    emit Control<QCheckBox>(*window, "chkIncludeSubfolders")->clicked(true);
    ChooseInDialog(*window, "cmdFile_1", Q(dir.path() / "report.txt"));
    ClickCount(*window);
    QVERIFY(DoubleClickOutputLine(*window, QStringLiteral("  ") + kPhrase));
    ConcordanceWindow* concordance = FoundWindow(*window);
    QVERIFY(concordance);
    QCOMPARE(RowCount(*concordance), 3);
    QCOMPARE(Control<QLabel>(*concordance, "lblConcordanceStatus")->text(),
             QStringLiteral("\"the green hill far away\": 3 occurrences in 2 files"));

    auto* files = Control<QComboBox>(*concordance, "cboConcordanceFile");
    QVERIFY(files->isEnabled());
    QCOMPARE(files->count(), 3);
    QCOMPARE(files->itemText(0), QStringLiteral("All files"));
    const int subEntry = files->findText(QStringLiteral("sub/two.txt (1)"));
    QVERIFY2(subEntry > 0, qPrintable(files->itemText(1) + QLatin1Char('|') + files->itemText(2)));
    QVERIFY(Choose(*concordance, "cboConcordanceFile", subEntry));
    QCOMPARE(RowCount(*concordance), 1);
    QCOMPARE(Cell(*concordance, 0, ConcordanceModel::kFile), QStringLiteral("sub/two.txt"));
    QVERIFY(Control<QLabel>(*concordance, "lblConcordanceStatus")->text().endsWith(QStringLiteral(", 1 shown")));

    QList<QUrl> opened;
    SetUrlOpener([&opened](const QUrl& url) {
      opened << url;
      return true;
    });
    QTableView* lines = Lines(*concordance);
    DoubleClickAt(lines->viewport(), lines->visualRect(lines->model()->index(0, 0)).center());
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(Q(two))});
    QVERIFY(Choose(*concordance, "cboConcordanceFile", 0));
    DoubleClickAt(lines->viewport(), lines->visualRect(lines->model()->index(1, 2)).center());
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.back(), QUrl::fromLocalFile(Q(one)));

    // A single file's lines open nothing.
    auto single = CountedStory();
    QVERIFY(single);
    QVERIFY(DoubleClickOutputLine(*single, QStringLiteral("  ") + kPhrase));
    ConcordanceWindow* story = FoundWindow(*single);
    QVERIFY(story);
    DoubleClickAt(Lines(*story)->viewport(), Lines(*story)->visualRect(Lines(*story)->model()->index(0, 0)).center());
    QCOMPARE(opened.size(), 2);
  }

  // A plot of many files keeps its strips' height, and its pane scrolls.
  void thePlotOfManyFilesScrolls() {
    ScratchDir dir;
    for (int k = 0; k < 40; ++k)
      dir.Write("corpus/text" + std::to_string(k) + ".txt", "we saw the green hill far away from here.\n");
    auto window = StartMainWindow();
    QVERIFY(window);
    QTest::mouseClick(Control<QRadioButton>(*window, "optFolder"), Qt::LeftButton);
    ChooseInDialog(*window, "cmdFolder", Q(dir.path() / "corpus"));
    ChooseInDialog(*window, "cmdFile_1", Q(dir.path() / "report.txt"));
    ClickCount(*window);
    QVERIFY(DoubleClickOutputLine(*window, QStringLiteral("  ") + kPhrase));
    ConcordanceWindow* concordance = FoundWindow(*window);
    QVERIFY(concordance);
    QCOMPARE(RowCount(*concordance), 40);
    auto* pane = Control<QScrollArea>(*concordance, "scrDispersionPlot");
    QTRY_VERIFY(pane->verticalScrollBar()->isVisible());
    QVERIFY(Control<QWidget>(*concordance, "picDispersionPlot")->height() > pane->viewport()->height());
  }

  // --- A search that takes a while -------------------------------------------

  // While the occurrences of a phrase of a long text are found, both
  // windows go on processing events; "Stop" ends the search with what it
  // found, and a close ends it too.
  void findingNeverBlocksAndStops() {
    ScratchDir dir;
    const auto text = dir.Write("long.txt", LongText(300000));
    auto window = StartMainWindow();
    QVERIFY(window);
    ChooseInDialog(*window, "cmdFile_0", Q(text));
    MessageService::SetNextAnswers({Answer::kNo});  // "Large input file": go on without an output file
    ClickCount(*window);
    const QString top = ToQString(ListedFrequenciesOf(window->session().engine).top.at(0).phrase);

    // The longest time without events while the search runs.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticks;
    ticks.setInterval(10);
    connect(&ticks, &QTimer::timeout, this, [&] {
      longestGap = std::max(longestGap, sinceTick.restart());
    });
    sinceTick.start();
    ticks.start();
    QElapsedTimer searchTime;
    searchTime.start();
    QVERIFY(DoubleClickOutputLine(*window, QStringLiteral("  ") + top));
    longestGap = std::max(longestGap, sinceTick.restart());
    ConcordanceWindow* concordance = window->concordanceWindow();
    QVERIFY(concordance);
    QVERIFY(concordance->Finding());
    QCOMPARE(Control<QLabel>(*concordance, "lblConcordanceStatus")->text(),
             QStringLiteral("Finding \"") + top + QStringLiteral("\" ..."));
    QVERIFY(!Control<QPushButton>(*concordance, "cmdSaveConcordance")->isEnabled());
    QVERIFY(Control<QPushButton>(*concordance, "cmdStopFinding")->isVisible());
    QVERIFY(FoundWindow(*window));
    ticks.stop();
    const qint64 searched = searchTime.elapsed();
    QVERIFY2(longestGap < 500 && longestGap * 2 < searched,
             qPrintable(QStringLiteral("%1 ms without events in a search of %2 ms").arg(longestGap).arg(searched)));
    const size_t all = concordance->occurrences()->occurrences.size();
    QVERIFY(all > 100);
    QVERIFY(!concordance->occurrences()->stopped);

    QVERIFY(DoubleClickOutputLine(*window, QStringLiteral("  ") + top));
    QVERIFY(concordance->Finding());
    QTest::mouseClick(Control<QPushButton>(*concordance, "cmdStopFinding"), Qt::LeftButton);
    QVERIFY(FoundWindow(*window));
    QVERIFY(concordance->occurrences()->stopped);
    QVERIFY(concordance->occurrences()->occurrences.size() < all);
    QVERIFY(Control<QLabel>(*concordance, "lblConcordanceStatus")->text().contains(QStringLiteral("stopped")));

    QVERIFY(DoubleClickOutputLine(*window, QStringLiteral("  ") + top));
    QPointer<QWidget> closing = concordance;
    QElapsedTimer closeTime;
    closeTime.start();
    concordance->close();
    QTRY_VERIFY(!closing);
    QVERIFY(closeTime.elapsed() < 2000);
  }
};

QUENLARK_APP_TEST_MAIN(ConcordanceWindowTest)
#include "concordance_window_test.moc"
