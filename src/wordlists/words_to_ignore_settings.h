// The words-to-ignore part of the settings window as state and flows: the
// list of words-to-ignore files, the file whose words are loaded, the
// language list, the extra words, and the main window's notice and mode
// buttons that tell whether any words to ignore are in force. The window
// shows this state and calls the flows from its controls; questions and
// messages go through the front end. The lists the count looks words up in
// (`IgnoreLists`) belong to the count settings and are only filled here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "base/text.h"
#include "engine/front_end.h"
#include "wordlists/common_words.h"
#include "wordlists/words_file_list.h"
#include "engine/count_engine.h"
#include "wordlists/words_reader.h"

namespace quenlark {

// Where the settings window should put the focus after a flow.
enum class WordsFocus { kNone, kCloseButton, kSaveButton };

inline constexpr char kWordsToIgnoreInForceNotice[] =
    "This operation uses the words-to-ignore specifications in the 'Settings' window.";
inline constexpr char kNoWordsToIgnoreNotice[] =
    "No words-to-ignore are specified in the 'Settings' window.";

class WordsToIgnoreSettings {
 public:
  // The lists filled here are `engine.ignoreLists`; files are read with the
  // engine's scanner. `programFolder` holds the common-word files; `hooks`
  // let the main window show that a file is being read.
  WordsToIgnoreSettings(CountEngine& engine, std::filesystem::path programFolder,
                        ReadingHooks hooks = {});

  // --- State the windows show -------------------------------------------
  WordsFileList& wordsFileList() { return list_; }
  const WordsFileList& wordsFileList() const { return list_; }
  // LoadedWordsFile: the path whose words are loaded; empty when none.
  const Text& loadedWordsFile() const { return loadedWordsFile_; }
  // Position of the language list (0 to 7). The flows set it as the
  // program's own change: the window shows it without running
  // ChooseLanguage. SetLanguageIndex is the window's record of a click.
  int languageIndex() const { return languageIndex_; }
  void SetLanguageIndex(int index) { languageIndex_ = index; }
  // lblWordsToIgnoreNotice, and whether the main window's four mode buttons
  // are enabled; both as SetWordsToIgnoreNotice left them.
  const Text& noticeText() const { return noticeText_; }
  // blnThereAreWordsToIgnore as the notice last showed it.
  bool thereAreWordsToIgnore() const { return blnThereAreWordsToIgnore_; }
  bool modeButtonsEnabled() const { return modeButtonsEnabled_; }
  // The mode button (IgnoreMode numbering: 1 allow, 2 exclude entirely) a
  // flow asked the main window to select; reset by TakeRequestedMode.
  std::optional<int> TakeRequestedMode();
  // Where the last flow asked the focus to go; reset by TakeFocus.
  WordsFocus TakeFocus();

  IgnoreLists& lists() { return engine_.ignoreLists; }

  // --- Operations -----------------------------------------------------
  // Reads the selected file of the list; true when its words are now in
  // force and it is LoadedWordsFile. False when nothing is selected
  // (LoadedWordsFile is then emptied), when the file is missing (reported
  // once start-up has completed, `engine.state.blnStartUpCompleted`; during
  // start-up the English common-word file is selected instead), when it was
  // refused (the words loaded before stay in force) or when the reading was
  // stopped (no file words are then in force and LoadedWordsFile is emptied).
  bool AttemptToReadWords();

  // Adds the English common-word file of the program folder to the list (or
  // finds it there) and selects it.
  void SetPathToCWDs_Eng();

  // Sets the language list to the language of the selected file's name.
  void SyncLanguageWithWordsFile();

  // Updates blnThereAreWordsToIgnore, the notice and the mode buttons.
  void SetWordsToIgnoreNotice();

  // The extra-words box lost the focus (also Enter and its Clear button).
  // `box` is the box's text and receives the normalised words;
  // `allowedExtraChars` is built from the "Allow 'words' with" boxes;
  // `checkCharacters` is false during start-up and while the settings
  // window sets its own controls.
  void ExtraWordsLostFocus(Text& box, bool caseSignificant, const Text& allowedExtraChars,
                           bool checkCharacters);

  // "Words-to-ignore files" button: refuses a 100th file, else asks
  // `chooseFile` for a path (nullopt when the dialog was cancelled), adds it
  // and reads it.
  void AddWordsFile(const std::function<std::optional<Text>()>& chooseFile);

  // The three choices of "Load or remove this file" for the selected entry.
  void LoadSelectedFile();
  void RemoveSelectedFile();
  void CancelLoadOrRemove();

  // The list's Clear button.
  void ClearWordsFiles();

  // A language chosen in the language list (by the user, or by a settings
  // file being loaded). During start-up the choice is only recorded.
  void ChooseLanguage(int index);

 private:
  // Words of the file list no longer in force.
  void SwitchOffFileWords();
  // After a failed reading: the list selects the file whose words are
  // still in force (none when there is none) and the language list follows.
  void ShowLoadedFile();

  CountEngine& engine_;
  FrontEnd& frontEnd_;
  ReadingHooks hooks_;
  std::filesystem::path programFolder_;
  WordsFileList list_;
  Text loadedWordsFile_;
  int languageIndex_ = kEnglish;
  Text noticeText_;
  bool blnThereAreWordsToIgnore_ = false;
  bool modeButtonsEnabled_ = false;
  std::optional<int> requestedMode_;
  WordsFocus focus_ = WordsFocus::kNone;
};

}  // namespace quenlark
