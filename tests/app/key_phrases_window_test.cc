// The key-phrases window, opened as its user opens it: "Compare with
// reference...", the choice of a file or a folder, and the dialog. The
// ranked table, its sorting by any column as numbers, the thresholds that
// narrow it without counting again, the list saved as tab-separated text
// in both encodings, references that cannot be read, a count of the
// reference that never blocks, stops and waits for the main window's own
// work, and the window closed by a new count.
//
// The target and the reference hold four phrases of two words each, one a
// sentence, so that each count lists the four; the figures were worked out
// by hand: the target counts 82 words, the reference 70.
//   phrase      target  reference      G2  log_ratio
//   red fox         20          2  14.384      3.094
//   green frog       9          3   2.265      1.357
//   café noir       10         10  -0.125     -0.228
//   blue bird        2         20 -20.080     -3.550
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/file_dialog_service.h"
#include "app/key_phrases_window.h"
#include "app/qt_text.h"
#include "app/support/app_test_support.h"
#include "app/support/main_window_driver.h"
#include "support/test_paths.h"

using namespace quenlark;
using namespace quenlark::app;
using namespace quenlark::app::testing;
using quenlark::testing::ScratchDir;

namespace {

std::string Sentences(std::initializer_list<std::pair<const char*, int>> sentences) {
  std::string text;
  for (const auto& [sentence, times] : sentences)
    for (int k = 0; k < times; ++k) text += std::string(sentence) + ".\n";
  return text;
}

// "café" in Windows-1252, as the program reads a text file.
const std::string kTarget = Sentences({{"red fox", 20}, {"green frog", 9}, {"blue bird", 2}, {"caf\xE9 noir", 10}});
const std::string kReference = Sentences({{"red fox", 2}, {"green frog", 3}, {"blue bird", 20}, {"caf\xE9 noir", 10}});

// A long text of six words that the target never uses.
std::string LongText(int words) {
  static const char* const kVocabulary[] = {"alpha", "river", "stone", "cloud", "meadow", "harbour"};
  std::string text;
  uint32_t seed = 5;
  for (int k = 0; k < words; ++k) {
    seed = seed * 1103515245u + 12345u;
    text += kVocabulary[(seed >> 16) % 6];
    text += k % 10 == 9 ? '\n' : ' ';
  }
  return text;
}

QByteArray ReadBytes(const std::filesystem::path& path) {
  QFile file(Q(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QTableView* Table(QWidget& window) { return Control<QTableView>(window, "lvwKeyPhrases"); }
QString Cell(QWidget& window, int row, int column) {
  QAbstractItemModel* model = Table(window)->model();
  return model->data(model->index(row, column)).toString();
}
// The table's rows as shown, each its cells apart by blanks.
QStringList Rows(QWidget& window) {
  QStringList rows;
  QAbstractItemModel* model = Table(window)->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column) cells << Cell(window, row, column);
    rows << cells.join(QLatin1Char(' '));
  }
  return rows;
}
// One column of the rows shown.
QStringList Column(QWidget& window, int column) {
  QStringList cells;
  for (int row = 0; row < Table(window)->model()->rowCount(); ++row) cells << Cell(window, row, column);
  return cells;
}

const QString kRedFox = QStringLiteral("red fox 20 2 14.384 3.094");
const QString kGreenFrog = QStringLiteral("green frog 9 3 2.265 1.357");
const QString kCafeNoir = QStringLiteral("café noir 10 10 -0.125 -0.228");
const QString kBlueBird = QStringLiteral("blue bird 2 20 -20.080 -3.550");

// Types the thresholds and clicks "Apply".
void Apply(QWidget& window, const QString& threshold, const QString& minimum) {
  for (const auto& [name, text] : {std::pair{"txbKeynessThreshold", threshold}, std::pair{"txbKeynessMinFreq", minimum}}) {
    auto* box = Control<QLineEdit>(window, name);
    box->clear();
    QTest::keyClicks(box, text);
  }
  QTest::mouseClick(Control<QPushButton>(window, "cmdApplyKeyness"), Qt::LeftButton);
}

}  // namespace

class KeyPhrasesWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ScratchDir> dir_;
  std::filesystem::path target_, reference_;

  // A window that has counted the target, phrases of two words occurring
  // at least once.
  std::unique_ptr<MainWindow> CountedTarget() {
    auto window = StartMainWindow();
    if (!window) return nullptr;
    ChooseInDialog(*window, "cmdFile_0", Q(target_));
    ChooseListEntry(Control<QComboBox>(*window, "cboPhraseLength_0"), 0);
    ChooseListEntry(Control<QComboBox>(*window, "cboPhraseLength_1"), 0);
    ChooseListEntry(Control<QComboBox>(*window, "cboMinimumFrequency"), 0);
    ClickCount(*window);
    MessageService::ClearShown();
    return window;
  }

  // "Compare with reference...", answering the choice (Yes: a file, No: a
  // folder) and the dialog; the key-phrases window once the reference has
  // been counted, or null when none is open.
  static KeyPhrasesWindow* Compare(MainWindow& window, Answer kind, const std::filesystem::path& path) {
    MessageService::SetNextAnswers({kind});
    FileDialogService::SetNextPaths({FromQString(Q(path))});
    QTest::mouseClick(Control<QPushButton>(window, "cmdCompareReference"), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return !window.keyPhrasesWindow() || !window.keyPhrasesWindow()->Comparing(); }))
      return nullptr;
    return window.keyPhrasesWindow();
  }

 private slots:
  void initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    dir_ = std::make_unique<ScratchDir>();
    target_ = dir_->Write("target.txt", kTarget);
    reference_ = dir_->Write("reference/reference.txt", kReference);
  }
  void cleanupTestCase() { dir_.reset(); }
  void init() { ResetDialogScripts(); }
  void cleanup() { ResetDialogScripts(); }

  // The choice of file or folder, the file dialog, then the ranked phrases
  // reaching the default thresholds, by G2 from the highest, with the words
  // each side counted.
  void aReferenceFileRanksTheListedPhrases() {
    auto window = StartMainWindow();
    QVERIFY(window);
    auto* button = Control<QPushButton>(*window, "cmdCompareReference");
    QVERIFY(!button->isEnabled());
    window.reset();
    window = CountedTarget();
    QVERIFY(window);
    QVERIFY(button = Control<QPushButton>(*window, "cmdCompareReference"));
    QVERIFY(button->isEnabled());

    KeyPhrasesWindow* keys = Compare(*window, Answer::kYes, reference_);
    QVERIFY(keys);
    const MessageService::Shown choice = LastShown(QStringLiteral("Compare with reference"));
    QVERIFY(choice.question);
    QCOMPARE(choice.buttons, QuestionButtons::kYesNoCancel);
    QCOMPARE(choice.defaultAnswer, Answer::kYes);
    QCOMPARE(choice.captions, (std::vector<Text>{T("File..."), T("Folder..."), T("Cancel")}));
    QCOMPARE(ToQString(FileDialogService::TitlesShown().back()), QStringLiteral("Choose the reference file"));

    QVERIFY(keys->isVisible());
    QCOMPARE(keys->windowTitle(), QStringLiteral("Key phrases"));
    QCOMPARE(UnnamedControls(*keys), QStringList());
    QCOMPARE(Control<QLabel>(*keys, "lblKeyPhrasesWords")->text(),
             QStringLiteral("Words counted: 82 in the target, 70 in the reference (%1).").arg(Q(reference_)));
    QCOMPARE(Control<QLabel>(*keys, "lblKeyPhrasesStatus")->text(),
             QStringLiteral("2 of the 4 listed phrases reach the thresholds."));
    QCOMPARE(Control<QLineEdit>(*keys, "txbKeynessThreshold")->text(), QStringLiteral("3.84"));
    QCOMPARE(Control<QLineEdit>(*keys, "txbKeynessMinFreq")->text(), QStringLiteral("1"));
    QCOMPARE(Rows(*keys), (QStringList{kRedFox, kBlueBird}));
    QStringList headers;
    for (int column = 0; column < 5; ++column)
      headers << Table(*keys)->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{QStringLiteral("Phrase"), QStringLiteral("Target"), QStringLiteral("Reference"),
                                   QStringLiteral("G2"), QStringLiteral("Log ratio")}));
    QVERIFY(!Control<QPushButton>(*keys, "cmdStopComparing")->isVisible());
  }

  // A click on a column's header sorts by it, figures as numbers (9 before
  // 10, -20.080 before -0.125), a second click the other way.
  void theTableSortsByAnyColumn_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending");
    QTest::newRow("phrase") << 0 << QStringList{QStringLiteral("blue bird"), QStringLiteral("café noir"),
                                                QStringLiteral("green frog"), QStringLiteral("red fox")};
    QTest::newRow("target") << 1 << QStringList{QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("10"),
                                                QStringLiteral("20")};
    QTest::newRow("reference") << 2 << QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("10"),
                                                   QStringLiteral("20")};
    QTest::newRow("G2") << 3 << QStringList{QStringLiteral("-20.080"), QStringLiteral("-0.125"),
                                            QStringLiteral("2.265"), QStringLiteral("14.384")};
    QTest::newRow("log ratio") << 4 << QStringList{QStringLiteral("-3.550"), QStringLiteral("-0.228"),
                                                   QStringLiteral("1.357"), QStringLiteral("3.094")};
  }
  void theTableSortsByAnyColumn() {
    QFETCH(int, column);
    QFETCH(QStringList, ascending);
    auto window = CountedTarget();
    QVERIFY(window);
    KeyPhrasesWindow* keys = Compare(*window, Answer::kYes, reference_);
    QVERIFY(keys);
    Apply(*keys, QStringLiteral("0"), QStringLiteral("1"));
    QCOMPARE(Rows(*keys), (QStringList{kRedFox, kGreenFrog, kCafeNoir, kBlueBird}));

    QHeaderView* header = Table(*keys)->horizontalHeader();
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    for (int click = 0; click < 2; ++click) {
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                               header->height() / 2));
      QCOMPARE(header->sortIndicatorSection(), column);
      QCOMPARE(Column(*keys, column), header->sortIndicatorOrder() == Qt::AscendingOrder ? ascending : descending);
    }
  }

  // "Apply" ranks again by the thresholds typed, without counting the
  // reference again (it is gone by then); a threshold that is no number is
  // refused with a message, the list left as it was.
  void theThresholdsNarrowTheList_data() {
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("a higher G2") << QStringLiteral("15") << QStringLiteral("1") << QStringList{kBlueBird};
    QTest::newRow("every phrase") << QStringLiteral("0") << QStringLiteral("1")
                                  << QStringList{kRedFox, kGreenFrog, kCafeNoir, kBlueBird};
    QTest::newRow("a decimal comma") << QStringLiteral("2,2") << QStringLiteral("1")
                                     << QStringList{kRedFox, kGreenFrog, kBlueBird};
    QTest::newRow("a minimum frequency") << QStringLiteral("0") << QStringLiteral("10")
                                         << QStringList{kRedFox, kCafeNoir};
    QTest::newRow("none left") << QStringLiteral("25") << QStringLiteral("1") << QStringList{};
  }
  void theThresholdsNarrowTheList() {
    QFETCH(QString, threshold);
    QFETCH(QString, minimum);
    QFETCH(QStringList, rows);
    ScratchDir dir;
    const auto reference = dir.Write("reference.txt", kReference);
    auto window = CountedTarget();
    QVERIFY(window);
    KeyPhrasesWindow* keys = Compare(*window, Answer::kYes, reference);
    QVERIFY(keys);
    std::filesystem::remove(reference);
    Apply(*keys, threshold, minimum);
    QVERIFY(!keys->Comparing());
    QCOMPARE(Rows(*keys), rows);
    QCOMPARE(Control<QLabel>(*keys, "lblKeyPhrasesStatus")->text(),
             rows.isEmpty() ? QStringLiteral("None of the 4 listed phrases reaches the thresholds.")
                            : QStringLiteral("%1 of the 4 listed phrases reach the thresholds.").arg(rows.size()));
    QCOMPARE(CountShown(QStringLiteral("Key phrases")), 0);
  }

  void aThresholdThatIsNoNumberIsRefused_data() {
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("message");
    const QString g2 = QStringLiteral("Type a number of 0 or more in 'G2 at least', such as 3.84.");
    const QString frequency = QStringLiteral("Type a whole number of 1 or more in 'Minimum frequency'.");
    QTest::newRow("letters") << QStringLiteral("high") << QStringLiteral("1") << g2;
    QTest::newRow("negative") << QStringLiteral("-1") << QStringLiteral("1") << g2;
    QTest::newRow("empty") << QString() << QStringLiteral("1") << g2;
    QTest::newRow("frequency 0") << QStringLiteral("1") << QStringLiteral("0") << frequency;
    QTest::newRow("a fraction") << QStringLiteral("1") << QStringLiteral("1.5") << frequency;
  }
  void aThresholdThatIsNoNumberIsRefused() {
    QFETCH(QString, threshold);
    QFETCH(QString, minimum);
    QFETCH(QString, message);
    auto window = CountedTarget();
    QVERIFY(window);
    KeyPhrasesWindow* keys = Compare(*window, Answer::kYes, reference_);
    QVERIFY(keys);
    Apply(*keys, threshold, minimum);
    QCOMPARE(ToQString(LastShown(QStringLiteral("Key phrases")).text), message);
    QCOMPARE(Rows(*keys), (QStringList{kRedFox, kBlueBird}));
  }

  // "Save..." writes the key phrases listed, as the command line prints
  // them, in the encoding chosen; an existing file is replaced only when
  // the user agrees.
  void theKeyPhrasesAreSaved_data() {
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("cafe");
    QTest::newRow("Windows-1252") << 0 << QByteArray("caf\xE9");
    QTest::newRow("UTF-8") << 1 << QByteArray("caf\xC3\xA9");
  }
  void theKeyPhrasesAreSaved() {
    QFETCH(int, encoding);
    QFETCH(QByteArray, cafe);
    ScratchDir dir;
    auto window = CountedTarget();
    QVERIFY(window);
    KeyPhrasesWindow* keys = Compare(*window, Answer::kYes, reference_);
    QVERIFY(keys);
    Apply(*keys, QStringLiteral("0"), QStringLiteral("1"));
    ChooseListEntry(Control<QComboBox>(*keys, "cboKeyPhrasesEncoding"), encoding);
    const auto saved = dir.path() / "keys.txt";
    FileDialogService::SetNextPaths({FromQString(Q(saved))});
    QTest::mouseClick(Control<QPushButton>(*keys, "cmdSaveKeyPhrases"), Qt::LeftButton);
    const QByteArray expected = "# words\t82\t70\n"
                                "phrase\ttarget\treference\tG2\tlog_ratio\n"
                                "red fox\t20\t2\t14.384\t3.094\n"
                                "green frog\t9\t3\t2.265\t1.357\n" +
                                cafe +
                                " noir\t10\t10\t-0.125\t-0.228\n"
                                "blue bird\t2\t20\t-20.080\t-3.550\n";
    QCOMPARE(ReadBytes(saved), expected);
    QCOMPARE(ToQString(FileDialogService::TitlesShown().back()), QStringLiteral("Save key phrases"));

    // Saved again over it: No keeps the file, Yes replaces it.
    Apply(*keys, QStringLiteral("15"), QStringLiteral("1"));
    for (Answer answer : {Answer::kNo, Answer::kYes}) {
      FileDialogService::SetNextPaths({FromQString(Q(saved))});
      MessageService::SetNextAnswers({answer});
      QTest::mouseClick(Control<QPushButton>(*keys, "cmdSaveKeyPhrases"), Qt::LeftButton);
      QCOMPARE(ToQString(LastShown(QStringLiteral("Save key phrases")).text),
               Q(saved) + QStringLiteral(" already exists.\r\nDo you want to replace it?"));
      QCOMPARE(ReadBytes(saved), answer == Answer::kNo ? expected
                                                       : QByteArray("# words\t82\t70\n"
                                                                    "phrase\ttarget\treference\tG2\tlog_ratio\n"
                                                                    "blue bird\t2\t20\t-20.080\t-3.550\n"));
    }
  }

  // A folder is counted as its files together: the folder of the reference
  // file ranks as the file does.
  void aReferenceFolderIsCountedAsItsFiles() {
    auto window = CountedTarget();
    QVERIFY(window);
    const auto folder = reference_.parent_path();
    KeyPhrasesWindow* keys = Compare(*window, Answer::kNo, folder);
    QVERIFY(keys);
    QCOMPARE(ToQString(FileDialogService::TitlesShown().back()), QStringLiteral("Choose the reference folder"));
    QCOMPARE(Control<QLabel>(*keys, "lblKeyPhrasesWords")->text(),
             QStringLiteral("Words counted: 82 in the target, 70 in the reference (%1).").arg(Q(folder)));
    QCOMPARE(Rows(*keys), (QStringList{kRedFox, kBlueBird}));
  }

  // A reference that cannot be read is told, naming it, and opens no
  // window; one in which no word is counted is told once counted, and its
  // window goes. Cancelling the choice or the dialog does nothing.
  void aReferenceThatCannotBeReadIsTold_data() {
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem");
    QTest::newRow("missing file") << false << QStringLiteral("missing.txt") << QStringLiteral("The file does not exist.");
    QTest::newRow("a folder as a file") << false << QStringLiteral("empty") << QStringLiteral("It is not a regular file.");
    QTest::newRow("empty file") << false << QStringLiteral("empty.txt") << QStringLiteral("The file is empty.");
    QTest::newRow("missing folder") << true << QStringLiteral("missing") << QStringLiteral("The folder does not exist.");
    QTest::newRow("empty folder") << true << QStringLiteral("empty") << QStringLiteral("The folder contains no files.");
    QTest::newRow("no word") << false << QStringLiteral("marks.txt")
                             << QStringLiteral("No word was counted in the reference: it holds no text, or none "
                                               "that the last count's settings count.");
  }
  void aReferenceThatCannotBeReadIsTold() {
    QFETCH(bool, folder);
    QFETCH(QString, name);
    QFETCH(QString, problem);
    ScratchDir dir;
    dir.Write("empty.txt", "");
    dir.Write("marks.txt", "... !!! ???\n");
    std::filesystem::create_directory(dir.path() / "empty");
    const auto path = dir.path() / name.toStdString();
    auto window = CountedTarget();
    QVERIFY(window);
    QPointer<KeyPhrasesWindow> keys = Compare(*window, folder ? Answer::kNo : Answer::kYes, path);
    QTRY_VERIFY(!keys);
    const MessageService::Shown shown = LastShown(QStringLiteral("Compare with reference"));
    QVERIFY(!shown.question);
    QCOMPARE(ToQString(shown.text), Q(path) + QStringLiteral("\r\n\r\n") + problem);
    QCOMPARE(shown.icon, MessageIcon::kExclamation);

    MessageService::ClearShown();
    FileDialogService::ClearTitlesShown();
    auto* button = Control<QPushButton>(*window, "cmdCompareReference");
    MessageService::SetNextAnswers({Answer::kCancel});
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(FileDialogService::TitlesShown().empty());
    MessageService::SetNextAnswers({Answer::kYes});
    FileDialogService::SetNextPaths({Text()});
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(FileDialogService::TitlesShown().size(), size_t{1});
    QVERIFY(!window->keyPhrasesWindow());
    QCOMPARE(CountShown(QStringLiteral("Compare with reference")), 2);  // the two questions
  }

  // While a long reference is counted both windows go on processing events;
  // "Stop" ends the count, and nothing is ranked.
  void comparingNeverBlocksAndStops() {
    ScratchDir dir;
    const auto reference = dir.Write("long.txt", LongText(1000000));
    auto window = CountedTarget();
    QVERIFY(window);

    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticks;
    ticks.setInterval(10);
    connect(&ticks, &QTimer::timeout, this, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    sinceTick.start();
    ticks.start();
    QElapsedTimer compareTime;
    compareTime.start();
    MessageService::SetNextAnswers({Answer::kYes});
    FileDialogService::SetNextPaths({FromQString(Q(reference))});
    QTest::mouseClick(Control<QPushButton>(*window, "cmdCompareReference"), Qt::LeftButton);
    longestGap = std::max(longestGap, sinceTick.restart());
    KeyPhrasesWindow* keys = window->keyPhrasesWindow();
    QVERIFY(keys);
    QVERIFY(keys->Comparing());
    auto* status = Control<QLabel>(*keys, "lblKeyPhrasesStatus");
    QCOMPARE(status->text(), QStringLiteral("Counting the reference ..."));
    QVERIFY(Control<QPushButton>(*keys, "cmdStopComparing")->isVisible());
    QVERIFY(!Control<QPushButton>(*keys, "cmdSaveKeyPhrases")->isEnabled());
    QVERIFY(QTest::qWaitFor([&] { return !keys->Comparing(); }, 30000));
    ticks.stop();
    const qint64 compared = compareTime.elapsed();
    QVERIFY2(longestGap < 500 && longestGap * 2 < compared,
             qPrintable(QStringLiteral("%1 ms without events in a comparison of %2 ms").arg(longestGap).arg(compared)));
    QCOMPARE(keys->shown().referenceWords, int64_t{1000000});
    QCOMPARE(Rows(*keys).size(), 4);

    MessageService::SetNextAnswers({Answer::kYes});
    FileDialogService::SetNextPaths({FromQString(Q(reference))});
    QTest::mouseClick(Control<QPushButton>(*window, "cmdCompareReference"), Qt::LeftButton);
    QVERIFY(keys->Comparing());
    QTest::mouseClick(Control<QPushButton>(*keys, "cmdStopComparing"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !keys->Comparing(); }));
    QCOMPARE(status->text(), QStringLiteral("Stopped: the reference was not counted to its end, so nothing is ranked."));
    QVERIFY(Rows(*keys).isEmpty());
    QVERIFY(!Control<QPushButton>(*keys, "cmdSaveKeyPhrases")->isEnabled());
  }

  // The main window's own work on the count (a relisting) waits for the
  // reference's count, which is then made again, whole; a new count closes
  // the window.
  void theWindowWaitsForTheMainWindowAndGoesWithTheResults() {
    ScratchDir dir;
    const auto reference = dir.Write("long.txt", LongText(1000000));
    auto window = CountedTarget();
    QVERIFY(window);
    MessageService::SetNextAnswers({Answer::kYes});
    FileDialogService::SetNextPaths({FromQString(Q(reference))});
    QTest::mouseClick(Control<QPushButton>(*window, "cmdCompareReference"), Qt::LeftButton);
    QPointer<KeyPhrasesWindow> keys = window->keyPhrasesWindow();
    QVERIFY(keys && keys->Comparing());
    QTest::mouseClick(Control<QCheckBox>(*window, "chkDisplayRelativeFrequency"), Qt::LeftButton);
    QVERIFY(keys->Comparing());
    QVERIFY(QTest::qWaitFor([&] { return !keys->Comparing(); }, 30000));
    QCOMPARE(keys->shown().referenceWords, int64_t{1000000});

    ClickCount(*window);
    QVERIFY(!keys);
  }
};

QUENLARK_APP_TEST_MAIN(KeyPhrasesWindowTest)
#include "key_phrases_window_test.moc"
