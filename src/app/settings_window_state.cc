// The settings window's buttons that save and load settings and reset the
// program: "Save settings" (the state file), "Save settings to file", "Load
// settings from file" with the report of the last save or load beneath, and
// "Reinitialize". Reading and writing the files is the core's, the same as
// the command line's.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/file_dialog_service.h"
#include "app/message_service.h"
#include "app/popup_window.h"
#include "app/qt_front_end.h"
#include "app/qt_text.h"
#include "app/settings_window.h"
#include "count/count_session.h"
#include "engine/comment_markers.h"
#include "settings/save_state.h"
#include "settings/settings_commands.h"
#include "sources/path_utilities.h"

namespace quenlark::app {
namespace {

constexpr int kPopUpDisplayMs = 2000;
constexpr int kPopUpHeight = 300;

}  // namespace

void SettingsWindow::ShowStateReport(const char* caption, const Text& path) {
  lblState->setText(tr(caption));
  txbStateFile->setText(ToQString(path));
  txbStateFile->setVisible(true);
}

void SettingsWindow::SaveStateClicked() {
  if (!StartUpCompleted()) return;
  host_.ReadControls();
  PullWordsToIgnore();
  if (!SaveSettingsToStateFile(host_.model(), StateFilePath(), host_.frontEnd())) return;
  const QRect frame = TwipsOf(fraButtons);
  const QRect button = TwipsOf(cmdSaveState);
  PopUpInForm(this, host_.session().catalogue().Get(50), 2350, kPopUpHeight, kPopUpDisplayMs,
              frame.top() + button.top() + button.height() + 400, frame.left() + button.left() + 50);
}

void SettingsWindow::SaveSettingsToFileClicked() {
  if (!StartUpCompleted()) return;
  const Text title = T("Specify file to save settings to");
  Text path = FileDialogService::SaveFile(this, title, FromQString(txbStateFile->text()));
  if (path.empty()) return;
  // The dialog asks before an existing file is replaced.
  if (FileExists(path) &&
      MessageService::Ask(this, path + T(" already exists.\r\nDo you want to replace it?"), title,
                          QuestionButtons::kYesNo, Answer::kNo, MessageIcon::kExclamation) != Answer::kYes)
    return;
  ShowStateReport("", path);
  host_.ReadControls();
  PullWordsToIgnore();
  const bool saved = SaveSettingsToFile(path, host_.model(), host_.frontEnd());
  lblState->setText(saved ? tr("Settings saved to") : tr("Error saving to"));
  show();
  raise();
}

void SettingsWindow::LoadSettingsFromFileClicked() {
  if (!StartUpCompleted()) return;
  // The dialog opens in the state file's folder, so that the settings saved
  // at the last quit are one click away.
  Text path = FileDialogService::OpenFile(this, T("Specify file to load settings from."), T("ZOVA settings files"),
                                          GetFolderPart(StateFilePath()), T("*.zova"));
  if (path.empty()) return;
  ShowStateReport("", path);
  host_.ReadControls();
  PullWordsToIgnore();
  const bool hadFiles = !host_.model().wordsFiles.empty();
  int16_t code = kRestoreFileNotFound;
  {
    FlagGuard restoring(blnRestoring_);
    code = LoadSettingsFromFile(path, host_.model(), host_.frontEnd(), host_.MainWindowRestoreHooks());
    if (code == kRestored) {
      AssignRestoredWordsFiles();
      host_.SettingsLoaded();
      ShowModel();
      host_.ShowModel();
    }
  }
  if (code == kRestored) {
    ApplyRestoredLanguage();
    // The restored extra words take effect at once, as when the box loses
    // the focus, so that the window counts as the command line does with
    // the same file; a character that is not allowed is reported.
    ExtraWordsLostFocus();
  } else if (code != kRestoreFileNotFound) {
    // The settings have been reset to the program's defaults.
    AfterInitialize(hadFiles && host_.model().wordsFiles.empty());
  }
  lblState->setText(code == kRestored ? tr("Settings loaded from") : tr("Error loading from"));
  show();
  raise();
}

void SettingsWindow::InitializeClicked() {
  host_.ReadControls();
  PullWordsToIgnore();
  const bool hadFiles = !host_.model().wordsFiles.empty();
  if (StartUpCompleted()) {
    ReinitializeSettings(host_.model(), host_.frontEnd(), host_.MainWindowRestoreHooks());
  } else {
    InitializeSettings(host_.model(), false);
  }
  AfterInitialize(hadFiles && host_.model().wordsFiles.empty());
  txbStateFile->setVisible(false);
  lblState->clear();
  if (StartUpCompleted()) {
    const QRect frame = TwipsOf(fraButtons);
    const QRect button = TwipsOf(cmdInitialize);
    PopUpInForm(this, T("Program reinitialized"), 2400, kPopUpHeight, kPopUpDisplayMs,
                frame.top() + button.top() + button.height() + 500, frame.left() + button.left());
  } else {
    SaveState(Text(), host_.model(), StateFilePath());
  }
}

// What the program's reset does beyond the record, once the record has been
// reset: the main window's run state, the settings window's defaults
// (text read for counting forgotten, no comment markers, the single-file
// source), the words-to-ignore lists and the emptied extra-words box in
// force, and both windows showing the record.
void SettingsWindow::AfterInitialize(bool listWasCleared) {
  RunState& state = host_.session().engine.state;
  host_.InitializeRunState();
  state.blnWordsGot = false;
  SetCommentMarkers(state, T("None"));
  {
    FlagGuard restoring(blnRestoring_);
    WordsToIgnoreAfterInitialize(listWasCleared);
    ShowModel();
    host_.ShowModel();
    host_.SelectSingleFileSource();
  }
  ExtraWordsLostFocus();
  show();
}

}  // namespace quenlark::app
