// Everything the state file and a settings file carry: the settings of the
// main window and of the settings window, held as plain values. The windows
// and the command line fill this record from their controls and options and
// take it back after a load; SaveState and RestoreSavedState write and read
// it. The count settings are the engine's own record, so that a count can be
// started from the model without a copy field by field.
#pragma once

#include <cstdint>
#include <vector>

#include "base/text.h"
#include "engine/count_settings.h"

namespace quenlark {

// The main window's source buttons, numbered as the file stores them.
enum class TextSource : int16_t {
  kClipboard = 0,   // optOnClipboard
  kSingleFile = 1,  // optInFile
  kFolder = 2,      // optFolder
};

// The main window's filter buttons, numbered as the file stores them.
enum class FilterButton : int16_t {
  kAllWords = 0,     // optIncludeAllWords
  kSameOrder = 1,    // optIncludeAllWordsInSameOrder
  kSubphrase = 2,    // optIncludeAllWordsAsSubphrase
};

// Sizes of the lists whose positions the file stores.
inline constexpr int kNumDisplayFormats = 13;   // cboDisplayFormat: 0 to 12
inline constexpr int kNumWordOrders = 2;        // cboWordOrder: frequency, alphabetical
inline constexpr int kNumLanguageListEntries = 8;  // cboCommonWordsLanguages
inline constexpr int kLanguageListNone = 7;     // "[No language selected]"
inline constexpr int kMaxStoredWordsFiles = 99;  // the words-to-ignore file list's limit

struct SettingsModel {
  // Main window: the path and pattern boxes.
  Text txbFolder;                   // the folder to scan
  Text txbInputFile;                // txbFile element 0
  Text txbOutputFile;               // txbFile element 1
  Text txbFilePatterns;             // txbFileFilepathSpecifications(0): "Scan files matching patterns:"
  Text txbExcludedFragments;        // txbFileFilepathSpecifications(1): "Exclude filepaths containing text:"
  TextSource source = TextSource::kSingleFile;
  bool chkIncludeSubfolders = false;
  bool chkDisableOutputToFile = false;

  // Main window: phrase shape, words-to-ignore mode, and the settings
  // window's word rules, ignore-word rules and phrase ends.
  CountSettings count;

  // Main window: the report.
  int16_t cboDisplayFormat = 0;     // position 0 to 12
  int16_t cboWordOrder = 0;         // 0 by frequency, 1 alphabetical
  bool chkDisplayRelativeFrequency = false;
  Text txbFilterWords;
  FilterButton filterButton = FilterButton::kAllWords;

  // Settings window: words to ignore from lists.
  Text txbWordsToIgnoreOrCount;     // the extra-words box, as typed
  std::vector<Text> wordsFiles;     // cboWordsFile(0), in list order
  int16_t selectedWordsFile = -1;   // position in wordsFiles, -1 for none
  int16_t cboCommonWordsLanguages = kLanguageListNone;

  // Settings window: program options.
  bool chkExtractTextFromDocx = false;
  bool chkWarnOnOverwrite = false;
  bool chkSaveStateOnQuit = false;
};

// The values in force when the program has started and nothing has been
// loaded: the count settings' own defaults, "Single file", the first display
// format and word order, empty boxes, no words-to-ignore file and no common
// words language.
SettingsModel StartUpSettings();

// The settings window's "Restore defaults": the 26 check boxes of that
// window as they are at start-up, "3" and "50" in the short- and long-word
// lists, and the single-file source. The boxes, the word lists and the
// language list are left alone.
void SetDefaultValues(SettingsModel& model);

// The program's reset to its defaults ("Reinitialize", and after a settings
// file failed to load): relative frequency and sort by files unticked; the
// folder, input file, include patterns, extra words and filter words
// emptied; SetDefaultValues; the first display format and word order; "3"
// and "40" in the short- and long-word lists; the disable box unticked when
// there is no output file. The output file, the excluded
// fragments, the phrase shape, the words-to-ignore mode and the filter
// buttons stay. Whether the words-to-ignore file list is emptied too is the
// caller's question to the user (`clearWordsFiles`).
void InitializeSettings(SettingsModel& model, bool clearWordsFiles);

}  // namespace quenlark
