// A table rebuilt from merged partial counts must complete as the table of
// one count over the whole text: the same records in the same places after
// the key sort (equal keys too), the same listed flags after the subphrase
// pass and the same frequency chain.
#include <gtest/gtest.h>

#include <random>

#include "engine/phrase_run_file.h"
#include "engine/phrase_run_merge.h"
#include "support/test_paths.h"

namespace quenlark {
namespace {

using testing::ScratchDir;
namespace fs = std::filesystem;

std::string U8(TextView text) { return EncodeUtf8(text); }

// Words tying on their keys ("café" and "cafe", "The" and "the") in random
// order, so that the quicksort's placing of equal keys decides the listing.
std::vector<Text> RandomWords(std::mt19937& random, size_t length) {
  static const char32_t* const kWords[] = {U"the",  U"The",      U"caf\u00E9", U"cafe", U"Caf\u00E9",
                                           U"a",    U"of",       U"sea",       U"\u03A9", U"\u03C9",
                                           U"zed",  U"stra\u00DFe", U"strasse"};
  std::vector<Text> words;
  for (size_t k = 0; k < length; ++k) {
    uint32_t pick = random() % 100;
    words.push_back(pick < 85 ? Text(kWords[pick % std::size(kWords)])
                              : T("w") + IntegerText(static_cast<long long>(random() % 30)));
  }
  return words;
}

// Counts the phrases of 2 to `longest` words that begin in [from, to) and
// end in the same file, file f holding the words from f * fileLength on
// (file numbers from `firstFile`).
void CountPart(PhraseTable& table, const std::vector<Text>& words, size_t from, size_t to, int longest,
               size_t fileLength, int32_t firstFile) {
  table.Reset();
  auto fileOf = [&](size_t k) { return static_cast<int32_t>(k / fileLength); };
  const size_t end = std::min(words.size(), to + static_cast<size_t>(longest) - 1);
  for (size_t k = from; k < end; ++k) {
    uint32_t lengths = 0;
    for (int length = 2; length <= longest && static_cast<size_t>(length) <= k + 1; ++length) {
      size_t start = k + 1 - static_cast<size_t>(length);
      if (start < from || start >= to || fileOf(start) != fileOf(k)) continue;
      lengths |= 1u << length;
    }
    table.LogWord(table.WordId(words[k]), lengths, firstFile + fileOf(k) - fileOf(from));
  }
}

void Complete(PhraseTable& table, int32_t threshold, bool byFiles) {
  table.SortPhrasesByKey();
  table.MarkListedPhrases(threshold);
  table.SetPartsCountedAtLeastAsOften(true);
  ASSERT_TRUE(table.ExcludeRedundantSubphrases([] { return false; }));
  table.BuildFrequencyChain(byFiles);
}

fs::path MergeTwo(const fs::path& a, const fs::path& b, const fs::path& out) {
  PhraseRunMerge merge;
  EXPECT_TRUE(merge.Open({a, b})) << U8(merge.error().message);
  PhraseRunWriter writer;
  EXPECT_TRUE(writer.Open(out, merge.words())) << U8(writer.error().message);
  RunRecord record;
  while (merge.Next(record)) EXPECT_TRUE(writer.Add(record)) << U8(writer.error().message);
  EXPECT_TRUE(writer.Finish()) << U8(writer.error().message);
  return out;
}

TEST(PhraseTableRuns, MergedPartsCompleteAsTheWholeCount) {
  ScratchDir scratch;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const size_t length = 50 + random() % 4000;
    const size_t fileLength = 20 + random() % 400;
    const int longest = 2 + static_cast<int>(random() % 5);
    const int32_t threshold = 1 + static_cast<int32_t>(random() % 3);
    const bool byFiles = seed % 2 == 0;
    std::vector<Text> words = RandomWords(random, length);

    PhraseTable whole;
    CountPart(whole, words, 0, length, longest, fileLength, 1);
    Complete(whole, threshold, byFiles);

    // Parts cut at file ends, each numbering its files from where it
    // starts, as a part of a folder knows them; merged in a tree.
    std::vector<size_t> cuts = {0, length};
    for (uint32_t k = random() % 5; k > 0; --k) cuts.push_back((random() % (length / fileLength + 1)) * fileLength);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    fs::path folder = scratch.path() / std::to_string(seed);
    fs::create_directory(folder);
    std::vector<fs::path> runs;
    PhraseTable part;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
      CountPart(part, words, cuts[k], cuts[k + 1], longest, fileLength,
                1 + static_cast<int32_t>(cuts[k] / fileLength));
      runs.push_back(folder / ("part" + std::to_string(k)));
      RunFileError error;
      ASSERT_TRUE(WriteTableAsRun(part, runs.back(), {}, "facts", error)) << U8(error.message);
    }
    for (int made = 0; runs.size() > 1; ++made) {
      fs::path merged = MergeTwo(runs[0], runs[1], folder / ("merged" + std::to_string(made)));
      runs.erase(runs.begin(), runs.begin() + 2);
      runs.push_back(merged);
    }
    PhraseRunReader reader;
    ASSERT_TRUE(reader.Open(runs.front())) << U8(reader.error().message);
    PhraseTable rebuilt;
    RunFileError error;
    ASSERT_TRUE(ReadRunIntoTable(reader, rebuilt, {}, error)) << U8(error.message);
    Complete(rebuilt, threshold, byFiles);

    ASSERT_EQ(rebuilt.size(), whole.size());
    for (int32_t i = 1; i <= whole.size(); ++i) {
      PhraseRecord a = whole.Record(i), b = rebuilt.Record(i);
      ASSERT_EQ(U8(b.phrase), U8(a.phrase)) << "position " << i;
      ASSERT_EQ(b.frequency, a.frequency);
      ASSERT_EQ(b.listed, a.listed) << U8(a.phrase);
      ASSERT_EQ(b.frequencyRank, a.frequencyRank) << U8(a.phrase);
      ASSERT_EQ(b.nextInChain, a.nextInChain) << U8(a.phrase);
      ASSERT_EQ(U8(b.fileNumbers), U8(a.fileNumbers)) << U8(a.phrase);
      ASSERT_EQ(U8(b.perFileCounts), U8(a.perFileCounts)) << U8(a.phrase);
    }
  }
}

TEST(PhraseTableRuns, FileNumbersAreRenumberedAndFactsKept) {
  ScratchDir scratch;
  PhraseTable table;
  int32_t file1 = 1, file2 = 2;
  table.Count(U"caf\u00E9 au lait", &file1);
  table.Count(U"caf\u00E9 au lait", &file2);
  table.Count(U"caf\u00E9 au lait", &file2);
  table.Count(U"cafe au lait", &file2);
  const std::vector<int32_t> toWalk = {0, 7, 12};
  fs::path run = scratch.path() / "run";
  RunFileError error;
  ASSERT_TRUE(WriteTableAsRun(table, run, toWalk, "files 7 12", error)) << U8(error.message);

  PhraseRunReader reader;
  ASSERT_TRUE(reader.Open(run));
  EXPECT_EQ(reader.facts(), "files 7 12");
  std::vector<int32_t> back(13, 0);
  back[7] = 1;
  back[12] = 2;
  PhraseTable rebuilt;
  ASSERT_TRUE(ReadRunIntoTable(reader, rebuilt, back, error)) << U8(error.message);
  int32_t i = rebuilt.Find(U"caf\u00E9 au lait");
  ASSERT_GT(i, 0);
  EXPECT_EQ(rebuilt.Files(i), (std::vector<FileCount>{{1, 1}, {2, 2}}));
  EXPECT_EQ(rebuilt.Files(rebuilt.Find(U"cafe au lait")), (std::vector<FileCount>{{2, 1}}));

  // A number the mapping does not cover is refused, and the run is not made.
  fs::path refused = scratch.path() / "refused";
  EXPECT_FALSE(WriteTableAsRun(table, refused, std::vector<int32_t>{0, 7}, "", error));
  EXPECT_FALSE(fs::exists(refused));
  PhraseRunReader again;
  ASSERT_TRUE(again.Open(run));
  PhraseTable partial;
  EXPECT_FALSE(ReadRunIntoTable(again, partial, std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 1}, error));
  EXPECT_FALSE(error.message.empty());
}

TEST(PhraseTableRuns, AddCountedPhraseRefusesWhatNoCountMakes) {
  PhraseTable table;
  const uint32_t a = table.WordId(U"a"), b = table.WordId(U"b");
  const std::vector<uint32_t> ab = {a, b};
  EXPECT_TRUE(table.AddCountedPhrase(ab, 3, std::vector<FileCount>{{1, 1}, {4, 2}}));
  EXPECT_FALSE(table.AddCountedPhrase(ab, 1, {}));  // already there
  const std::vector<uint32_t> ba = {b, a};
  EXPECT_FALSE(table.AddCountedPhrase(ba, 0, {}));
  EXPECT_FALSE(table.AddCountedPhrase(ba, 2, std::vector<FileCount>{{4, 1}, {1, 1}}));
  EXPECT_FALSE(table.AddCountedPhrase(ba, 2, std::vector<FileCount>{{1, 0}}));
  EXPECT_FALSE(table.AddCountedPhrase(std::vector<uint32_t>{a, 99}, 2, {}));
  ASSERT_EQ(table.size(), 1);
  EXPECT_EQ(table.Frequency(1), 3);
  EXPECT_EQ(U8(table.FileNumbers(1)), "0000100004");
}

}  // namespace
}  // namespace quenlark
