// The main window with its settings window, as their user drives them: a
// settings file saved from the windows counts the same on the command line,
// and one the command line saved loads into both windows' controls and
// counts the same in the window; quitting writes the state file only when
// "Save settings when quitting" is ticked, and ends the program even when the
// file cannot be written; "Reinitialize" empties the sources but keeps the
// output file and the excluded fragments; while a count or the reading of a
// words-to-ignore file runs, the settings cannot change.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include "app/file_dialog_service.h"
#include "app/message_service.h"
#include "app/popup_window.h"
#include "app/qt_text.h"
#include "app/settings_window.h"
#include "app/support/app_test_support.h"
#include "app/support/main_window_driver.h"
#include "engine/silent_front_end.h"
#include "settings/restore_saved_state.h"
#include "settings/save_state.h"
#include "sources/path_utilities.h"
#include "support/test_paths.h"

using namespace quenlark;
using namespace quenlark::app;
using namespace quenlark::app::testing;
using quenlark::testing::DataDir;
using quenlark::testing::ScratchDir;

Q_DECLARE_METATYPE(quenlark::Answer)

namespace {

using quenlark::app::testing::Q;
QString Q(const Text& text) { return ToQString(text); }

QByteArray ReadBytes(const std::filesystem::path& path) {
  QFile file(Q(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// The named control of that very window: the main window and the settings
// window both have a "Save settings" and a "Quit" button.
template <typename W>
W* In(const QWidget& window, const char* name) {
  for (W* widget : window.findChildren<W*>(QString::fromLatin1(name)))
    if (widget->window() == &window) return widget;
  qWarning("no control %s in %s", name, qPrintable(window.objectName()));
  return nullptr;
}

// A click where the user clicks: on a check box's or option button's box,
// in the middle of a push button.
void ClickButton(QAbstractButton* button) {
  const bool box = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
  QTest::mouseClick(button, Qt::LeftButton, {}, box ? QPoint(6, button->height() / 2) : QPoint());
}

void Click(const QWidget& window, const char* name) { ClickButton(In<QAbstractButton>(window, name)); }

// Types into a box and presses Enter, which runs its lost-focus handling.
void Enter(const QWidget& window, const char* name, const QString& text) {
  auto* box = In<QLineEdit>(window, name);
  box->clear();
  QTest::keyClicks(box, text);
  QTest::keyClick(box, Qt::Key_Return);
}

// The settings window, opened with the main window's settings button.
QWidget& OpenSettings(MainWindow& window) {
  Click(window, "cmdSetParameters");
  QWidget& settings = *window.settingsWindow();
  if (!QTest::qWaitForWindowExposed(&settings)) qWarning("settings window not exposed");
  return settings;
}

// Chooses a path in the dialog that a button of that window opens.
void ChooseIn(const QWidget& window, const char* button, const std::filesystem::path& path) {
  FileDialogService::SetNextPaths({PathToText(path)});
  Click(window, button);
}

QStringList ListEntries(const QComboBox* list) {
  QStringList entries;
  for (int k = 0; k < list->count(); ++k) entries << list->itemText(k);
  return entries;
}

// quenlark-cli with these arguments: its exit code and its standard output
// with CR LF as LF; a word on standard error fails the test.
struct CliRun {
  int exitCode = -1;
  QString output;
  QString errors;
};
CliRun RunCli(const QStringList& args) {
  QProcess cli;
  cli.setProcessChannelMode(QProcess::SeparateChannels);
  cli.start(Q(DataDir() / "quenlark-cli"), args);
  CliRun run;
  if (!cli.waitForFinished(30000)) {
    run.errors = cli.errorString();
    return run;
  }
  run.exitCode = cli.exitCode();
  run.output = QString::fromUtf8(cli.readAllStandardOutput()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  run.errors = QString::fromUtf8(cli.readAllStandardError());
  return run;
}

// What a test sets in the two windows before it saves the settings.
struct WindowSettings {
  bool folder = false;             // the folder source (with an output file), else a single file
  int minWords = 4, maxWords = 6, minFrequency = 2;
  int format = 0;
  bool alphabetical = false;
  bool relative = false;
  QStringList boxes{};             // settings-window check boxes clicked
  int shortWordSize = -1;          // cboShortWordSize position; -1 leaves it
  QString extraWords{};
  std::string wordsFile{};         // a words-to-ignore file's words; empty for none
  const char* mode = nullptr;      // the main window's words-to-ignore mode button
};

// One line of words repeated, some across line ends, so that the word rules,
// the phrase ends and the words to ignore all change what is counted.
const std::string kRiver =
    "The Quick brown fox don't jump over r2d2 and the lazy dog, viz the river.\n"
    "the quick brown fox don't jump over r2d2 and the lazy dog, viz the river\n"
    "The Quick brown fox don't jump\nover r2d2 and the lazy dog, viz the river.\n"
    "A quick brown fox  can't stop at the river bank; the quick brown fox can't.\n";

// Catches the timed pop-ups as they show (and closes them), so that a test
// need not wait out their display time.
class PopUpCatcher : public QObject {
 public:
  PopUpCatcher() {
    poll_.setInterval(5);
    connect(&poll_, &QTimer::timeout, this, [this] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* popUp = qobject_cast<PopUpWindow*>(widget);
        if (!popUp || !popUp->isVisible()) continue;
        messages << popUp->findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
        popUp->hide();
      }
    });
    poll_.start();
  }
  QStringList messages;

 private:
  QTimer poll_;
};

// Runs `probe` every millisecond while `busy` holds, from the window's
// thread, as the user's clicks would land.
class WhileBusy : public QObject {
 public:
  WhileBusy(std::function<bool()> busy, std::function<void()> probe)
      : busy_(std::move(busy)), probe_(std::move(probe)) {
    poll_.setInterval(1);
    connect(&poll_, &QTimer::timeout, this, [this] {
      if (!busy_()) return;
      ++probes;
      probe_();
    });
    poll_.start();
  }
  int probes = 0;

 private:
  std::function<bool()> busy_;
  std::function<void()> probe_;
  QTimer poll_;
};

// Every group and button of the settings window that changes or loads a
// setting, and those that stay usable while a count runs.
const char* const kSettingsOffWhileBusy[] = {
    "fraAllowWords",      "fraIgnoreWords",     "fraPhraseEnds", "fraIgnoreTheseWords",
    "fraProgramOptions",  "cmdRestoreDefaults", "cmdSaveLoadState_1", "cmdInitialize",
    "cmdSetOrClearCheckboxes_0", "cmdSetOrClearCheckboxes_1"};
const char* const kSettingsOnWhileBusy[] = {"cmdSaveState", "cmdSaveLoadState_0", "cmdClose", "cmdQuit"};

QStringList EnabledOf(const QWidget& window, const char* const* names, size_t count) {
  QStringList enabled;
  for (size_t k = 0; k < count; ++k)
    if (In<QWidget>(window, names[k])->isEnabled()) enabled << QLatin1String(names[k]);
  return enabled;
}

QStringList AllOf(const char* const* names, size_t count) {
  QStringList all;
  for (size_t k = 0; k < count; ++k) all << QLatin1String(names[k]);
  return all;
}

// `words` different words of letters only, one to a line.
std::string ManyWords(int words) {
  std::string text;
  text.reserve(static_cast<size_t>(words) * 8);
  for (int k = 0; k < words; ++k) {
    std::string word = "q";
    for (int n = k, d = 0; d < 5; ++d, n /= 26) word += static_cast<char>('a' + n % 26);
    text += word;
    text += "\r\n";
  }
  return text;
}

}  // namespace

Q_DECLARE_METATYPE(WindowSettings)

class SettingsIntegrationTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ScratchDir> scratch_;
  std::unique_ptr<MainWindow> window_;

  std::filesystem::path StateFile() const { return TextToPath(StateFilePath()); }

  // The main window started (the first question answered Yes when
  // `commonWords`) with its settings window opened.
  QWidget* Start(bool commonWords = false) {
    window_ = StartMainWindow(commonWords);
    if (!window_) return nullptr;
    QWidget& settings = OpenSettings(*window_);
    MessageService::ClearShown();
    return &settings;
  }

 private slots:
  void initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    QVERIFY2(QFileInfo(Q(DataDir() / "quenlark-cli")).isExecutable(), "quenlark-cli is not built");
  }

  void init() {
    ResetDialogScripts();
    scratch_ = std::make_unique<ScratchDir>();
    std::error_code ec;
    std::filesystem::remove_all(StateFile().parent_path(), ec);
  }

  void cleanup() {
    window_.reset();
    ResetDialogScripts();
    scratch_.reset();
    std::error_code ec;
    std::filesystem::remove_all(StateFile().parent_path(), ec);
  }

  // --- The windows and the command line read one format ------------------

  // The settings of both windows, saved with "Save settings to file" after a
  // count in the window, load on the command line to the same count: the
  // window's report is what quenlark-cli --settings prints, and differs from
  // what it prints without the file.
  void savedSettingsCountTheSameOnTheCommandLine_data() {
    QTest::addColumn<WindowSettings>("settings");
    QTest::newRow("single file: word rules, phrase ends, words file, extra words, words removed")
        << WindowSettings{.minWords = 2, .maxWords = 4, .minFrequency = 2, .format = 5,
                          .boxes = {"chkAllowWordsWithApostrophes", "chkAllowWordsWithNumerals", "chkCaseSignificant",
                                    "chkTerminatePhraseAtEndOfLine", "chkTerminatePhraseAtPeriod"},
                          .extraWords = QStringLiteral("viz"),
                          .wordsFile = "lazy\r\nriver\r\n",
                          .mode = "optRemoveWordsToIgnore"};
    QTest::newRow("single file: phrases with a word to ignore excluded, alphabetical, relative")
        << WindowSettings{.minWords = 2, .maxWords = 3, .minFrequency = 1, .format = 7, .alphabetical = true,
                          .relative = true, .boxes = {"chkTerminatePhraseAtComma", "chkIgnoreShortWords"},
                          .extraWords = QStringLiteral("fox"), .mode = "optExcludePhrasesWithWordToIgnore"};
    QTest::newRow("folder: patterns, fragments, subfolders, short words, files column")
        << WindowSettings{.folder = true, .minWords = 2, .maxWords = 5, .format = 10,
                          .boxes = {"chkAllowWordsWithApostrophes", "chkIgnoreRepetitions"},
                          .shortWordSize = 3,
                          .wordsFile = "quick\r\n",
                          .mode = "optExcludePhrasesAllWordsToIgnore"};
  }
  void savedSettingsCountTheSameOnTheCommandLine() {
    QFETCH(WindowSettings, settings);
    QWidget* params = Start();
    QVERIFY(params);
    MainWindow& main = *window_;
    const std::filesystem::path& dir = scratch_->path();

    std::filesystem::path input;
    if (settings.folder) {
      const size_t half = kRiver.find('\n') + 1;
      scratch_->Write("corpus/part one.txt", kRiver.substr(0, half));
      scratch_->Write("corpus/nested/part two.txt", kRiver.substr(half));
      scratch_->Write("corpus/nested/notes.md", kRiver);
      scratch_->Write("corpus/drafts/old.txt", kRiver + kRiver);
      ClickButton(In<QRadioButton>(main, "optFolder"));
      ChooseIn(main, "cmdFolder", dir / "corpus");
      ClickButton(In<QCheckBox>(main, "chkIncludeSubfolders"));
      Enter(main, "txbFileFilepathSpecifications_0", QStringLiteral("*.txt"));
      Enter(main, "txbFileFilepathSpecifications_1", QStringLiteral("drafts"));
      // Several files: the window wants an output file.
      ChooseIn(main, "cmdFile_1", dir / "report.txt");
    } else {
      input = scratch_->Write("river.txt", kRiver);
      ChooseIn(main, "cmdFile_0", input);
    }
    ChooseListEntry(In<QComboBox>(main, "cboPhraseLength_0"), settings.minWords - 2);
    ChooseListEntry(In<QComboBox>(main, "cboPhraseLength_1"), settings.maxWords - 2);
    ChooseListEntry(In<QComboBox>(main, "cboMinimumFrequency"), settings.minFrequency - 1);
    ChooseListEntry(In<QComboBox>(main, "cboDisplayFormat"), settings.format);
    ChooseListEntry(In<QComboBox>(main, "cboWordOrder"), settings.alphabetical ? 1 : 0);
    if (settings.relative) ClickButton(In<QCheckBox>(main, "chkDisplayRelativeFrequency"));

    for (const QString& box : settings.boxes) Click(*params, qPrintable(box));
    if (settings.shortWordSize >= 0)
      ChooseListEntry(In<QComboBox>(*params, "cboShortWordSize"), settings.shortWordSize);
    if (!settings.wordsFile.empty())
      ChooseIn(*params, "cmdSelectWordsFile_0", scratch_->Write("mine.txt", settings.wordsFile));
    if (!settings.extraWords.isEmpty()) Enter(*params, "txbWordsToIgnoreOrCount_0", settings.extraWords);
    if (settings.mode) ClickButton(In<QRadioButton>(main, settings.mode));
    QVERIFY2(MessageService::AllShown().empty(), qPrintable(ShownTitles()));

    ClickCount(main);
    QVERIFY2(MessageService::AllShown().empty(), qPrintable(ShownTitles()));
    const QString shown = OutputText(main);
    QVERIFY2(shown.count(QLatin1Char('\n')) >= 3, qPrintable(shown));

    const std::filesystem::path file = dir / "both windows.zova";
    ChooseIn(*params, "cmdSaveLoadState_0", file);
    QCOMPARE(In<QLabel>(*params, "lblState")->text(), QStringLiteral("Settings saved to"));

    const CliRun loaded = RunCli({"--settings", Q(file)});
    QCOMPARE(loaded.errors, QString());
    QCOMPARE(loaded.exitCode, 0);
    QCOMPARE(shown, loaded.output);
    // The file carried the settings: without it the same text counts
    // otherwise.
    QStringList plain = settings.folder ? QStringList{"--folder", Q(dir / "corpus"), "--subfolders",
                                                      "--include", "*.txt", "--exclude", "drafts"}
                                        : QStringList{Q(input)};
    plain << "--min" << QString::number(settings.minWords) << "--max" << QString::number(settings.maxWords)
          << "--min-freq" << QString::number(settings.minFrequency) << "--format" << QString::number(settings.format)
          << "--common-words" << "none";
    if (settings.alphabetical) plain << "--order" << "alphabetical";
    if (settings.relative) plain << "--relative";
    const CliRun withoutFile = RunCli(plain);
    QCOMPARE(withoutFile.exitCode, 0);
    QVERIFY2(withoutFile.output != shown, qPrintable(shown));
  }

  // A settings file that quenlark-cli --save-settings wrote loads with "Load
  // settings from file" into the controls of both windows.
  void commandLineSettingsLoadIntoBothWindows() {
    const std::filesystem::path& dir = scratch_->path();
    const std::filesystem::path wordsFile = scratch_->Write("lists/mine.txt", "alpha\r\nbeta\r\n");
    // "Include subfolders" stays ticked only for a folder with subfolders.
    scratch_->Write("corpus/nested/a.txt", "one two three four\r\n");
    const std::filesystem::path file = dir / "from the command line.zova";
    const CliRun saved = RunCli({"--save-settings", Q(file),
                                 "--folder", Q(dir / "corpus"), "--subfolders",
                                 "--include", "*.txt", "--exclude", "drafts",
                                 "--output", Q(dir / "report.txt"),
                                 "--min", "3", "--max", "5", "--min-freq", "3",
                                 "--format", "11", "--order", "alphabetical", "--relative",
                                 "--mode", "remove", "--filter", "old man", "--filter-mode", "same-order",
                                 "--words-file", Q(wordsFile), "--extra-words", "ibid viz", "--pattern-matching",
                                 "--case-sensitive", "--only-7bit", "--allow", "apostrophes,numerals",
                                 "--terminate", "end-of-line,comma",
                                 "--ignore-short", "5", "--ignore-long", "60", "--keep-no-letter"});
    QVERIFY2(std::filesystem::exists(file), qPrintable(saved.errors));

    QWidget* params = Start(/*commonWords=*/true);
    QVERIFY(params);
    MainWindow& main = *window_;
    ChooseIn(*params, "cmdSaveLoadState_1", file);
    QVERIFY2(MessageService::AllShown().empty(), qPrintable(ShownTitles()));
    QCOMPARE(In<QLabel>(*params, "lblState")->text(), QStringLiteral("Settings loaded from"));
    QCOMPARE(In<QLineEdit>(*params, "txbStateFile")->text(), Q(file));

    // The main window.
    QVERIFY(In<QRadioButton>(main, "optFolder")->isChecked());
    QCOMPARE(In<QLineEdit>(main, "txbFolder")->text(), Q(dir / "corpus"));
    QVERIFY(In<QLineEdit>(main, "txbFolder")->isVisible());
    QVERIFY(In<QCheckBox>(main, "chkIncludeSubfolders")->isChecked());
    QCOMPARE(In<QLineEdit>(main, "txbFileFilepathSpecifications_0")->text(), QStringLiteral("*.txt"));
    QCOMPARE(In<QLineEdit>(main, "txbFileFilepathSpecifications_1")->text(), QStringLiteral("drafts"));
    QCOMPARE(In<QLineEdit>(main, "txbFile_1")->text(), Q(dir / "report.txt"));
    QCOMPARE(In<QComboBox>(main, "cboPhraseLength_0")->currentText(), QStringLiteral("3"));
    QCOMPARE(In<QComboBox>(main, "cboPhraseLength_1")->currentText(), QStringLiteral("5"));
    QCOMPARE(In<QComboBox>(main, "cboMinimumFrequency")->currentText(), QStringLiteral("3"));
    QCOMPARE(In<QComboBox>(main, "cboDisplayFormat")->currentIndex(), 11);
    QCOMPARE(In<QComboBox>(main, "cboWordOrder")->currentIndex(), 1);
    QVERIFY(In<QCheckBox>(main, "chkDisplayRelativeFrequency")->isChecked());
    QVERIFY(In<QRadioButton>(main, "optRemoveWordsToIgnore")->isChecked());
    QCOMPARE(In<QLineEdit>(main, "txbFilterWords")->text(), QStringLiteral("old man"));
    QVERIFY(In<QRadioButton>(main, "optIncludeAllWordsInSameOrder")->isChecked());

    // The settings window: exactly these boxes ticked.
    QStringList ticked;
    for (QCheckBox* box : params->findChildren<QCheckBox*>())
      if (box->isChecked()) ticked << box->objectName();
    ticked.sort();
    QCOMPARE(ticked, (QStringList{"chkAllowWordsWithApostrophes", "chkAllowWordsWithNumerals", "chkCaseSignificant",
                                  "chkIgnoreRepetitions", "chkIgnoreShortWords", "chkOnly7bitASCII",
                                  "chkPatternMatchingInWordsToIgnoreFile", "chkTerminatePhraseAtComma",
                                  "chkTerminatePhraseAtEndOfLine"}));
    QCOMPARE(In<QComboBox>(*params, "cboShortWordSize")->currentText(), QStringLiteral("5"));
    QCOMPARE(In<QComboBox>(*params, "cboLongWordSize")->currentText(), QStringLiteral("60"));
    QCOMPARE(In<QLineEdit>(*params, "txbWordsToIgnoreOrCount_0")->text(), QStringLiteral("ibid viz"));
    QCOMPARE(ListEntries(In<QComboBox>(*params, "cboWordsFile_0")), QStringList{Q(wordsFile)});
    QCOMPARE(In<QComboBox>(*params, "cboWordsFile_0")->currentText(), Q(wordsFile));
    QCOMPARE(In<QComboBox>(*params, "cboCommonWordsLanguages")->currentText(),
             QStringLiteral("[No language selected]"));
  }

  // The same file loaded in the window counts there as on the command line:
  // the restored extra words are in force at once, as the box's lost focus
  // would put them.
  void commandLineSettingsCountTheSameInTheWindow() {
    const std::filesystem::path input = scratch_->Write("river.txt", kRiver);
    const std::filesystem::path file = scratch_->path() / "from the command line.zova";
    const CliRun saved = RunCli({"--save-settings", Q(file), Q(input), "--min", "2", "--max", "4", "--min-freq", "2",
                                 "--format", "5", "--mode", "remove", "--extra-words", "viz Lazy", "--case-sensitive",
                                 "--allow", "apostrophes,numerals", "--terminate", "end-of-line",
                                 "--ignore-short", "4", "--common-words", "none"});
    QCOMPARE(saved.exitCode, 0);
    const CliRun loaded = RunCli({"--settings", Q(file)});
    QCOMPARE(loaded.exitCode, 0);
    QCOMPARE(loaded.errors, QString());

    QWidget* params = Start();
    QVERIFY(params);
    ChooseIn(*params, "cmdSaveLoadState_1", file);
    ClickCount(*window_);
    QVERIFY2(MessageService::AllShown().empty(), qPrintable(ShownTitles()));
    const QString shown = OutputText(*window_);
    QVERIFY2(shown.contains(QStringLiteral("brown")) && !shown.contains(QStringLiteral("lazy")), qPrintable(shown));
    QCOMPARE(shown, loaded.output);
  }

  // --- Quitting ------------------------------------------------------------

  // Quitting by the close box or by the settings window's "Quit" (its
  // question answered Yes) writes the state file when "Save settings when
  // quitting" is ticked, and leaves it alone when not. A state file that
  // cannot be written is reported, and the program ends all the same.
  void quittingWritesTheStateFileWhenAsked_data() {
    QTest::addColumn<QString>("how");  // "close box", "Quit", "Quit during a count"
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("writable");
    QTest::newRow("close box, ticked") << "close box" << true << true;
    QTest::newRow("Quit, ticked") << "Quit" << true << true;
    QTest::newRow("close box, unticked") << "close box" << false << true;
    QTest::newRow("Quit, unticked") << "Quit" << false << true;
    QTest::newRow("close box, state file not writable") << "close box" << true << false;
    QTest::newRow("Quit, state file not writable") << "Quit" << true << false;
    QTest::newRow("Quit during a count, ticked") << "Quit during a count" << true << true;
  }
  void quittingWritesTheStateFileWhenAsked() {
    QFETCH(QString, how);
    QFETCH(bool, ticked);
    QFETCH(bool, writable);
    QWidget* params = Start();
    QVERIFY(params);
    MainWindow& main = *window_;
    // An earlier state file, from the last run.
    const std::filesystem::path stateFile = StateFile();
    {
      PopUpCatcher popUps;
      Click(*params, "cmdSaveState");
    }
    const QByteArray earlier = ReadBytes(stateFile);
    QVERIFY(!earlier.isEmpty());
    if (!writable) {
      // The state file's folder is a file: no one can write below it.
      std::filesystem::remove_all(stateFile.parent_path());
      scratch_->Write("placeholder", "");
      std::filesystem::copy_file(scratch_->path() / "placeholder", stateFile.parent_path());
    }

    // Settings of both windows that the state file then holds.
    ChooseListEntry(In<QComboBox>(main, "cboPhraseLength_0"), 1);
    ChooseInDialog(main, "cmdFile_1", Q(scratch_->path() / "report.txt"));
    Click(*params, "chkAllowWordsWithAtSigns");
    ChooseListEntry(In<QComboBox>(*params, "cboLongWordSize"), 5);
    Enter(*params, "txbWordsToIgnoreOrCount_0", QStringLiteral("ibid"));
    if (ticked) Click(*params, "chkSaveStateOnQuit");
    QVERIFY2(MessageService::AllShown().empty(), qPrintable(ShownTitles()));

    auto quit = [&] {
      MessageService::SetNextAnswers({Answer::kYes});
      Click(*params, "cmdQuit");
    };
    if (how == "Quit") {
      quit();
    } else if (how == "Quit during a count") {
      // "Quit" stays usable while a count runs: the count stops first, then
      // the program ends.
      ChooseInDialog(main, "cmdFile_0", Q(scratch_->Write("long.txt", ManyWords(300000))));
      ChooseListEntry(In<QComboBox>(main, "cboPhraseLength_1"), 23);
      bool quitClicked = false;
      WhileBusy whileCounting([&main] { return main.Counting(); }, [&] {
        if (!std::exchange(quitClicked, true)) quit();
      });
      ClickCount(main);
      QVERIFY2(quitClicked, "the count ended before it could be seen");
    } else {
      // As the window system's close box does.
      main.windowHandle()->close();
    }
    if (how != "close box") {
      QCOMPARE(CountShown(QStringLiteral("Quit")), 1);
      QCOMPARE(Q(LastShown(QStringLiteral("Quit")).text), QStringLiteral("Really quit?"));
    }
    QTRY_VERIFY(!main.isVisible());
    QVERIFY(!params->isVisible());

    if (!writable) {
      QCOMPARE(CountShown(QStringLiteral("Save state")), 1);
      const MessageService::Shown error = LastShown(QStringLiteral("Save state"));
      QVERIFY2(Q(error.text).startsWith(QStringLiteral("Error when attempting to save state: ")),
               qPrintable(Q(error.text)));
      QCOMPARE(error.icon, MessageIcon::kExclamation);
      QVERIFY(std::filesystem::is_regular_file(stateFile.parent_path()));
      return;
    }
    QCOMPARE(CountShown(QStringLiteral("Save state")), 0);
    if (!ticked) {
      QCOMPARE(ReadBytes(stateFile), earlier);
      return;
    }
    QVERIFY(ReadBytes(stateFile) != earlier);
    SettingsModel restored;
    SilentFrontEnd silent;
    QCOMPARE(RestoreSavedState(Text(), restored, PathToText(stateFile), silent, false).code, kRestored);
    QCOMPARE(restored.count.intMinNumWordsInPhrase, int16_t{3});
    QCOMPARE(int(restored.count.intMaxNumWordsInPhrase), how == "Quit during a count" ? 25 : 6);
    QCOMPARE(Q(restored.txbOutputFile), Q(scratch_->path() / "report.txt"));
    QVERIFY(restored.count.chkAllowWordsWithAtSigns);
    QCOMPARE(restored.count.intLongWordSize, int16_t{70});
    QCOMPARE(Q(restored.txbWordsToIgnoreOrCount), QStringLiteral("ibid"));
    QVERIFY(restored.chkSaveStateOnQuit);
  }

  // "Quit" answered No ends nothing and writes nothing.
  void quitAnsweredNoKeepsTheProgram() {
    QWidget* params = Start();
    QVERIFY(params);
    Click(*params, "chkSaveStateOnQuit");
    MessageService::SetNextAnswers({Answer::kNo});
    Click(*params, "cmdQuit");
    QCOMPARE(CountShown(QStringLiteral("Quit")), 1);
    QTest::qWait(20);
    QVERIFY(window_->isVisible());
    QVERIFY(params->isVisible());
    QVERIFY(!std::filesystem::exists(StateFile()));
  }

  // --- Reinitialize --------------------------------------------------------

  // "Reinitialize" empties the input file, the include patterns, the folder
  // and the filter words, and keeps the output file and the excluded
  // fragments. It asks about the words-to-ignore files only when some are
  // listed: Yes empties the list, No keeps it. The long-word list shows "40".
  void reinitialize_data() {
    QTest::addColumn<bool>("withFiles");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("filesAfter");
    QTest::newRow("no words-to-ignore files") << false << Answer::kYes << 0 << 0;
    QTest::newRow("two files, cleared") << true << Answer::kYes << 1 << 0;
    QTest::newRow("two files, kept") << true << Answer::kNo << 1 << 2;
  }
  void reinitialize() {
    QFETCH(bool, withFiles);
    QFETCH(Answer, answer);
    QFETCH(int, questions);
    QFETCH(int, filesAfter);
    QWidget* params = Start(/*commonWords=*/withFiles);
    QVERIFY(params);
    MainWindow& main = *window_;
    const std::filesystem::path& dir = scratch_->path();
    if (withFiles) ChooseIn(*params, "cmdSelectWordsFile_0", scratch_->Write("mine.txt", "delta\r\n"));
    QCOMPARE(In<QComboBox>(*params, "cboWordsFile_0")->count(), withFiles ? 2 : 0);

    scratch_->Write("corpus/a.txt", "one two three\r\n");
    ClickButton(In<QRadioButton>(main, "optFolder"));
    ChooseIn(main, "cmdFolder", dir / "corpus");
    Enter(main, "txbFileFilepathSpecifications_0", QStringLiteral("*.txt"));
    Enter(main, "txbFileFilepathSpecifications_1", QStringLiteral("drafts"));
    ChooseIn(main, "cmdFile_1", dir / "report.txt");
    ClickButton(In<QRadioButton>(main, "optInFile"));
    ChooseIn(main, "cmdFile_0", scratch_->Write("input.txt", "one two three\r\n"));
    QTest::keyClicks(In<QLineEdit>(main, "txbFilterWords"), QStringLiteral("two"));
    ChooseListEntry(In<QComboBox>(*params, "cboLongWordSize"), 5);
    Click(*params, "chkAllowWordsWithPeriods");
    QVERIFY2(MessageService::AllShown().empty(), qPrintable(ShownTitles()));
    const QString outputFile = In<QLineEdit>(main, "txbFile_1")->text();
    const QString fragments = In<QLineEdit>(main, "txbFileFilepathSpecifications_1")->text();
    QCOMPARE(outputFile, Q(dir / "report.txt"));
    QCOMPARE(fragments, QStringLiteral("drafts"));

    PopUpCatcher popUps;
    MessageService::SetNextAnswers({answer});
    Click(*params, "cmdInitialize");

    QCOMPARE(CountShown(QStringLiteral("Reinitialize")), questions);
    if (questions)
      QCOMPARE(Q(LastShown(QStringLiteral("Reinitialize")).text),
               QStringLiteral("Do you wish to clear all words-to-ignore files?"));
    QCOMPARE(MessageService::AllShown().size(), size_t(questions));
    QCOMPARE(In<QComboBox>(*params, "cboWordsFile_0")->count(), filesAfter);
    // Kept.
    QCOMPARE(In<QLineEdit>(main, "txbFile_1")->text(), outputFile);
    QCOMPARE(In<QLineEdit>(main, "txbFileFilepathSpecifications_1")->text(), fragments);
    // Emptied.
    QCOMPARE(In<QLineEdit>(main, "txbFile_0")->text(), QString());
    QCOMPARE(In<QLineEdit>(main, "txbFileFilepathSpecifications_0")->text(), QString());
    QCOMPARE(In<QLineEdit>(main, "txbFolder")->text(), QString());
    QCOMPARE(In<QLineEdit>(main, "txbFilterWords")->text(), QString());
    QCOMPARE(In<QLineEdit>(*params, "txbWordsToIgnoreOrCount_0")->text(), QString());
    // The defaults, with "40" for long words.
    QVERIFY(In<QRadioButton>(main, "optInFile")->isChecked());
    QVERIFY(!In<QCheckBox>(*params, "chkAllowWordsWithPeriods")->isChecked());
    QCOMPARE(In<QComboBox>(*params, "cboLongWordSize")->currentText(), QStringLiteral("40"));
    QCOMPARE(In<QComboBox>(*params, "cboShortWordSize")->currentText(), QStringLiteral("3"));
    QVERIFY(params->isVisible());
    QTRY_COMPARE(popUps.messages, QStringList{QStringLiteral("Program reinitialized")});
    // The mode buttons follow the words left in force.
    QCOMPARE(In<QRadioButton>(main, "optRemoveWordsToIgnore")->isEnabled(), filesAfter > 0);
    // The source buttons bring back no name from before.
    ClickButton(In<QRadioButton>(main, "optFolder"));
    QCOMPARE(In<QLineEdit>(main, "txbFolder")->text(), QString());
    ClickButton(In<QRadioButton>(main, "optInFile"));
    QCOMPARE(In<QLineEdit>(main, "txbFile_0")->text(), QString());

    // With no words left to ignore, the window counts as the command line
    // does with its first settings.
    if (filesAfter > 0) return;
    const std::filesystem::path sample = DataDir() / "sample.txt";
    ChooseIn(main, "cmdFile_0", sample);
    MessageService::ClearShown();
    ClickCount(main);
    QVERIFY2(MessageService::AllShown().empty(), qPrintable(ShownTitles()));
    const CliRun cli = RunCli({"--common-words", "none", Q(sample)});
    QCOMPARE(cli.exitCode, 0);
    QVERIFY2(cli.output.count(QLatin1Char('\n')) >= 3, qPrintable(cli.output));
    QCOMPARE(OutputText(main), cli.output);
  }

  // --- No setting changes while work runs ---------------------------------

  // While a count runs, the settings window's groups and the buttons that
  // change or load settings are disabled; afterwards they are enabled again.
  void countLocksTheSettings() {
    QWidget* params = Start();
    QVERIFY(params);
    MainWindow& main = *window_;
    ChooseInDialog(main, "cmdFile_0", Q(scratch_->Write("long.txt", ManyWords(150000) + ManyWords(150000))));
    ChooseListEntry(In<QComboBox>(main, "cboPhraseLength_0"), 0);
    ChooseListEntry(In<QComboBox>(main, "cboPhraseLength_1"), 23);
    // The one-second refresh enables the words-file list by its entries:
    // it runs before and after, so that a count that outlasts a tick of it
    // is seen as one that does not.
    const auto enabledControls = [params] {
      QStringList names;
      for (QWidget* widget : params->findChildren<QWidget*>())
        if (widget->isEnabled()) names << widget->objectName();
      return names;
    };
    main.RefreshControls();
    const QStringList enabledBefore = enabledControls();
    QStringList offWhileCounting = AllOf(kSettingsOffWhileBusy, std::size(kSettingsOffWhileBusy));
    QStringList onWhileCounting;
    WhileBusy probe([&main] { return main.Counting(); }, [&] {
      for (const QString& name : EnabledOf(*params, kSettingsOffWhileBusy, std::size(kSettingsOffWhileBusy)))
        offWhileCounting.removeAll(name);
      onWhileCounting = EnabledOf(*params, kSettingsOnWhileBusy, std::size(kSettingsOnWhileBusy));
    });
    MessageService::SetNextAnswers({Answer::kNo});  // "Large input file": go on without an output file
    ClickCount(main);
    QVERIFY2(probe.probes > 0, "the count ended before it could be seen");
    QCOMPARE(offWhileCounting, AllOf(kSettingsOffWhileBusy, std::size(kSettingsOffWhileBusy)));
    QCOMPARE(onWhileCounting, AllOf(kSettingsOnWhileBusy, std::size(kSettingsOnWhileBusy)));
    main.RefreshControls();
    QCOMPARE(enabledControls(), enabledBefore);
  }

  // A words-to-ignore file chosen in the settings window is read while the
  // main window shows a count's state: the count button reads "Stop
  // counting" and stops the reading, the settings and the main window's
  // file controls are locked. Afterwards the button reads "Count phrases"
  // and the mode buttons follow the words in force: the file's words when
  // it was read to its end; none, and the file off the list, when stopped.
  void readingAWordsFileShowsAsWork_data() {
    QTest::addColumn<bool>("stop");
    QTest::newRow("read to its end") << false;
    QTest::newRow("stopped with the count button") << true;
  }
  void readingAWordsFileShowsAsWork() {
    QFETCH(bool, stop);
    QWidget* params = Start();
    QVERIFY(params);
    MainWindow& main = *window_;
    auto* count = In<QPushButton>(main, "cmdCountPhrases");
    const char* const modes[] = {"optAllowPhrasesAllWordsToIgnore", "optExcludePhrasesAllWordsToIgnore",
                                 "optRemoveWordsToIgnore", "optExcludePhrasesWithWordToIgnore"};
    for (const char* mode : modes) QVERIFY2(!In<QRadioButton>(main, mode)->isEnabled(), mode);

    QStringList captions, mainEnabled;
    bool countButtonEnabled = true, settingsLocked = true, stopped = false;
    WhileBusy probe([&main] { return main.frontEnd().Running(); }, [&] {
      // A stop puts the button's caption back at once.
      if (!stopped && !captions.contains(count->text())) captions << count->text();
      countButtonEnabled = countButtonEnabled && count->isEnabled();
      settingsLocked = settingsLocked && !In<QWidget>(*params, "fraIgnoreTheseWords")->isEnabled();
      for (const char* name : {"cmdFile_0", "txbFile_0", "cmdFile_1", "cmdSetParameters", "cmdHelp", "cmdSaveState",
                               "txbFileFilepathSpecifications_0", "cmdClearOutput"})
        if (In<QWidget>(main, name)->isEnabled() && !mainEnabled.contains(name)) mainEnabled << name;
      // Stopped once the word counter shows that words are being read.
      if (stop && !stopped && In<QLabel>(main, "lblNumberOfWords")->text().contains(QStringLiteral("so far"))) {
        stopped = true;
        MessageService::SetNextAnswers({Answer::kYes});  // "Really stop?"
        ClickCount(main);
      }
    });
    ChooseIn(*params, "cmdSelectWordsFile_0", scratch_->Write("many.txt", ManyWords(400000)));
    QVERIFY2(probe.probes > 0, "the reading ended before it could be seen");
    QCOMPARE(stopped, stop);
    QCOMPARE(ShownTitles(), stop ? CatalogueText(21) : QString());
    QCOMPARE(captions, QStringList{CatalogueText(25)});
    QVERIFY(countButtonEnabled);
    QVERIFY(settingsLocked);
    QCOMPARE(mainEnabled.join(QLatin1Char(' ')), QString());

    QCOMPARE(count->text(), CatalogueText(21));
    QVERIFY(count->isEnabled());
    QVERIFY(In<QWidget>(*params, "fraIgnoreTheseWords")->isEnabled());
    QVERIFY(In<QWidget>(main, "cmdFile_0")->isEnabled());
    QCOMPARE(In<QComboBox>(*params, "cboWordsFile_0")->count(), stop ? 0 : 1);
    QCOMPARE(main.session().engine.ignoreLists.lngNumWordsToIgnore, stop ? 0 : 400000);
    for (const char* mode : modes) QVERIFY2(In<QRadioButton>(main, mode)->isEnabled() == !stop, mode);
    if (stop) return;

    // Cleared, no word is in force and the buttons are off again.
    MessageService::SetNextAnswers({Answer::kYes});
    Click(*params, "cmdClearWordsFile_0");
    QCOMPARE(In<QComboBox>(*params, "cboWordsFile_0")->count(), 0);
    for (const char* mode : modes) QVERIFY2(!In<QRadioButton>(main, mode)->isEnabled(), mode);
  }

};

QUENLARK_APP_TEST_MAIN(SettingsIntegrationTest)
#include "settings_integration_test.moc"
