/*
 * Drives the words-to-ignore settings without a window and checks that their parts stay in step:
 * the file list and its selection, the loaded file, the words in force, the language index, the
 * notice with its mode buttons, and the requested focus. A lambda stands in for the file dialog,
 * while the scripted front end supplies answers and records questions and messages. The path is
 * chosen or selected first, and then a reading either replaces the words in force, leaves them
 * alone when the file is refused or missing, or clears them when it is stopped. Extra words typed
 * into the box are held apart from the file words, but count equally for the notice.
 */
#include "wordlists/words_to_ignore_settings.h"

#include <gtest/gtest.h>

#include "sources/path_utilities.h"
#include "support/test_paths.h"
#include "support/scripted_front_end.h"
#include "wordlists/word_lists_harness.h"

namespace quenlark {
namespace {

using testing::ScratchDir;
using testing::WordListsHarness;

Text P(const std::filesystem::path& path) { return PathToText(path); }

// A filled optional is a file picked in the dialog; std::nullopt, used further down, is a
// cancelled dialog.
std::optional<Text> Chosen(const std::filesystem::path& path) { return P(path); }

// The program folder of these tests: the build's data folder, where the
// common-word files ship.
Text CommonFile(const char* name) { return P(testing::DataDir() / name); }

TEST(AddWordsFile, TheNinetyNinthFileIsAcceptedTheHundredthRefused) {
  ScratchDir dir;
  WordListsHarness h(testing::DataDir());
  std::vector<Text> earlier;
  // Fills the list to one short of the limit. These paths are never written to disk, which does no
  // harm because the test reads just the file it adds afterwards.
  for (int i = 0; i < kMaxWordsFiles - 1; ++i) earlier.push_back(P(dir.path() / ("f" + std::to_string(100 + i))));
  h.settings.wordsFileList().Assign(earlier, -1);

  auto ninetyNinth = dir.Write("zz.txt", "alpha beta\r\n");
  h.settings.AddWordsFile([&] { return Chosen(ninetyNinth); });
  EXPECT_EQ(h.settings.wordsFileList().size(), 99);
  EXPECT_EQ(h.settings.loadedWordsFile(), P(ninetyNinth));
  EXPECT_EQ(h.lists.lngNumWordsToIgnore, 2);
  EXPECT_TRUE(h.fe.messages.empty());

  // The limit is checked before the callback runs, so the flag stays false and zzz.txt is not even
  // created.
  bool asked = false;
  h.settings.AddWordsFile([&] {
    asked = true;
    return Chosen(dir.Write("zzz.txt", "gamma\r\n"));
  });
  EXPECT_FALSE(asked);  // the dialog is not shown
  ASSERT_EQ(h.fe.messages.size(), 1u);
  EXPECT_EQ(h.fe.messages[0].text, T("No more files may be added to this list."));
  EXPECT_EQ(h.fe.messages[0].title, T("Words-to-ignore files (99)"));
  EXPECT_EQ(h.fe.messages[0].icon, MessageIcon::kInformation);
  EXPECT_EQ(h.settings.wordsFileList().size(), 99);
  EXPECT_EQ(h.lists.lngNumWordsToIgnore, 2);
}

TEST(AddWordsFile, ReadsTheFileAndShowsTheNotice) {
  ScratchDir dir;
  WordListsHarness h(testing::DataDir());
  // Sets the notice for the empty state first, so that the change made by AddWordsFile can be
  // seen.
  h.settings.SetWordsToIgnoreNotice();
  EXPECT_EQ(h.settings.noticeText(), T("No words-to-ignore are specified in the 'Settings' window."));
  EXPECT_FALSE(h.settings.modeButtonsEnabled());

  // Mixed case in both name and content separates two rules: the path is kept as it was chosen,
  // while the words are folded to lower case.
  auto file = dir.Write("Mine.TXT", "Ibid VIZ\r\n");
  h.settings.AddWordsFile([&] { return Chosen(file); });
  EXPECT_EQ(h.settings.wordsFileList().entries(), std::vector<Text>{P(file)});  // kept as chosen
  EXPECT_EQ(h.settings.wordsFileList().SelectedPath(), P(file));
  EXPECT_EQ(h.lists.WordsToIgnore, (std::vector<Text>{T("ibid"), T("viz")}));
  EXPECT_EQ(h.settings.noticeText(),
            T("This operation uses the words-to-ignore specifications in the 'Settings' window."));
  EXPECT_TRUE(h.settings.modeButtonsEnabled());
  // A file of the user's own matches none of the common-word files, so no language is shown as
  // chosen.
  EXPECT_EQ(h.settings.languageIndex(), kNoLanguageSelected);
}

TEST(AddWordsFile, CancelledDialogOnlyMovesTheFocus) {
  WordListsHarness h(testing::DataDir());
  h.settings.AddWordsFile([] { return std::nullopt; });
  EXPECT_TRUE(h.settings.wordsFileList().empty());
  EXPECT_EQ(h.settings.TakeFocus(), WordsFocus::kCloseButton);
}

TEST(AddWordsFile, ARefusedFileLeavesTheListAndTheWordsInForce) {
  ScratchDir dir;
  WordListsHarness h(testing::DataDir());
  auto good = dir.Write("good.txt", "alpha\r\n");
  h.settings.AddWordsFile([&] { return Chosen(good); });
  ASSERT_EQ(h.lists.lngNumWordsToIgnore, 1);

  // Control bytes followed by 200 NULs make content that is refused as not being text. The NULs
  // are added through a count because a plain literal would end at the first one.
  auto binary = dir.Write("binary.txt", std::string("\x01\x02\x03\x04\x05\x06\x07", 7) + std::string(200, '\0'));
  h.settings.AddWordsFile([&] { return Chosen(binary); });
  ASSERT_EQ(h.fe.messages.size(), 1u);
  EXPECT_EQ(h.fe.messages[0].title, T("Not a text file"));
  // The refused path is gone from the list again, although ReadWords by itself leaves such an
  // entry in place; AddWordsFile also puts the selection back on the file whose words still apply.
  EXPECT_EQ(h.settings.wordsFileList().entries(), std::vector<Text>{P(good)});
  EXPECT_EQ(h.lists.lngNumWordsToIgnore, 1);
  EXPECT_EQ(h.lists.WordsToIgnore[0], T("alpha"));
  EXPECT_EQ(h.settings.loadedWordsFile(), P(good));
  EXPECT_EQ(h.settings.wordsFileList().SelectedPath(), P(good));
}

TEST(AddWordsFile, ADuplicateIsRefusedWithoutReading) {
  ScratchDir dir;
  WordListsHarness h(testing::DataDir());
  auto file = dir.Write("a.txt", "alpha\r\n");
  h.settings.AddWordsFile([&] { return Chosen(file); });
  h.lists.lngNumWordsToIgnore = 0;  // would come back if the file were read again
  h.settings.AddWordsFile([&] { return Chosen(file); });
  ASSERT_EQ(h.fe.messages.size(), 1u);
  EXPECT_EQ(h.fe.messages[0].title, T("Already present"));
  // Had the duplicate been read, the count would be 1 again.
  EXPECT_EQ(h.lists.lngNumWordsToIgnore, 0);
  EXPECT_EQ(h.settings.wordsFileList().size(), 1);
}

TEST(AddWordsFile, AStoppedReadingLeavesNoFileWords) {
  ScratchDir dir;
  WordListsHarness h(testing::DataDir());
  h.settings.SetPathToCWDs_Eng();
  // Loads the English words first, so that there is something in force for the stopped reading to
  // lose.
  ASSERT_TRUE(h.settings.AttemptToReadWords());
  std::string lines;
  for (int i = 0; i < 100; ++i) lines += "word" + std::string(1, char('a' + i % 26)) + "\r\n";
  auto file = dir.Write("long.txt", lines);
  // The stop point is measured against the running total of yields, and the English reading has
  // already used some; adding 10 to that total puts the stop inside the new file.
  h.fe.stopAfterYields = h.fe.yields + 10;
  h.settings.AddWordsFile([&] { return Chosen(file); });
  // The stopped file leaves the list while the earlier entry stays, but without selection. Unlike
  // a refusal, a stop does not bring the earlier words back: the old list has already been given
  // up.
  EXPECT_EQ(h.settings.wordsFileList().entries(), std::vector<Text>{CommonFile("cwds_en.txt")});
  EXPECT_FALSE(h.settings.wordsFileList().HasSelection());
  EXPECT_TRUE(h.settings.loadedWordsFile().empty());
  EXPECT_EQ(h.lists.lngNumWordsToIgnore, 0);
  EXPECT_EQ(h.settings.languageIndex(), kNoLanguageSelected);
  EXPECT_FALSE(h.settings.modeButtonsEnabled());
}

TEST(AttemptToReadWords, MissingFileAfterStartUpIsReported) {
  ScratchDir dir;
  WordListsHarness h(testing::DataDir());
  // This flag decides how a missing file is handled: a message once start-up is complete, a silent
  // switch to the English file before that.
  h.engine.state.blnStartUpCompleted = true;
  h.settings.wordsFileList().Assign({P(dir.path() / "gone.txt")}, 0);
  EXPECT_FALSE(h.settings.AttemptToReadWords());
  ASSERT_EQ(h.fe.messages.size(), 1u);
  EXPECT_EQ(h.fe.messages[0].text, T("File for words-to-ignore not found."));
  EXPECT_EQ(h.fe.messages[0].title, T("File not found"));
  EXPECT_EQ(h.fe.messages[0].icon, MessageIcon::kExclamation);
  EXPECT_EQ(h.settings.TakeFocus(), WordsFocus::kCloseButton);
  EXPECT_TRUE(h.settings.loadedWordsFile().empty());
}

TEST(AttemptToReadWords, MissingFileDuringStartUpFallsBackToEnglishOnce) {
  ScratchDir dir;
  // A program folder without common-word files: the English one is missing too.
  WordListsHarness h(dir.path());
  h.engine.state.blnStartUpCompleted = false;
  Text english = P(dir.path() / "cwds_en.txt");
  h.settings.wordsFileList().Assign({P(dir.path() / "gone.txt")}, 0);
  // The first call returns false although it has found a replacement: it selects the English path
  // without reading it, and a second call is needed to try it.
  EXPECT_FALSE(h.settings.AttemptToReadWords());
  EXPECT_TRUE(h.fe.messages.empty());
  EXPECT_EQ(h.settings.wordsFileList().SelectedPath(), english);
  // Start-up tries the English file next; it is missing as well, and is
  // selected again rather than added a second time.
  EXPECT_FALSE(h.settings.AttemptToReadWords());
  EXPECT_EQ(h.settings.wordsFileList().entries(),
            (std::vector<Text>{english, P(dir.path() / "gone.txt")}));
  EXPECT_EQ(h.settings.wordsFileList().SelectedPath(), english);
}

TEST(AttemptToReadWords, StartUpLoadsTheEnglishFile) {
  WordListsHarness h(testing::DataDir());
  h.engine.state.blnStartUpCompleted = false;
  // Puts the English file into the list and selects it, but reads nothing; the words arrive with
  // AttemptToReadWords.
  h.settings.SetPathToCWDs_Eng();
  EXPECT_TRUE(h.settings.AttemptToReadWords());
  EXPECT_EQ(h.settings.loadedWordsFile(), CommonFile("cwds_en.txt"));
  EXPECT_EQ(h.settings.languageIndex(), kEnglish);
  // The same figure stands in the size table of words_reader_test.cc, so a change to the shipped
  // English file has to be carried into both.
  EXPECT_EQ(h.lists.lngNumWordsToIgnore, 153);
}

TEST(ChooseLanguage, YesLoadsTheLanguagesFile) {
  WordListsHarness h(testing::DataDir());
  h.engine.state.blnStartUpCompleted = true;
  h.fe.Script({Answer::kYes});
  // Languages are chosen by index, and 1 is German. The question comes first, and the file is read
  // after a Yes.
  h.settings.ChooseLanguage(1);
  ASSERT_EQ(h.fe.questions.size(), 1u);
  EXPECT_EQ(h.fe.questions[0].text, T("Load common words file for German?"));
  EXPECT_EQ(h.fe.questions[0].title, T("Load common words file"));
  EXPECT_EQ(h.fe.questions[0].buttons, QuestionButtons::kYesNo);
  EXPECT_TRUE(h.fe.messages.empty());
  EXPECT_EQ(h.settings.wordsFileList().SelectedPath(), CommonFile("cwds_de.txt"));
  EXPECT_EQ(h.settings.loadedWordsFile(), CommonFile("cwds_de.txt"));
  EXPECT_EQ(h.lists.lngNumWordsToIgnore, 231);
  EXPECT_EQ(h.settings.languageIndex(), 1);
  // Loading a language asks for mode 2, while choosing no language asks for mode 1 in the next
  // test.
  EXPECT_EQ(h.settings.TakeRequestedMode(), 2);
  EXPECT_EQ(h.settings.TakeFocus(), WordsFocus::kSaveButton);
  EXPECT_TRUE(h.settings.modeButtonsEnabled());

  // The same language again only moves the focus.
  h.settings.ChooseLanguage(1);
  // The count of questions is still 1, so a language that is already loaded is neither asked about
  // nor read again.
  EXPECT_EQ(h.fe.questions.size(), 1u);
  EXPECT_EQ(h.settings.TakeFocus(), WordsFocus::kSaveButton);

  // All six: the question names them in lower case; No goes back to German.
  h.fe.Script({Answer::kNo});
  // Moves the index to 6 before the choice is handled. Without this it would still be 1, and the
  // check that No restores German would prove nothing.
  h.settings.SetLanguageIndex(6);
  h.settings.ChooseLanguage(6);
  EXPECT_EQ(h.fe.questions.back().text, T("Load common words file for all six languages?"));
  EXPECT_EQ(h.settings.languageIndex(), 1);
  EXPECT_EQ(h.lists.lngNumWordsToIgnore, 231);
}

TEST(ChooseLanguage, NoLanguageSwitchesTheFileWordsOff) {
  WordListsHarness h(testing::DataDir());
  h.settings.SetPathToCWDs_Eng();
  ASSERT_TRUE(h.settings.AttemptToReadWords());
  h.settings.ChooseLanguage(kNoLanguageSelected);
  // Choosing no language takes the words out of force and drops the selection, but the file keeps
  // its place in the list, so it can be selected again later.
  EXPECT_EQ(h.lists.lngNumWordsToIgnore, 0);
  EXPECT_FALSE(h.settings.wordsFileList().HasSelection());
  EXPECT_EQ(h.settings.wordsFileList().size(), 1);
  EXPECT_EQ(h.settings.TakeRequestedMode(), 1);
  EXPECT_EQ(h.settings.noticeText(), T("No words-to-ignore are specified in the 'Settings' window."));
  EXPECT_FALSE(h.settings.modeButtonsEnabled());

  // With extra words the notice still reports words to ignore.
  Text box = T("ibid");
  // One extra word is enough to keep the mode buttons enabled, even with no file words in force.
  h.settings.ExtraWordsLostFocus(box, false, T("-"), true);
  h.settings.ChooseLanguage(kNoLanguageSelected);
  EXPECT_TRUE(h.settings.modeButtonsEnabled());
}

TEST(ChooseLanguage, MissingCommonWordsFileIsReported) {
  ScratchDir dir;
  // The scratch folder serves as the program folder and holds no common-word files, so the French
  // file, index 5, cannot be found.
  WordListsHarness h(dir.path());
  h.fe.Script({Answer::kYes});
  h.settings.ChooseLanguage(5);
  ASSERT_EQ(h.fe.questions.size(), 1u);
  ASSERT_EQ(h.fe.messages.size(), 1u);
  EXPECT_EQ(h.fe.messages[0].text, P(dir.path() / "cwds_fr.txt") + T(" not found."));
  EXPECT_EQ(h.fe.messages[0].title, T("Error"));
  EXPECT_EQ(h.fe.messages[0].icon, MessageIcon::kExclamation);
  // The path is not added when the file is missing, in contrast to the start-up fallback, which
  // lists the English path even if it does not exist.
  EXPECT_TRUE(h.settings.wordsFileList().empty());
}

TEST(LoadOrRemove, TheThreeChoices) {
  ScratchDir dir;
  WordListsHarness h(testing::DataDir());
  auto a = dir.Write("a.txt", "alpha\r\n");
  auto b = dir.Write("b.txt", "beta gamma\r\n");
  h.settings.AddWordsFile([&] { return Chosen(a); });
  h.settings.AddWordsFile([&] { return Chosen(b); });
  // The count is 2 and not 3: b's two words have replaced a's one word, as words from different
  // files are not merged.
  ASSERT_EQ(h.lists.lngNumWordsToIgnore, 2);

  // Cancel: the selection goes back to the loaded file.
  h.settings.wordsFileList().Select(0);
  h.settings.CancelLoadOrRemove();
  // Moving the selection reads nothing, so b is still the loaded file and Cancel has a path to
  // return to.
  EXPECT_EQ(h.settings.wordsFileList().SelectedPath(), P(b));

  // Load: a's words replace b's.
  h.settings.wordsFileList().Select(0);
  h.settings.LoadSelectedFile();
  EXPECT_EQ(h.lists.WordsToIgnore.size(), 1u);
  EXPECT_EQ(h.lists.lngNumWordsToIgnore, 1);
  EXPECT_EQ(h.settings.loadedWordsFile(), P(a));

  // Load of a file that has gone: reported; the list goes back to the file
  // whose words are still in force.
  h.engine.state.blnStartUpCompleted = true;
  // Deletes the file on disk but not its entry, so b can still be selected at index 1 and the
  // failure shows up on loading.
  std::filesystem::remove(b);
  h.settings.wordsFileList().Select(1);
  h.settings.LoadSelectedFile();
  EXPECT_EQ(h.fe.messages.back().title, T("File not found"));
  EXPECT_EQ(h.settings.wordsFileList().SelectedPath(), P(a));
  EXPECT_EQ(h.settings.loadedWordsFile(), P(a));
  EXPECT_EQ(h.lists.lngNumWordsToIgnore, 1);

  // Remove: the entry goes and no file words are in force.
  h.settings.wordsFileList().Select(0);
  h.settings.RemoveSelectedFile();
  // Removing the loaded file does not load the one that remains; b stays listed without its words
  // being in force.
  EXPECT_EQ(h.settings.wordsFileList().entries(), std::vector<Text>{P(b)});
  EXPECT_EQ(h.lists.lngNumWordsToIgnore, 0);
  EXPECT_TRUE(h.settings.loadedWordsFile().empty());
  EXPECT_FALSE(h.settings.modeButtonsEnabled());
}

TEST(ClearWordsFiles, AnswersDecideWhetherTheEntriesStay) {
  struct Case {
    Answer answer;
    int entriesLeft;
    bool wordsInForce;
  };
  // Cancel changes nothing, No keeps the entry but switches its words off, and Yes removes the
  // entry as well.
  const Case kCases[] = {{Answer::kCancel, 1, true}, {Answer::kNo, 1, false}, {Answer::kYes, 0, false}};
  for (const Case& c : kCases) {
    // Each answer gets a fresh harness, because No and Yes leave no words in force for the next
    // case to start from.
    WordListsHarness h(testing::DataDir());
    h.settings.SetPathToCWDs_Eng();
    ASSERT_TRUE(h.settings.AttemptToReadWords());
    // Brings the mode buttons into line with the loaded file before the question, so the Cancel
    // case starts with them enabled.
    h.settings.SetWordsToIgnoreNotice();
    h.fe.Script({c.answer});
    h.settings.ClearWordsFiles();
    ASSERT_EQ(h.fe.questions.size(), 1u);
    EXPECT_EQ(h.fe.questions[0].text, T("Do you wish to remove ALL files from this list?"));
    EXPECT_EQ(h.fe.questions[0].title, T("Clear words-to-ignore files"));
    EXPECT_EQ(h.fe.questions[0].buttons, QuestionButtons::kYesNoCancel);
    EXPECT_EQ(h.settings.wordsFileList().size(), c.entriesLeft);
    EXPECT_EQ(h.lists.lngNumWordsToIgnore > 0, c.wordsInForce);
    EXPECT_EQ(h.settings.modeButtonsEnabled(), c.wordsInForce);
    // After No the list still has one entry but no selection, which is why size and selection are
    // checked separately.
    EXPECT_EQ(h.settings.wordsFileList().HasSelection(), c.wordsInForce);
    EXPECT_EQ(h.settings.languageIndex(), c.wordsInForce ? kEnglish : kNoLanguageSelected);
  }
}

TEST(ExtraWordsLostFocus, NormalisesStoresAndChecks) {
  WordListsHarness h(testing::DataDir());
  // Has capitals, doubled spaces, punctuation at word ends and a leading hyphen. The box itself is
  // rewritten with the result: four bare words in lower case, sorted and joined by single spaces.
  Text box = T("  Ibid,  Viz (sans) -ising ");
  h.settings.ExtraWordsLostFocus(box, false, T("-"), true);
  EXPECT_EQ(box, T("ibid ising sans viz"));
  EXPECT_EQ(h.lists.ExtraWordsToIgnore,
            (std::vector<Text>{T("ibid"), T("ising"), T("sans"), T("viz")}));
  EXPECT_EQ(h.lists.intNumExtraWordsToIgnore, 4);
  EXPECT_TRUE(h.fe.messages.empty());  // the comma and parentheses were stripped
  EXPECT_TRUE(h.settings.modeButtonsEnabled());

  // A comma inside a word is not stripped as one at its end is, so "a,b" stays a single word and
  // brings up the message.
  box = T("a,b");
  h.settings.ExtraWordsLostFocus(box, false, T("-"), true);
  ASSERT_EQ(h.fe.messages.size(), 1u);
  EXPECT_NE(h.fe.messages[0].text.find(T("Words-to-ignore must be separated by a space, not by a comma.")),
            Text::npos);
  EXPECT_EQ(box, T("a,b"));  // the check only informs
  EXPECT_EQ(h.lists.intNumExtraWordsToIgnore, 1);

  box = T("a,b");
  h.settings.ExtraWordsLostFocus(box, false, T("-"), false);  // while restoring: no check
  EXPECT_EQ(h.fe.messages.size(), 1u);

  // A box of spaces counts as empty. It clears the stored extra words and, with no file loaded,
  // also turns the notice and the mode buttons back.
  box = T("   ");
  h.settings.ExtraWordsLostFocus(box, false, T("-"), true);
  EXPECT_EQ(h.lists.intNumExtraWordsToIgnore, 0);
  EXPECT_FALSE(h.settings.modeButtonsEnabled());
  EXPECT_EQ(h.settings.noticeText(), T("No words-to-ignore are specified in the 'Settings' window."));
}

}  // namespace
}  // namespace quenlark
