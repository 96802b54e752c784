// "Show absorbed phrases": ticked, the output box lists after the report,
// following a blank line, every phrase the subphrase rule dropped with its
// frequency and the longer phrase that absorbed it; unticked, the report
// alone. Ticking relists the results, never changes the output file, is
// kept with the window across starts, and stops at the box's limit.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTest>

#include "app/support/app_test_support.h"
#include "app/support/main_window_driver.h"
#include "settings/save_state.h"
#include "sources/path_utilities.h"
#include "support/test_paths.h"

using namespace quenlark;
using namespace quenlark::app;
using namespace quenlark::app::testing;
using quenlark::testing::ScratchDir;

namespace {

// Counted with phrases of 4 to 6 words that occur at least twice, two
// phrases are listed and four are dropped as their parts.
const char kStory[] =
    "zulu saw the green hill far away.\n"
    "alpha saw the green hill far away.\n"
    "mike met the green hill far away caf\xE9.\n";
const QString kAbsorbed = QStringLiteral(
    "Absorbed phrases:\n"
    "green hill far away\t3\tthe green hill far away\n"
    "saw the green hill\t2\tsaw the green hill far away\n"
    "saw the green hill far\t2\tsaw the green hill far away\n"
    "the green hill far\t3\tthe green hill far away\n");

QByteArray ReadBytes(const std::filesystem::path& path) {
  QFile file(Q(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// `count` different sentences of six words, each twice: each lists one
// phrase and drops five as its parts. The words are made of letters only.
std::string ManySentences(int count) {
  std::string text;
  for (int k = 0; k < count; ++k) {
    std::string sentence;
    for (int word = 0; word < 6; ++word) {
      int n = k * 6 + word;
      std::string letters;
      for (int digit = 0; digit < 4; ++digit, n /= 26) letters += static_cast<char>('a' + n % 26);
      sentence += (word ? " " : "") + letters;
    }
    text += sentence + ".\n" + sentence + ".\n";
  }
  return text;
}

}  // namespace

class MainWindowAbsorbedTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
  // Each test starts as a first start: the window keeps nothing of the last.
  void init() {
    ResetDialogScripts();
    const std::filesystem::path stateFolder = TextToPath(StateFilePath()).parent_path();
    QVERIFY(Q(stateFolder).startsWith(QDir::tempPath()));
    std::error_code ec;
    std::filesystem::remove_all(stateFolder, ec);
  }
  void cleanup() { ResetDialogScripts(); }

  // Ticked after a count, the box lists the absorbed phrases after the
  // report; unticked, the report is as it was. The output file holds the
  // report alone throughout.
  void tickingListsTheAbsorbedPhrasesAfterTheReport() {
    ScratchDir dir;
    const auto story = dir.Write("story.txt", kStory);
    const auto report = dir.path() / "report.txt";
    auto window = StartMainWindow();
    QVERIFY(window);
    ChooseInDialog(*window, "cmdFile_0", Q(story));
    ChooseInDialog(*window, "cmdFile_1", Q(report));
    ClickCount(*window);
    const QString listed = OutputText(*window);
    QVERIFY(listed.endsWith(QStringLiteral("  saw the green hill far away\n")));
    // A blank line, then the absorbed phrases.
    const QString withAbsorbed = listed + QStringLiteral("\n") + kAbsorbed;
    const QByteArray written = ReadBytes(report);
    QVERIFY(!written.isEmpty());

    auto* box = Control<QCheckBox>(*window, "chkShowAbsorbed");
    QVERIFY(!box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(OutputText(*window), withAbsorbed);
    QCOMPARE(ReadBytes(report), written);

    // Another display option relists the report with them.
    auto* relative = Control<QCheckBox>(*window, "chkDisplayRelativeFrequency");
    QTest::mouseClick(relative, Qt::LeftButton);
    QVERIFY(OutputText(*window).endsWith(QStringLiteral("\n\n") + kAbsorbed));
    QCOMPARE(OutputText(*window).count(QStringLiteral("Absorbed phrases:")), 1);
    QTest::mouseClick(relative, Qt::LeftButton);
    QCOMPARE(OutputText(*window), withAbsorbed);

    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(OutputText(*window), listed);
    QCOMPARE(ReadBytes(report), written);
  }

  // The box is kept with the window, not in the state file: the settings
  // saved are the same ticked or not; a window started again has it ticked,
  // and its count lists the absorbed phrases.
  void theChoiceIsKeptWithTheWindow() {
    ScratchDir dir;
    const auto story = dir.Write("story.txt", kStory);
    const auto stateFile = TextToPath(StateFilePath());
    {
      auto window = StartMainWindow();
      QVERIFY(window);
      auto* box = Control<QCheckBox>(*window, "chkShowAbsorbed");
      QVERIFY(!box->isChecked());
      QTest::mouseClick(Control<QPushButton>(*window, "cmdSaveState"), Qt::LeftButton);
      const QByteArray unticked = ReadBytes(stateFile);
      QVERIFY(!unticked.isEmpty());
      QTest::mouseClick(box, Qt::LeftButton);
      QTest::mouseClick(Control<QPushButton>(*window, "cmdSaveState"), Qt::LeftButton);
      QCOMPARE(ReadBytes(stateFile), unticked);
    }
    auto window = StartMainWindow();
    QVERIFY(window);
    QVERIFY(Control<QCheckBox>(*window, "chkShowAbsorbed")->isChecked());
    ChooseInDialog(*window, "cmdFile_0", Q(story));
    ClickCount(*window);
    QVERIFY(OutputText(*window).endsWith(QStringLiteral("away\n\n") + kAbsorbed));
    QTest::mouseClick(Control<QCheckBox>(*window, "chkShowAbsorbed"), Qt::LeftButton);
    QVERIFY(!OutputText(*window).contains(QStringLiteral("Absorbed phrases:")));
    window.reset();
    QVERIFY(!StartMainWindow()->findChild<QCheckBox*>(QStringLiteral("chkShowAbsorbed"))->isChecked());
  }

  // Absorbed phrases that do not fit stop at the box's limit with its own
  // message; the report before them stays whole.
  void theListingStopsAtTheBoxsLimit() {
    ScratchDir dir;
    const auto text = dir.Write("many.txt", ManySentences(300));
    auto window = StartMainWindow();
    QVERIFY(window);
    ChooseInDialog(*window, "cmdFile_0", Q(text));
    ClickCount(*window);
    const QString listed = OutputText(*window);
    QVERIFY(!listed.contains(QStringLiteral("Textbox is full.")));
    QVERIFY(listed.size() < 30000);
    QTest::mouseClick(Control<QCheckBox>(*window, "chkShowAbsorbed"), Qt::LeftButton);
    const QString shown = OutputText(*window);
    QVERIFY(shown.startsWith(listed + QStringLiteral("\nAbsorbed phrases:\n")));
    QVERIFY(shown.endsWith(QStringLiteral("\n\nTextbox is full.")));
    QVERIFY(shown.size() <= 65535);
  }
};

QUENLARK_APP_TEST_MAIN(MainWindowAbsorbedTest)
#include "main_window_absorbed_test.moc"
