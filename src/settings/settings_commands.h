// The settings window's commands that save and load settings, on the model:
// "Save settings to file", "Load settings from file", "Save settings" (to
// the state file) and "Reinitialize". They report through the front end:
// messages, the reset question, and the label that tells the last save or
// load (lblState). The file dialogs and the timed confirmation belong to the
// window.
#pragma once

#include "base/text.h"
#include "engine/front_end.h"
#include "settings/restore_saved_state.h"
#include "settings/settings_model.h"

namespace quenlark {

// "Save settings to file": writes the model to `path`. lblState then reads
// "Settings saved to", or, after the error has been shown (title "Save
// settngs"), "Error saving to". True on success.
bool SaveSettingsToFile(const Text& path, const SettingsModel& model, FrontEnd& frontEnd);

// "Load settings from file": restores the model from `path` without offering
// to read its words-to-ignore file. A list without a selection ("Invalid
// combo box index.") or an error ("Error when attempting to load settings: "
// and the description) is shown with the title "Load settings", and the
// settings are then reset to the program's defaults (ReinitializeSettings);
// lblState reads "Error loading from". A file that does not exist is an
// error too ("File not found") but changes nothing. Otherwise lblState reads
// "Settings loaded from". Returns RestoreSavedState's code.
int16_t LoadSettingsFromFile(const Text& path, SettingsModel& model, FrontEnd& frontEnd,
                             const RestoreHooks& hooks = {});

// "Save settings": writes the model to the state file. On failure shows the
// error with the title "Save state". True on success (the window then shows
// its confirmation).
bool SaveSettingsToStateFile(const SettingsModel& model, const Text& stateFile, FrontEnd& frontEnd);

// "Reinitialize" once the program has started: when the words-to-ignore
// file list has entries, asks "Do you wish to clear all words-to-ignore
// files?" (Yes empties it), then InitializeSettings. `patternBoxLostFocus`,
// when given, runs on the emptied include-pattern box.
void ReinitializeSettings(SettingsModel& model, FrontEnd& frontEnd, const RestoreHooks& hooks = {});

}  // namespace quenlark
