/*
 * Carries out the settings window's actions on words-to-ignore files, extra words and the language
 * list. The selection in list_ is what the user sees, while loadedWordsFile_ names the file whose
 * words were last read successfully; when a load fails, the selection is led back to that file.
 * languageIndex_ is mostly derived from the selected file's name. Actions that change the words
 * finish with SetWordsToIgnoreNotice, and the window collects requestedMode_ and focus_ through
 * the Take methods.
 */
#include "wordlists/words_to_ignore_settings.h"

#include <utility>

#include "sources/path_utilities.h"
#include "wordlists/extra_words.h"
#include "wordlists/words_reader.h"

namespace quenlark {

WordsToIgnoreSettings::WordsToIgnoreSettings(CountEngine& engine, std::filesystem::path programFolder,
                                             ReadingHooks hooks)
    : engine_(engine),
      frontEnd_(engine.frontEnd()),
      hooks_(std::move(hooks)),
      programFolder_(std::move(programFolder)) {}

// Taking the mode also clears it, so one request is acted on once; the next call gives nullopt
// until another language choice is made.
std::optional<int> WordsToIgnoreSettings::TakeRequestedMode() {
  return std::exchange(requestedMode_, std::nullopt);
}

WordsFocus WordsToIgnoreSettings::TakeFocus() { return std::exchange(focus_, WordsFocus::kNone); }

// Returns true only when the selected file's words have come into force. On false the caller has
// to put the selection right, since a refused file is still selected while a stopped one has left
// the list.
bool WordsToIgnoreSettings::AttemptToReadWords() {
  if (!list_.HasSelection()) {
    loadedWordsFile_.clear();
    return false;
  }
  // The path is copied before the reading, because a stopped reading removes the selected entry.
  Text path = list_.SelectedPath();
  if (!FileExists(path)) {
    if (engine_.state.blnStartUpCompleted) {
      frontEnd_.ShowMessage(T("File for ") + T("words-to-ignore") + T(" not found."),
                            T("File not found"), MessageIcon::kExclamation);
      focus_ = WordsFocus::kCloseButton;
    } else {
      // During start-up a missing file gives no message: the English list is selected instead, but
      // it is not read here, and the result is still false.
      SetPathToCWDs_Eng();
    }
    // The words in force, if any, are still those of LoadedWordsFile.
    return false;
  }
  ReadWordsResult result = ReadWords(engine_, list_, hooks_);
  ConcealNumWords(engine_);
  SyncLanguageWithWordsFile();
  switch (result) {
    case ReadWordsResult::kRead:
      loadedWordsFile_ = path;
      return true;
    case ReadWordsResult::kStopped:
      // The file has left the list and no file words are in force.
      loadedWordsFile_.clear();
      return false;
    case ReadWordsResult::kRefused:
      // The words in force are still those of the file loaded before.
      return false;
  }
  return false;
}

// Only selects the English file, adding it when needed; neither its existence is checked nor its
// words read.
void WordsToIgnoreSettings::SetPathToCWDs_Eng() {
  Text path = PathToText(programFolder_ / "cwds_en.txt");
  int index = list_.FindInList(path);
  if (index >= 0) {
    list_.Select(index);
    return;
  }
  // The list may already hold files (a restored list whose selected file
  // has gone); adding in order keeps it sorted and free of duplicates.
  list_.AddToList(path, false, frontEnd_);
}

// Only the bare name counts, so a cwds_de.txt in any folder shows as German, entry 1, and a file
// of the user's own gives kNoLanguageSelected.
void WordsToIgnoreSettings::SyncLanguageWithWordsFile() {
  languageIndex_ = LanguageIndexOfFile(GetFileName(list_.SelectedPath()));
}

// Must run after each change to the file words or the extra words, or the notice and the mode
// buttons would describe the earlier state.
void WordsToIgnoreSettings::SetWordsToIgnoreNotice() {
  blnThereAreWordsToIgnore_ = lists().ThereAreWordsToIgnore();
  noticeText_ = T(blnThereAreWordsToIgnore_ ? kWordsToIgnoreInForceNotice : kNoWordsToIgnoreNotice);
  modeButtonsEnabled_ = blnThereAreWordsToIgnore_;
  engine_.labels.SetCaption(StatusLabel::kWordsToIgnoreNotice, noticeText_);
}

void WordsToIgnoreSettings::ExtraWordsLostFocus(Text& box, bool caseSignificant,
                                                const Text& allowedExtraChars, bool checkCharacters) {
  IgnoreLists& l = lists();
  box = TrimBlanks(box);
  if (box.empty()) {
    l.ExtraWordsToIgnore.clear();
    l.intNumExtraWordsToIgnore = 0;
    SetWordsToIgnoreNotice();
    return;
  }
  if (!caseSignificant) box = ToLower(box);
  // GetExtraWords writes the trimmed text into box, and the assignment then replaces it with the
  // sorted, joined words.
  box = GetExtraWords(box, l.ExtraWordsToIgnore);
  // The cast cannot overflow, as GetExtraWords keeps at most 32767 words, the largest 16-bit
  // signed value.
  l.intNumExtraWordsToIgnore = static_cast<std::int16_t>(l.ExtraWordsToIgnore.size());
  // The result is ignored on purpose: the check only informs the user, and the words stay in
  // force.
  if (checkCharacters) CheckAllowedExtraChars(box, allowedExtraChars, frontEnd_);
  SetWordsToIgnoreNotice();
}

void WordsToIgnoreSettings::AddWordsFile(const std::function<std::optional<Text>()>& chooseFile) {
  // The limit is tested before the file dialog opens, as AddToList does not test it.
  if (list_.full()) {
    frontEnd_.ShowMessage(T("No more files may be added to this list."),
                          T("Words-to-ignore files (99)"), MessageIcon::kInformation);
    return;
  }
  std::optional<Text> path = chooseFile();
  if (!path) {
    focus_ = WordsFocus::kCloseButton;
    return;
  }
  if (!list_.AddToList(*path, true, frontEnd_)) return;
  if (!AttemptToReadWords()) {
    // A refused file is still selected here and is taken out again. After a stopped reading
    // nothing is selected, so this does not remove a second entry.
    list_.RemoveSelectedItem();
    ShowLoadedFile();
  }
  SetWordsToIgnoreNotice();
}

void WordsToIgnoreSettings::LoadSelectedFile() {
  if (AttemptToReadWords()) {
    SyncLanguageWithWordsFile();
  } else {
    // Unlike in AddWordsFile, a file that was refused stays in the list; only the selection
    // returns to the loaded one.
    ShowLoadedFile();
  }
  SetWordsToIgnoreNotice();
}

void WordsToIgnoreSettings::RemoveSelectedFile() {
  list_.RemoveSelectedItem();
  SwitchOffFileWords();
  loadedWordsFile_.clear();
  SetWordsToIgnoreNotice();
}

// FindInList gives -1 when no loaded file is listed, and Select then clears the selection.
void WordsToIgnoreSettings::CancelLoadOrRemove() { list_.Select(list_.FindInList(loadedWordsFile_)); }

void WordsToIgnoreSettings::ClearWordsFiles() {
  if (list_.empty()) {
    SwitchOffFileWords();
    SetWordsToIgnoreNotice();
    return;
  }
  Answer answer = frontEnd_.Ask(T("Do you wish to remove ALL files from this list?"),
                                T("Clear words-to-ignore files"), QuestionButtons::kYesNoCancel,
                                Answer::kYes, MessageIcon::kQuestion);
  if (answer == Answer::kCancel) return;
  if (answer == Answer::kYes) list_.Clear();
  // Matters for the answer No: the files stay listed, but none is selected and their words go out
  // of force. Cancel has already returned with everything unchanged.
  list_.ClearSelection();
  languageIndex_ = kNoLanguageSelected;
  SwitchOffFileWords();
  loadedWordsFile_.clear();
  SetWordsToIgnoreNotice();
}

void WordsToIgnoreSettings::ChooseLanguage(int index) {
  if (!engine_.state.blnStartUpCompleted) {
    // Before start-up is complete the choice is only recorded, with no question and no reading.
    languageIndex_ = index;
    return;
  }
  if (index == kNoLanguageSelected) {
    languageIndex_ = index;
    list_.ClearSelection();
    SwitchOffFileWords();
    loadedWordsFile_.clear();
    SetWordsToIgnoreNotice();
    requestedMode_ = 1;  // allow phrases consisting entirely of words to ignore
    return;
  }
  // Set before the question is asked, so mode 2 is requested even if the user then declines to
  // load the file.
  requestedMode_ = 2;  // exclude phrases consisting entirely of words to ignore
  int current = LanguageIndexOfFile(GetFileName(list_.SelectedPath()));
  if (current == index) {
    languageIndex_ = index;
    focus_ = WordsFocus::kSaveButton;
    return;
  }
  Answer answer = frontEnd_.Ask(T("Load common words file for ") + LanguageNameInQuestion(index) + T("?"),
                                T("Load common words file"), QuestionButtons::kYesNo, Answer::kYes,
                                MessageIcon::kQuestion);
  if (answer != Answer::kYes) {
    // The language shown goes back to the one that matches the file still selected.
    SyncLanguageWithWordsFile();
    return;
  }
  Text path = PathToText(programFolder_ / TextToPath(CommonWordsFileName(index)));
  // Tested before AddToList, so a missing file does not enter the list.
  if (!FileExists(path)) {
    frontEnd_.ShowMessage(path + T(" not found."), T("Error"), MessageIcon::kExclamation);
    SyncLanguageWithWordsFile();
    return;
  }
  // A full list is an obstacle only for a new path; one already listed goes on to AddToList, which
  // shows its "Already present" message.
  if (list_.FindInList(path) < 0 && list_.full()) {
    frontEnd_.ShowMessage(T("No more files may be added to this list."),
                          T("Words-to-ignore files (99)"), MessageIcon::kInformation);
    SyncLanguageWithWordsFile();
    return;
  }
  if (!list_.AddToList(path, true, frontEnd_)) {
    SyncLanguageWithWordsFile();
    focus_ = WordsFocus::kSaveButton;
    return;
  }
  if (AttemptToReadWords()) {
    SyncLanguageWithWordsFile();
  } else {
    list_.RemoveSelectedItem();
    ShowLoadedFile();
  }
  SetWordsToIgnoreNotice();
  focus_ = WordsFocus::kSaveButton;
}

// The selection has to be set first, because the language is derived from it.
void WordsToIgnoreSettings::ShowLoadedFile() {
  list_.Select(list_.FindInList(loadedWordsFile_));
  SyncLanguageWithWordsFile();
}

// Only the count is reset. The entries of WordsToIgnore stay until a later reading replaces or
// clears them, and the extra words are not touched.
void WordsToIgnoreSettings::SwitchOffFileWords() { lists().lngNumWordsToIgnore = 0; }

}  // namespace quenlark
