// A count's memory limit in the main window: set through its button and
// the input box, kept with the window (not in the state file) and applied
// to the engine at start-up and on each change; an entry that is no size
// is refused. Under a tiny limit the engine writes its phrases to disk many
// times, and the window lists what it lists without a limit.
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QSettings>
#include <QTest>
#include <atomic>

#include "app/qt_text.h"
#include "app/support/app_test_support.h"
#include "app/support/main_window_driver.h"
#include "app/text_input_service.h"
#include "engine/phrase_spill.h"
#include "settings/save_state.h"
#include "sources/path_utilities.h"
#include "support/test_paths.h"

using namespace quenlark;
using namespace quenlark::app;
using namespace quenlark::app::testing;
using quenlark::testing::ScratchDir;

namespace {

const QString kTitle = QStringLiteral("Memory limit");
const QString kRefused = QStringLiteral("The memory limit must be a size such as 512M or 2G.");

QString WindowFile() {
  return QString::fromStdString(TextToPath(StateFilePath()).parent_path().string()) + QStringLiteral("/window.ini");
}

QVariant SavedLimit() { return QSettings(WindowFile(), QSettings::IniFormat).value(QStringLiteral("main/memoryLimit")); }

QByteArray ReadBytes(const std::filesystem::path& path) {
  QFile file(Q(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QPushButton* LimitButton(const QWidget& window) { return Control<QPushButton>(window, "cmdMemoryLimit"); }

// Clicks the button; the scripted input box answers `entry`.
void EnterLimit(QWidget& window, const QString& entry) {
  TextInputService::SetNextTexts({FromQString(entry)});
  QTest::mouseClick(LimitButton(window), Qt::LeftButton);
}

// Sentences of words drawn from a short list: phrases of four words recur,
// most phrases of six occur once. About 30000 bytes.
std::string DrawnText() {
  const char* const words[] = {"amber", "birch", "cedar", "delta", "ember", "fjord",
                               "grove", "heron", "inlet", "juniper", "kelp", "larch"};
  std::string text;
  uint32_t seed = 12345;
  for (int k = 0; k < 5000; ++k) {
    seed = seed * 1103515245u + 12345u;
    text += words[(seed >> 16) % 12];
    text += (k % 17 == 16) ? ".\n" : " ";
  }
  return text;
}

}  // namespace

class MainWindowMemoryTest : public QObject {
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

  // At first the limit is a quarter of the machine's memory. The input box
  // proposes the limit in force; the size typed is applied at once, shown
  // on the button, kept in the window's own file as typed and not in the
  // state file, and a window started again applies it to its engine.
  void theLimitEnteredIsAppliedAndKeptWithTheWindow() {
    const auto stateFile = TextToPath(StateFilePath());
    QByteArray savedState;
    {
      auto window = StartMainWindow();
      QVERIFY(window);
      QCOMPARE(window->session().engine.spill.memoryLimit(), DefaultMemoryLimit());
      QVERIFY(LimitButton(*window)->isEnabled());
      QTest::mouseClick(Control<QPushButton>(*window, "cmdSaveState"), Qt::LeftButton);
      savedState = ReadBytes(stateFile);
      QVERIFY(!savedState.isEmpty());

      // The real input box, as the user answers it.
      RealInputBoxes boxes([] {
        qobject_cast<QInputDialog*>(QApplication::activeModalWidget())->setTextValue(QStringLiteral(" 4096m "));
      });
      QTest::mouseClick(LimitButton(*window), Qt::LeftButton);
      QCOMPARE(boxes.answered, 1);
      QCOMPARE(boxes.parent, window.get());
      QCOMPARE(boxes.title, kTitle);
      QVERIFY2(boxes.label.contains(QStringLiteral("512M or 2G")), qPrintable(boxes.label));
      QCOMPARE(ParseMemoryLimit(FromQString(boxes.text)) >> 20, DefaultMemoryLimit() >> 20);
      QCOMPARE(window->session().engine.spill.memoryLimit(), uint64_t{4} << 30);
      QCOMPARE(LimitButton(*window)->text(), QStringLiteral("Memory limit: 4G..."));
      QCOMPARE(MessageService::AllShown().size(), size_t{0});

      QTest::mouseClick(Control<QPushButton>(*window, "cmdSaveState"), Qt::LeftButton);
      QCOMPARE(ReadBytes(stateFile), savedState);
      window->close();
    }
    QCOMPARE(SavedLimit().toString(), QStringLiteral("4096m"));

    auto window = StartMainWindow();
    QVERIFY(window);
    QCOMPARE(window->session().engine.spill.memoryLimit(), uint64_t{4} << 30);
    QCOMPARE(LimitButton(*window)->text(), QStringLiteral("Memory limit: 4G..."));
    // Cancel leaves it; the next size replaces it.
    EnterLimit(*window, QString());
    QCOMPARE(window->session().engine.spill.memoryLimit(), uint64_t{4} << 30);
    EnterLimit(*window, QStringLiteral("512M"));
    QCOMPARE(window->session().engine.spill.memoryLimit(), uint64_t{512} << 20);
    window->close();
    window.reset();
    QCOMPARE(SavedLimit().toString(), QStringLiteral("512M"));
  }

  // An entry that is no size is refused with a message and changes
  // nothing; a limit in the window's file that is no size is the default.
  void anEntryThatIsNoSizeIsRefused_data() {
    QTest::addColumn<QString>("entry");
    QTest::newRow("words") << QStringLiteral("two gigabytes");
    QTest::newRow("zero") << QStringLiteral("0");
    QTest::newRow("unknown unit") << QStringLiteral("2X");
    QTest::newRow("fraction") << QStringLiteral("1.5G");
    QTest::newRow("negative") << QStringLiteral("-1G");
    QTest::newRow("too large") << QStringLiteral("99999999999T");
  }
  void anEntryThatIsNoSizeIsRefused() {
    QFETCH(QString, entry);
    {
      auto window = StartMainWindow();
      QVERIFY(window);
      EnterLimit(*window, QStringLiteral("1G"));
      EnterLimit(*window, entry);
      QCOMPARE(CountShown(kTitle), 1);
      const MessageService::Shown shown = LastShown(kTitle);
      QCOMPARE(ToQString(shown.text), kRefused);
      QVERIFY(!shown.question);
      QCOMPARE(window->session().engine.spill.memoryLimit(), uint64_t{1} << 30);
      QCOMPARE(LimitButton(*window)->text(), QStringLiteral("Memory limit: 1G..."));
      window->close();
    }
    QCOMPARE(SavedLimit().toString(), QStringLiteral("1G"));

    QSettings(WindowFile(), QSettings::IniFormat).setValue(QStringLiteral("main/memoryLimit"), entry);
    auto window = StartMainWindow();
    QVERIFY(window);
    QCOMPARE(window->session().engine.spill.memoryLimit(), DefaultMemoryLimit());
    QCOMPARE(MessageService::AllShown().size(), size_t{0});
  }

  // A count under a 64K limit writes its phrases to disk many times and
  // lists, in the box and in the output file, what a count that never
  // reaches its limit lists; the runs' folder is gone afterwards.
  void aTinyLimitListsWhatNoLimitLists() {
    ScratchDir dir;
    const auto text = dir.Write("drawn.txt", DrawnText());
    auto window = StartMainWindow();
    QVERIFY(window);
    // The most runs the engine held while it noted the words, seen on the
    // count's own thread.
    std::atomic<uint64_t> mostRuns{0};
    std::filesystem::path runsFolder;
    CountEngine& engine = window->session().engine;
    engine.onWord = [&](const Text&) {
      mostRuns.store(std::max(mostRuns.load(), engine.spill.progress().runsWritten.load()));
      if (engine.spill.HasRuns()) runsFolder = engine.spill.folder();
    };
    ChooseInDialog(*window, "cmdFile_0", Q(text));

    struct Listed {
      QString box, words, occurrences;
      QByteArray report;
    };
    auto count = [&](const QString& limit, const char* reportName) {
      EnterLimit(*window, limit);
      ChooseInDialog(*window, "cmdFile_1", Q(dir.path() / reportName));
      mostRuns.store(0);
      ClickCount(*window);
      return Listed{OutputText(*window), Control<QLabel>(*window, "lblNumberOfWords")->text(),
                    Control<QLabel>(*window, "lblTotalNumOccurrences")->text(), ReadBytes(dir.path() / reportName)};
    };
    const Listed unlimited = count(QStringLiteral("1T"), "unlimited.txt");
    QCOMPARE(mostRuns.load(), uint64_t{0});
    // Both counts find every phrase, whichever they hold.
    const int64_t phrasesFound = engine.table.size() + engine.PhrasesNotHeld();
    const Listed limited = count(QStringLiteral("64K"), "limited.txt");
    QCOMPARE(engine.spill.memoryLimit(), uint64_t{64} << 10);
    QVERIFY2(mostRuns.load() >= 8, qPrintable(QString::number(mostRuns.load())));
    QVERIFY(engine.PhrasesNotHeld() > 0);
    QCOMPARE(engine.table.size() + engine.PhrasesNotHeld(), phrasesFound);
    QVERIFY(!engine.SpillFailed());
    QVERIFY(!runsFolder.empty());
    QVERIFY(!std::filesystem::exists(runsFolder));

    QVERIFY(unlimited.box.count(QLatin1Char('\n')) > 50);
    QVERIFY(!unlimited.box.contains(QStringLiteral("Textbox is full.")));
    QCOMPARE(limited.box, unlimited.box);
    QCOMPARE(limited.words, unlimited.words);
    QCOMPARE(limited.occurrences, unlimited.occurrences);
    QVERIFY(!unlimited.report.isEmpty());
    QCOMPARE(limited.report, unlimited.report);
    QCOMPARE(MessageService::AllShown().size(), size_t{0});
  }
};

QUENLARK_APP_TEST_MAIN(MainWindowMemoryTest)
#include "main_window_memory_test.moc"
