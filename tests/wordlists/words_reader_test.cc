/*
 * Feeds word files to ReadWords and checks the list it builds, the counters and flags it sets and
 * the entries it leaves in the file list. A test writes bytes to a scratch folder, adds the path
 * to the harness's file list and calls ReadWords, which takes the entry added last; the words then
 * sit in h.lists in lower case, sorted and without repeats. BinarySearchWord is tried on such a
 * list because its positions depend on that order. The shipped common-word files are also read by
 * RawLines, so that two independent readings can be compared.
 */
#include "wordlists/words_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "engine/word_lookup.h"
#include "sources/path_utilities.h"
#include "support/test_paths.h"
#include "wordlists/word_lists_harness.h"

namespace quenlark {
namespace {

using testing::ScratchDir;
using testing::WordListsHarness;

std::vector<Text> Words(std::initializer_list<const char*> words) {
  std::vector<Text> out;
  for (const char* w : words) out.push_back(T(w));
  return out;
}

// Reads `bytes` as a words-to-ignore file with the count's allow boxes all
// unticked (the reading must not depend on them).
std::vector<Text> ReadFile(const std::string& bytes, ReadWordsResult* result = nullptr) {
  ScratchDir dir;
  WordListsHarness h(testing::DataDir());
  h.engine.settings.chkAllowWordsWithHyphens = false;
  // The allowed characters are worked out from the settings, so they are rebuilt after the hyphen
  // box is changed; otherwise the change would not reach them.
  h.engine.settings.AllowedExtraChars = BuildAllowedExtraChars(h.engine.settings);
  auto path = dir.Write("list.txt", bytes);
  h.settings.wordsFileList().AddToList(PathToText(path), false, h.fe);
  ReadWordsResult r = ReadWords(h.engine, h.settings.wordsFileList());
  if (result) *result = r;
  // The count is kept apart from the vector, so the two must agree after any reading, whatever the
  // file held.
  EXPECT_EQ(h.lists.lngNumWordsToIgnore, static_cast<int32_t>(h.lists.WordsToIgnore.size()));
  return h.lists.WordsToIgnore;
}

TEST(ReadWords, SplitsFoldsAndSkipsComments) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<Text> words;
  };
  // Expected words stand in code-point order, not file order: "3rd" comes before "o'clock", and
  // U+00E9 before U+0153. Without a byte-order mark the bytes count as Windows-1252, so \x8C
  // becomes U+0152 and then folds to U+0153. Some literals are split in two because a hex escape
  // would otherwise swallow a following letter such as the f of "für".
  const Case kCases[] = {
      {"one entry for all cases", "The the THE\r\n", Words({"the"})},
      {"line comment", "co-op // not these words\r\n", Words({"co-op"})},
      {"block comment over two lines", "/* none\r\nof these */\r\n", Words({})},
      {"words around a block comment", "alpha /* one\r\ntwo */ beta\r\n", Words({"alpha", "beta"})},
      {"extra characters whatever the boxes say", "o'clock 3rd\r\n", Words({"3rd", "o'clock"})},
      {"comments only", "// common words\r\n/* none\r\n*/ // here\r\n", Words({})},
      {"accented capitals", "\xC9T\xC9 \x8Cuvre\r\n", Words({"\u00E9t\u00E9", "\u0153uvre"})},
      {"wildcards", "th~ ?he x\r\n", Words({"?he", "th~", "x"})},
      {"separators and stripped ends", "one;two, three (four)\r\n",
       Words({"four", "one", "three", "two"})},
      {"LF line ends", "beta\nalpha\n", Words({"alpha", "beta"})},
      {"CR line ends", "beta\ralpha\r", Words({"alpha", "beta"})},
      {"blank and indented lines", "\r\n   \r\n  gamma  \r\n", Words({"gamma"})},
      {"angle brackets separate", "<tag> word\r\n", Words({"tag", "word"})},
      {"no word is too long", std::string(150, 'q') + "\r\n", {Text(150, U'q')}},
      // A UTF-8 list is folded like UTF-8 text, byte-order mark included.
      {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" "f\xC3\xBCr \xC3\x9C" "ber\r\n",
       Words({"f\u00FCr", "\u00FCber"})},
  };
  for (const Case& c : kCases) {
    ReadWordsResult result;
    EXPECT_EQ(ReadFile(c.bytes, &result), c.words) << c.name;
    // A file that yields no words, such as one with comments only, still counts as read; refusal
    // is a different outcome.
    EXPECT_EQ(result, ReadWordsResult::kRead) << c.name;
  }
}

TEST(ReadWords, NotesWildcardsAndReplacesTheLastCountsTable) {
  ScratchDir dir;
  WordListsHarness h(testing::DataDir());
  // Both flags start out true, as if left by an earlier count and an earlier list, so the checks
  // below prove that the reading resets them.
  h.engine.state.blnWordsGot = true;
  h.lists.blnWordsToIgnoreFileContainsWildcards = true;
  auto plain = dir.Write("plain.txt", "alpha beta\r\n");
  h.settings.wordsFileList().AddToList(PathToText(plain), false, h.fe);
  ASSERT_EQ(ReadWords(h.engine, h.settings.wordsFileList()), ReadWordsResult::kRead);
  EXPECT_FALSE(h.lists.blnWordsToIgnoreFileContainsWildcards);
  EXPECT_FALSE(h.engine.state.blnWordsGot);
  EXPECT_FALSE(h.engine.state.blnReadingWords);
  EXPECT_EQ(h.engine.output.text(), T("Now reading words to ignore . . . "));

  auto wild = dir.Write("wild.txt", "un~able\r\n");
  h.settings.wordsFileList().AddToList(PathToText(wild), false, h.fe);
  ASSERT_EQ(ReadWords(h.engine, h.settings.wordsFileList()), ReadWordsResult::kRead);
  EXPECT_TRUE(h.lists.blnWordsToIgnoreFileContainsWildcards);
}

TEST(ReadWords, ARefusedFileChangesNothing) {
  ScratchDir dir;
  WordListsHarness h(testing::DataDir());
  // A word already in force shows whether a refused reading touches the list or its count.
  h.lists.WordsToIgnore = Words({"kept"});
  h.lists.lngNumWordsToIgnore = 1;
  auto empty = dir.Write("empty.txt", "");
  h.settings.wordsFileList().AddToList(PathToText(empty), false, h.fe);
  EXPECT_EQ(ReadWords(h.engine, h.settings.wordsFileList()), ReadWordsResult::kRefused);
  ASSERT_EQ(h.fe.messages.size(), 1u);
  EXPECT_EQ(h.fe.messages[0].text, T("File ") + PathToText(empty) + T(" is zero-length."));
  EXPECT_EQ(h.lists.WordsToIgnore, Words({"kept"}));
  EXPECT_EQ(h.lists.lngNumWordsToIgnore, 1);
  // ReadWords leaves the refused entry in the file list, so taking it out again is up to the
  // caller.
  EXPECT_EQ(h.settings.wordsFileList().size(), 1);
}

TEST(ReadWords, AStopRemovesTheFileAndLeavesNoFileWords) {
  ScratchDir dir;
  WordListsHarness h(testing::DataDir());
  std::string many;
  // The two letters come from i % 26 and i / 26, so all 200 words differ: 0 gives "wordaa", 27
  // gives "wordbb" and 199 gives "wordrh".
  for (int i = 0; i < 200; ++i) many += "word" + std::string(1, char('a' + i % 26)) + std::string(1, char('a' + i / 26)) + "\r\n";
  auto file = dir.Write("many.txt", many);
  h.settings.wordsFileList().AddToList(PathToText(file), false, h.fe);
  h.fe.stopAfterYields = 20;
  bool began = false, ended = false;
  ReadingHooks hooks{[&] { began = true; }, [&] { ended = true; }};
  // The end hook must run after a stop too, or whatever the begin hook set up would stay in place.
  EXPECT_EQ(ReadWords(h.engine, h.settings.wordsFileList(), hooks), ReadWordsResult::kStopped);
  EXPECT_TRUE(began);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(h.settings.wordsFileList().empty());
  EXPECT_EQ(h.lists.lngNumWordsToIgnore, 0);
  // The stop request is used up by the reading it ended; left set, it could end the next operation
  // as well.
  EXPECT_FALSE(h.engine.state.blnStop);
}

TEST(ReadWords, ShowsTheNumberOfWordsReadSoFar) {
  ScratchDir dir;
  WordListsHarness h(testing::DataDir());
  std::string text;
  // Makes 25 different words, "wa" to "wy", all on one line, so the progress figure cannot be a
  // count of lines.
  for (int i = 0; i < 25; ++i) text += "w" + std::string(1, char('a' + i)) + " ";
  auto file = dir.Write("w.txt", text + "\r\n");
  h.settings.wordsFileList().AddToList(PathToText(file), false, h.fe);
  ASSERT_EQ(ReadWords(h.engine, h.settings.wordsFileList()), ReadWordsResult::kRead);
  std::vector<Text> shown;
  // Blank captions are passed over, as they carry no figure. What remains shows a step of ten: 10
  // and 20 appear, and the last five words bring no further caption.
  for (const Text& caption : h.fe.Captions(StatusLabel::kNumberOfWords))
    if (!caption.empty()) shown.push_back(caption);
  EXPECT_EQ(shown, (std::vector<Text>{T("Number of words read so far: 10"),
                                      T("Number of words read so far: 20")}));
}

TEST(BinarySearchWord, FindsWordsOfAFileList) {
  std::vector<Text> list = ReadFile("the of and\r\n");
  // Stops the test here if the order is wrong, since the positions below would mean nothing.
  ASSERT_EQ(list, Words({"and", "of", "the"}));
  struct Case {
    const char* key;
    bool found;
    int32_t position;
  };
  // Positions count from 1. For a missing word the result is minus the place where it would go in:
  // "or" belongs between "of" and "the", hence -3, and "zoo" belongs after all three, hence -4. As
  // no place is 0, the sign tells the two outcomes apart.
  const Case kCases[] = {{"and", true, 1}, {"of", true, 2}, {"the", true, 3}, {"or", false, -3},
                         {"a", false, -1}, {"zoo", false, -4}, {"an", false, -1},
                         {"nor", false, -2}};
  for (const Case& c : kCases) {
    WordSearchResult r = BinarySearchWord(T(c.key), list, 3, 1);
    EXPECT_EQ(r.found, c.found) << c.key;
    EXPECT_EQ(r.position, c.position) << c.key;
  }
}

// The words of a common-word file, read here without the program's scanner:
// every line that is not a "//" comment is one word.
std::vector<std::string> RawLines(const std::filesystem::path& path) {
  // Binary mode keeps the CR on every platform, and the loop strips it by hand.
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A comment is recognised at the start of a line only; one placed after a word would be taken
    // as part of that word.
    if (line.empty() || line.starts_with("//")) continue;
    lines.push_back(line);
  }
  return lines;
}

std::vector<Text> ReadCommonFile(const char* name, double* seconds = nullptr) {
  WordListsHarness h(testing::DataDir());
  h.settings.wordsFileList().AddToList(PathToText(testing::DataDir() / name), false, h.fe);
  // The clock starts after the harness is built, so the time covers the reading and not the
  // set-up.
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadWords(h.engine, h.settings.wordsFileList()), ReadWordsResult::kRead) << name;
  if (seconds) *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return h.lists.WordsToIgnore;
}

TEST(CommonWordFiles, EveryWordIsReadBackWhole) {
  const char* kLanguageFiles[] = {"cwds_en.txt", "cwds_de.txt", "cwds_es.txt",
                                  "cwds_pt.txt", "cwds_it.txt", "cwds_fr.txt"};
  const int kSizes[] = {153, 231, 313, 203, 279, 155};
  std::set<Text> all;
  for (int i = 0; i < 6; ++i) {
    // The set sorts and drops repeats just as the reader should, but does not fold case, so the
    // shipped files have to hold their words in lower case.
    std::set<Text> expected;
    for (const std::string& line : RawLines(testing::DataDir() / kLanguageFiles[i]))
      expected.insert(DecodeWindows1252(line));
    EXPECT_EQ(static_cast<int>(expected.size()), kSizes[i]) << kLanguageFiles[i];
    std::vector<Text> read = ReadCommonFile(kLanguageFiles[i]);
    EXPECT_EQ(read, std::vector<Text>(expected.begin(), expected.end())) << kLanguageFiles[i];
    all.insert(expected.begin(), expected.end());
  }
  // The union file: every word of the six, once.
  std::vector<std::string> unionLines = RawLines(testing::DataDir() / "cwds_en_de_es_pt_it_fr.txt");
  // Repeats are sought in the raw lines because the reader would merge them unnoticed.
  std::set<std::string> distinct(unionLines.begin(), unionLines.end());
  EXPECT_EQ(distinct.size(), unionLines.size()) << "duplicates in the union file";
  double seconds = 0;
  std::vector<Text> read = ReadCommonFile("cwds_en_de_es_pt_it_fr.txt", &seconds);
  EXPECT_EQ(read, std::vector<Text>(all.begin(), all.end()));
  // The six sizes add up to 1334; the union is 112 smaller because some words occur in more than
  // one language.
  EXPECT_EQ(read.size(), 1222u);
  // Reading all six languages into the sorted list is quick.
  EXPECT_LT(seconds, 0.5);
  std::cout << "union file read in " << seconds * 1000 << " ms\n";
}

}  // namespace
}  // namespace quenlark
