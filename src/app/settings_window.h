// The settings window, frmParams: every option of a count that is not in
// the main window (what counts as a word, which words are ignored, where
// phrases end, a few program options) and the buttons that save, load and
// reset settings. It is created once beside the main window and afterwards
// only shown and hidden, so its controls keep their values.
//
// The controls show the settings record of the main window; every change of
// a control goes into the record at once. The program's own changes of the
// controls run under guard flags that keep the user's handlers quiet: Qt
// signals every change, not only the user's.
#pragma once

#include <QHash>
#include <QRect>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "app/settings_window_host.h"
#include "app/twips.h"
#include "base/text.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quenlark::app {

class LoadRemoveWindow;

class SettingsWindow : public QWidget {
  Q_OBJECT

 public:
  // A window of its own over `parent` (the main window, normally).
  explicit SettingsWindow(SettingsWindowHost& host, QWidget* parent = nullptr);
  ~SettingsWindow() override;

  // The window's load, once the catalogue has been read: its caption, fonts
  // and list contents, the state report emptied and its path box hidden,
  // and the controls showing the settings record.
  void Load();

  // Opens the window beside the main window (centred on the screen while the
  // main window is minimised or maximised) and focuses "Hide settings".
  void Open();

  // Shows the settings record and the words-to-ignore lists in the
  // controls; no handler runs.
  void ShowModel();

  // "Restore defaults" without the focus change: the 26 check boxes as at
  // start-up, "3" and "50" in the word-size lists, no comment markers, the
  // single-file source, and the text read for counting forgotten.
  void SetDefaultValues();

  // The extra-words box's lost-focus handling: the typed words become the
  // extra words to ignore.
  void ExtraWordsLostFocus();

  // While a count runs no setting may change: the groups and the buttons
  // that change or load settings are disabled.
  void EnableDisableControls(bool on);

  // The main window's one-second refresh, while no count runs: the words
  // file list and its Clear button usable only with entries, the extra
  // words' Clear button only with words, the file button naming how many
  // files are listed, and a long selected path as the list's tooltip.
  void RefreshControls();

  // Where a control lies, in twips of its parent.
  QRect TwipsOf(const QWidget* widget) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The check boxes of the window, in the order "Check all" visits them.
  enum Box {
    kAllowHyphens, kAllowApostrophes, kAllowUnderscores, kAllowColons, kAllowBackslashes,
    kAllowForwardslashes, kAllowParentheses, kAllowPeriods, kAllowCommas, kAllowAtSigns,
    kAllowNumerals, kAllowAmpersands, kCaseSignificant, kOnly7bitASCII,
    kIgnoreShortWords, kIgnoreNoLetter, kIgnoreRepetitions,
    kTerminateAtEndOfLine, kTerminateAtPeriod, kTerminateAtDoubleQuote, kTerminateAtTab, kTerminateAtComma,
    kPatternMatching, kExtractTextFromDocx, kSaveStateOnQuit, kWarnOnOverwrite,
    kBoxCount
  };

  // Construction and layout (settings_window_layout.cc).
  void CreateControls();
  void Place(QWidget* widget, int left, int top, int width, int height);
  void PlaceAll();
  void SetFonts();
  bool& ModelField(Box box);

  // The check boxes and the buttons of the window (settings_window.cc).
  void WireHandlers();
  bool StartUpCompleted();
  void CheckBoxFamilyClicked(Box box);
  bool ConfirmRereading();
  void SetOrClearCheckboxes(bool tick);
  void RestoreDefaultsClicked();
  void CloseClicked();
  void QuitClicked();
  void FocusButton(QPushButton* button);
  void CheckExtraWordsCharacters();

  // The words-to-ignore group (settings_window_words.cc).
  void WireWordsHandlers();
  void ShowWordsToIgnore(bool& fileListFlag, bool& languageFlag);
  void PullWordsToIgnore();
  void AfterWordsFlow();
  void RunWordsFlow(const std::function<void()>& flow);
  bool WordsFileListClicked();
  void SelectWordsFileClicked();
  void ClearWordsFileClicked();
  bool LanguageListClicked();
  void ClearExtraWordsClicked();
  void AssignRestoredWordsFiles();
  void ApplyRestoredLanguage();
  void WordsToIgnoreAfterInitialize(bool listWasCleared);

  // Saving, loading and reinitialising (settings_window_state.cc).
  void SaveStateClicked();
  void SaveSettingsToFileClicked();
  void LoadSettingsFromFileClicked();
  void InitializeClicked();
  void ShowStateReport(const char* caption, const Text& path);
  void AfterInitialize(bool listWasCleared);

  SettingsWindowHost& host_;

  // Sets a guard flag for its lifetime and then puts back the flag's old
  // value, so that guarded changes may nest.
  class FlagGuard {
   public:
    explicit FlagGuard(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = old_; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

   private:
    bool& flag_;
    bool old_;
  };

  // Guard flags: while one is set, the handlers that check it return at
  // once, because the program, not the user, is changing a control.
  bool blnRestoring_ = false;                    // defaults, a load, a box turned back
  bool blnEnablingDisablingWordsFile_ = false;   // the word lists reset by Clear or by no language
  bool blnSettingAllCheckboxes_ = false;         // Check all / Clear all
  bool blnAddingWordsFile_ = false;              // a file added; the language list synchronised
  bool blnResettingWordsFile_ = false;           // the selection reset after a failed load or a Cancel
  // The extra-words handling is running: its own message takes the focus
  // from the box.
  bool inExtraWordsLostFocus_ = false;

  // A list's click: the selection changed by any means, or the user chose
  // the entry that was already selected. A handler returns false when its
  // guards kept it from acting.
  struct ListClicks {
    int changedTo = -2;  // the last handled change, until the next event
    int leftAt = -2;
  };
  void WireListClicks(QComboBox* list, ListClicks& clicks, bool (SettingsWindow::*handler)());
  ListClicks wordsFileClicks_;
  ListClicks languageClicks_;

  TwipsGeometry twips_{this};

  // Controls.
  QGroupBox* fraAllowWords = nullptr;
  QLabel* lblAlso = nullptr;
  QGroupBox* fraIgnoreWords = nullptr;
  QComboBox* cboShortWordSize = nullptr;
  QLabel* lblShortWordCharacters = nullptr;
  QLabel* lblLongWordSize = nullptr;
  QComboBox* cboLongWordSize = nullptr;
  QLabel* lblLongWordCharacters = nullptr;
  QGroupBox* fraPhraseEnds = nullptr;
  QGroupBox* fraIgnoreTheseWords = nullptr;
  QLabel* lblCommonWordsLanguages = nullptr;
  QComboBox* cboCommonWordsLanguages = nullptr;
  QPushButton* cmdSelectWordsFile = nullptr;       // element 0
  QComboBox* cboWordsFile = nullptr;               // element 0
  QPushButton* cmdClearWordsFile = nullptr;        // element 0
  QLabel* lblWordsToIgnoreOrCount = nullptr;
  QLineEdit* txbWordsToIgnoreOrCount = nullptr;    // element 0
  QPushButton* cmdClearWordsToIgnoreOrCount = nullptr;  // element 0
  QLabel* lblPatternMatchingNote = nullptr;
  QGroupBox* fraProgramOptions = nullptr;
  QGroupBox* fraButtons = nullptr;
  std::array<QPushButton*, 2> cmdSetOrClearCheckboxes{};  // 0 clear all, 1 check all
  QPushButton* cmdRestoreDefaults = nullptr;
  QPushButton* cmdSaveState = nullptr;
  std::array<QPushButton*, 2> cmdSaveLoadState{};  // 0 save to file, 1 load from file
  QPushButton* cmdInitialize = nullptr;
  QLabel* lblState = nullptr;
  QLineEdit* txbStateFile = nullptr;
  QPushButton* cmdClose = nullptr;
  QPushButton* cmdQuit = nullptr;
  std::array<QCheckBox*, kBoxCount> chk{};

  LoadRemoveWindow* frmLoadRemove_ = nullptr;
};

}  // namespace quenlark::app
