/*
 * Saves, loads and resets the settings model and tells the user the outcome through the front end.
 * Save and load to a chosen file set the state label before the work and again once the result is
 * known; an error message is shown in between. A load that fails after the file was found ends in
 * the same reset as the reinitialize command.
 */
#include "settings/settings_commands.h"

#include "settings/save_state.h"

namespace quenlark {
namespace {

void SetStateLabel(FrontEnd& frontEnd, const char* caption) {
  LabelState state;
  state.caption = T(caption);
  state.visible = true;
  frontEnd.LabelChanged(StatusLabel::kState, state);
}

}  // namespace

bool SaveSettingsToFile(const Text& path, const SettingsModel& model, FrontEnd& frontEnd) {
  SetStateLabel(frontEnd, "");
  // A settings file is never the state file: an empty path is no file.
  Text error = path.empty() ? T("Error when attempting to save state: No such file or directory")
                            : SaveState(path, model, Text());
  if (error.empty()) {
    SetStateLabel(frontEnd, "Settings saved to");
    return true;
  }
  frontEnd.ShowMessage(error, T("Save settngs"), MessageIcon::kExclamation);
  SetStateLabel(frontEnd, "Error saving to");
  return false;
}

int16_t LoadSettingsFromFile(const Text& path, SettingsModel& model, FrontEnd& frontEnd,
                             const RestoreHooks& hooks) {
  SetStateLabel(frontEnd, "");
  RestoreResult result;
  if (path.empty()) {
    // An empty path takes the missing-file branch below without calling RestoreSavedState, so the
    // model stays as it was.
    result.code = kRestoreFileNotFound;
  } else {
    result = RestoreSavedState(path, model, Text(), frontEnd, /*offerToLoadWordsFile=*/false, hooks);
  }
  switch (result.code) {
    case kRestoreFileNotFound:
      // Nothing was read, so nothing is reset; but a load that found no file
      // did not succeed and must not say so.
      frontEnd.ShowMessage(T("Error when attempting to load settings: File not found"), T("Load settings"),
                           MessageIcon::kExclamation);
      SetStateLabel(frontEnd, "Error loading from");
      break;
    case kRestoredListWithoutSelection:
    case kRestoreFailed:
      frontEnd.ShowMessage(result.code == kRestoreFailed
                               ? T("Error when attempting to load settings: ") + result.lastError
                               : T("Invalid combo box index."),
                           T("Load settings"), MessageIcon::kExclamation);
      // The reset follows the message, so the user reads why the load failed before being asked
      // about the words files.
      ReinitializeSettings(model, frontEnd, hooks);
      SetStateLabel(frontEnd, "Error loading from");
      break;
    // Any code without a case above counts as a successful load; a new failure code needs its own
    // case.
    default:
      SetStateLabel(frontEnd, "Settings loaded from");
      break;
  }
  return result.code;
}

bool SaveSettingsToStateFile(const SettingsModel& model, const Text& stateFile, FrontEnd& frontEnd) {
  // The empty first argument and the filled third one select the state file; SaveSettingsToFile
  // passes them the other way round.
  Text error = SaveState(Text(), model, stateFile);
  if (error.empty()) return true;
  frontEnd.ShowMessage(error, T("Save state"), MessageIcon::kExclamation);
  return false;
}

void ReinitializeSettings(SettingsModel& model, FrontEnd& frontEnd, const RestoreHooks& hooks) {
  bool clearWordsFiles = false;
  if (!model.wordsFiles.empty())
    clearWordsFiles = frontEnd.Ask(T("Do you wish to clear all words-to-ignore files?"), T("Reinitialize"),
                                   QuestionButtons::kYesNo, Answer::kYes, MessageIcon::kQuestion) == Answer::kYes;
  InitializeSettings(model, clearWordsFiles);
  // Runs after InitializeSettings, so the hook receives the emptied box. The test lets callers
  // pass the default hooks, which hold no function.
  if (hooks.patternBoxLostFocus) hooks.patternBoxLostFocus(0, model.txbFilePatterns);
}

}  // namespace quenlark
