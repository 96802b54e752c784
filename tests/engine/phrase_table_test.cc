/*
 * Checks the phrase table against short texts whose counts and orders can be worked out by hand.
 * Most tests take the engine's path: Shape sets the phrase lengths and minimum frequency,
 * BeginCount starts the count, a scan fills the table, and then the key sort or the whole
 * completion runs before the table is read. One test drives PhraseTable directly, beside a small
 * model of the expected file entries. Table positions start at 1, so 0 can stand for no file, no
 * rank or the end of the chain.
 */
#include "engine/phrase_table.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "engine/engine_fixture.h"

namespace quenlark {
namespace {

using testing::CountAndList;
using testing::EngineFrontEnd;
using testing::ListedPhrase;
using testing::TableOrder;
using testing::U8;
using Phrases = std::vector<std::string>;
using Listed = std::vector<ListedPhrase>;

// Call this before the count begins. Short words are let in because nearly all the texts are built
// from words of one to three letters.
void Shape(CountSettings& s, int min, int max, int minFrequency) {
  s.intMinNumWordsInPhrase = static_cast<int16_t>(min);
  s.intMaxNumWordsInPhrase = static_cast<int16_t>(max);
  s.intMFPThresholdFrequency = static_cast<int16_t>(minFrequency);
  s.chkIgnoreShortWords = false;
}

TEST(PhraseTable, FrequencyAndFileStrings) {
  EngineFrontEnd fe;
  CountEngine engine(fe);
  Shape(engine.settings, 2, 2, 1);
  engine.BeginCount();
  // The periods keep "b a" from forming, so three occurrences make one record. A clipboard text
  // still counts as one file, numbered 0, and each number in the strings takes five digits.
  DoItFromClipboard(engine, T("a b. a b. a b"));
  ASSERT_EQ(engine.table.size(), 1);
  PhraseRecord r = engine.table.Record(1);
  EXPECT_EQ(r.frequency, 3);
  EXPECT_EQ(r.numberOfFiles, 1);
  EXPECT_EQ(U8(r.fileNumbers), "00000");
  EXPECT_EQ(U8(r.perFileCounts), "00003");
}

// Scans each text as one file of a folder count, in turn.
void ScanAsFolder(CountEngine& engine, std::initializer_list<std::pair<const char*, const char*>> files) {
  engine.BeginCount();
  engine.ResetPhraseTable();
  engine.state.blnSourceIsFolder = true;
  // The first file that yields a phrase becomes number 1, so counting starts from 0.
  engine.state.lngCurrentFileNumber = 0;
  for (const auto& [path, text] : files) {
    engine.state.strCurrentInputFile = T(path);
    // The texts passed in have no closing period, so the last words of one file could otherwise
    // join the first words of the next into a phrase found in neither.
    engine.ResetPhrases();
    engine.ScanText(T(text));
  }
}

TEST(PhraseTable, FolderCountNumbersOnlyFilesWithPhrases) {
  EngineFrontEnd fe;
  CountEngine engine(fe);
  Shape(engine.settings, 2, 2, 1);
  // With two-word phrases, "a b a b" holds "a b" twice and "x" holds no phrase. The second file
  // therefore takes no number and no place in the name list, and three.txt becomes file 2: numbers
  // 00001 and 00002, counts 00002 and 00001.
  ScanAsFolder(engine, {{"/d/one.txt", "a b a b"}, {"/d/two.txt", "x"}, {"/d/three.txt", "c a b"}});
  int32_t i = engine.table.Find(T("a b"));
  ASSERT_GT(i, 0);
  EXPECT_EQ(U8(engine.table.FileNumbers(i)), "0000100002");
  EXPECT_EQ(U8(engine.table.PerFileCounts(i)), "0000200001");
  EXPECT_EQ(engine.table.NumberOfFiles(i), 2);
  EXPECT_EQ(engine.fileNameList.size(), 2);
  EXPECT_EQ(U8(engine.fileNameList.Path(2)), "/d/three.txt");
}

// The file entries of a phrase follow the text, whatever words come after
// the phrase in each file.
TEST(PhraseTable, FileEntriesInOrderOfTheText) {
  EngineFrontEnd fe;
  CountEngine engine(fe);
  Shape(engine.settings, 2, 3, 1);
  // "a b" is followed by z, by c, by a, by y or by the end of a file, so its occurrences are
  // spread over several longer phrases. The entries must still come out by file, 1, 2 and 2, which
  // add up to the frequency of 5.
  ScanAsFolder(engine, {{"/d/1.txt", "a b z"}, {"/d/2.txt", "a b c a b"}, {"/d/3.txt", "a b a b y"}});
  int32_t i = engine.table.Find(T("a b"));
  ASSERT_GT(i, 0);
  EXPECT_EQ(engine.table.Frequency(i), 5);
  EXPECT_EQ(U8(engine.table.FileNumbers(i)), "000010000200003");
  EXPECT_EQ(U8(engine.table.PerFileCounts(i)), "000010000200002");
}

// A phrase's file entries are those of its occurrences, however the table
// came by them: a text counted in one go (one file or several), then
// phrases counted one at a time in the same file, another file or none,
// and phrases added with their entries. (A table counted in one file keeps
// no entries per phrase until another file or none comes.)
TEST(PhraseTable, FileEntriesFollowTheOccurrencesInEveryOrder) {
  // A step: words of a text in files (counted in one go on the next read),
  // a phrase counted once in `file` (0: none), or a phrase added with
  // `frequency` and `entries`.
  struct Step {
    std::vector<std::pair<int32_t, const char*>> text;
    const char* phrase = nullptr;
    int32_t file = 0;
    // Zero marks a phrase counted once, so an added phrase needs a frequency above zero. A step
    // with a text is taken as a text whatever this holds.
    int32_t frequency = 0;
    std::vector<FileCount> entries;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  auto text = [](std::vector<std::pair<int32_t, const char*>> parts) { return Step{std::move(parts), nullptr, 0, 0, {}}; };
  auto count = [](const char* phrase, int32_t file) { return Step{{}, phrase, file, 0, {}}; };
  auto add = [](const char* phrase, int32_t frequency, std::vector<FileCount> entries) {
    return Step{{}, phrase, 0, frequency, std::move(entries)};
  };
  // In the second case the text gives "a b" twice in file 1 and the next step adds file 2, so {1,
  // 2}, {2, 1} is expected. "b c" is counted again in file 1 and stays one entry, {1, 2}.
  const Case cases[] = {
      {"one file, then the same file", {text({{1, "a b c a b"}}), count("a b", 1), count("x y", 1)}},
      {"one file, then another", {text({{1, "a b c a b"}}), count("a b", 2), count("b c", 1), count("x y", 2)}},
      {"one file, then none", {text({{1, "a b c a b"}}), count("a b", 0), count("x y", 0), count("x y", 3)}},
      {"none, then a file", {count("a b", 0), count("a b", 4), count("c d", 4)}},
      {"one file counted one at a time, then another", {count("a b", 5), count("a b", 5), count("a b", 6)}},
      {"several files in one go", {text({{1, "a b c"}, {2, "a b a b"}, {3, "c a"}}), count("a b", 3)}},
      {"one file, then added entries",
       {text({{2, "a b c a b"}}), add("x y", 3, {{2, 3}}), add("y z", 5, {{2, 4}}), count("x y", 2)}},
      {"added entries of several files first", {add("a b", 3, {{1, 1}, {4, 2}}), count("a b", 4), count("c d", 4)}},
      {"added without entries, then a file", {add("a b", 2, {}), count("a b", 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhraseTable table;
    std::map<std::string, std::vector<FileCount>> expected;
    // The model of the expected entries: an occurrence adds to the last entry if that has the same
    // file, and otherwise opens a new one. The phrase is entered in the map before the test for
    // file 0, so phrases without a file are checked too, against an empty list.
    auto occur = [&](const std::string& phrase, int32_t file) {
      std::vector<FileCount>& entries = expected[phrase];
      if (file == 0) return;
      if (entries.empty() || entries.back().fileNumber != file) entries.push_back({file, 0});
      ++entries.back().count;
    };
    for (const Step& step : c.steps) {
      if (!step.text.empty()) {
        // These words are just logged. The size() call after the loop is the read that has them
        // counted in one go, before the next step can add to the table.
        for (const auto& [file, words] : step.text) {
          std::vector<std::string> split;
          // Each pass appends an empty string and reads into it, so the read that fails at the end
          // leaves one string too many, which pop_back removes.
          for (std::istringstream in(words); in >> split.emplace_back();) {
          }
          split.pop_back();
          for (size_t k = 0; k < split.size(); ++k) {
            // Bit n of the mask says that a phrase of n words ends at this word. The first word of
            // each text sets no bit, so no phrase reaches back into the file before.
            table.LogWord(table.WordId(T(split[k])), k > 0 ? 1u << 2 : 0u, file);
            if (k > 0) occur(split[k - 1] + " " + split[k], file);
          }
        }
        (void)table.size();
      } else if (step.frequency == 0) {
        table.Count(T(step.phrase), step.file == 0 ? nullptr : &step.file);
        occur(step.phrase, step.file);
      } else {
        std::vector<uint32_t> ids;
        std::istringstream in(step.phrase);
        for (std::string word; in >> word;) ids.push_back(table.WordId(T(word)));
        // AddCountedPhrase refuses a phrase the table already holds, so a case may add a phrase
        // only before counting it. Later counts extend the given entries: {4, 2} becomes {4, 3}
        // after one more in file 4.
        ASSERT_TRUE(table.AddCountedPhrase(ids, step.frequency, step.entries));
        expected[step.phrase] = step.entries;
      }
    }
    for (const auto& [phrase, entries] : expected) {
      SCOPED_TRACE(phrase);
      const int32_t i = table.Find(T(phrase));
      ASSERT_GT(i, 0);
      EXPECT_EQ(table.Files(i), entries);
      EXPECT_EQ(table.NumberOfFiles(i), static_cast<int32_t>(entries.size()));
    }
  }
}

TEST(PhraseTable, HundredCharacterLimit) {
  EngineFrontEnd fe;
  CountEngine engine(fe);
  Shape(engine.settings, 2, 2, 1);
  // 49 + 1 + 50 makes exactly 100 characters, which is kept; 50 + 1 + 50 makes 101, and that
  // phrase is left out whole, not cut short. The space counts towards the limit.
  std::string hundred = std::string(49, 'a') + " " + std::string(50, 'b');
  std::string hundredOne = std::string(50, 'c') + " " + std::string(50, 'd');
  engine.BeginCount();
  DoItFromClipboard(engine, T(hundred + ". " + hundredOne));
  EXPECT_EQ(TableOrder(engine), (Phrases{hundred}));
}

TEST(PhraseTable, PhraseOrderDuringCountIsOrdinal) {
  EngineFrontEnd fe;
  CountEngine engine(fe);
  Shape(engine.settings, 2, 3, 1);
  engine.settings.chkCaseSignificant = true;
  engine.BeginCount();
  // Ordinal order goes by character code: the capital Z comes before the small letters, the space
  // in "a b c" puts it before "ab c", and the accented letter comes after plain ones. Case is
  // significant so that "Zed" keeps its capital.
  DoItFromClipboard(engine, T("b a. ab c. a b. \u00E9t\u00E9 x. Zed q. a b c"));
  EXPECT_EQ(TableOrder(engine), (Phrases{"Zed q", "a b", "a b c", "ab c", "b a", "b c",
                                         "\u00E9t\u00E9 x"}));
}

TEST(SortPhrasesByKey, EqualKeysEndWhereTheQuicksortLeavesThem) {
  EngineFrontEnd fe;
  CountEngine engine(fe);
  Shape(engine.settings, 2, 2, 1);
  engine.settings.chkCaseSignificant = true;
  // In phrase order: "A b", "a b", "b a". A stable sort would keep "A b"
  // first; the quicksort swaps the two equal keys.
  engine.BeginCount();
  DoItFromClipboard(engine, T("A b a b"));
  // By the direct Sort of the property test, the pivot is the key in place 2. The left index stays
  // at 1, the right one steps back from 3 to 2, and the two places are swapped although their keys
  // tie.
  engine.SortPhrasesByKey();
  EXPECT_EQ(TableOrder(engine), (Phrases{"a b", "A b", "b a"}));
}

TEST(SortPhrasesByKey, AccentsAndLigaturesFoldedAwayInTheKey) {
  EngineFrontEnd fe;
  CountEngine engine(fe);
  Shape(engine.settings, 2, 2, 1);
  engine.BeginCount();
  // The keys begin "aeon", "cafd" and "cafe", so the ligature moves to the front and the last
  // letter decides between the two spellings of "cafe". By character code the ligature would come
  // last and "cafe b" before its accented neighbour.
  DoItFromClipboard(engine, T("cafe b. caf\u00E9 a. cafd z. \u00E6on y"));
  engine.SortPhrasesByKey();
  EXPECT_EQ(TableOrder(engine), (Phrases{"\u00E6on y", "cafd z", "caf\u00E9 a", "cafe b"}));
}

TEST(ExcludeRedundantSubphrases, SameFrequencyContainersHideSubphrases) {
  struct Case {
    const char* name;
    std::string text;
    int min, max, minFrequency;
    Listed listed;
  };
  std::string five;
  for (int k = 0; k < 5; ++k) five += "of the cat sat. ";
  // A phrase is hidden when a longer one of equal frequency contains its characters, even across
  // word boundaries: "he cat" lies in "the cat", and "b c" in "ab cd". One extra "of the cat"
  // raises it to 6 against 5 for the longer phrase, so it stays.
  const std::vector<Case> kCases = {
      {"equal frequency", five, 3, 4, 2, {{"of the cat sat", 5}}},
      {"higher frequency stays", five + "of the cat.", 3, 4, 2, {{"of the cat", 6}, {"of the cat sat", 5}}},
      {"inside a word", "the cat sat. he cat.", 2, 3, 1, {{"the cat sat", 1}}},
      {"across words only", "ab cd. b c.", 2, 2, 1, {{"ab cd", 1}}},
      {"cleared phrase still hides", "a b c d. x.", 2, 4, 1, {{"a b c d", 1}}},
      {"none listed", "a b. c d.", 2, 2, 2, {}},
      {"single words inside words", "the cat. he. at.", 1, 2, 1, {{"the cat", 1}}},
  };
  for (const Case& c : kCases) {
    EngineFrontEnd fe;
    CountEngine engine(fe);
    Shape(engine.settings, c.min, c.max, c.minFrequency);
    EXPECT_EQ(CountAndList(engine, c.text), c.listed) << c.name;
  }
}

TEST(CountCompletion, StatisticsRanksAndChain) {
  EngineFrontEnd fe;
  CountEngine engine(fe);
  Shape(engine.settings, 2, 2, 2);
  std::string text;
  for (int k = 0; k < 7; ++k) text += "zeta one. alpha two. ";
  text += "beta three. beta three. lone word.";
  Listed listed = CountAndList(engine, text);
  EXPECT_EQ(listed, (Listed{{"alpha two", 7}, {"zeta one", 7}, {"beta three", 2}}));
  const RunState& st = engine.state;
  EXPECT_EQ(st.lngNumWordsIncluded, 3);
  EXPECT_EQ(st.lngNumWordsExcluded, 1);
  // Occurrences are summed over the listed phrases, 7 + 7 + 2; the single "lone word" falls below
  // the minimum of 2 and is left out.
  EXPECT_EQ(st.lngNumOccurrences, 16);
  EXPECT_EQ(st.lngMaxFrequency, 7);
  // The length is that of a whole phrase with its space: "beta three" has 4 + 1 + 5 characters.
  EXPECT_EQ(st.intMaxWordLengthFound, 10);
  EXPECT_EQ(st.intNumWordsInLongestPhrase, 2);
  EXPECT_EQ(st.intThresholdFrequency, 2);
  int32_t lone = engine.table.Find(T("lone word"));
  EXPECT_FALSE(engine.table.Listed(lone));
  EXPECT_EQ(engine.table.FrequencyRank(lone), 0);
  // Phrases of equal frequency are ranked by their place in key order, so "alpha two" comes before
  // "zeta one" although the text has it second.
  EXPECT_EQ(engine.table.FrequencyRank(engine.table.Find(T("alpha two"))), 1);
  EXPECT_EQ(engine.table.FrequencyRank(engine.table.Find(T("zeta one"))), 2);
  EXPECT_EQ(engine.table.NextInChain(engine.table.Find(T("beta three"))), 0);
  // Rebuilding the chain gives the same chain.
  int32_t first = st.lngFirstFreq;
  engine.BuildFrequencyChain();
  EXPECT_EQ(engine.state.lngFirstFreq, first);
}

TEST(CountCompletion, ChainByNumberOfFiles) {
  EngineFrontEnd fe;
  CountEngine engine(fe);
  Shape(engine.settings, 2, 2, 1);
  engine.BeginCount();
  engine.ResetPhraseTable();
  engine.state.blnSourceIsFolder = true;
  // "a b" occurs three times but in one file, "c d" in two files and "e f" in three. By frequency
  // "a b" would tie with "e f" and lead on its key; by files it comes last.
  const std::pair<const char*, const char*> files[] = {
      {"1", "a b. a b. a b. c d. e f."}, {"2", "c d. e f."}, {"3", "e f."}};
  for (const auto& [path, text] : files) {
    engine.state.strCurrentInputFile = T(path);
    engine.ScanText(T(text));
  }
  // The chain is built during completion, so the choice of order has to be made before
  // CompleteCount.
  engine.settings.chkSortByNumberOfFiles = true;
  CompleteCount(engine, {});
  Phrases chain;
  for (int32_t i = engine.state.lngFirstFreq; i != 0; i = engine.table.NextInChain(i))
    chain.push_back(U8(engine.table.Phrase(i)));
  EXPECT_EQ(chain, (Phrases{"e f", "c d", "a b"}));
  EXPECT_EQ(engine.state.lngMaxNumFiles, 3);
}

}  // namespace
}  // namespace quenlark
