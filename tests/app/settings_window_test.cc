// The settings window driven as its user drives it, on a stand-in for the
// main window: its controls and captions, the check boxes with the
// confirmation of re-reading, "Check all" / "Clear all", "Restore
// defaults", the extra-words box, the words-to-ignore files with "Load or
// remove this file", the language list, saving and loading settings,
// "Reinitialize", hiding the window and quitting. The guard flags are shown
// at work wherever the program itself changes a control: such a change asks
// nothing and changes nothing beyond what it sets.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/file_dialog_service.h"
#include "app/load_remove_window.h"
#include "app/message_service.h"
#include "app/popup_window.h"
#include "app/qt_text.h"
#include "app/support/app_test_support.h"
#include "app/support/main_window_driver.h"
#include "app/support/offscreen_screens.h"
#include "app/support/settings_window_host_stub.h"
#include "app/twips.h"
#include "engine/silent_front_end.h"
#include "settings/save_state.h"
#include "settings/settings_commands.h"
#include "sources/path_utilities.h"
#include "support/test_paths.h"

using namespace quenlark;
using namespace quenlark::app;
using namespace quenlark::app::testing;
using quenlark::testing::DataDir;
using quenlark::testing::ScratchDir;

Q_DECLARE_METATYPE(quenlark::Answer)

namespace {

[[maybe_unused]] const bool kScreensSetUp = UseOffscreenScreens({{"wide", 1600, 1000, 96}});

// Every check box of the window, and the seven that "Restore defaults"
// ticks.
const char* const kAllBoxes[] = {
    "chkAllowWordsWithHyphens", "chkAllowWordsWithApostrophes", "chkAllowWordsWithUnderscores",
    "chkAllowWordsWithColons", "chkAllowWordsWithBackslashes", "chkAllowWordsWithForwardslashes",
    "chkAllowWordsWithParentheses", "chkAllowWordsWithPeriods", "chkAllowWordsWithCommas",
    "chkAllowWordsWithAtSigns", "chkAllowWordsWithNumerals", "chkAllowWordsWithAmpersands",
    "chkCaseSignificant", "chkOnly7bitASCII", "chkIgnoreShortWords", "chkIgnoreNoLetter",
    "chkIgnoreRepetitions", "chkTerminatePhraseAtEndOfLine", "chkTerminatePhraseAtPeriod",
    "chkTerminatePhraseAtDoubleQuote", "chkTerminatePhraseAtTab", "chkTerminatePhraseAtComma",
    "chkPatternMatchingInWordsToIgnoreFile", "chkExtractTextFromDocx", "chkSaveStateOnQuit",
    "chkWarnOnOverwrite"};
const QStringList kDefaultTicked = {"chkIgnoreShortWords", "chkIgnoreRepetitions", "chkIgnoreNoLetter",
                                    "chkAllowWordsWithHyphens", "chkTerminatePhraseAtPeriod",
                                    "chkTerminatePhraseAtDoubleQuote", "chkTerminatePhraseAtTab"};
// The family that asks before the text read for counting is dropped.
const QStringList kFamily = {
    "chkAllowWordsWithHyphens", "chkAllowWordsWithApostrophes", "chkAllowWordsWithUnderscores",
    "chkAllowWordsWithColons", "chkAllowWordsWithBackslashes", "chkAllowWordsWithForwardslashes",
    "chkAllowWordsWithParentheses", "chkAllowWordsWithPeriods", "chkAllowWordsWithCommas",
    "chkAllowWordsWithAtSigns", "chkAllowWordsWithNumerals", "chkAllowWordsWithAmpersands",
    "chkCaseSignificant"};

const char kInForce[] = "This operation uses the words-to-ignore specifications in the 'Settings' window.";
const char kNoneInForce[] = "No words-to-ignore are specified in the 'Settings' window.";

QString Q(const Text& text) { return ToQString(text); }

// The ticked check boxes of the window, by name.
QStringList Ticked(const QWidget& window) {
  QStringList ticked;
  for (const char* name : kAllBoxes)
    if (Control<QCheckBox>(window, name)->isChecked()) ticked << QString::fromLatin1(name);
  return ticked;
}

int CountTitled(const char* title) { return CountShown(QString::fromLatin1(title)); }

// A click where the user clicks: on a check box's or option button's box,
// in the middle of a push button.
void ClickButton(QAbstractButton* button) {
  const bool box = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
  QTest::mouseClick(button, Qt::LeftButton, {}, box ? QPoint(6, button->height() / 2) : QPoint());
}

// Answers each "Load or remove this file" window as it opens with the next
// scripted option (Cancel when the script has run out), as a user would:
// a click on the option, then on "Close". Keeps what the window showed.
class LoadRemoveAnswers : public QObject {
 public:
  explicit LoadRemoveAnswers(QStringList options = {}) : options_(std::move(options)) {
    poll_.setInterval(5);
    connect(&poll_, &QTimer::timeout, this, [this] { Answer(); });
    poll_.start();
  }

  int shown = 0;
  QString path;
  QPoint position;
  bool cancelPreset = false;
  bool closeFocused = false;

 private:
  void Answer() {
    auto* window = qobject_cast<LoadRemoveWindow*>(QApplication::activeModalWidget());
    if (!window || !window->isVisible()) return;
    ++shown;
    path = window->findChild<QLabel*>(QStringLiteral("lblFile"))->text();
    position = window->pos();
    cancelPreset = window->findChild<QRadioButton*>(QStringLiteral("optCancel"))->isChecked();
    auto* close = window->findChild<QPushButton*>(QStringLiteral("cmdClose"));
    closeFocused = window->focusWidget() == close;
    QString option = options_.isEmpty() ? QStringLiteral("optCancel") : options_.takeFirst();
    ClickButton(window->findChild<QRadioButton*>(option));
    QTest::mouseClick(close, Qt::LeftButton);
  }

  QStringList options_;
  QTimer poll_;
};

// Closes each timed pop-up as soon as it shows, keeping its message and
// where it stood, so that a test need not wait out its display time.
class PopUpCatcher : public QObject {
 public:
  PopUpCatcher() {
    poll_.setInterval(5);
    connect(&poll_, &QTimer::timeout, this, [this] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* popUp = qobject_cast<PopUpWindow*>(widget);
        if (!popUp || !popUp->isVisible()) continue;
        message = popUp->findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
        position = popUp->pos();
        size = popUp->size();
        ++shown;
        popUp->hide();
      }
    });
    poll_.start();
  }
  int shown = 0;
  QString message;
  QPoint position;
  QSize size;

 private:
  QTimer poll_;
};

}  // namespace

class SettingsWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<SettingsWindowHostStub> host_;
  std::unique_ptr<ScratchDir> scratch_;

  // A started stand-in main window with the settings window opened; the
  // first question answered Yes (the English common words) or No.
  SettingsWindowHostStub& Start(bool englishWords = false, std::filesystem::path folder = DataDir()) {
    host_ = std::make_unique<SettingsWindowHostStub>(std::move(folder));
    bool started = host_->StartUp(englishWords);
    if (!started) qFatal("the stand-in main window did not start");
    host_->window().Open();
    if (!QTest::qWaitForWindowExposed(&host_->window())) qWarning("settings window not exposed");
    MessageService::ClearShown();
    return *host_;
  }

  QWidget& W() { return host_->window(); }
  template <typename T>
  T* Get(const char* name) {
    T* widget = Control<T>(W(), name);
    if (!widget) qWarning("no control %s", name);
    return widget;
  }
  void Click(const char* name) { ClickButton(Get<QAbstractButton>(name)); }
  WordsToIgnoreSettings& Words() { return host_->session().wordsToIgnore; }
  IgnoreLists& Lists() { return host_->session().engine.ignoreLists; }
  RunState& State() { return host_->session().engine.state; }

  // Types the extra words and presses Enter.
  void EnterExtraWords(const QString& words) {
    auto* box = Get<QLineEdit>("txbWordsToIgnoreOrCount_0");
    box->setText(words);
    QTest::keyClick(box, Qt::Key_Return);
  }

  // A words-to-ignore file of the scratch folder, added with the button.
  std::filesystem::path AddWordsFile(const char* name, const char* words) {
    std::filesystem::path path = scratch_->Write(name, words);
    FileDialogService::SetNextPaths({PathToText(path)});
    Click("cmdSelectWordsFile_0");
    return path;
  }

  QStringList ListEntries(const char* name) {
    QStringList entries;
    auto* list = Get<QComboBox>(name);
    for (int k = 0; k < list->count(); ++k) entries << list->itemText(k);
    return entries;
  }

 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

  void init() {
    ResetDialogScripts();
    scratch_ = std::make_unique<ScratchDir>();
    std::error_code ec;
    std::filesystem::remove(TextToPath(StateFilePath()), ec);
  }

  void cleanup() {
    host_.reset();
    ResetDialogScripts();
  }

  // --- Controls ------------------------------------------------------------

  void controlsShowTheirCaptions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    auto row = [](const char* name, const QString& caption) { QTest::newRow(name) << name << caption; };
    row("chkAllowWordsWithHyphens", "hyphen -");
    row("chkAllowWordsWithApostrophes", "apostrophe '");
    row("chkAllowWordsWithUnderscores", "underscore _");
    row("chkAllowWordsWithColons", "colon :");
    row("chkAllowWordsWithBackslashes", "backslash \\");
    row("chkAllowWordsWithForwardslashes", "forward slash /");
    row("chkAllowWordsWithParentheses", "parentheses ( )");
    row("chkAllowWordsWithPeriods", "period .");
    row("chkAllowWordsWithCommas", "comma ,");
    row("chkAllowWordsWithAtSigns", "at-sign @");
    row("chkAllowWordsWithNumerals", "numerals 123");
    row("chkAllowWordsWithAmpersands", "ampersand &&");  // shown as one ampersand
    row("chkCaseSignificant", "Upper/lower case significant");
    row("chkOnly7bitASCII", "Allow only 7-bit ASCII characters");
    row("chkIgnoreShortWords", "with fewer than");
    row("chkIgnoreNoLetter", "which lack a letter");
    row("chkIgnoreRepetitions", "containing 4 repetitions of a letter");
    row("chkTerminatePhraseAtEndOfLine", "end of line");
    row("chkTerminatePhraseAtPeriod", "period .");
    row("chkTerminatePhraseAtDoubleQuote", QStringLiteral("end double quote \" \u201D \u00BB"));
    row("chkTerminatePhraseAtTab", "tab");
    row("chkTerminatePhraseAtComma", "comma ,");
    row("chkPatternMatchingInWordsToIgnoreFile", "Enable pattern matching");
    row("lblPatternMatchingNote", "for words-to-ignore file");
    row("chkExtractTextFromDocx", "Extract text from docx files");
    row("chkSaveStateOnQuit", "Save settings when quitting");
    row("chkWarnOnOverwrite", "Warn on overwrite of output file");
    row("fraAllowWords", "Allow 'words' with:");
    row("lblAlso", "Also:");
    row("fraIgnoreWords", "Ignore words:");
    row("lblShortWordCharacters", "characters");
    row("lblLongWordSize", "with more than");
    row("fraPhraseEnds", "A phrase must not go beyond:");
    row("lblCommonWordsLanguages", "Ignore common words in:");
    row("cmdSelectWordsFile_0", "Words-to-ignore files (99)");
    row("cmdClearWordsFile_0", "Clear");
    row("lblWordsToIgnoreOrCount_0", "Extra words to ignore:");
    row("cmdClearWordsToIgnoreOrCount_0", "Clear");
    row("cmdSetOrClearCheckboxes_1", "Check all checkboxes");
    row("cmdSetOrClearCheckboxes_0", "Clear all checkboxes");
    row("cmdRestoreDefaults", "Restore defaults");
    row("cmdSaveState", "Save settings");
    row("cmdSaveLoadState_0", "Save settings to file");
    row("cmdSaveLoadState_1", "Load settings from file");
    row("cmdInitialize", "Reinitialize");
    row("cmdClose", "Hide settings");
    row("cmdQuit", "Quit");
  }
  void controlsShowTheirCaptions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    Start();
    QWidget* control = W().findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    QString shown;
    if (auto* button = qobject_cast<QAbstractButton*>(control)) shown = button->text();
    else if (auto* label = qobject_cast<QLabel*>(control)) shown = label->text();
    else if (auto* frame = qobject_cast<QGroupBox*>(control)) shown = frame->title();
    QCOMPARE(shown, caption);
    QVERIFY(control->isVisible());
  }

  // What the window shows when it has loaded, and what assistive technology
  // is told of the controls without a caption of their own.
  void loadSetsCaptionTooltipsNamesAndFonts() {
    Start();
    QCOMPARE(W().windowTitle(), CatalogueText(91));
    QVERIFY(!W().windowTitle().isEmpty());
    QCOMPARE(Get<QLabel>("lblState")->text(), QString());
    QVERIFY(!Get<QLineEdit>("txbStateFile")->isVisible());
    QVERIFY(Get<QLineEdit>("txbStateFile")->isReadOnly());

    QCOMPARE(Get<QWidget>("chkExtractTextFromDocx")->toolTip(),
             QString("If checked then text extracted from .docx files will be written to files in an "
                     "'extracted_text' subfolder."));
    QCOMPARE(Get<QWidget>("cmdSelectWordsFile_0")->toolTip(),
             QString("Click here to specify one or more files containing words (not phrases) which should be "
                     "ignored."));
    QCOMPARE(Get<QWidget>("cboWordsFile_0")->toolTip(),
             QString("To specify (or add) a file containing words to ignore, click on the button labelled "
                     "'Words-to-ignore files'."));
    QCOMPARE(Get<QWidget>("txbWordsToIgnoreOrCount_0")->toolTip(),
             QString("Extra words to ignore (not phrases) may be added here. Spaces (not commas) should be used "
                     "to separate them.  Case is not significant."));

    for (const char* name : {"cboShortWordSize", "cboLongWordSize", "cboCommonWordsLanguages", "cboWordsFile_0",
                             "txbWordsToIgnoreOrCount_0", "txbStateFile", "fraIgnoreTheseWords"})
      QVERIFY2(!Get<QWidget>(name)->accessibleName().isEmpty(), name);
    struct Buddy { const char* label; const char* control; };
    for (Buddy b : {Buddy{"lblCommonWordsLanguages", "cboCommonWordsLanguages"},
                    Buddy{"lblWordsToIgnoreOrCount_0", "txbWordsToIgnoreOrCount_0"},
                    Buddy{"lblLongWordSize", "cboLongWordSize"}, Buddy{"lblShortWordCharacters", "cboShortWordSize"},
                    Buddy{"lblState", "txbStateFile"}})
      QCOMPARE(Get<QLabel>(b.label)->buddy(), Get<QWidget>(b.control));

    QCOMPARE(Get<QWidget>("cboWordsFile_0")->font().family(), QString("Arial"));
    QCOMPARE(Get<QWidget>("cmdRestoreDefaults")->font().family(), QString("Arial"));
    QCOMPARE(Get<QWidget>("txbWordsToIgnoreOrCount_0")->font().family(), QString("Courier New"));
  }

  void listsOfferTheirEntries() {
    Start();
    QCOMPARE(ListEntries("cboShortWordSize").size(), 19);
    QCOMPARE(ListEntries("cboShortWordSize").first(), QString("2"));
    QCOMPARE(ListEntries("cboShortWordSize").last(), QString("20"));
    QCOMPARE(ListEntries("cboLongWordSize"), QStringList({"20", "30", "40", "50", "60", "70", "80"}));
    QCOMPARE(ListEntries("cboCommonWordsLanguages"),
             QStringList({"English", "German", "Spanish", "Portuguese", "Italian", "French", "All six languages",
                          "[No language selected]"}));
    QCOMPARE(Get<QComboBox>("cboShortWordSize")->currentText(), QString("3"));
  }

  // --- Defaults ------------------------------------------------------------

  // "40" after start-up and after "Reinitialize", "50" after "Restore
  // defaults".
  void longWordList_data() {
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("shown");
    QTest::newRow("after start-up") << QStringList() << "40";
    QTest::newRow("after Restore defaults") << QStringList{"cmdRestoreDefaults"} << "50";
    QTest::newRow("after Reinitialize") << QStringList{"cmdInitialize"} << "40";
    QTest::newRow("defaults, then Reinitialize") << QStringList{"cmdRestoreDefaults", "cmdInitialize"} << "40";
  }
  void longWordList() {
    QFETCH(QStringList, buttons);
    QFETCH(QString, shown);
    Start();
    PopUpCatcher popUps;
    for (const QString& button : buttons) Click(qPrintable(button));
    QCOMPARE(Get<QComboBox>("cboLongWordSize")->currentText(), shown);
    QCOMPARE(host_->model().count.intLongWordSize, shown.toInt());
    QCOMPARE(Get<QComboBox>("cboShortWordSize")->currentText(), QString("3"));
  }

  // "Restore defaults" after "Clear all" ticks exactly the seven boxes and
  // asks nothing, although text read for counting is dropped; the extra
  // words and the words-to-ignore files stay, and in force.
  void clearAllThenRestoreDefaultsTicksTheSevenBoxes() {
    Start(/*englishWords=*/true);
    EnterExtraWords("ibid");
    QStringList expected = kDefaultTicked;
    expected.sort();
    QStringList atStartUp = Ticked(W());
    atStartUp.sort();
    QCOMPARE(atStartUp, expected);
    Click("cmdSetOrClearCheckboxes_0");
    QCOMPARE(Ticked(W()), QStringList());
    for (const char* name : kAllBoxes) QVERIFY(!Control<QCheckBox>(W(), name)->isChecked());

    const QStringList files = ListEntries("cboWordsFile_0");
    const int32_t fileWords = Lists().lngNumWordsToIgnore;
    QVERIFY(fileWords > 0);
    State().blnWordsGot = true;
    host_->model().source = TextSource::kFolder;
    MessageService::ClearShown();
    Click("cmdRestoreDefaults");

    QStringList ticked = Ticked(W());
    ticked.sort();
    QCOMPARE(ticked, expected);
    QVERIFY(MessageService::AllShown().empty());
    QVERIFY(!State().blnWordsGot);
    QCOMPARE(host_->selectSingleFileCalls, 1);
    QCOMPARE(host_->model().source, TextSource::kSingleFile);
    QCOMPARE(Get<QLineEdit>("txbWordsToIgnoreOrCount_0")->text(), QString("ibid"));
    QCOMPARE(Lists().intNumExtraWordsToIgnore, 1);
    QCOMPARE(ListEntries("cboWordsFile_0"), files);
    QCOMPARE(Lists().lngNumWordsToIgnore, fileWords);
    QCOMPARE(State().intNumCommentMarkers, 0);
    QCOMPARE(W().focusWidget(), Get<QWidget>("cmdClose"));
    // The record holds what the window shows.
    QVERIFY(host_->model().count.chkAllowWordsWithHyphens);
    QVERIFY(!host_->model().chkSaveStateOnQuit);
  }

  // --- The check-box family ------------------------------------------------

  void rereadingQuestion_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("single file, No") << int(TextSource::kSingleFile) << Answer::kNo << "file" << false;
    QTest::newRow("folder, No") << int(TextSource::kFolder) << Answer::kNo << "files" << false;
    QTest::newRow("clipboard, Yes") << int(TextSource::kClipboard) << Answer::kYes << "clipboard" << true;
  }
  // Ticking "numerals 123" after a count has read text asks whether to read
  // it anew; No turns the box back, Yes forgets the text.
  void rereadingQuestion() {
    QFETCH(int, source);
    QFETCH(Answer, answer);
    QFETCH(QString, word);
    QFETCH(bool, ticked);
    Start();
    host_->model().source = static_cast<TextSource>(source);
    State().blnWordsGot = true;
    MessageService::SetNextAnswers({answer});
    Click("chkAllowWordsWithNumerals");

    QCOMPARE(MessageService::AllShown().size(), size_t{1});
    const MessageService::Shown& shown = MessageService::AllShown().front();
    QCOMPARE(Q(shown.text), "Changing this entails reading the " + word + " anew.  Is this OK?");
    QVERIFY(shown.question);
    QCOMPARE(shown.buttons, QuestionButtons::kYesNo);
    QCOMPARE(Get<QCheckBox>("chkAllowWordsWithNumerals")->isChecked(), ticked);
    QCOMPARE(host_->model().count.chkAllowWordsWithNumerals, ticked);
    QCOMPARE(State().blnWordsGot, !ticked);
  }

  // After a family box changes, the extra words are checked against the
  // rules as they now stand, except after the case box and the backslash
  // box.
  void extraWordsCheckedAgainstTheChangedRules_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("tickedBefore");
    QTest::addColumn<QString>("extraWords");
    QTest::addColumn<QString>("reported");  // empty: nothing
    QTest::newRow("backslash ticked with a backslash") << "chkAllowWordsWithBackslashes" << false << "a\\b" << "";
    QTest::newRow("numerals ticked with a backslash") << "chkAllowWordsWithNumerals" << false << "a\\b" << "\\";
    QTest::newRow("colon ticked with a colon") << "chkAllowWordsWithColons" << false << "a:b" << "";
    QTest::newRow("colon unticked with a colon") << "chkAllowWordsWithColons" << true << "a:b" << ":";
    QTest::newRow("case box with a colon") << "chkCaseSignificant" << false << "a:b" << "";
  }
  void extraWordsCheckedAgainstTheChangedRules() {
    QFETCH(QString, box);
    QFETCH(bool, tickedBefore);
    QFETCH(QString, extraWords);
    QFETCH(QString, reported);
    Start();
    if (tickedBefore) Click(qPrintable(box));
    Get<QLineEdit>("txbWordsToIgnoreOrCount_0")->setText(extraWords);
    MessageService::ClearShown();
    Click(qPrintable(box));
    QCOMPARE(Get<QCheckBox>(qPrintable(box))->isChecked(), !tickedBefore);
    if (reported.isEmpty()) {
      QVERIFY(MessageService::AllShown().empty());
      return;
    }
    QCOMPARE(CountTitled("Character not allowed"), 1);
    MessageService::Shown shown = LastShown("Character not allowed");
    QCOMPARE(Q(shown.text), "The character '" + reported +
                                "' occurs in some extra word-to-ignore\r\nbut is not currently set as a character "
                                "allowed in a word.");
    QCOMPARE(shown.icon, MessageIcon::kExclamation);
    // The check only informs.
    QCOMPARE(Get<QLineEdit>("txbWordsToIgnoreOrCount_0")->text(), extraWords);
  }

  // "Check all" ticks all 26 boxes; a Yes to the re-reading question drops
  // the text and no question follows, while each No turns back its box and
  // the next family box asks again. The extra words are not checked while
  // the boxes are set, even when a turned-back box leaves a character out.
  void checkAll_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("familyTicked");
    QTest::newRow("Yes once") << Answer::kYes << 1 << true;
    // Hyphens are ticked already: eleven "Allow" boxes and the case box ask.
    QTest::newRow("No every time") << Answer::kNo << 12 << false;
  }
  void checkAll() {
    QFETCH(Answer, answer);
    QFETCH(int, questions);
    QFETCH(bool, familyTicked);
    Start();
    Get<QLineEdit>("txbWordsToIgnoreOrCount_0")->setText("a:b");
    State().blnWordsGot = true;
    MessageService::SetNextAnswers(std::initializer_list<Answer>(
        {answer, answer, answer, answer, answer, answer, answer, answer, answer, answer, answer, answer}));
    Click("cmdSetOrClearCheckboxes_1");

    int asked = 0;
    for (const MessageService::Shown& shown : MessageService::AllShown())
      if (shown.question && Q(shown.text).startsWith("Changing this entails")) ++asked;
    QCOMPARE(asked, questions);
    QCOMPARE(CountTitled("Character not allowed"), 0);
    QCOMPARE(State().blnWordsGot, !familyTicked);
    for (const char* name : kAllBoxes) {
      const bool family = kFamily.contains(QString::fromLatin1(name));
      const bool expected = !family || familyTicked || QString(name) == "chkAllowWordsWithHyphens";
      QVERIFY2(Control<QCheckBox>(W(), name)->isChecked() == expected, name);
    }
    QCOMPARE(host_->model().count.chkAllowWordsWithColons, familyTicked);
    QVERIFY(host_->model().chkWarnOnOverwrite);
  }

  // --- The extra-words box -------------------------------------------------

  void extraWordsTakeEffect_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << "enter";
    QTest::newRow("the box loses the focus") << "focus";
    QTest::newRow("the window is left") << "window";
  }
  // The typed words are normalised and become the extra words in force; the
  // notice and the mode buttons of the main window follow. "Clear" takes
  // them out of force again.
  void extraWordsTakeEffect() {
    QFETCH(QString, how);
    Start();
    QCOMPARE(host_->lblWordsToIgnoreNotice->text(), QString(kNoneInForce));
    QVERIFY(!host_->modeButtonsEnabled);
    auto* box = Get<QLineEdit>("txbWordsToIgnoreOrCount_0");
    box->setText("Ibid,  Viz (sans) -ising");
    if (how == "enter") {
      QTest::keyClick(box, Qt::Key_Return);
    } else {
      QFocusEvent out(QEvent::FocusOut, how == "focus" ? Qt::TabFocusReason : Qt::ActiveWindowFocusReason);
      QApplication::sendEvent(box, &out);
    }
    QCOMPARE(box->text(), QString("ibid ising sans viz"));
    QCOMPARE(Q(host_->model().txbWordsToIgnoreOrCount), QString("ibid ising sans viz"));
    QCOMPARE(Lists().intNumExtraWordsToIgnore, 4);
    QCOMPARE(host_->lblWordsToIgnoreNotice->text(), QString(kInForce));
    QVERIFY(host_->modeButtonsEnabled);
    QVERIFY(MessageService::AllShown().empty());

    Click("cmdClearWordsToIgnoreOrCount_0");
    QCOMPARE(box->text(), QString());
    QCOMPARE(Lists().intNumExtraWordsToIgnore, 0);
    QCOMPARE(host_->lblWordsToIgnoreNotice->text(), QString(kNoneInForce));
    QVERIFY(!host_->modeButtonsEnabled);
    QCOMPARE(W().focusWidget(), Get<QWidget>("cmdClose"));
  }

  // A word with a character no word can hold is reported in the box's own
  // message with the window shown; the words stay as typed.
  void badExtraWordReported_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("a comma") << "a,b"
                             << "The character ',' occurs in some extra word-to-ignore\r\nbut is not currently set as "
                                "a character allowed in a word.\r\n\r\nWords-to-ignore must be separated by a space, "
                                "not by a comma.";
    QTest::newRow("a semicolon") << "a;b"
                                 << "The character ';' occurs in some extra word-to-ignore\r\nbut is not a character "
                                    "allowed in a word.";
  }
  void badExtraWordReported() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Start();
    EnterExtraWords(typed);
    QCOMPARE(CountTitled("Character not allowed"), 1);
    QCOMPARE(Q(LastShown("Character not allowed").text), message);
    QVERIFY(W().isVisible());
    QCOMPARE(Get<QLineEdit>("txbWordsToIgnoreOrCount_0")->text(), typed);
  }

  // --- The words-to-ignore files ------------------------------------------

  // Two files added with the button: each is read, and adding it shows it
  // selected without opening "Load or remove this file". Choosing an entry
  // then opens that window just below the list with "Cancel" set; its
  // choice loads the entry, removes it, or selects the loaded file again
  // without a second window. Choosing the selected entry opens it too.
  void wordsFileList_data() {
    QTest::addColumn<QString>("chosen");  // "a" or "b"
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("deleteChosen");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("fileWords");
    QTest::newRow("load") << "a" << "optLoadThisFile" << false << QStringList{"a", "b"} << "a" << 2;
    QTest::newRow("remove") << "a" << "optRemoveThisFile" << false << QStringList{"b"} << "" << 0;
    QTest::newRow("cancel") << "a" << "optCancel" << false << QStringList{"a", "b"} << "b" << 1;
    QTest::newRow("reload the selected file") << "b" << "optLoadThisFile" << false << QStringList{"a", "b"} << "b" << 1;
    QTest::newRow("load a file that has gone") << "a" << "optLoadThisFile" << true << QStringList{"a", "b"} << "b" << 1;
  }
  void wordsFileList() {
    QFETCH(QString, chosen);
    QFETCH(QString, option);
    QFETCH(bool, deleteChosen);
    QFETCH(QStringList, entries);
    QFETCH(QString, selected);
    QFETCH(int, fileWords);
    Start();
    LoadRemoveAnswers answers({option});
    const QString a = Q(AddWordsFile("a.txt", "alpha beta\r\n"));
    const QString b = Q(AddWordsFile("b.txt", "gamma\r\n"));
    auto* list = Get<QComboBox>("cboWordsFile_0");
    QCOMPARE(ListEntries("cboWordsFile_0"), QStringList({a, b}));
    QCOMPARE(list->currentText(), b);
    QCOMPARE(Q(Words().loadedWordsFile()), b);
    QCOMPARE(Lists().lngNumWordsToIgnore, 1);
    QCOMPARE(answers.shown, 0);
    QCOMPARE(Get<QComboBox>("cboCommonWordsLanguages")->currentIndex(), kLanguageListNone);
    QVERIFY(MessageService::AllShown().empty());

    const QString path = chosen == "a" ? a : b;
    if (deleteChosen) std::filesystem::remove(TextToPath(FromQString(path)));
    ChooseListEntry(list, list->findText(path));

    QCOMPARE(answers.shown, 1);
    QCOMPARE(answers.path, path);
    QVERIFY(answers.cancelPreset);
    QVERIFY(answers.closeFocused);
    const QPoint belowList = list->mapToGlobal(QPoint(0, list->height()));
    QVERIFY2(std::abs(answers.position.x() - belowList.x()) <= 1 && std::abs(answers.position.y() - belowList.y()) <= 1,
             "the window opens just below the list");

    QStringList expected;
    for (const QString& entry : entries) expected << (entry == "a" ? a : b);
    QCOMPARE(ListEntries("cboWordsFile_0"), expected);
    QCOMPARE(list->currentText(), selected.isEmpty() ? QString() : (selected == "a" ? a : b));
    QCOMPARE(Lists().lngNumWordsToIgnore, fileWords);
    QCOMPARE(host_->lblWordsToIgnoreNotice->text(), QString(fileWords > 0 ? kInForce : kNoneInForce));
    QCOMPARE(host_->modeButtonsEnabled, fileWords > 0);
    QCOMPARE(CountTitled("File not found"), deleteChosen ? 1 : 0);
    // The record follows the list.
    QCOMPARE(int(host_->model().wordsFiles.size()), entries.size());
    QCOMPARE(int(host_->model().selectedWordsFile), list->currentIndex());
  }

  // The list holds at most 99 files: the 99th is added, the 100th refused
  // before any dialog opens.
  void ninetyNineFilesAtMost() {
    Start();
    std::vector<Text> others;
    for (int k = 0; k < 98; ++k) others.push_back(T("/lists/list") + IntegerText(100 + k) + T(".txt"));
    Words().wordsFileList().Assign(others, -1);
    host_->window().ShowModel();

    const QString added = Q(AddWordsFile("z99.txt", "omega\r\n"));
    QCOMPARE(Get<QComboBox>("cboWordsFile_0")->count(), 99);
    QCOMPARE(Get<QComboBox>("cboWordsFile_0")->currentText(), added);
    QCOMPARE(Lists().lngNumWordsToIgnore, 1);
    FileDialogService::ClearTitlesShown();

    FileDialogService::SetNextPaths({PathToText(scratch_->Write("z100.txt", "psi\r\n"))});
    Click("cmdSelectWordsFile_0");
    QVERIFY(FileDialogService::TitlesShown().empty());
    QCOMPARE(CountTitled("Words-to-ignore files (99)"), 1);
    MessageService::Shown shown = LastShown("Words-to-ignore files (99)");
    QCOMPARE(Q(shown.text), QString("No more files may be added to this list."));
    QCOMPARE(shown.icon, MessageIcon::kInformation);
    QCOMPARE(Get<QComboBox>("cboWordsFile_0")->count(), 99);
    FileDialogService::ClearNextPaths();
  }

  // "Clear": Yes empties the list, No keeps its entries unselected, Cancel
  // changes nothing. The lists are reset without running their handlers: no
  // "Load or remove" window, no language handling.
  void clearWordsFiles_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("wordsStay");
    QTest::newRow("Yes") << Answer::kYes << 0 << false;
    QTest::newRow("No") << Answer::kNo << 1 << false;
    QTest::newRow("Cancel") << Answer::kCancel << 1 << true;
  }
  void clearWordsFiles() {
    QFETCH(Answer, answer);
    QFETCH(int, entries);
    QFETCH(bool, wordsStay);
    Start(/*englishWords=*/true);
    LoadRemoveAnswers answers;
    MessageService::SetNextAnswers({answer});
    Click("cmdClearWordsFile_0");

    QCOMPARE(MessageService::AllShown().size(), size_t{1});
    QCOMPARE(Q(MessageService::AllShown().front().text), QString("Do you wish to remove ALL files from this list?"));
    QCOMPARE(Q(MessageService::AllShown().front().title), QString("Clear words-to-ignore files"));
    QCOMPARE(MessageService::AllShown().front().buttons, QuestionButtons::kYesNoCancel);
    QCOMPARE(answers.shown, 0);
    QVERIFY(host_->requestedModes.empty());
    QCOMPARE(Get<QComboBox>("cboWordsFile_0")->count(), entries);
    QCOMPARE(Get<QComboBox>("cboWordsFile_0")->currentIndex() >= 0, wordsStay);
    QCOMPARE(Lists().lngNumWordsToIgnore > 0, wordsStay);
    QCOMPARE(Get<QComboBox>("cboCommonWordsLanguages")->currentText(),
             QString(wordsStay ? "English" : "[No language selected]"));
    QCOMPARE(host_->modeButtonsEnabled, wordsStay);
  }

  // Choosing a language offers its common-word file and loads it when it
  // lies in the program's folder; the mode becomes "exclude phrases
  // consisting entirely of words to ignore". "[No language selected]"
  // switches the file words off without any window or question.
  void languageChosen_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("languageAfter");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("mode");
    QTest::newRow("German, Yes") << 1 << true << Answer::kYes << 1 << true << 2;
    QTest::newRow("German, No") << 1 << true << Answer::kNo << int(kLanguageListNone) << false << 2;
    QTest::newRow("German missing") << 1 << false << Answer::kYes << int(kLanguageListNone) << false << 2;
    QTest::newRow("all six, Yes") << 6 << true << Answer::kYes << 6 << true << 2;
    QTest::newRow("no language") << int(kLanguageListNone) << true << Answer::kYes << int(kLanguageListNone) << false
                                 << 1;
  }
  void languageChosen() {
    QFETCH(int, language);
    QFETCH(bool, fileThere);
    QFETCH(Answer, answer);
    QFETCH(int, languageAfter);
    QFETCH(bool, loaded);
    QFETCH(int, mode);
    // A program folder of the test's own, with or without the file.
    const std::filesystem::path folder = scratch_->path() / "program";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(DataDir() / kProgramTextFileName, folder / kProgramTextFileName);
    for (const char* name : {"cwds_en.txt", "cwds_de.txt", "cwds_en_de_es_pt_it_fr.txt"})
      if (fileThere || std::string(name) == "cwds_en.txt") std::filesystem::copy_file(DataDir() / name, folder / name);
    const bool startWithEnglish = language == kLanguageListNone;
    Start(startWithEnglish, folder);
    LoadRemoveAnswers answers;
    MessageService::SetNextAnswers({answer});
    ChooseListEntry(Get<QComboBox>("cboCommonWordsLanguages"), language);

    const QString file = Q(folder / TextToPath(CommonWordsFileName(language)));
    if (language != kLanguageListNone) {
      QCOMPARE(CountTitled("Load common words file"), 1);
      QCOMPARE(Q(LastShown("Load common words file").text),
               "Load common words file for " + Q(LanguageNameInQuestion(language)) + "?");
    }
    QCOMPARE(CountTitled("Error"), fileThere ? 0 : 1);
    if (!fileThere) QCOMPARE(Q(LastShown("Error").text), file + " not found.");
    QCOMPARE(answers.shown, 0);
    QCOMPARE(Get<QComboBox>("cboCommonWordsLanguages")->currentIndex(), languageAfter);
    QCOMPARE(int(host_->model().cboCommonWordsLanguages), languageAfter);
    QCOMPARE(Get<QComboBox>("cboWordsFile_0")->currentText(), loaded ? file : QString());
    QCOMPARE(Lists().lngNumWordsToIgnore > 0, loaded);
    QCOMPARE(host_->requestedModes, std::vector<int>{mode});
    QCOMPARE(host_->modeButtonsEnabled, loaded);
    if (loaded) QCOMPARE(W().focusWidget(), Get<QWidget>("cmdSaveState"));
  }

  // --- Guard flags -----------------------------------------------------------

  // Each change the program makes to a control under a guard flag runs no
  // handler: nothing is asked and nothing else changes.
  void guardFlagsKeepTheProgramsChangesQuiet_data() {
    QTest::addColumn<QString>("flag");
    QTest::newRow("restoring: defaults with text read and a colon word") << "restoring";
    QTest::newRow("restoring: a family box turned back") << "turned back";
    QTest::newRow("setting all: Clear all with a hyphen word") << "setting all";
    QTest::newRow("enabling/disabling: no language selected") << "enabling";
    QTest::newRow("adding: a file added and the language synchronised") << "adding";
    QTest::newRow("reset: Cancel selects the loaded file again") << "reset";
  }
  void guardFlagsKeepTheProgramsChangesQuiet() {
    QFETCH(QString, flag);
    Start(/*englishWords=*/true);
    LoadRemoveAnswers answers;
    const std::vector<int> noModes;
    if (flag == "restoring") {
      Click("chkAllowWordsWithColons");
      Get<QLineEdit>("txbWordsToIgnoreOrCount_0")->setText("a:b");
      State().blnWordsGot = true;
      MessageService::ClearShown();
      Click("cmdRestoreDefaults");  // unticks the colon box
      QVERIFY(!Get<QCheckBox>("chkAllowWordsWithColons")->isChecked());
      QVERIFY(MessageService::AllShown().empty());
      QCOMPARE(Get<QLineEdit>("txbWordsToIgnoreOrCount_0")->text(), QString("a:b"));
    } else if (flag == "turned back") {
      State().blnWordsGot = true;
      MessageService::SetNextAnswers({Answer::kNo});
      Click("chkCaseSignificant");
      // The turn back is the program's: it asks no second time.
      QCOMPARE(MessageService::AllShown().size(), size_t{1});
      QVERIFY(!Get<QCheckBox>("chkCaseSignificant")->isChecked());
      QVERIFY(State().blnWordsGot);
    } else if (flag == "setting all") {
      Get<QLineEdit>("txbWordsToIgnoreOrCount_0")->setText("co-op");
      Click("cmdSetOrClearCheckboxes_0");  // the hyphen goes
      QVERIFY(MessageService::AllShown().empty());
      QCOMPARE(Get<QLineEdit>("txbWordsToIgnoreOrCount_0")->text(), QString("co-op"));
    } else if (flag == "enabling") {
      ChooseListEntry(Get<QComboBox>("cboCommonWordsLanguages"), kLanguageListNone);
      // The selection was cleared without opening the words-file list's
      // window; the only mode request is the language list's own.
      QCOMPARE(Get<QComboBox>("cboWordsFile_0")->currentIndex(), -1);
      QVERIFY(MessageService::AllShown().empty());
      QCOMPARE(host_->requestedModes, std::vector<int>{1});
    } else if (flag == "adding") {
      const QString added = Q(AddWordsFile("mine.txt", "delta\r\n"));
      QCOMPARE(Get<QComboBox>("cboWordsFile_0")->currentText(), added);
      QCOMPARE(Get<QComboBox>("cboCommonWordsLanguages")->currentIndex(), kLanguageListNone);
      QVERIFY(MessageService::AllShown().empty());
      QCOMPARE(host_->requestedModes, noModes);
    } else if (flag == "reset") {
      auto* list = Get<QComboBox>("cboWordsFile_0");
      const QString loaded = list->currentText();
      AddWordsFile("a-list.txt", "delta\r\n");
      // Back to the English file, then cancel: the loaded file is selected
      // again without a second window.
      FileDialogService::ClearTitlesShown();
      ChooseListEntry(list, list->findText(loaded));
      QCOMPARE(answers.shown, 1);
      QCOMPARE(list->currentText(), list->itemText(0) == loaded ? list->itemText(1) : list->itemText(0));
      QVERIFY(MessageService::AllShown().empty());
    }
    if (flag != "reset") QCOMPARE(answers.shown, 0);
  }

  // --- Saving and loading ----------------------------------------------------

  // What "Save settings to file" writes, "Load settings from file" shows
  // again in every control: the file list replaced as stored without
  // reading the selected file, the extra words in force at once, and no
  // handler of the window run on the way.
  void saveToFileThenLoadRoundTrips() {
    Start(/*englishWords=*/true);
    for (const char* name : {"chkAllowWordsWithApostrophes", "chkAllowWordsWithNumerals",
                             "chkTerminatePhraseAtEndOfLine", "chkTerminatePhraseAtPeriod",
                             "chkPatternMatchingInWordsToIgnoreFile", "chkExtractTextFromDocx", "chkSaveStateOnQuit",
                             "chkWarnOnOverwrite", "chkIgnoreNoLetter"})
      Click(name);
    ChooseListEntry(Get<QComboBox>("cboShortWordSize"), 3);
    ChooseListEntry(Get<QComboBox>("cboLongWordSize"), 5);
    EnterExtraWords("viz ibid");
    AddWordsFile("mine.txt", "delta\r\n");
    const QStringList ticked = Ticked(W());
    const QStringList files = ListEntries("cboWordsFile_0");
    const QString selectedFile = Get<QComboBox>("cboWordsFile_0")->currentText();
    const int language = Get<QComboBox>("cboCommonWordsLanguages")->currentIndex();
    const QString settingsFile = Q(scratch_->path() / "mine.zova");

    FileDialogService::SetNextPaths({FromQString(settingsFile)});
    Click("cmdSaveLoadState_0");
    QCOMPARE(Get<QLabel>("lblState")->text(), QString("Settings saved to"));
    QCOMPARE(Get<QLineEdit>("txbStateFile")->text(), settingsFile);
    QVERIFY(Get<QLineEdit>("txbStateFile")->isVisible());
    QVERIFY(std::filesystem::exists(TextToPath(FromQString(settingsFile))));
    QVERIFY(host_->readControlsCalls > 0);

    // Everything changed, the words-to-ignore files cleared.
    Click("cmdSetOrClearCheckboxes_0");
    ChooseListEntry(Get<QComboBox>("cboLongWordSize"), 0);
    Click("cmdClearWordsToIgnoreOrCount_0");
    MessageService::SetNextAnswers({Answer::kYes});
    Click("cmdClearWordsFile_0");
    QCOMPARE(Lists().lngNumWordsToIgnore, 0);
    State().blnWordsGot = true;
    LoadRemoveAnswers answers;
    MessageService::ClearShown();
    FileDialogService::ClearTitlesShown();

    FileDialogService::SetNextPaths({FromQString(settingsFile)});
    Click("cmdSaveLoadState_1");
    QCOMPARE(FileDialogService::StartFoldersShown().size(), size_t{1});
    QCOMPARE(Q(FileDialogService::StartFoldersShown().front()), Q(GetFolderPart(StateFilePath())));
    QCOMPARE(Get<QLabel>("lblState")->text(), QString("Settings loaded from"));
    QCOMPARE(Get<QLineEdit>("txbStateFile")->text(), settingsFile);
    QCOMPARE(Ticked(W()), ticked);
    QCOMPARE(Get<QComboBox>("cboShortWordSize")->currentText(), QString("5"));
    QCOMPARE(Get<QComboBox>("cboLongWordSize")->currentText(), QString("70"));
    QCOMPARE(Get<QLineEdit>("txbWordsToIgnoreOrCount_0")->text(), QString("ibid viz"));
    QCOMPARE(ListEntries("cboWordsFile_0"), files);
    QCOMPARE(Get<QComboBox>("cboWordsFile_0")->currentText(), selectedFile);
    QCOMPARE(Get<QComboBox>("cboCommonWordsLanguages")->currentIndex(), language);
    QVERIFY(MessageService::AllShown().empty());
    QCOMPARE(answers.shown, 0);
    QCOMPARE(host_->settingsLoadedCalls, 1);
    // The restored extra words are in force; the selected file was not read.
    QCOMPARE(Lists().intNumExtraWordsToIgnore, 2);
    QCOMPARE(Lists().lngNumWordsToIgnore, 0);
    QVERIFY(State().blnWordsGot);
    QVERIFY(W().isVisible());
  }

  // A file written by the core's save, as the command line writes it, loads
  // into the controls. The restored language runs the language list's
  // handling only when it is not the language of the restored file.
  void loadsWhatTheCommandLineSaved_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("languageAfter");
    QTest::addColumn<bool>("fileWordsStay");
    QTest::newRow("the language of the file") << 1 << true << 0 << 1 << true;
    QTest::newRow("another language, declined") << 0 << true << 1 << 1 << true;
    QTest::newRow("no language, no file") << int(kLanguageListNone) << false << 0 << int(kLanguageListNone) << false;
  }
  void loadsWhatTheCommandLineSaved() {
    QFETCH(int, language);
    QFETCH(bool, withFile);
    QFETCH(int, questions);
    QFETCH(int, languageAfter);
    QFETCH(bool, fileWordsStay);
    Start(/*englishWords=*/true);
    SettingsModel saved = StartUpSettings();
    saved.count.chkAllowWordsWithNumerals = true;
    saved.count.chkTerminatePhraseAtTab = false;
    saved.count.intLongWordSize = 80;
    saved.count.intShortWordSize = 7;
    saved.chkWarnOnOverwrite = true;
    saved.txbWordsToIgnoreOrCount = T("foo");
    if (withFile) {
      saved.wordsFiles = {PathToText(DataDir() / "cwds_de.txt")};
      saved.selectedWordsFile = 0;
    }
    saved.cboCommonWordsLanguages = static_cast<int16_t>(language);
    const Text path = PathToText(scratch_->path() / "cli.zova");
    SilentFrontEnd silent;
    QVERIFY(SaveSettingsToFile(path, saved, silent));

    MessageService::SetNextAnswers({Answer::kNo});
    FileDialogService::SetNextPaths({path});
    Click("cmdSaveLoadState_1");
    QCOMPARE(CountTitled("Load common words file"), questions);
    QVERIFY(Get<QCheckBox>("chkAllowWordsWithNumerals")->isChecked());
    QVERIFY(!Get<QCheckBox>("chkTerminatePhraseAtTab")->isChecked());
    QVERIFY(Get<QCheckBox>("chkWarnOnOverwrite")->isChecked());
    QCOMPARE(Get<QComboBox>("cboLongWordSize")->currentText(), QString("80"));
    QCOMPARE(Get<QComboBox>("cboShortWordSize")->currentText(), QString("7"));
    QCOMPARE(Get<QLineEdit>("txbWordsToIgnoreOrCount_0")->text(), QString("foo"));
    QCOMPARE(Get<QComboBox>("cboWordsFile_0")->count(), withFile ? 1 : 0);
    QCOMPARE(Get<QComboBox>("cboCommonWordsLanguages")->currentIndex(), languageAfter);
    // The English words read at start-up stay in force unless the restored
    // settings name no file at all.
    QCOMPARE(Lists().lngNumWordsToIgnore > 0, fileWordsStay);
    QCOMPARE(Get<QLabel>("lblState")->text(), QString("Settings loaded from"));
  }

  void saveAndLoadErrors_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::newRow("save into a missing folder") << "save" << "Save settngs" << "Error saving to";
    QTest::newRow("load a file that is not there") << "missing" << "Load settings" << "Error loading from";
    QTest::newRow("load a list position the list lacks") << "invalid" << "Load settings" << "Error loading from";
  }
  // A save or load that fails says so in its message and in the report;
  // a file that cannot be read resets the program to its defaults.
  void saveAndLoadErrors() {
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, label);
    Start();
    ChooseListEntry(Get<QComboBox>("cboLongWordSize"), 6);
    const std::filesystem::path folder = scratch_->path();
    if (kind == "save") {
      FileDialogService::SetNextPaths({PathToText(folder / "no" / "such" / "x.zova")});
      Click("cmdSaveLoadState_0");
    } else {
      std::filesystem::path file = folder / "bad.zova";
      if (kind == "invalid") {
        std::string bytes = ComposeSettingsFile(StartUpSettings());
        // Item 7, the short-word list's position, beyond the list.
        size_t line = 0;
        for (int k = 0; k < 6; ++k) line = bytes.find("\r\n", line) + 2;
        bytes.replace(line, bytes.find("\r\n", line) - line, "99");
        file = scratch_->Write("bad.zova", bytes);
      }
      FileDialogService::SetNextPaths({PathToText(file)});
      Click("cmdSaveLoadState_1");
    }
    QCOMPARE(CountShown(title), 1);
    QCOMPARE(LastShown(title).icon, MessageIcon::kExclamation);
    QCOMPARE(Get<QLabel>("lblState")->text(), label);
    QVERIFY(Get<QLineEdit>("txbStateFile")->isVisible());
    if (kind == "invalid") {
      QCOMPARE(Q(LastShown(title).text), QString("Error when attempting to load settings: Invalid data"));
      QCOMPARE(host_->initializeRunStateCalls, 1);
      QCOMPARE(Get<QComboBox>("cboLongWordSize")->currentText(), QString("40"));
    } else {
      QCOMPARE(host_->initializeRunStateCalls, 0);
      QCOMPARE(Get<QComboBox>("cboLongWordSize")->currentText(), QString("80"));
    }
  }

  // "Save settings to file" asks before it replaces a file; No leaves it.
  void saveAsksBeforeReplacing_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("Yes") << Answer::kYes << true;
    QTest::newRow("No") << Answer::kNo << false;
  }
  void saveAsksBeforeReplacing() {
    QFETCH(Answer, answer);
    QFETCH(bool, replaced);
    Start();
    const std::filesystem::path file = scratch_->Write("old.zova", "old");
    MessageService::SetNextAnswers({answer});
    FileDialogService::SetNextPaths({PathToText(file)});
    Click("cmdSaveLoadState_0");
    QCOMPARE(CountTitled("Specify file to save settings to"), 1);
    QCOMPARE(Q(LastShown("Specify file to save settings to").text),
             Q(file) + " already exists.\r\nDo you want to replace it?");
    QCOMPARE(std::filesystem::file_size(file) > 3, replaced);
    QCOMPARE(Get<QLabel>("lblState")->text(), replaced ? QString("Settings saved to") : QString());
  }

  // "Save settings" writes the state file and confirms it in a pop-up just
  // below the button.
  void saveSettingsWritesTheStateFile() {
    Start();
    Click("chkAllowWordsWithAtSigns");
    PopUpCatcher popUps;
    Click("cmdSaveState");
    QVERIFY(std::filesystem::exists(TextToPath(StateFilePath())));
    SettingsModel restored;
    SilentFrontEnd silent;
    QCOMPARE(RestoreSavedState(Text(), restored, StateFilePath(), silent, false).code, kRestored);
    QVERIFY(restored.count.chkAllowWordsWithAtSigns);
    QCOMPARE(popUps.shown, 1);
    QCOMPARE(popUps.message, CatalogueText(50));
    QCOMPARE(popUps.size.width(), TwipsToPixels(2350, &W()));
    auto* button = Get<QWidget>("cmdSaveState");
    const QPoint under = button->mapToGlobal(QPoint(0, button->height()));
    QVERIFY(popUps.position.y() > under.y());
    QVERIFY(popUps.position.x() > button->mapToGlobal(QPoint(0, 0)).x());
  }

  // "Reinitialize" asks about the files only when there are some. Either
  // way the extra words go, and go out of force; a Yes leaves no file words
  // in force either.
  void reinitialize_data() {
    QTest::addColumn<bool>("withFiles");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("filesAfter");
    QTest::newRow("no files") << false << Answer::kYes << 0 << 0;
    QTest::newRow("files, Yes") << true << Answer::kYes << 1 << 0;
    QTest::newRow("files, No") << true << Answer::kNo << 1 << 1;
  }
  void reinitialize() {
    QFETCH(bool, withFiles);
    QFETCH(Answer, answer);
    QFETCH(int, questions);
    QFETCH(int, filesAfter);
    Start(withFiles);
    EnterExtraWords("ibid");
    Click("chkAllowWordsWithPeriods");
    ChooseListEntry(Get<QComboBox>("cboLongWordSize"), 6);
    FileDialogService::SetNextPaths({PathToText(scratch_->path() / "x.zova")});
    Click("cmdSaveLoadState_0");
    MessageService::ClearShown();
    PopUpCatcher popUps;
    MessageService::SetNextAnswers({answer});
    Click("cmdInitialize");

    QCOMPARE(CountTitled("Reinitialize"), questions);
    if (questions) QCOMPARE(Q(LastShown("Reinitialize").text), QString("Do you wish to clear all words-to-ignore files?"));
    QCOMPARE(Get<QComboBox>("cboWordsFile_0")->count(), filesAfter);
    QCOMPARE(Lists().lngNumWordsToIgnore > 0, filesAfter > 0);
    if (withFiles && filesAfter == 0)
      QCOMPARE(Get<QComboBox>("cboCommonWordsLanguages")->currentIndex(), kLanguageListNone);
    QCOMPARE(Get<QLineEdit>("txbWordsToIgnoreOrCount_0")->text(), QString());
    QCOMPARE(Lists().intNumExtraWordsToIgnore, 0);
    QVERIFY(!Get<QCheckBox>("chkAllowWordsWithPeriods")->isChecked());
    QCOMPARE(Get<QComboBox>("cboLongWordSize")->currentText(), QString("40"));
    QVERIFY(!Get<QLineEdit>("txbStateFile")->isVisible());
    QCOMPARE(Get<QLabel>("lblState")->text(), QString());
    QCOMPARE(popUps.shown, 1);
    QCOMPARE(popUps.message, QString("Program reinitialized"));
    QCOMPARE(host_->initializeRunStateCalls, 1);
    QCOMPARE(host_->patternBoxNormalised, 1);
    QCOMPARE(host_->model().source, TextSource::kSingleFile);
    QCOMPARE(host_->lblWordsToIgnoreNotice->text(), QString(filesAfter > 0 ? kInForce : kNoneInForce));
  }

  // --- Opening, hiding and quitting ------------------------------------------

  void opensBesideTheMainWindow() {
    Start();
    W().hide();
    host_->main().move(100, 80);
    QTest::qWait(10);
    host_->window().Open();
    const QPoint corner = host_->main().frameGeometry().topLeft();
    QCOMPARE(W().pos(), corner + QPoint(TwipsToPixels(SettingsWindowHostStub::kSettingsButtonWidth + 300, &W()),
                                        TwipsToPixels(SettingsWindowHostStub::kInputFileBoxTop + 1000, &W())));
    QVERIFY(W().isVisible());
    QCOMPARE(W().focusWidget(), Get<QWidget>("cmdClose"));
  }

  void hideAndQuit_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<int>("quits");
    QTest::newRow("Escape") << "escape" << true << 0;
    QTest::newRow("Hide settings") << "hide" << true << 0;
    QTest::newRow("Quit, Yes") << "quit yes" << false << 1;
    QTest::newRow("Quit, No") << "quit no" << false << 0;
  }
  void hideAndQuit() {
    QFETCH(QString, how);
    QFETCH(bool, hidden);
    QFETCH(int, quits);
    Start();
    if (how == "escape") {
      // Escape is a shortcut of the window, which takes keys only once it is
      // active; under a real display server that comes some time after it shows.
      W().activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&W()));
      QTest::keyClick(Get<QWidget>("cboLongWordSize"), Qt::Key_Escape);
    } else if (how == "hide") {
      Click("cmdClose");
    } else {
      MessageService::SetNextAnswers({how == "quit yes" ? Answer::kYes : Answer::kNo});
      Click("cmdQuit");
      QCOMPARE(CountTitled("Quit"), 1);
      QCOMPARE(Q(LastShown("Quit").text), QString("Really quit?"));
      QCOMPARE(LastShown("Quit").buttons, QuestionButtons::kYesNo);
    }
    QCOMPARE(!W().isVisible(), hidden);
    QCOMPARE(host_->setTheFocusCalls, hidden ? 1 : 0);
    QCOMPARE(host_->quitCalls, quits);
  }

  // While a count runs no setting can change: the groups and the buttons
  // that change or load settings are disabled, the rest stays usable.
  void countDisablesWhatChangesSettings() {
    Start();
    host_->window().EnableDisableControls(false);
    for (const char* name : {"fraAllowWords", "fraIgnoreWords", "fraPhraseEnds", "fraIgnoreTheseWords",
                             "fraProgramOptions", "cmdSetOrClearCheckboxes_0", "cmdSetOrClearCheckboxes_1",
                             "cmdRestoreDefaults", "cmdSaveLoadState_1", "cmdInitialize"})
      QVERIFY2(!Get<QWidget>(name)->isEnabled(), name);
    for (const char* name : {"cmdSaveState", "cmdSaveLoadState_0", "cmdClose", "cmdQuit"})
      QVERIFY2(Get<QWidget>(name)->isEnabled(), name);
    host_->window().EnableDisableControls(true);
    for (QWidget* widget : W().findChildren<QWidget*>()) QVERIFY(widget->isEnabled());
  }

  // "Load or remove this file" opens where its caller put it, with "Cancel"
  // set; Escape is a Cancel too.
  void loadRemoveWindowStartsAtCancel() {
    Start();
    LoadRemoveWindow window(&host_->main());
    QCOMPARE(window.windowTitle(), QString("Load or remove this file"));
    window.MeLeft = 1500;
    window.MeTop = 900;
    QPoint position;
    bool cancel = false;
    QTimer::singleShot(20, &window, [&] {
      position = window.pos();
      cancel = window.findChild<QRadioButton*>("optCancel")->isChecked();
      ClickButton(window.findChild<QRadioButton*>("optRemoveThisFile"));
      QTest::keyClick(&window, Qt::Key_Escape);
    });
    QCOMPARE(window.Ask(T("/lists/x.txt")), LoadRemoveWindow::Choice::kCancel);
    QCOMPARE(position, QPoint(TwipsToPixels(1500, &window), TwipsToPixels(900, &window)));
    QVERIFY(cancel);
    QCOMPARE(window.findChild<QLabel*>("lblFile")->text(), QString("/lists/x.txt"));
  }
};

QUENLARK_APP_TEST_MAIN(SettingsWindowTest)
#include "settings_window_test.moc"
