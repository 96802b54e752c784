// The settings file and the state file: the item layout, a round trip of
// every item, files that end early or hold values the controls refuse, and
// the messages of the save and load commands.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "settings/restore_saved_state.h"
#include "settings/save_state.h"
#include "settings/settings_commands.h"
#include "settings/settings_model.h"
#include "support/scripted_front_end.h"
#include "support/test_paths.h"

namespace quenlark {
namespace {

using testing::ScratchDir;
using testing::ScriptedFrontEnd;
using ::testing::ElementsAre;

// Ends each line with CR LF, the last one too. The test that cuts the file at every length relies
// on those two final bytes.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string bytes;
  for (const char* line : lines) bytes += std::string(line) + "\r\n";
  return bytes;
}

// Returns the stored bytes undecoded, because the file holds Windows-1252 and a comparison as text
// could hide a wrong line ending or code.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Text PathText(const std::filesystem::path& p) { return DecodeUtf8(p.string()); }

// The file of the start-up settings, item by item.
const std::initializer_list<const char*> kStartUpLines = {
    "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"",  // 1-6 boxes
    "1", "2",                                    // 7 short "3", 8 long "40"
    "1", "1", "0", "1", "0",                     // 9-13
    "1", "0", "0", "0", "0", "0", "0",           // 14-20 hyphens .. parentheses
    "0", "0", "0", "0", "0",                     // 21-25
    "0", "0", "0", "0",                          // 26-29
    "0", "0", "0",                               // 30 order, 31 format, 32 7-bit
    "0", "-1",                                   // 33 no words files, no selection
    "1",                                         // 34 single file
    "0", "1", "1", "1", "0",                     // 35-39 phrase ends
    "2", "4", "1",                               // 40-42: 4, 6, 2
    "1", "0", "0", "0",                          // 43-46
    "7",                                         // 47 no language
    "\"\"", "0",                                 // 48, 49
    "0", "-1", "0", "0",                         // 50-53: exclude entirely
};

TEST(SaveState, WritesTheStartUpSettingsLineByLine) {
  // Item 33 takes a variable number of lines: the number of paths, the paths and the selected
  // position. With no paths that is two lines, so the 53 items fill 54 lines here, while the two
  // paths of kEveryItemLines make it 56.
  EXPECT_EQ(ComposeSettingsFile(StartUpSettings()), Lines(kStartUpLines));
}

// A file as the program writes it, with a value of its own in every item.
const std::initializer_list<const char*> kEveryItemLines = {
    "\"/data/texts\"",                 // 1 folder
    "\"ibid viz \"\"sic\"\"\"",        // 2 extra words with a quote
    "\"/data/texts/caf\xe9.txt\"",     // 3 input file (é in Windows-1252)
    "\"*.txt, *.htm\"",                // 4 include patterns
    "\"/out/report.txt\"",             // 5 output file
    "\"bak, copy\"",                   // 6 excluded fragments
    "4", "5",                          // 7 short "6", 8 long "70"
    "0", "0", "1", "0", "1",           // 9-13
    "0", "1", "1", "0", "1", "0", "1",  // 14-20
    "1", "0", "1", "0", "1",           // 21-25
    "1", "1", "1", "1",                // 26-29
    "1", "12", "1",                    // 30-32
    "2", "\"/w/a.txt\"", "\"/w/b.txt\"", "1",  // 33, paths, selected
    "2",                               // 34 folder
    "1", "0", "0", "0", "1",           // 35-39
    "0", "23", "19",                   // 40-42: 2, 25, 20
    "0", "1", "1", "1",                // 43-46
    "3",                               // 47 Portuguese
    "\"alpha beta\"", "2",             // 48, 49
    "0", "0", "0", "-1",               // 50-53: exclude containing
};

TEST(RestoreSavedState, ReadsEveryItemIntoItsSetting) {
  ScratchDir dir;
  Text file = PathText(dir.Write("every.zova", Lines(kEveryItemLines)));
  ScriptedFrontEnd fe;
  SettingsModel m;
  // The empty third argument is the path of the state file, not needed when a file is named. The
  // final false suppresses the offer to load the selected words file, which is why no question is
  // expected although item 33 selects one.
  RestoreResult r = RestoreSavedState(file, m, Text(), fe, false);
  ASSERT_EQ(r.code, kRestored) << EncodeUtf8(r.lastError);
  EXPECT_TRUE(fe.messages.empty());
  EXPECT_TRUE(fe.questions.empty());
  const CountSettings& c = m.count;
  EXPECT_EQ(m.txbFolder, T("/data/texts"));
  // Inside a quoted item a doubled quote stands for one quote, so the file's ""sic"" arrives as
  // "sic" with single quotes around it.
  EXPECT_EQ(m.txbWordsToIgnoreOrCount, T("ibid viz \"sic\""));
  EXPECT_EQ(m.txbInputFile, T("/data/texts/caf\u00e9.txt"));
  EXPECT_EQ(m.txbFilePatterns, T("*.txt, *.htm"));
  EXPECT_EQ(m.txbOutputFile, T("/out/report.txt"));
  EXPECT_EQ(m.txbExcludedFragments, T("bak, copy"));
  // The file stores list positions, not sizes. Position 4 of the short-word list is 4 + 2 = 6, and
  // position 5 of the long-word list is (5 + 2) * 10 = 70.
  EXPECT_EQ(c.intShortWordSize, 6);
  EXPECT_EQ(c.intLongWordSize, 70);
  EXPECT_FALSE(c.chkIgnoreShortWords);
  EXPECT_FALSE(c.chkIgnoreRepetitions);
  EXPECT_TRUE(m.chkExtractTextFromDocx);
  EXPECT_FALSE(c.chkIgnoreNoLetter);
  EXPECT_TRUE(c.chkCaseSignificant);
  // Neighbours with the same value, such as items 15 and 16, would hide a swap here; the next
  // test, which turns one box at a time, closes that gap.
  EXPECT_FALSE(c.chkAllowWordsWithHyphens);
  EXPECT_TRUE(c.chkAllowWordsWithApostrophes);
  EXPECT_TRUE(c.chkAllowWordsWithUnderscores);
  EXPECT_FALSE(c.chkAllowWordsWithColons);
  EXPECT_TRUE(c.chkAllowWordsWithBackslashes);
  EXPECT_FALSE(c.chkAllowWordsWithForwardslashes);
  EXPECT_TRUE(c.chkAllowWordsWithParentheses);
  EXPECT_TRUE(c.chkAllowWordsWithPeriods);
  EXPECT_FALSE(c.chkAllowWordsWithCommas);
  EXPECT_TRUE(c.chkAllowWordsWithAtSigns);
  EXPECT_FALSE(c.chkAllowWordsWithNumerals);
  EXPECT_TRUE(c.chkAllowWordsWithAmpersands);
  EXPECT_TRUE(m.chkWarnOnOverwrite);
  EXPECT_TRUE(m.chkSaveStateOnQuit);
  EXPECT_TRUE(m.chkDisableOutputToFile);
  EXPECT_TRUE(m.chkIncludeSubfolders);
  EXPECT_EQ(m.cboWordOrder, 1);
  EXPECT_EQ(m.cboDisplayFormat, 12);
  EXPECT_TRUE(c.chkOnly7bitASCII);
  EXPECT_THAT(m.wordsFiles, ElementsAre(T("/w/a.txt"), T("/w/b.txt")));
  EXPECT_EQ(m.selectedWordsFile, 1);
  EXPECT_EQ(m.source, TextSource::kFolder);
  EXPECT_TRUE(c.chkTerminatePhraseAtEndOfLine);
  EXPECT_FALSE(c.chkTerminatePhraseAtPeriod);
  EXPECT_FALSE(c.chkTerminatePhraseAtDoubleQuote);
  EXPECT_FALSE(c.chkTerminatePhraseAtTab);
  EXPECT_TRUE(c.chkTerminatePhraseAtComma);
  // Again positions: 0 and 23 in the phrase length lists mean 0 + 2 and 23 + 2 words, and position
  // 19 in the frequency list means 19 + 1.
  EXPECT_EQ(c.intMinNumWordsInPhrase, 2);
  EXPECT_EQ(c.intMaxNumWordsInPhrase, 25);
  EXPECT_EQ(c.intMFPThresholdFrequency, 20);
  EXPECT_TRUE(c.chkPatternMatchingInWordsToIgnoreFile);
  EXPECT_TRUE(m.chkDisplayRelativeFrequency);
  EXPECT_TRUE(c.chkSortByNumberOfFiles);
  EXPECT_EQ(m.cboCommonWordsLanguages, 3);
  EXPECT_EQ(m.txbFilterWords, T("alpha beta"));
  EXPECT_EQ(m.filterButton, FilterButton::kSubphrase);
  // The mode is held in four separate flags. The file marks the chosen button with -1, whereas a
  // ticked check box is stored as 1.
  EXPECT_FALSE(c.blnAllowPhrasesConsistingOnlyOfWordsToIgnore);
  EXPECT_FALSE(c.blnExcludePhrasesConsistingOnlyOfWordsToIgnore);
  EXPECT_FALSE(c.blnStripPhrases);
  EXPECT_TRUE(c.blnExcludePhrasesContainingAWordToIgnore);

  // Written back, the file is the same byte for byte.
  EXPECT_EQ(ComposeSettingsFile(m), Lines(kEveryItemLines));
}

// Each check box on its own, turned away from its start-up state, must come
// back in that box and no other.
TEST(RestoreSavedState, RoundTripsEachCheckBoxInItsOwnPlace) {
  using M = SettingsModel;
  using C = CountSettings;
  // Exactly one of the two member pointers is set in each entry; it tells whether the box lives in
  // the model itself or in its count settings.
  struct Box { const char* name; bool M::*model; bool C::*count; };
  // The box that disables the output file is absent, because a restore drops its tick when there
  // is no output path, and the start-up settings have none. The next test covers it together with
  // a path.
  const Box kBoxes[] = {
      {"ignore short", nullptr, &C::chkIgnoreShortWords},
      {"repetitions", nullptr, &C::chkIgnoreRepetitions},
      {"docx", &M::chkExtractTextFromDocx, nullptr},
      {"no letter", nullptr, &C::chkIgnoreNoLetter},
      {"case", nullptr, &C::chkCaseSignificant},
      {"hyphens", nullptr, &C::chkAllowWordsWithHyphens},
      {"apostrophes", nullptr, &C::chkAllowWordsWithApostrophes},
      {"underscores", nullptr, &C::chkAllowWordsWithUnderscores},
      {"colons", nullptr, &C::chkAllowWordsWithColons},
      {"backslashes", nullptr, &C::chkAllowWordsWithBackslashes},
      {"forward slashes", nullptr, &C::chkAllowWordsWithForwardslashes},
      {"parentheses", nullptr, &C::chkAllowWordsWithParentheses},
      {"periods", nullptr, &C::chkAllowWordsWithPeriods},
      {"commas", nullptr, &C::chkAllowWordsWithCommas},
      {"at-signs", nullptr, &C::chkAllowWordsWithAtSigns},
      {"numerals", nullptr, &C::chkAllowWordsWithNumerals},
      {"ampersands", nullptr, &C::chkAllowWordsWithAmpersands},
      {"warn", &M::chkWarnOnOverwrite, nullptr},
      {"save on quit", &M::chkSaveStateOnQuit, nullptr},
      {"include subfolders", &M::chkIncludeSubfolders, nullptr},
      {"7-bit", nullptr, &C::chkOnly7bitASCII},
      {"end of line", nullptr, &C::chkTerminatePhraseAtEndOfLine},
      {"period", nullptr, &C::chkTerminatePhraseAtPeriod},
      {"double quote", nullptr, &C::chkTerminatePhraseAtDoubleQuote},
      {"tab", nullptr, &C::chkTerminatePhraseAtTab},
      {"comma", nullptr, &C::chkTerminatePhraseAtComma},
      {"pattern matching", nullptr, &C::chkPatternMatchingInWordsToIgnoreFile},
      {"relative", &M::chkDisplayRelativeFrequency, nullptr},
      {"sort by files", nullptr, &C::chkSortByNumberOfFiles},
  };
  ScratchDir dir;
  Text file = PathText(dir.path() / "one.zova");
  for (const Box& box : kBoxes) {
    SettingsModel saved = StartUpSettings();
    // A reference, so that the flip below changes the model about to be saved, and the later
    // comparison sees the flipped value.
    bool& field = box.model ? saved.*box.model : saved.count.*box.count;
    field = !field;
    // SaveState reports success as an empty text and a failure as the message to show.
    ASSERT_EQ(SaveState(file, saved, Text()), Text()) << box.name;
    ScriptedFrontEnd fe;
    SettingsModel restored;
    ASSERT_EQ(RestoreSavedState(file, restored, Text(), fe, false).code, kRestored) << box.name;
    bool& back = box.model ? restored.*box.model : restored.count.*box.count;
    EXPECT_EQ(back, field) << box.name;
    // Comparing the whole composed files shows that no other box moved along with the one that was
    // turned.
    EXPECT_EQ(ComposeSettingsFile(restored), ComposeSettingsFile(saved)) << box.name;
  }
}

TEST(RestoreSavedState, RoundTripsTheListsButtonsAndTexts) {
  // Each case changes the start-up settings through a function, since some need several fields set
  // together to form a state that can be saved.
  struct Case { const char* name; std::function<void(SettingsModel&)> change; };
  const Case kCases[] = {
      {"short 20", [](SettingsModel& m) { m.count.intShortWordSize = 20; }},
      {"short 2", [](SettingsModel& m) { m.count.intShortWordSize = 2; }},
      {"long 80", [](SettingsModel& m) { m.count.intLongWordSize = 80; }},
      {"long 20", [](SettingsModel& m) { m.count.intLongWordSize = 20; }},
      {"phrase 7 to 9", [](SettingsModel& m) { m.count.intMinNumWordsInPhrase = 7; m.count.intMaxNumWordsInPhrase = 9; }},
      {"frequency 1", [](SettingsModel& m) { m.count.intMFPThresholdFrequency = 1; }},
      {"format 9 alphabetical", [](SettingsModel& m) { m.cboDisplayFormat = 9; m.cboWordOrder = 1; }},
      {"clipboard", [](SettingsModel& m) { m.source = TextSource::kClipboard; }},
      {"folder", [](SettingsModel& m) { m.source = TextSource::kFolder; }},
      {"same order", [](SettingsModel& m) { m.filterButton = FilterButton::kSameOrder; }},
      {"subphrase", [](SettingsModel& m) { m.filterButton = FilterButton::kSubphrase; }},
      {"allow", [](SettingsModel& m) {
         // The start-up settings have the exclude-entirely flag set, so it must be cleared first.
         // Otherwise two flags would be stored and the later button would win on reading.
         m.count.blnExcludePhrasesConsistingOnlyOfWordsToIgnore = false;
         m.count.blnAllowPhrasesConsistingOnlyOfWordsToIgnore = true; }},
      {"remove", [](SettingsModel& m) {
         m.count.blnExcludePhrasesConsistingOnlyOfWordsToIgnore = false;
         m.count.blnStripPhrases = true; }},
      {"English", [](SettingsModel& m) { m.cboCommonWordsLanguages = 0; }},
      {"one words file, none selected", [](SettingsModel& m) { m.wordsFiles = {T("/w/x.txt")}; }},
      {"quotes and line breaks", [](SettingsModel& m) {
         // Quotes are the delimiters of a text item, so a box holding just two of them is the hard
         // case: doubled and enclosed, they become six in a row.
         m.txbFolder = T("/a \"b\"/c");
         m.txbWordsToIgnoreOrCount = T("\"\"");
         m.txbFilterWords = T("x\"y");
         // A line break within a path must not end the item; the reader has to go on to the
         // closing quote, or all later items would be read one line off.
         m.wordsFiles = {T("/w/odd\nname.txt"), T("/w/\"q\".txt")};
         m.selectedWordsFile = 0; }},
      {"Windows-1252 characters", [](SettingsModel& m) { m.txbInputFile = T("/t/\u20ac\u00fc\u0153\u2019.txt"); }},
      {"output file with disable", [](SettingsModel& m) {
         // The tick is kept on reading only together with an output path, so both are set.
         m.txbOutputFile = T("/o.txt");
         m.chkDisableOutputToFile = true; }},
  };
  ScratchDir dir;
  Text file = PathText(dir.path() / "case.zova");
  for (const Case& c : kCases) {
    SettingsModel saved = StartUpSettings();
    c.change(saved);
    ASSERT_EQ(SaveState(file, saved, Text()), Text()) << c.name;
    ScriptedFrontEnd fe;
    SettingsModel restored;
    ASSERT_EQ(RestoreSavedState(file, restored, Text(), fe, false).code, kRestored) << c.name;
    EXPECT_EQ(ComposeSettingsFile(restored), ComposeSettingsFile(saved)) << c.name;
    // The comparison above passes both models through ComposeSettingsFile, which is itself under
    // test, so the texts are also compared directly.
    EXPECT_EQ(restored.txbFolder, saved.txbFolder) << c.name;
    EXPECT_EQ(restored.txbWordsToIgnoreOrCount, saved.txbWordsToIgnoreOrCount) << c.name;
    EXPECT_EQ(restored.txbFilterWords, saved.txbFilterWords) << c.name;
    EXPECT_EQ(restored.txbInputFile, saved.txbInputFile) << c.name;
    EXPECT_EQ(restored.wordsFiles, saved.wordsFiles) << c.name;
  }
}

TEST(RestoreSavedState, TakesTheLaterTabItemAndReadsEditedValuesLeniently) {
  std::vector<std::string> lines(kStartUpLines.begin(), kStartUpLines.end());
  // Item 38 unticked, item 43 ticked: the tab box ends up ticked; and the
  // reverse. From item 34 on, item k is line k + 1 (index k) because of the
  // selected-position line of the empty words-file list.
  const size_t kItem38 = 38, kItem43 = 43;
  // These two checks guard the indexes: should the layout of the list above change, the test stops
  // here and does not go on to edit some other item.
  ASSERT_EQ(lines[kItem38], "1");
  ASSERT_EQ(lines[kItem43], "1");
  ScratchDir dir;
  for (bool later : {true, false}) {
    // The two items always disagree, so the outcome shows which one was read last into the same
    // box.
    lines[kItem38] = later ? "0" : "1";
    lines[kItem43] = later ? "1" : "0";
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\n";  // LF alone, as an editor may leave it
    Text file = PathText(dir.Write("tab.zova", bytes));
    ScriptedFrontEnd fe;
    SettingsModel m;
    ASSERT_EQ(RestoreSavedState(file, m, Text(), fe, false).code, kRestored);
    EXPECT_EQ(m.count.chkTerminatePhraseAtTab, later);
  }
}

TEST(RestoreSavedState, KeepsTheItemsBeforeTheEndOfAShortFile) {
  // The file ends after item 20 (the parentheses box).
  std::vector<std::string> lines(kEveryItemLines.begin(), kEveryItemLines.begin() + 20);
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  ScratchDir dir;
  Text file = PathText(dir.Write("short.zova", bytes));

  // The same short file is restored twice, once declining the default values and once accepting
  // them.
  for (Answer answer : {Answer::kNo, Answer::kYes}) {
    ScriptedFrontEnd fe;
    fe.Script({answer});
    SettingsModel m = StartUpSettings();
    m.cboDisplayFormat = 5;  // a later item: not in the file, so back to its start-up value
    m.txbFilterWords = T("old");
    RestoreResult r = RestoreSavedState(file, m, Text(), fe, true);
    EXPECT_EQ(r.code, kRestored);
    // One question in all, although the offer to load a words file is switched on: the file ends
    // before any path is read.
    ASSERT_EQ(fe.questions.size(), 1u);
    EXPECT_EQ(fe.questions[0].text, T("Input past end of file.  Set default values?"));
    EXPECT_EQ(fe.questions[0].title, T("Error restoring saved state"));
    EXPECT_EQ(fe.questions[0].buttons, QuestionButtons::kYesNo);
    EXPECT_EQ(fe.questions[0].defaultAnswer, Answer::kNo);
    // The advice to save the settings follows whichever answer was given.
    ASSERT_EQ(fe.messages.size(), 1u);
    EXPECT_EQ(fe.messages[0].text, T("Saving the settings should fix the 'Input past end of file' error."));
    EXPECT_EQ(fe.messages[0].title, T("Input past end of file"));
    EXPECT_EQ(fe.messages[0].icon, MessageIcon::kInformation);

    // Items 1 to 6 always stay; the boxes up to item 20 stay unless the
    // defaults were asked for.
    EXPECT_EQ(m.txbFolder, T("/data/texts"));
    EXPECT_EQ(m.txbExcludedFragments, T("bak, copy"));
    EXPECT_EQ(m.txbOutputFile, T("/out/report.txt"));
    const bool kept = answer == Answer::kNo;
    EXPECT_EQ(m.count.intShortWordSize, kept ? 6 : 3);
    // The default put in here is 50, the value of SetDefaultValues, and not the 40 of the start-up
    // settings.
    EXPECT_EQ(m.count.intLongWordSize, kept ? 70 : 50);
    EXPECT_EQ(m.count.chkCaseSignificant, kept);
    EXPECT_EQ(m.count.chkAllowWordsWithParentheses, kept);
    // Items after 20 keep their start-up values.
    EXPECT_FALSE(m.count.chkAllowWordsWithPeriods);
    EXPECT_FALSE(m.chkWarnOnOverwrite);
    EXPECT_EQ(m.cboDisplayFormat, 0);
    EXPECT_TRUE(m.wordsFiles.empty());
    EXPECT_EQ(m.source, TextSource::kSingleFile);
    EXPECT_EQ(m.count.intMinNumWordsInPhrase, 4);
    EXPECT_TRUE(m.txbFilterWords.empty());
    EXPECT_TRUE(m.count.blnExcludePhrasesConsistingOnlyOfWordsToIgnore);
  }
}

TEST(RestoreSavedState, RefusesValuesTheControlsCannotTake) {
  // The line member counts from 1, as in the comments of the lists above, and is turned into an
  // index when the value is put in place.
  struct Case { const char* name; size_t line; const char* value; const char* error; };
  // Item k is line k up to item 33 and line k + 1 from item 34 on.
  const Case kCases[] = {
      {"short-word list at 99", 7, "99", "Invalid data"},
      {"short-word list below -1", 7, "-2", "Invalid data"},
      {"long-word list beyond 80", 8, "7", "Invalid data"},
      {"check value 2", 9, "2", "Invalid data"},
      {"check value -1", 14, "-1", "Invalid data"},
      {"word order 2", 30, "2", "Invalid data"},
      {"display format 13", 31, "13", "Invalid data"},
      {"negative number of words files", 33, "-1", "Invalid data"},
      {"more words files than the list holds", 33, "100", "Invalid data"},
      {"source 3", 35, "3", "Invalid data"},
      {"phrase length without selection", 41, "-1", "Invalid data"},
      {"longest phrase beyond 25", 42, "24", "Invalid data"},
      {"frequency beyond 20", 43, "20", "Invalid data"},
      {"language list beyond its entries", 48, "8", "Invalid data"},
      {"a word for a number", 7, "three", "Type mismatch"},
      {"a fraction for a number", 41, "1.5", "Type mismatch"},
      {"a number beyond 16 bits", 43, "70000", "Overflow"},
      {"a check value beyond 16 bits", 9, "1e6", "Overflow"},
  };
  ScratchDir dir;
  for (const Case& c : kCases) {
    std::vector<std::string> lines(kStartUpLines.begin(), kStartUpLines.end());
    lines[c.line - 1] = c.value;
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    Text file = PathText(dir.Write("bad.zova", bytes));
    ScriptedFrontEnd fe;
    SettingsModel m;
    RestoreResult r = RestoreSavedState(file, m, Text(), fe, true);
    EXPECT_EQ(r.code, kRestoreFailed) << c.name;
    // The text tells the kinds of failure apart. A number outside its list is invalid data:
    // frequency 20 is position 19, so 20 is one too far. A word or a fraction is a type mismatch.
    // A number beyond 16 bits is an overflow, and that is found before the range is looked at: 1e6
    // for a check box gives "Overflow", while 2 gives "Invalid data".
    EXPECT_EQ(r.lastError, T(c.error)) << c.name;
    // The restore itself shows nothing for these failures; it hands the text back, and the load
    // command puts it into a message.
    EXPECT_TRUE(fe.messages.empty()) << c.name;
  }
}

TEST(RestoreSavedState, ReportsListsWithoutSelectionAndAcceptsOddButValidValues) {
  // Here the expected result is a code, since a value of -1 is accepted by some lists but may
  // still have to be reported.
  struct Case { const char* name; size_t line; const char* value; int16_t code; };
  const Case kCases[] = {
      {"short-word list", 7, "-1", kRestoredListWithoutSelection},
      {"long-word list", 8, "-1", kRestoredListWithoutSelection},
      {"word order", 30, "-1", kRestoredListWithoutSelection},
      {"display format", 31, "-1", kRestoredListWithoutSelection},
      {"language list", 48, "-1", kRestored},
      {"check value as text", 9, "\"1\"", kRestored},
      {"filter mode 5 is all words", 50, "5", kRestored},
      {"selected position ignored without words files", 34, "4", kRestored},
  };
  ScratchDir dir;
  for (const Case& c : kCases) {
    std::vector<std::string> lines(kStartUpLines.begin(), kStartUpLines.end());
    lines[c.line - 1] = c.value;
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    Text file = PathText(dir.Write("odd.zova", bytes));
    ScriptedFrontEnd fe;
    SettingsModel m;
    // A position of -1 means that nothing is selected. Four of the lists report this with a code
    // of their own, while for the language list it is an ordinary state and the restore counts as
    // complete.
    EXPECT_EQ(RestoreSavedState(file, m, Text(), fe, true).code, c.code) << c.name;
  }
}

TEST(RestoreSavedState, SetsTheLastModeButtonThatIsSetAndClearsTheOthers) {
  struct Case { const char* b50; const char* b51; const char* b52; const char* b53; int16_t mode; };
  const Case kCases[] = {
      {"-1", "0", "0", "0", 1}, {"0", "-1", "0", "0", 2}, {"0", "0", "-1", "0", 3},
      {"0", "0", "0", "-1", 4}, {"1", "0", "0", "7", 4},  // any non-zero number sets its button
      {"-1", "-1", "0", "0", 2},
  };
  ScratchDir dir;
  for (const Case& c : kCases) {
    std::vector<std::string> lines(kStartUpLines.begin(), kStartUpLines.end());
    lines[50] = c.b50;
    lines[51] = c.b51;
    lines[52] = c.b52;
    lines[53] = c.b53;
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    Text file = PathText(dir.Write("mode.zova", bytes));
    ScriptedFrontEnd fe;
    SettingsModel m;
    ASSERT_EQ(RestoreSavedState(file, m, Text(), fe, false).code, kRestored);
    const CountSettings& s = m.count;
    // The flags are added up as 0 or 1 each, so a sum of 1 proves that setting one button cleared
    // the others, even where the file marks two of them.
    int set = s.blnAllowPhrasesConsistingOnlyOfWordsToIgnore + s.blnExcludePhrasesConsistingOnlyOfWordsToIgnore +
              s.blnStripPhrases + s.blnExcludePhrasesContainingAWordToIgnore;
    EXPECT_EQ(set, 1) << c.mode;
    EXPECT_EQ(DeriveIgnoreMode(s), c.mode);
  }
}

TEST(RestoreSavedState, NormalisesTheBoxesAndFollowsTheOutputFile) {
  std::vector<std::string> lines(kEveryItemLines.begin(), kEveryItemLines.end());
  // Index 4 is item 5. The path is emptied while the tick stays in the file, a pair the restore
  // has to bring into line.
  lines[4] = "\"\"";  // no output file, while the disable box (item 28) is ticked
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  ScratchDir dir;
  Text file = PathText(dir.Write("boxes.zova", bytes));

  std::vector<std::string> calls;
  RestoreHooks hooks;
  // The hook gets the box by reference and may rewrite it. Element 0 is the box of include
  // patterns and element 1 the box of excluded fragments; turning them to upper case proves that
  // the change lands in the model.
  hooks.patternBoxLostFocus = [&](int element, Text& box) {
    calls.push_back("pattern " + std::to_string(element) + " " + EncodeUtf8(box));
    box = ToUpper(box);
  };
  hooks.inputFileRestored = [&](const SettingsModel& m) { calls.push_back("input " + EncodeUtf8(m.txbInputFile)); };
  hooks.folderBoxLostFocus = [&](Text& folder) { calls.push_back("folder " + EncodeUtf8(folder)); };
  ScriptedFrontEnd fe;
  SettingsModel m;
  ASSERT_EQ(RestoreSavedState(file, m, Text(), fe, false, hooks).code, kRestored);
  // The order is part of the check: both pattern boxes come first, then the input file, and the
  // folder last.
  EXPECT_THAT(calls, ElementsAre("pattern 0 *.txt, *.htm", "pattern 1 bak, copy",
                                 "input /data/texts/caf\xc3\xa9.txt", "folder /data/texts"));
  EXPECT_EQ(m.txbFilePatterns, T("*.TXT, *.HTM"));
  EXPECT_EQ(m.txbExcludedFragments, T("BAK, COPY"));
  EXPECT_FALSE(m.chkDisableOutputToFile);
  // The language list is restored as stored, and changes nothing else.
  EXPECT_EQ(m.cboCommonWordsLanguages, 3);
  EXPECT_TRUE(m.count.blnExcludePhrasesContainingAWordToIgnore);
}

TEST(RestoreSavedState, OffersToLoadTheSelectedWordsFile) {
  ScratchDir dir;
  Text file = PathText(dir.Write("words.zova", Lines(kEveryItemLines)));
  // The three cases are accepting with a successful read, accepting with a failed one, and
  // declining, where the value of readSucceeds plays no part.
  struct Case { Answer answer; bool readSucceeds; int16_t code; };
  const Case kCases[] = {
      {Answer::kYes, true, kRestored}, {Answer::kYes, false, kRestoredWordsFileFailed}, {Answer::kNo, true, kRestored}};
  for (const Case& c : kCases) {
    int reads = 0, declines = 0;
    RestoreHooks hooks;
    hooks.readSelectedWordsFile = [&](SettingsModel& m) {
      ++reads;
      // The list and its selection must already be in the model when the hook runs, because the
      // hook finds the file to read through them.
      EXPECT_EQ(m.wordsFiles[static_cast<size_t>(m.selectedWordsFile)], T("/w/b.txt"));
      return c.readSucceeds;
    };
    hooks.wordsFileDeclined = [&](SettingsModel&) { ++declines; };
    ScriptedFrontEnd fe;
    fe.Script({c.answer});
    SettingsModel m;
    EXPECT_EQ(RestoreSavedState(file, m, Text(), fe, true, hooks).code, c.code);
    ASSERT_EQ(fe.questions.size(), 1u);
    EXPECT_EQ(fe.questions[0].text, T("Do you wish to load the words-to-ignore file\r\n/w/b.txt ?"));
    EXPECT_EQ(fe.questions[0].title, T("Load file?"));
    EXPECT_EQ(fe.questions[0].buttons, QuestionButtons::kYesNo);
    if (c.answer == Answer::kYes) {
      EXPECT_EQ(reads, 1);
      // A failed read changes the returned code but leaves the selection and the stored mode as
      // they are.
      EXPECT_EQ(m.selectedWordsFile, 1);
      EXPECT_TRUE(m.count.blnExcludePhrasesContainingAWordToIgnore);
    } else {
      EXPECT_EQ(declines, 1);
      // Declining removes the selection but keeps both paths in the list, so the file can still be
      // picked later. The mode stored in the file gives way to mode 1, and the language list goes
      // to its entry for no language.
      EXPECT_EQ(m.selectedWordsFile, -1);
      EXPECT_EQ(m.wordsFiles.size(), 2u);
      EXPECT_EQ(m.cboCommonWordsLanguages, kLanguageListNone);
      EXPECT_EQ(DeriveIgnoreMode(m.count), 1);
      EXPECT_FALSE(m.count.blnExcludePhrasesContainingAWordToIgnore);
    }
  }
}

TEST(RestoreSavedState, LeavesTheSettingsAloneWhenThereIsNoFile) {
  ScratchDir dir;
  ScriptedFrontEnd fe;
  SettingsModel m = StartUpSettings();
  m.txbFolder = T("/kept");
  EXPECT_EQ(RestoreSavedState(PathText(dir.path() / "missing.zova"), m, Text(), fe, true).code,
            kRestoreFileNotFound);
  // An empty path means the state file given as the third argument, which does not exist here
  // either.
  EXPECT_EQ(RestoreSavedState(Text(), m, PathText(dir.path() / "zova.usr"), fe, true).code, kRestoreFileNotFound);
  EXPECT_EQ(m.txbFolder, T("/kept"));
  EXPECT_TRUE(fe.messages.empty());
  // A folder where the file should be cannot be read.
  RestoreResult r = RestoreSavedState(PathText(dir.path()), m, Text(), fe, true);
  EXPECT_EQ(r.code, kRestoreFailed);
  EXPECT_EQ(r.lastError, T("Is a directory"));
  // Nor can a named pipe, which must not keep the program waiting.
  std::filesystem::path pipe = dir.path() / "pipe.zova";
  // Opening a named pipe for reading normally blocks until some other process opens it for
  // writing. No one does so here, so a plain open would hang the test instead of failing it.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  r = RestoreSavedState(PathText(pipe), m, Text(), fe, true);
  EXPECT_EQ(r.code, kRestoreFailed);
  EXPECT_EQ(r.lastError, T("Invalid data"));
}

TEST(SaveState, UsesTheStateFileWhenNoPathIsGiven) {
  ScratchDir dir;
  Text stateFile = PathText(dir.path() / "Tolvane" / "zova.usr");
  SettingsModel m = StartUpSettings();
  m.txbFolder = T("/texts");
  // The folder Tolvane does not exist yet, so saving to the state file has to create it. The path
  // is left empty in both calls, which makes them use the state file.
  ASSERT_EQ(SaveState(Text(), m, stateFile), Text());
  ScriptedFrontEnd fe;
  SettingsModel back;
  ASSERT_EQ(RestoreSavedState(Text(), back, stateFile, fe, false).code, kRestored);
  EXPECT_EQ(back.txbFolder, T("/texts"));
}

TEST(StateFilePath, IsZovaUsrInTheTolvaneDataFolder) {
  ScratchDir dir;
  // The value is copied into a string at once, because the pointer from getenv may no longer be
  // valid after setenv.
  std::string old = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  Text path = StateFilePath();
  // The variable is put back before the checks, so that other tests in the same process see their
  // usual data folder.
  if (old.empty()) unsetenv("XDG_DATA_HOME"); else setenv("XDG_DATA_HOME", old.c_str(), 1);
  EXPECT_EQ(path, PathText(dir.path() / "Tolvane" / "zova.usr"));
  // Asking for the path is enough to create the folder; nothing has been saved at this point.
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "Tolvane"));
}

// The save commands report a failure and leave an earlier file as it was.
TEST(SaveCommands, ReportEveryFailureAndKeepTheEarlierFile) {
  ScratchDir dir;
  SettingsModel m = StartUpSettings();
  {
    ScriptedFrontEnd fe;
    // For a file named by the user a missing folder is an error and is not created, unlike the
    // folder of the state file.
    EXPECT_FALSE(SaveSettingsToFile(PathText(dir.path() / "no-such-folder" / "s.zova"), m, fe));
    ASSERT_EQ(fe.messages.size(), 1u);
    EXPECT_EQ(fe.messages[0].text, T("Error when attempting to save state: No such file or directory"));
    EXPECT_EQ(fe.messages[0].title, T("Save settngs"));
    EXPECT_EQ(fe.messages[0].icon, MessageIcon::kExclamation);
    // The label is emptied before the attempt and then set to the outcome, so an old caption
    // cannot be taken for the result of this save.
    EXPECT_THAT(fe.Captions(StatusLabel::kState), ElementsAre(Text(), T("Error saving to")));
  }
  {
    ScriptedFrontEnd fe;
    // The state file's folder is made when missing, but not through a file.
    dir.Write("plain-file", "x");
    EXPECT_FALSE(SaveSettingsToStateFile(m, PathText(dir.path() / "plain-file" / "Tolvane" / "zova.usr"), fe));
    ASSERT_EQ(fe.messages.size(), 1u);
    EXPECT_EQ(fe.messages[0].text, T("Error when attempting to save state: Not a directory"));
    EXPECT_EQ(fe.messages[0].title, T("Save state"));
  }
  {
    ScriptedFrontEnd fe;
    Text file = PathText(dir.path() / "good.zova");
    EXPECT_TRUE(SaveSettingsToFile(file, m, fe));
    EXPECT_TRUE(fe.messages.empty());
    EXPECT_THAT(fe.Captions(StatusLabel::kState), ElementsAre(Text(), T("Settings saved to")));
    EXPECT_TRUE(SaveSettingsToStateFile(m, file, fe));
  }
  // A write that fails half way (here: the file-size limit, as a full disk
  // would) leaves the earlier file whole and no temporary file behind.
  std::filesystem::path earlier = dir.Write("earlier.zova", "earlier content\r\n");
  SettingsModel big = m;
  // The 4000 characters take at least as many bytes, well beyond the limit of 1000 set below, so
  // the write cannot be completed.
  big.txbWordsToIgnoreOrCount = Text(4000, U'w');
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &small);
  ScriptedFrontEnd fe;
  bool saved = SaveSettingsToFile(PathText(earlier), big, fe);
  // The limit and the signal handling hold for the whole process, so they are restored before any
  // check that might leave the test early.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  ASSERT_EQ(fe.messages.size(), 1u);
  EXPECT_EQ(fe.messages[0].text, T("Error when attempting to save state: File too large"));
  EXPECT_EQ(ReadBytes(earlier), "earlier content\r\n");
  int files = 0;
  // Adding the bool counts regular files, which a leftover temporary file would raise above three.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 3);  // plain-file, good.zova and earlier.zova
}

TEST(SaveState, RefusesSettingsThatWouldNotReadBack) {
  // Each change makes a state that the file layout cannot express or the reader would refuse. A
  // long-word size of 45, for one, has no position in a list that goes in steps of ten.
  struct Case { const char* name; std::function<void(SettingsModel&)> change; };
  const Case kCases[] = {
      {"long words 45", [](SettingsModel& m) { m.count.intLongWordSize = 45; }},
      {"short words 1", [](SettingsModel& m) { m.count.intShortWordSize = 1; }},
      {"phrases of 26", [](SettingsModel& m) { m.count.intMaxNumWordsInPhrase = 26; }},
      {"frequency 0", [](SettingsModel& m) { m.count.intMFPThresholdFrequency = 0; }},
      {"format 13", [](SettingsModel& m) { m.cboDisplayFormat = 13; }},
      {"selection beyond the words files", [](SettingsModel& m) { m.selectedWordsFile = 0; }},
      {"100 words files", [](SettingsModel& m) { m.wordsFiles.assign(100, T("/w.txt")); }},
  };
  ScratchDir dir;
  std::filesystem::path file = dir.Write("kept.zova", "kept\r\n");
  for (const Case& c : kCases) {
    SettingsModel m = StartUpSettings();
    c.change(m);
    EXPECT_EQ(SaveState(PathText(file), m, Text()), T("Error when attempting to save state: Invalid data")) << c.name;
    // The settings have to be checked before the target is replaced, so the earlier content is
    // still there after a refusal.
    EXPECT_EQ(ReadBytes(file), "kept\r\n") << c.name;
  }
}

TEST(SaveState, ReplacesAnEarlierFileAndKeepsItsPermissions) {
  ScratchDir dir;
  std::filesystem::path file = dir.Write("keep.zova", "old\r\n");
  // Read and write for the owner alone differs from the mode a new file commonly gets, so a
  // replacement that did not take over the mode would show.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ASSERT_EQ(SaveState(PathText(file), StartUpSettings(), Text()), Text());
  EXPECT_EQ(ReadBytes(file), Lines(kStartUpLines));
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(LoadSettingsFromFile, ReportsEachFailureAndResetsTheSettings) {
  struct Case { const char* name; size_t line; const char* value; const char* message; };
  const Case kCases[] = {
      {"short-word list without selection", 7, "-1", "Invalid combo box index."},
      {"display format without selection", 31, "-1", "Invalid combo box index."},
      {"short-word list at 99", 7, "99", "Error when attempting to load settings: Invalid data"},
      {"a word for a number", 8, "x", "Error when attempting to load settings: Type mismatch"},
      {"selected words file beyond the list", 36, "2", "Error when attempting to load settings: Invalid data"},
      {"a number beyond 16 bits", 43, "99999", "Error when attempting to load settings: Overflow"},
  };
  ScratchDir dir;
  for (const Case& c : kCases) {
    std::vector<std::string> lines(kEveryItemLines.begin(), kEveryItemLines.end());
    lines[c.line - 1] = c.value;
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    Text file = PathText(dir.Write("bad.zova", bytes));
    ScriptedFrontEnd fe;
    fe.Script({Answer::kNo});  // keep the words-to-ignore files
    SettingsModel m = StartUpSettings();
    // A folder set before the load, which neither survives nor is replaced by the file's own: the
    // reset after the failure empties it.
    m.txbFolder = T("/before");
    LoadSettingsFromFile(file, m, fe);
    ASSERT_EQ(fe.messages.size(), 1u) << c.name;
    EXPECT_EQ(fe.messages[0].text, T(c.message)) << c.name;
    EXPECT_EQ(fe.messages[0].title, T("Load settings")) << c.name;
    EXPECT_EQ(fe.messages[0].icon, MessageIcon::kExclamation) << c.name;
    EXPECT_THAT(fe.Captions(StatusLabel::kState), ElementsAre(Text(), T("Error loading from"))) << c.name;
    // Reset to the program's defaults: the folder and input file emptied,
    // the lists at their defaults; the output file stays.
    EXPECT_TRUE(m.txbFolder.empty()) << c.name;
    EXPECT_TRUE(m.txbInputFile.empty()) << c.name;
    EXPECT_EQ(m.count.intShortWordSize, 3) << c.name;
    // The reset gives the start-up value of 40, not the 50 that SetDefaultValues would leave.
    EXPECT_EQ(m.count.intLongWordSize, 40) << c.name;
    EXPECT_EQ(m.cboDisplayFormat, 0) << c.name;
    EXPECT_EQ(m.source, TextSource::kSingleFile) << c.name;
    // This path comes from item 5 of the damaged file, so the reset works on the partly restored
    // settings and does not bring back those from before the load.
    EXPECT_EQ(m.txbOutputFile, T("/out/report.txt")) << c.name;
    // The words-to-ignore files were restored before the failure only when
    // it came after them; with files, the reset asks whether to clear them.
    if (!m.wordsFiles.empty()) {
      ASSERT_EQ(fe.questions.size(), 1u) << c.name;
      EXPECT_EQ(fe.questions[0].text, T("Do you wish to clear all words-to-ignore files?")) << c.name;
      EXPECT_EQ(fe.questions[0].title, T("Reinitialize")) << c.name;
    }
  }
}

TEST(LoadSettingsFromFile, LoadsWithoutOfferingTheWordsFile) {
  ScratchDir dir;
  Text file = PathText(dir.Write("good.zova", Lines(kEveryItemLines)));
  ScriptedFrontEnd fe;
  int reads = 0;
  RestoreHooks hooks;
  // The hook would count itself and report success if called; the count of 0 below shows that the
  // load command does not offer the selected words file.
  hooks.readSelectedWordsFile = [&](SettingsModel&) { return ++reads > 0; };
  SettingsModel m = StartUpSettings();
  EXPECT_EQ(LoadSettingsFromFile(file, m, fe, hooks), kRestored);
  EXPECT_TRUE(fe.messages.empty());
  EXPECT_TRUE(fe.questions.empty());
  EXPECT_EQ(reads, 0);
  EXPECT_THAT(m.wordsFiles, ElementsAre(T("/w/a.txt"), T("/w/b.txt")));
  EXPECT_THAT(fe.Captions(StatusLabel::kState), ElementsAre(Text(), T("Settings loaded from")));
}

TEST(LoadSettingsFromFile, ReportsAMissingFileWithoutChangingAnything) {
  ScratchDir dir;
  ScriptedFrontEnd fe;
  SettingsModel m = StartUpSettings();
  m.txbFolder = T("/before");
  // A missing file is reported like other failures, but without the reset that follows a damaged
  // one: nothing was read, so the folder set above must remain.
  EXPECT_EQ(LoadSettingsFromFile(PathText(dir.path() / "missing.zova"), m, fe), kRestoreFileNotFound);
  ASSERT_EQ(fe.messages.size(), 1u);
  EXPECT_EQ(fe.messages[0].text, T("Error when attempting to load settings: File not found"));
  EXPECT_EQ(fe.messages[0].title, T("Load settings"));
  EXPECT_EQ(m.txbFolder, T("/before"));
  EXPECT_THAT(fe.Captions(StatusLabel::kState), ElementsAre(Text(), T("Error loading from")));
}

TEST(SettingsModel, DefaultsAndReinitializeLeaveWhatTheyShould) {
  SettingsModel m = StartUpSettings();
  EXPECT_EQ(m.count.intLongWordSize, 40);
  SetDefaultValues(m);
  // The long-word size is the value that tells the defaults from the start-up settings; it is 50
  // after this call and must be back at 40 after ReinitializeSettings below.
  EXPECT_EQ(m.count.intLongWordSize, 50);

  m.txbFolder = T("/f");
  m.txbInputFile = T("/f/a.txt");
  m.txbFilePatterns = T("*.txt");
  m.txbExcludedFragments = T("bak");
  m.txbOutputFile = T("/o.txt");
  m.txbFilterWords = T("x");
  m.txbWordsToIgnoreOrCount = T("ibid");
  m.count.intMinNumWordsInPhrase = 3;
  m.count.chkCaseSignificant = true;
  m.chkDisplayRelativeFrequency = true;
  m.cboDisplayFormat = 7;
  m.source = TextSource::kFolder;
  m.wordsFiles = {T("/w/a.txt"), T("/w/b.txt")};
  m.selectedWordsFile = 0;
  for (Answer answer : {Answer::kNo, Answer::kYes}) {
    // Each answer works on a copy, so the second round starts from the same filled settings as the
    // first.
    SettingsModel r = m;
    ScriptedFrontEnd fe;
    fe.Script({answer});
    ReinitializeSettings(r, fe);
    ASSERT_EQ(fe.questions.size(), 1u);
    EXPECT_EQ(r.wordsFiles.empty(), answer == Answer::kYes);
    EXPECT_TRUE(r.txbFolder.empty());
    EXPECT_TRUE(r.txbInputFile.empty());
    EXPECT_TRUE(r.txbFilePatterns.empty());
    EXPECT_TRUE(r.txbFilterWords.empty());
    EXPECT_TRUE(r.txbWordsToIgnoreOrCount.empty());
    // The excluded fragments, the output file and the phrase length are outside the reset and keep
    // the values set above, whichever answer was given.
    EXPECT_EQ(r.txbExcludedFragments, T("bak"));
    EXPECT_EQ(r.txbOutputFile, T("/o.txt"));
    EXPECT_EQ(r.count.intMinNumWordsInPhrase, 3);
    EXPECT_FALSE(r.count.chkCaseSignificant);
    EXPECT_FALSE(r.chkDisplayRelativeFrequency);
    EXPECT_EQ(r.cboDisplayFormat, 0);
    EXPECT_EQ(r.source, TextSource::kSingleFile);
    EXPECT_EQ(r.count.intLongWordSize, 40);
  }
  // With no words-to-ignore files there is nothing to ask.
  SettingsModel empty = StartUpSettings();
  ScriptedFrontEnd fe;
  ReinitializeSettings(empty, fe);
  EXPECT_TRUE(fe.questions.empty());
}

}  // namespace
}  // namespace quenlark

namespace quenlark {
namespace {

// Any damage to a file, a cut anywhere or bytes changed at random, ends in
// a result the load command knows how to report, never in a crash.
TEST(RestoreSavedState, SurvivesFilesCutAnywhereOrDamaged) {
  const std::string full = Lines(kEveryItemLines);
  ScratchDir dir;
  // The cuts run from an empty file to three bytes short of the full one. A cut of just the final
  // CR LF would leave the last item, -1, complete, and so is left out.
  for (size_t length = 0; length + 2 < full.size(); ++length) {
    Text file = PathText(dir.Write("cut.zova", full.substr(0, length)));
    ScriptedFrontEnd fe;
    SettingsModel m;
    RestoreResult r = RestoreSavedState(file, m, Text(), fe, true);
    // A cut may also end between two items. The restore then asks about the default values and
    // does not fail, so either outcome is accepted.
    bool askedPastEnd = fe.questions.size() == 1 && fe.questions[0].title == T("Error restoring saved state");
    EXPECT_TRUE(r.code == kRestoreFailed || askedPastEnd) << "cut at " << length;
  }
  // The fixed seed makes each run damage the file in the same ways, so a round number in a failure
  // message can be repeated.
  uint32_t seed = 12345;
  // A linear congruential generator; its arithmetic is unsigned, so the product wraps around
  // modulo 2 to the power 32 with a defined result.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  const char kBytes[] = {'"', '\r', '\n', '-', '9', '0', 'x', ' ', '\0', '\x80'};
  for (int round = 0; round < 2000; ++round) {
    std::string damaged = full;
    int changes = 1 + static_cast<int>(next() % 4);
    for (int k = 0; k < changes; ++k) {
      // The shift drops the lowest bits, which repeat after a few steps in such a generator. The
      // modulus cannot be zero, as at most four bytes are erased from a text of several hundred.
      size_t at = (next() >> 8) % damaged.size();
      char byte = kBytes[(next() >> 8) % sizeof kBytes];
      switch ((next() >> 8) % 3) {
        case 0: damaged[at] = byte; break;
        case 1: damaged.insert(at, 1, byte); break;
        default: damaged.erase(at, 1); break;
      }
    }
    Text file = PathText(dir.Write("damaged.zova", damaged));
    ScriptedFrontEnd fe;
    SettingsModel m;
    RestoreResult r = RestoreSavedState(file, m, Text(), fe, true);
    // The result codes form a range from kRestored to kRestoreFailed, so two comparisons show that
    // the result is one a caller can expect.
    EXPECT_GE(r.code, kRestored) << round;
    EXPECT_LE(r.code, kRestoreFailed) << round;
    // The error text is present exactly when the restore failed; a text without a failure, or a
    // failure without a text, breaks the rule.
    EXPECT_EQ(r.code == kRestoreFailed, !r.lastError.empty()) << round;
    EXPECT_LE(m.wordsFiles.size(), static_cast<size_t>(kMaxStoredWordsFiles)) << round;
    // The size is converted to int because a selection of -1 compared with an unsigned size would
    // become a huge number. For an empty list the selection must be below 0.
    EXPECT_LT(m.selectedWordsFile, static_cast<int>(m.wordsFiles.size())) << round;
  }
}

}  // namespace
}  // namespace quenlark
