#include "settings/restore_saved_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "settings/settings_item_reader.h"
#include "sources/path_utilities.h"

namespace quenlark {
namespace {

// A settings file holds a few hundred lines at most; anything far larger is
// no settings file, and is not read into memory whole.
constexpr size_t kMaxSettingsFileBytes = 16u << 20;

// How the reading ended.
enum class Stop { kNone, kPastEnd, kFailed };

// Reads the items in file order into a model that starts from the start-up
// values. Each Read* returns false once the reading has stopped, so that the
// item sequence reads as a list of steps.
class ItemRestorer {
 public:
  ItemRestorer(std::string_view bytes, const RestoreHooks& hooks)
      : reader_(bytes), hooks_(hooks), model_(StartUpSettings()) {}

  void ReadAll();

  SettingsModel& model() { return model_; }
  Stop stop() const { return stop_; }
  const Text& lastError() const { return lastError_; }
  bool listWithoutSelection() const { return listWithoutSelection_; }

 private:
  bool Fail(ItemError error) {
    if (error == ItemError::kPastEndOfFile) {
      stop_ = Stop::kPastEnd;
    } else {
      stop_ = Stop::kFailed;
      lastError_ = ItemErrorDescription(error);
    }
    return false;
  }
  bool InvalidData() {
    stop_ = Stop::kFailed;
    lastError_ = T("Invalid data");
    return false;
  }

  bool ReadText(Text& out) {
    ItemError error = reader_.ReadText(out);
    return error == ItemError::kNone || Fail(error);
  }

  bool ReadNumber(int16_t& out) {
    ItemError error = reader_.ReadNumber(out);
    return error == ItemError::kNone || Fail(error);
  }

  // A check box takes 0 (unticked) and 1 (ticked) only.
  bool ReadCheck(bool& out) {
    int16_t value = 0;
    ItemError error = reader_.ReadCheckValue(value);
    if (error != ItemError::kNone) return Fail(error);
    if (value != 0 && value != 1) return InvalidData();
    out = value == 1;
    return true;
  }

  // A list position from 0 to count - 1. -1 is "no selection": for the lists
  // that may have none it is remembered for the result code and the value
  // stays; the other lists always have a selection and refuse it.
  bool ReadListPosition(int16_t count, bool mayHaveNoSelection, int16_t& position) {
    int16_t value = 0;
    if (!ReadNumber(value)) return false;
    if (value == -1 && mayHaveNoSelection) {
      listWithoutSelection_ = true;
      return true;
    }
    if (value < 0 || value >= count) return InvalidData();
    position = value;
    return true;
  }

  // A list whose entries are the numbers first, first + step, ...
  bool ReadNumberList(int first, int step, int16_t count, bool mayHaveNoSelection, int16_t& value) {
    int16_t position = static_cast<int16_t>((value - first) / step);
    if (!ReadListPosition(count, mayHaveNoSelection, position)) return false;
    value = static_cast<int16_t>(first + position * step);
    return true;
  }

  // One of the four words-to-ignore mode buttons: setting one clears the
  // others, as option buttons do; clearing one leaves the others.
  bool ReadModeButton(bool CountSettings::*button) {
    int16_t value = 0;
    if (!ReadNumber(value)) return false;
    CountSettings& c = model_.count;
    if (value != 0) {
      c.blnAllowPhrasesConsistingOnlyOfWordsToIgnore = false;
      c.blnExcludePhrasesConsistingOnlyOfWordsToIgnore = false;
      c.blnStripPhrases = false;
      c.blnExcludePhrasesContainingAWordToIgnore = false;
    }
    c.*button = value != 0;
    return true;
  }

  bool ReadPatternBox(int element, Text& box) {
    if (!ReadText(box)) return false;
    if (hooks_.patternBoxLostFocus) hooks_.patternBoxLostFocus(element, box);
    return true;
  }

  bool ReadWordsFileList();

  SettingsItemReader reader_;
  const RestoreHooks& hooks_;
  SettingsModel model_;
  Stop stop_ = Stop::kNone;
  Text lastError_;
  bool listWithoutSelection_ = false;
};

bool ItemRestorer::ReadWordsFileList() {
  int16_t n = 0;
  if (!ReadNumber(n)) return false;
  if (n < 0 || n > kMaxStoredWordsFiles) return InvalidData();
  // The list is emptied first, so that a file that ends among the paths
  // leaves the paths read so far and nothing else.
  model_.wordsFiles.clear();
  model_.selectedWordsFile = -1;
  for (int i = 0; i < n; ++i) {
    Text path;
    if (!ReadText(path)) return false;
    model_.wordsFiles.push_back(std::move(path));
  }
  int16_t selected = -1;
  if (!ReadNumber(selected)) return false;
  if (n == 0) return true;
  if (selected < -1 || selected >= n) return InvalidData();
  model_.selectedWordsFile = selected;
  return true;
}

void ItemRestorer::ReadAll() {
  SettingsModel& m = model_;
  CountSettings& c = m.count;
  int16_t number = 0;
  // Items 1 to 6: the boxes.
  if (!ReadText(m.txbFolder) || !ReadText(m.txbWordsToIgnoreOrCount) || !ReadText(m.txbInputFile) ||
      !ReadPatternBox(0, m.txbFilePatterns) || !ReadText(m.txbOutputFile) ||
      !ReadPatternBox(1, m.txbExcludedFragments))
    return;
  // Items 7 to 32.
  if (!ReadNumberList(2, 1, 19, true, c.intShortWordSize) || !ReadNumberList(20, 10, 7, true, c.intLongWordSize) ||
      !ReadCheck(c.chkIgnoreShortWords) || !ReadCheck(c.chkIgnoreRepetitions) ||
      !ReadCheck(m.chkExtractTextFromDocx) || !ReadCheck(c.chkIgnoreNoLetter) ||
      !ReadCheck(c.chkCaseSignificant) || !ReadCheck(c.chkAllowWordsWithHyphens) ||
      !ReadCheck(c.chkAllowWordsWithApostrophes) || !ReadCheck(c.chkAllowWordsWithUnderscores) ||
      !ReadCheck(c.chkAllowWordsWithColons) || !ReadCheck(c.chkAllowWordsWithBackslashes) ||
      !ReadCheck(c.chkAllowWordsWithForwardslashes) || !ReadCheck(c.chkAllowWordsWithParentheses) ||
      !ReadCheck(c.chkAllowWordsWithPeriods) || !ReadCheck(c.chkAllowWordsWithCommas) ||
      !ReadCheck(c.chkAllowWordsWithAtSigns) || !ReadCheck(c.chkAllowWordsWithNumerals) ||
      !ReadCheck(c.chkAllowWordsWithAmpersands) || !ReadCheck(m.chkWarnOnOverwrite) ||
      !ReadCheck(m.chkSaveStateOnQuit) || !ReadCheck(m.chkDisableOutputToFile) ||
      !ReadCheck(m.chkIncludeSubfolders) || !ReadListPosition(kNumWordOrders, true, m.cboWordOrder) ||
      !ReadListPosition(kNumDisplayFormats, true, m.cboDisplayFormat) || !ReadCheck(c.chkOnly7bitASCII))
    return;
  // Item 33 with the paths and the selected position.
  if (!ReadWordsFileList()) return;
  // Item 34: the source buttons.
  if (!ReadNumber(number)) return;
  if (number < 0 || number > 2) {
    InvalidData();
    return;
  }
  m.source = static_cast<TextSource>(number);
  // Items 35 to 46. The tab box comes twice; the later copy stays in force.
  if (!ReadCheck(c.chkTerminatePhraseAtEndOfLine) || !ReadCheck(c.chkTerminatePhraseAtPeriod) ||
      !ReadCheck(c.chkTerminatePhraseAtDoubleQuote) || !ReadCheck(c.chkTerminatePhraseAtTab) ||
      !ReadCheck(c.chkTerminatePhraseAtComma) ||
      !ReadNumberList(kMinPhraseLength, 1, kMaxPhraseLength - kMinPhraseLength + 1, false,
                      c.intMinNumWordsInPhrase) ||
      !ReadNumberList(kMinPhraseLength, 1, kMaxPhraseLength - kMinPhraseLength + 1, false,
                      c.intMaxNumWordsInPhrase) ||
      !ReadNumberList(kMinThresholdFrequency, 1, kMaxThresholdFrequency - kMinThresholdFrequency + 1, false,
                      c.intMFPThresholdFrequency) ||
      !ReadCheck(c.chkTerminatePhraseAtTab) || !ReadCheck(c.chkPatternMatchingInWordsToIgnoreFile) ||
      !ReadCheck(m.chkDisplayRelativeFrequency) || !ReadCheck(c.chkSortByNumberOfFiles))
    return;
  // Item 47: the language list, stored as a number but read as a check
  // value. It may have no selection.
  {
    int16_t language = 0;
    ItemError error = reader_.ReadCheckValue(language);
    if (error != ItemError::kNone) {
      Fail(error);
      return;
    }
    if (language < -1 || language >= kNumLanguageListEntries) {
      InvalidData();
      return;
    }
    m.cboCommonWordsLanguages = language;
  }
  // Item 48: the filter words, trimmed.
  if (!ReadText(m.txbFilterWords)) return;
  m.txbFilterWords = TrimBlanks(m.txbFilterWords);
  // Item 49: the filter buttons; any number but 2 and 1 is the first button.
  if (!ReadNumber(number)) return;
  m.filterButton = number == 2   ? FilterButton::kSubphrase
                   : number == 1 ? FilterButton::kSameOrder
                                 : FilterButton::kAllWords;
  // Items 50 to 53: the words-to-ignore mode buttons.
  if (!ReadModeButton(&CountSettings::blnAllowPhrasesConsistingOnlyOfWordsToIgnore) ||
      !ReadModeButton(&CountSettings::blnExcludePhrasesConsistingOnlyOfWordsToIgnore) ||
      !ReadModeButton(&CountSettings::blnStripPhrases) ||
      !ReadModeButton(&CountSettings::blnExcludePhrasesContainingAWordToIgnore))
    return;
}

// Reads the whole file; false with the error's description when it cannot.
bool ReadWholeFile(const Text& path, std::string& bytes, Text& error) {
  // Opened without waiting, so that a named pipe given as the file cannot
  // hold the program; only a regular file is read.
  int fd = ::open(TextToPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = DecodeUtf8(std::strerror(errno));
    return false;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? DecodeUtf8(std::strerror(EISDIR)) : T("Invalid data");
    ::close(fd);
    return false;
  }
  char buffer[65536];
  bool ok = true;
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = DecodeUtf8(std::strerror(errno));
      ok = false;
      break;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
    if (bytes.size() > kMaxSettingsFileBytes) {
      error = T("Invalid data");
      ok = false;
      break;
    }
  }
  ::close(fd);
  return ok;
}

bool FileOrLinkExists(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::exists(file, ec);
}

}  // namespace

RestoreResult RestoreSavedState(const Text& path, SettingsModel& model, const Text& stateFile,
                                FrontEnd& frontEnd, bool offerToLoadWordsFile, const RestoreHooks& hooks) {
  RestoreResult result;
  const Text& source = path.empty() ? stateFile : path;
  if (source.empty() || !FileOrLinkExists(TextToPath(source))) {
    result.code = kRestoreFileNotFound;
    return result;
  }
  std::string bytes;
  if (!ReadWholeFile(source, bytes, result.lastError)) {
    result.code = kRestoreFailed;
    return result;
  }

  ItemRestorer restorer(bytes, hooks);
  restorer.ReadAll();
  model = std::move(restorer.model());
  if (model.txbOutputFile.empty()) model.chkDisableOutputToFile = false;

  switch (restorer.stop()) {
    case Stop::kFailed:
      result.code = kRestoreFailed;
      result.lastError = restorer.lastError();
      return result;
    case Stop::kPastEnd:
      if (frontEnd.Ask(T("Input past end of file.  Set default values?"), T("Error restoring saved state"),
                       QuestionButtons::kYesNo, Answer::kNo, MessageIcon::kNone) == Answer::kYes)
        SetDefaultValues(model);
      frontEnd.ShowMessage(T("Saving the settings should fix the 'Input past end of file' error."),
                           T("Input past end of file"), MessageIcon::kInformation);
      result.code = restorer.listWithoutSelection() ? kRestoredListWithoutSelection : kRestored;
      return result;
    case Stop::kNone:
      break;
  }

  if (restorer.listWithoutSelection()) result.code = kRestoredListWithoutSelection;
  if (!model.txbInputFile.empty() && hooks.inputFileRestored) hooks.inputFileRestored(model);
  if (hooks.folderBoxLostFocus) hooks.folderBoxLostFocus(model.txbFolder);

  if (offerToLoadWordsFile && model.selectedWordsFile >= 0 &&
      model.selectedWordsFile < static_cast<int>(model.wordsFiles.size())) {
    const Text& selected = model.wordsFiles[static_cast<size_t>(model.selectedWordsFile)];
    Text question = T("Do you wish to load the ") + T("words-to-ignore") + T(" file") + T("\r\n") + selected + T(" ?");
    if (frontEnd.Ask(question, T("Load file?"), QuestionButtons::kYesNo, Answer::kYes, MessageIcon::kQuestion) ==
        Answer::kYes) {
      if (hooks.readSelectedWordsFile && !hooks.readSelectedWordsFile(model)) result.code = kRestoredWordsFileFailed;
    } else {
      model.selectedWordsFile = -1;
      model.cboCommonWordsLanguages = kLanguageListNone;
      SetIgnoreMode(model.count, 1);  // allow phrases consisting entirely of words to ignore
      if (hooks.wordsFileDeclined) hooks.wordsFileDeclined(model);
    }
  }
  return result;
}

}  // namespace quenlark
