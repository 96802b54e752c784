/*
 * Turns the settings model into the numbered items of a settings file and puts that file on disk.
 * SaveState picks the target, has FitsTheLists check the model, composes the bytes in memory and
 * hands them to ReplaceFileWhole. The items carry no names, so their order is the format: the
 * restorer reads them back by position. List values are stored as positions in their lists, which
 * is why the range check must come before the composing.
 */
#include "settings/save_state.h"

#include <filesystem>
#include <system_error>

#include "settings/replace_file.h"
#include "settings/settings_item_writer.h"
#include "sources/path_utilities.h"

namespace quenlark {

namespace {

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// True when every list value of the model is one that its list shows, so
// that the file reads back to the same settings.
bool FitsTheLists(const SettingsModel& m) {
  const CountSettings& c = m.count;
  // The composing divides and subtracts without checking, so an odd value would be stored as its
  // neighbour: a long-word size of 45 gives 45 / 10 - 2 = 2, which reads back as 40. With no files
  // the selection's range shrinks to -1 alone.
  return InRange(c.intShortWordSize, 2, 20) && InRange(c.intLongWordSize, 20, 80) && c.intLongWordSize % 10 == 0 &&
         InRange(c.intMinNumWordsInPhrase, kMinPhraseLength, kMaxPhraseLength) &&
         InRange(c.intMaxNumWordsInPhrase, kMinPhraseLength, kMaxPhraseLength) &&
         InRange(c.intMFPThresholdFrequency, kMinThresholdFrequency, kMaxThresholdFrequency) &&
         InRange(m.cboDisplayFormat, 0, kNumDisplayFormats - 1) && InRange(m.cboWordOrder, 0, kNumWordOrders - 1) &&
         InRange(m.cboCommonWordsLanguages, -1, kNumLanguageListEntries - 1) &&
         m.wordsFiles.size() <= static_cast<size_t>(kMaxStoredWordsFiles) &&
         InRange(m.selectedWordsFile, -1, static_cast<int>(m.wordsFiles.size()) - 1) &&
         InRange(static_cast<int>(m.source), 0, 2) && InRange(static_cast<int>(m.filterButton), 0, 2);
}

}  // namespace

Text StateFilePath() { return GetAppDataFolder(T("zova.usr"), T("Tolvane")); }

std::string ComposeSettingsFile(const SettingsModel& m) {
  const CountSettings& c = m.count;
  SettingsItemWriter w;
  w.WriteText(m.txbFolder);                                // 1
  w.WriteText(m.txbWordsToIgnoreOrCount);                  // 2
  w.WriteText(m.txbInputFile);                             // 3
  w.WriteText(m.txbFilePatterns);                          // 4
  w.WriteText(m.txbOutputFile);                            // 5
  w.WriteText(m.txbExcludedFragments);                     // 6
  // A size of 5 is stored as 3, and the reader adds the 2 again.
  w.WriteNumber(c.intShortWordSize - 2);                   // 7: list "2" to "20"
  // 60 gives 60 / 10 - 2 = 4, which the reader turns back with 20 + 4 * 10.
  w.WriteNumber(c.intLongWordSize / 10 - 2);               // 8: list "20" to "80"
  w.WriteCheckValue(c.chkIgnoreShortWords);                // 9
  w.WriteCheckValue(c.chkIgnoreRepetitions);               // 10
  w.WriteCheckValue(m.chkExtractTextFromDocx);             // 11
  w.WriteCheckValue(c.chkIgnoreNoLetter);                  // 12
  w.WriteCheckValue(c.chkCaseSignificant);                 // 13
  w.WriteCheckValue(c.chkAllowWordsWithHyphens);           // 14
  w.WriteCheckValue(c.chkAllowWordsWithApostrophes);       // 15
  w.WriteCheckValue(c.chkAllowWordsWithUnderscores);       // 16
  w.WriteCheckValue(c.chkAllowWordsWithColons);            // 17
  w.WriteCheckValue(c.chkAllowWordsWithBackslashes);       // 18
  w.WriteCheckValue(c.chkAllowWordsWithForwardslashes);    // 19
  w.WriteCheckValue(c.chkAllowWordsWithParentheses);       // 20
  w.WriteCheckValue(c.chkAllowWordsWithPeriods);           // 21
  w.WriteCheckValue(c.chkAllowWordsWithCommas);            // 22
  w.WriteCheckValue(c.chkAllowWordsWithAtSigns);           // 23
  w.WriteCheckValue(c.chkAllowWordsWithNumerals);          // 24
  w.WriteCheckValue(c.chkAllowWordsWithAmpersands);        // 25
  w.WriteCheckValue(m.chkWarnOnOverwrite);                 // 26
  w.WriteCheckValue(m.chkSaveStateOnQuit);                 // 27
  w.WriteCheckValue(m.chkDisableOutputToFile);             // 28
  w.WriteCheckValue(m.chkIncludeSubfolders);               // 29
  w.WriteNumber(m.cboWordOrder);                           // 30
  w.WriteNumber(m.cboDisplayFormat);                       // 31
  w.WriteCheckValue(c.chkOnly7bitASCII);                   // 32
  // The count goes ahead of the paths because the reader needs it to know how many to take before
  // the selection.
  w.WriteNumber(static_cast<int>(m.wordsFiles.size()));    // 33
  for (const Text& path : m.wordsFiles) w.WriteText(path);
  // The selection is written even for an empty list: the reader still takes this item, then
  // ignores its value when the count was 0.
  w.WriteNumber(m.wordsFiles.empty() ? -1 : m.selectedWordsFile);
  w.WriteNumber(static_cast<int>(m.source));               // 34
  w.WriteCheckValue(c.chkTerminatePhraseAtEndOfLine);      // 35
  w.WriteCheckValue(c.chkTerminatePhraseAtPeriod);         // 36
  w.WriteCheckValue(c.chkTerminatePhraseAtDoubleQuote);    // 37
  w.WriteCheckValue(c.chkTerminatePhraseAtTab);            // 38
  w.WriteCheckValue(c.chkTerminatePhraseAtComma);          // 39
  // Positions count from the shortest allowed length, so that length itself is stored as 0.
  w.WriteNumber(c.intMinNumWordsInPhrase - kMinPhraseLength);          // 40
  w.WriteNumber(c.intMaxNumWordsInPhrase - kMinPhraseLength);          // 41
  w.WriteNumber(c.intMFPThresholdFrequency - kMinThresholdFrequency);  // 42
  // Both copies must stay, since the reader takes two and dropping one would shift the items after
  // it.
  w.WriteCheckValue(c.chkTerminatePhraseAtTab);            // 43: the tab box once more
  w.WriteCheckValue(c.chkPatternMatchingInWordsToIgnoreFile);  // 44
  w.WriteCheckValue(m.chkDisplayRelativeFrequency);        // 45
  w.WriteCheckValue(c.chkSortByNumberOfFiles);             // 46
  w.WriteNumber(m.cboCommonWordsLanguages);                // 47
  w.WriteText(m.txbFilterWords);                           // 48
  w.WriteNumber(static_cast<int>(m.filterButton));         // 49
  // On a nonzero button the reader clears all four flags and then sets that one, so if several
  // were set here the last one written would win.
  w.WriteOptionButton(c.blnAllowPhrasesConsistingOnlyOfWordsToIgnore);    // 50
  w.WriteOptionButton(c.blnExcludePhrasesConsistingOnlyOfWordsToIgnore);  // 51
  w.WriteOptionButton(c.blnStripPhrases);                                 // 52
  w.WriteOptionButton(c.blnExcludePhrasesContainingAWordToIgnore);        // 53
  return w.bytes();
}

Text SaveState(const Text& path, const SettingsModel& model, const Text& stateFile) {
  // An empty path selects the state file here and also permits the folder creation below.
  const Text& target = path.empty() ? stateFile : path;
  Text error;
  if (target.empty()) {
    error = T("No such file or directory");
  } else if (!FitsTheLists(model)) {
    error = T("Invalid data");
  } else {
    std::filesystem::path file = TextToPath(target);
    // The state file's folder is made when it is missing; a settings file's
    // folder is the user's choice and must exist.
    std::error_code ec;
    // A folder that is already there leaves ec clear, so only a real failure skips the write and
    // becomes the error.
    if (path.empty() && file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    error = ec ? DecodeUtf8(ec.message()) : ReplaceFileWhole(file, ComposeSettingsFile(model));
  }
  if (error.empty()) return error;
  return T("Error when attempting to save state: ") + error;
}

}  // namespace quenlark
