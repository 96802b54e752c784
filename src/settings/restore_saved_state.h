// Reading the state file or a settings file back into the settings model.
#pragma once

#include <functional>

#include "base/text.h"
#include "engine/front_end.h"
#include "settings/settings_model.h"

namespace quenlark {

// What the windows or the command line do with restored values beyond the
// model itself. Every hook is optional.
struct RestoreHooks {
  // A pattern box was filled (element 0 the file patterns, 1 the excluded
  // fragments): normalise it as when it loses the focus. Runs right after
  // the item is read, so that its messages come in file order.
  std::function<void(int element, Text& box)> patternBoxLostFocus;
  // After a complete read: the input file box is not empty.
  std::function<void(const SettingsModel&)> inputFileRestored;
  // After a complete read: normalise the folder box as when it loses the
  // focus.
  std::function<void(Text& folder)> folderBoxLostFocus;
  // The user chose to load the selected words-to-ignore file; false when it
  // could not be read.
  std::function<bool(SettingsModel&)> readSelectedWordsFile;
  // The user declined to load it: the words to ignore read from files are
  // dropped (the model's selection, language and mode are already reset).
  std::function<void(SettingsModel&)> wordsFileDeclined;
};

// Result codes of RestoreSavedState.
inline constexpr int16_t kRestoreFileNotFound = -1;
inline constexpr int16_t kRestored = 0;
inline constexpr int16_t kRestoredListWithoutSelection = 1;
inline constexpr int16_t kRestoredWordsFileFailed = 2;
inline constexpr int16_t kRestoreFailed = 3;

struct RestoreResult {
  int16_t code = kRestored;
  // The description of the error that ended the restore (code 3): "Invalid
  // data" for a value that a list, box or button cannot take, else the
  // reading error's own ("Type mismatch", "Overflow", "Permission denied").
  Text lastError;
};

// Reads the file at `path`, or `stateFile` when `path` is empty, into
// `model`.
//
// A file that does not exist gives code -1 and leaves the model alone.
// Otherwise the model becomes the file's items, each applied as it is read,
// over the start-up values (StartUpSettings): a file that ends early, or an
// error that ends the reading, keeps the items read so far and the start-up
// values for the rest.
//
// A file that ends early asks "Input past end of file.  Set default values?"
// (Yes runs SetDefaultValues) and then tells how to fix the file; its code
// is 0, or 1 when a list read before had no selection. A list position of -1
// for the short-word, long-word, word-order or display-format list gives
// code 1 (the model keeps the start-up value there). Any value that a list,
// box or button cannot take, and any reading error, gives code 3.
//
// After a complete read the disable box follows the output file, the hooks
// normalise the boxes, and, when `offerToLoadWordsFile` is set and a
// words-to-ignore file is selected, the user is asked whether to load it:
// Yes calls readSelectedWordsFile (code 2 when it fails); No clears the
// selection, sets the language list to "[No language selected]" and the
// mode to allowing phrases of words to ignore. Loading a settings file from
// the settings window does not offer it.
//
// The restored folder and input file also become the main window's
// remembered folder and file names; that is the caller's to do, since the
// model holds no run state.
RestoreResult RestoreSavedState(const Text& path, SettingsModel& model, const Text& stateFile,
                                FrontEnd& frontEnd, bool offerToLoadWordsFile,
                                const RestoreHooks& hooks = {});

}  // namespace quenlark
