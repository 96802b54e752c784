// The settings window's words-to-ignore group: the list of words-to-ignore
// files with "Load or remove this file", the language list, the extra-words
// box and their Clear buttons. The flows themselves are the core's
// (WordsToIgnoreSettings); the window shows their result and runs those that
// may read a file as core work, so that the reading can be stopped.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/file_dialog_service.h"
#include "app/load_remove_window.h"
#include "app/qt_front_end.h"
#include "app/qt_text.h"
#include "app/settings_window.h"
#include "app/twips.h"
#include "count/count_session.h"
#include "engine/character_rules.h"
#include "settings/settings_model.h"
#include "sources/path_utilities.h"

namespace quenlark::app {
// A list's click runs when its selection changes, by the user or by the
// program (the handler's guards tell which), and when the user chooses the
// entry that is already selected, which Qt reports only as an activation:
// choosing the selected words-to-ignore file again is how it is reloaded.
// The activation that follows a handled change is the same click and runs
// nothing; it carries the index the change chose, or the one the handler
// left selected.
void SettingsWindow::WireListClicks(QComboBox* list, ListClicks& clicks, bool (SettingsWindow::*handler)()) {
  connect(list, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, list, &clicks, handler](int index) {
    if (!(this->*handler)()) return;
    clicks.changedTo = index;
    clicks.leftAt = list->currentIndex();
    QTimer::singleShot(0, this, [&clicks] { clicks = ListClicks(); });
  });
  connect(list, qOverload<int>(&QComboBox::activated), this, [this, &clicks, handler](int index) {
    const bool sameClick = index == clicks.changedTo || index == clicks.leftAt;
    clicks = ListClicks();
    if (!sameClick) (this->*handler)();
  });
}

void SettingsWindow::WireWordsHandlers() {
  WireListClicks(cboWordsFile, wordsFileClicks_, &SettingsWindow::WordsFileListClicked);
  WireListClicks(cboCommonWordsLanguages, languageClicks_, &SettingsWindow::LanguageListClicked);
  connect(cmdSelectWordsFile, &QPushButton::clicked, this, [this] { SelectWordsFileClicked(); });
  connect(cmdClearWordsFile, &QPushButton::clicked, this, [this] { ClearWordsFileClicked(); });
  connect(cmdClearWordsToIgnoreOrCount, &QPushButton::clicked, this, [this] { ClearExtraWordsClicked(); });
}

// The core's list, selection and language into the two lists, holding the
// flags that the lists' handlers check for this change.
void SettingsWindow::ShowWordsToIgnore(bool& fileListFlag, bool& languageFlag) {
  const WordsToIgnoreSettings& words = host_.session().wordsToIgnore;
  const WordsFileList& list = words.wordsFileList();
  {
    FlagGuard guard(fileListFlag);
    QStringList entries;
    for (const Text& path : list.entries()) entries << ToQString(path);
    bool same = entries.size() == cboWordsFile->count();
    for (int k = 0; same && k < entries.size(); ++k) same = cboWordsFile->itemText(k) == entries[k];
    if (!same) {
      cboWordsFile->clear();
      cboWordsFile->addItems(entries);
    }
    cboWordsFile->setCurrentIndex(list.selectedIndex());
  }
  {
    FlagGuard guard(languageFlag);
    cboCommonWordsLanguages->setCurrentIndex(words.languageIndex());
  }
  PullWordsToIgnore();
}

void SettingsWindow::PullWordsToIgnore() {
  const WordsToIgnoreSettings& words = host_.session().wordsToIgnore;
  SettingsModel& m = host_.model();
  m.wordsFiles = words.wordsFileList().entries();
  m.selectedWordsFile = static_cast<int16_t>(words.wordsFileList().selectedIndex());
  m.cboCommonWordsLanguages = static_cast<int16_t>(words.languageIndex());
}

// After a flow: the main window's mode buttons follow the words in force,
// and the focus goes where the flow asked.
void SettingsWindow::AfterWordsFlow() {
  WordsToIgnoreSettings& words = host_.session().wordsToIgnore;
  host_.ShowWordsToIgnoreState(words.TakeRequestedMode());
  switch (words.TakeFocus()) {
    case WordsFocus::kCloseButton: FocusButton(cmdClose); break;
    case WordsFocus::kSaveButton: FocusButton(cmdSaveState); break;
    case WordsFocus::kNone: break;
  }
}

// A flow that may read a words-to-ignore file runs as core work; the
// window's own controls stay still meanwhile.
void SettingsWindow::RunWordsFlow(const std::function<void()>& flow) {
  EnableDisableControls(false);
  host_.RunWordsWork(flow);
  EnableDisableControls(!host_.Counting());
}

bool SettingsWindow::WordsFileListClicked() {
  if (!StartUpCompleted() || blnRestoring_ || blnEnablingDisablingWordsFile_ || blnAddingWordsFile_ ||
      blnResettingWordsFile_)
    return false;
  const int index = cboWordsFile->currentIndex();
  if (index < 0) return false;
  WordsToIgnoreSettings& words = host_.session().wordsToIgnore;
  words.wordsFileList().Select(index);
  PullWordsToIgnore();

  // Just below the list.
  const QPoint corner = cboWordsFile->mapToGlobal(QPoint(0, cboWordsFile->height()));
  frmLoadRemove_->MeLeft = PixelsToTwips(corner.x(), this);
  frmLoadRemove_->MeTop = PixelsToTwips(corner.y(), this);
  const Text path = words.wordsFileList().SelectedPath();
  switch (frmLoadRemove_->Ask(path)) {
    case LoadRemoveWindow::Choice::kLoad: {
      RunWordsFlow([&words] { words.LoadSelectedFile(); });
      const bool loaded = words.loadedWordsFile() == path && words.wordsFileList().SelectedPath() == path;
      ShowWordsToIgnore(loaded ? blnAddingWordsFile_ : blnResettingWordsFile_, blnAddingWordsFile_);
      break;
    }
    case LoadRemoveWindow::Choice::kRemove:
      host_.ChangeWordsToIgnore([&words] { words.RemoveSelectedFile(); });
      ShowWordsToIgnore(blnResettingWordsFile_, blnAddingWordsFile_);
      break;
    case LoadRemoveWindow::Choice::kCancel:
      words.CancelLoadOrRemove();
      ShowWordsToIgnore(blnResettingWordsFile_, blnAddingWordsFile_);
      break;
  }
  AfterWordsFlow();
  return true;
}

void SettingsWindow::SelectWordsFileClicked() {
  if (!StartUpCompleted()) return;
  WordsToIgnoreSettings& words = host_.session().wordsToIgnore;
  QtFrontEnd& frontEnd = host_.frontEnd();
  RunWordsFlow([this, &words, &frontEnd] {
    words.AddWordsFile([this, &frontEnd]() -> std::optional<Text> {
      Text path;
      frontEnd.OnWindow([this, &path] {
        path = FileDialogService::OpenFile(this, T("Specify a file containing words to ignore"), T("Any text file"));
      });
      if (path.empty()) return std::nullopt;
      return path;
    });
  });
  ShowWordsToIgnore(blnAddingWordsFile_, blnAddingWordsFile_);
  AfterWordsFlow();
}

void SettingsWindow::ClearWordsFileClicked() {
  if (!StartUpCompleted()) return;
  host_.ChangeWordsToIgnore([this] { host_.session().wordsToIgnore.ClearWordsFiles(); });
  ShowWordsToIgnore(blnEnablingDisablingWordsFile_, blnEnablingDisablingWordsFile_);
  AfterWordsFlow();
}

bool SettingsWindow::LanguageListClicked() {
  if (!StartUpCompleted() || blnEnablingDisablingWordsFile_ || blnAddingWordsFile_) return false;
  const int index = cboCommonWordsLanguages->currentIndex();
  if (index < 0) return false;
  WordsToIgnoreSettings& words = host_.session().wordsToIgnore;
  RunWordsFlow([&words, index] { words.ChooseLanguage(index); });
  bool& flag = index == kNoLanguageSelected ? blnEnablingDisablingWordsFile_ : blnAddingWordsFile_;
  ShowWordsToIgnore(flag, flag);
  AfterWordsFlow();
  return true;
}

void SettingsWindow::ExtraWordsLostFocus() {
  // A count reads the words to ignore on the core's thread: the box waits.
  if (inExtraWordsLostFocus_ || host_.frontEnd().Running()) return;
  FlagGuard running(inExtraWordsLostFocus_);
  SettingsModel& m = host_.model();
  Text box = FromQString(txbWordsToIgnoreOrCount->text());
  const bool checkCharacters = StartUpCompleted() && !blnRestoring_ && !blnSettingAllCheckboxes_;
  host_.ChangeWordsToIgnore([&] {
    host_.session().wordsToIgnore.ExtraWordsLostFocus(box, m.count.chkCaseSignificant, BuildAllowedExtraChars(m.count),
                                                      checkCharacters);
  });
  const QString shown = ToQString(box);
  if (txbWordsToIgnoreOrCount->text() != shown) txbWordsToIgnoreOrCount->setText(shown);
  m.txbWordsToIgnoreOrCount = box;
  host_.ShowWordsToIgnoreState(std::nullopt);
}

void SettingsWindow::ClearExtraWordsClicked() {
  if (!StartUpCompleted()) return;
  txbWordsToIgnoreOrCount->clear();
  ExtraWordsLostFocus();
  host_.session().wordsToIgnore.SetWordsToIgnoreNotice();
  host_.ShowWordsToIgnoreState(std::nullopt);
  FocusButton(cmdClose);
}

// A loaded settings file's words-to-ignore files replace the list as they
// were stored, with the stored selection and language; the selected file is
// not read.
void SettingsWindow::AssignRestoredWordsFiles() {
  WordsToIgnoreSettings& words = host_.session().wordsToIgnore;
  const SettingsModel& m = host_.model();
  words.wordsFileList().Assign(m.wordsFiles, m.selectedWordsFile);
  words.SetLanguageIndex(m.cboCommonWordsLanguages);
}

// The restored language then runs the language list's handling, which may
// offer to load its common-word file, unless it already is the language of
// the restored selection. The mode buttons stay as the file restored them.
void SettingsWindow::ApplyRestoredLanguage() {
  WordsToIgnoreSettings& words = host_.session().wordsToIgnore;
  const WordsFileList& list = words.wordsFileList();
  const int restored = words.languageIndex();
  const int ofSelection = LanguageIndexOfFile(GetFileName(list.SelectedPath()));
  // "[No language selected]" beside a file of the user's own is that file's
  // language: its selection stays. With nothing selected it switches the
  // file words off, so that no words of an unlisted file stay in force.
  const bool runHandler =
      restored >= 0 && (restored != ofSelection || (restored == kNoLanguageSelected && !list.HasSelection()));
  if (runHandler) RunWordsFlow([&words, restored] { words.ChooseLanguage(restored); });
  words.TakeRequestedMode();
  words.SetWordsToIgnoreNotice();
  ShowWordsToIgnore(blnRestoring_, blnAddingWordsFile_);
  AfterWordsFlow();
}

// After the program's reset the list is the record's; when it has been
// emptied, no file words stay in force either, and the language list shows
// none.
void SettingsWindow::WordsToIgnoreAfterInitialize(bool listWasCleared) {
  WordsToIgnoreSettings& words = host_.session().wordsToIgnore;
  const SettingsModel& m = host_.model();
  words.wordsFileList().Assign(m.wordsFiles, m.selectedWordsFile);
  if (listWasCleared) {
    host_.ChangeWordsToIgnore([&words] { words.RemoveSelectedFile(); });
    words.SetLanguageIndex(kNoLanguageSelected);
  }
}

}  // namespace quenlark::app
