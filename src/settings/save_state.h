// Writing the settings to the state file or to a settings file.
//
// Both hold the same items in the same order, one per line, as Windows-1252
// text with CR LF line ends: items 1 to 33 (boxes, ignore-word rules, word
// rules, program options, output and source options, the report lists, the
// 7-bit box and the number of words-to-ignore files), the words-to-ignore
// file paths and the position of the selected one, then items 34 to 53
// (source, phrase ends, phrase shape, the tab box again, pattern matching,
// relative frequency, sort by files, common-words language, filter words,
// filter mode and the four words-to-ignore mode buttons).
#pragma once

#include "base/text.h"
#include "settings/settings_model.h"

namespace quenlark {

// The state file: zova.usr in the subfolder Tolvane of the user's data
// folder, which is created when missing.
Text StateFilePath();

// The file's bytes for `model`.
std::string ComposeSettingsFile(const SettingsModel& model);

// Writes `model` to the file at `path`, or to `stateFile` when `path` is
// empty, replacing the file whole (a failure leaves an earlier file as it
// was). Returns the empty text on success, else "Error when attempting to
// save state: " followed by the error's description. A model with a value
// that its list cannot show (a long-word size of 45, a display format of
// 13) is not written: the file would not read back to it ("Invalid data").
Text SaveState(const Text& path, const SettingsModel& model, const Text& stateFile);

}  // namespace quenlark
