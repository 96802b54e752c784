// Merging partial counts: random texts are cut into parts, each part counted
// by its own phrase table and written as a run; merging the runs must give
// the records of one table counted over the whole text, in the order that
// table's key sort lists them.
#include "engine/phrase_run_merge.h"
#include "engine/phrase_run_slices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>

#include "engine/character_rules.h"
#include "support/test_paths.h"

namespace quenlark {
namespace {

using testing::ScratchDir;

std::string U8(TextView text) { return EncodeUtf8(text); }

// A text of several files: its words and the file of each word.
struct Corpus {
  std::vector<Text> words;
  std::vector<int32_t> files;
};

// Words that tie on their keys (case, accents, ligatures), so that the
// order of equal keys is exercised, and a few that are rare.
Corpus RandomCorpus(std::mt19937& random, size_t length, int32_t fileCount) {
  static const char32_t* const kWords[] = {
      U"the",         U"The",     U"THE",        U"caf\u00E9",    U"cafe", U"Caf\u00E9",
      U"stra\u00DFe", U"strasse", U"\u0153uvre", U"oeuvre",       U"a",    U"of",
      U"sea",         U"\u03A9",  U"\u03C9",     U"\u65E5\u672C", U"zed"};
  Corpus corpus;
  int32_t file = 1;
  for (size_t k = 0; k < length; ++k) {
    if (fileCount > 1 && random() % (length / static_cast<size_t>(fileCount) + 1) == 0 && file < fileCount)
      ++file;
    uint32_t pick = random() % 100;
    corpus.words.push_back(pick < 90 ? Text(kWords[pick % std::size(kWords)])
                                     : T("w") + IntegerText(static_cast<long long>(random() % 40)));
    corpus.files.push_back(file);
  }
  return corpus;
}

// Counts the phrases of up to `longest` words that begin at positions
// [from, to) of the corpus and end in the same file, as the count notes
// them: word by word, with the lengths of the phrases each word ends.
void CountPart(PhraseTable& table, const Corpus& corpus, size_t from, size_t to, int longest) {
  table.Reset();
  const size_t end = std::min(corpus.words.size(), to + static_cast<size_t>(longest) - 1);
  for (size_t k = from; k < end; ++k) {
    uint32_t lengths = 0;
    for (int length = 1; length <= longest && static_cast<size_t>(length) <= k + 1; ++length) {
      size_t start = k + 1 - static_cast<size_t>(length);
      if (start < from || start >= to || corpus.files[start] != corpus.files[k]) continue;
      lengths |= 1u << length;
    }
    table.LogWord(table.WordId(corpus.words[k]), lengths, corpus.files[k]);
  }
}

// Writes a table's records as a run, in the run's order; `blocks`, when
// given, receives the run's blocks of records.
void WriteTableRun(const PhraseTable& table, const std::filesystem::path& path,
                   std::vector<RunBlockStart>* blocks = nullptr) {
  std::vector<Text> words;
  std::map<Text, uint32_t> ids;
  for (int32_t w = 0; w < table.WordCount(); ++w) {
    words.push_back(table.WordText(static_cast<uint32_t>(w)));
    ids[words.back()] = static_cast<uint32_t>(w);
  }
  std::vector<RunRecord> records;
  for (int32_t i = 1; i <= table.size(); ++i) {
    RunRecord record;
    Text phrase = table.Phrase(i);
    for (size_t from = 0; from <= phrase.size();) {
      size_t blank = std::min(phrase.find(U' ', from), phrase.size());
      record.words.push_back(ids.at(phrase.substr(from, blank - from)));
      from = blank + 1;
    }
    record.frequency = table.Frequency(i);
    record.files = table.Files(i);
    records.push_back(record);
  }
  PhraseRunOrder order(words);
  std::sort(records.begin(), records.end(),
            [&](const RunRecord& a, const RunRecord& b) { return order.Compare(a.words, b.words) < 0; });
  PhraseRunWriter writer;
  ASSERT_TRUE(writer.Open(path, words)) << U8(writer.error().message);
  for (const RunRecord& record : records) ASSERT_TRUE(writer.Add(record)) << U8(writer.error().message);
  ASSERT_TRUE(writer.Finish()) << U8(writer.error().message);
  if (blocks) *blocks = writer.recordBlocks();
}

// A record by its text, as the two sides are compared.
struct Entry {
  Text phrase;
  int32_t frequency;
  std::vector<FileCount> files;
  bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Entry& e) {
  os << U8(e.phrase) << " x" << e.frequency << " in " << e.files.size() << " files [";
  for (size_t k = 0; k < e.files.size(); ++k) {
    if (k == 3 && e.files.size() > 6) {
      os << "... ";
      k = e.files.size() - 3;
    }
    os << e.files[k].fileNumber << ":" << e.files[k].count << " ";
  }
  return os << "]";
}

Text PhraseText(const std::vector<Text>& words, const std::vector<uint32_t>& ids) {
  Text text;
  for (uint32_t id : ids) text += (text.empty() ? T("") : T(" ")) + words[id];
  return text;
}

std::vector<Entry> Merged(const std::vector<std::filesystem::path>& runs, std::string& failure) {
  PhraseRunMerge merge;
  std::vector<Entry> entries;
  if (merge.Open(runs)) {
    RunRecord record;
    while (merge.Next(record))
      entries.push_back({PhraseText(merge.words(), record.words), record.frequency, record.files});
  }
  failure = U8(merge.error().message);
  return merge.failed() ? std::vector<Entry>{} : entries;
}

// Merges runs in pairs, writing each merge as a run again, down to one.
std::filesystem::path MergeInTree(std::vector<std::filesystem::path> runs,
                                  const std::filesystem::path& folder) {
  int made = 0;
  while (runs.size() > 1) {
    std::vector<std::filesystem::path> next;
    for (size_t k = 0; k < runs.size(); k += 2) {
      if (k + 1 == runs.size()) {
        next.push_back(runs[k]);
        continue;
      }
      PhraseRunMerge merge;
      EXPECT_TRUE(merge.Open({runs[k], runs[k + 1]})) << U8(merge.error().message);
      std::filesystem::path out = folder / ("merged" + std::to_string(++made));
      PhraseRunWriter writer;
      EXPECT_TRUE(writer.Open(out, merge.words())) << U8(writer.error().message);
      RunRecord record;
      while (merge.Next(record)) EXPECT_TRUE(writer.Add(record)) << U8(writer.error().message);
      EXPECT_FALSE(merge.failed()) << U8(merge.error().message);
      EXPECT_TRUE(writer.Finish()) << U8(writer.error().message);
      next.push_back(out);
    }
    runs = next;
  }
  return runs.front();
}

// The merged records against the whole table: the same records, with their
// keys in the order of the table's key sort, and equal keys in text order.
void ExpectWholeTable(PhraseTable& whole, const std::vector<Entry>& merged) {
  whole.SortPhrasesByKey();
  std::map<Text, Entry> expected;
  for (int32_t i = 1; i <= whole.size(); ++i)
    expected[whole.Phrase(i)] = {whole.Phrase(i), whole.Frequency(i), whole.Files(i)};
  ASSERT_EQ(merged.size(), expected.size());
  for (size_t k = 0; k < merged.size(); ++k) {
    ASSERT_EQ(SortKeyOf(merged[k].phrase), whole.SortKey(static_cast<int32_t>(k + 1))) << "record " << k + 1;
    if (k > 0 && SortKeyOf(merged[k - 1].phrase) == SortKeyOf(merged[k].phrase)) {
      EXPECT_LT(merged[k - 1].phrase, merged[k].phrase);
    }
    auto at = expected.find(merged[k].phrase);
    ASSERT_NE(at, expected.end()) << U8(merged[k].phrase);
    ASSERT_EQ(merged[k], at->second);
  }
}

TEST(PhraseRunMerge, RunsOfPartsGiveTheWholeTable) {
  ScratchDir scratch;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const size_t length = 1 + random() % 3000;
    const int32_t files = seed % 3 == 0 ? 1 : 1 + static_cast<int32_t>(random() % 30);
    const int longest = 1 + static_cast<int>(random() % 6);
    Corpus corpus = RandomCorpus(random, length, files);
    // Cut points anywhere, so that parts may be empty and files may be cut.
    std::vector<size_t> cuts = {0, length};
    for (uint32_t k = random() % 6; k > 0; --k) cuts.push_back(random() % (length + 1));
    std::sort(cuts.begin(), cuts.end());
    std::filesystem::path folder = scratch.path() / std::to_string(seed);
    std::filesystem::create_directory(folder);
    std::vector<std::filesystem::path> runs;
    PhraseTable part;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
      CountPart(part, corpus, cuts[k], cuts[k + 1], longest);
      runs.push_back(folder / ("part" + std::to_string(k)));
      WriteTableRun(part, runs.back());
    }
    PhraseTable whole;
    CountPart(whole, corpus, 0, length, longest);
    std::string failure;
    std::vector<Entry> merged = Merged(runs, failure);
    ASSERT_TRUE(failure.empty()) << failure;
    ExpectWholeTable(whole, merged);
    // Merged in a tree, written as runs on the way, the same records.
    EXPECT_EQ(Merged({MergeInTree(runs, folder)}, failure), merged) << failure;
  }
}

TEST(PhraseRunMerge, CountsStopWhereTheTablesStop) {
  // "x" (twice a file) in more files than a phrase keeps, and "y" more often
  // in one file than a file's count holds; both spread over several parts.
  Corpus corpus;
  for (int32_t file = 1; file <= PhraseTable::kMaxFilesPerPhrase + 5; ++file) {
    corpus.words.insert(corpus.words.end(), {T("x"), T("x")});
    corpus.files.insert(corpus.files.end(), {file, file});
  }
  for (int k = 0; k < PhraseTable::kMaxPerFileCount + 10; ++k) {
    corpus.words.push_back(T("y"));
    corpus.files.push_back(PhraseTable::kMaxFilesPerPhrase + 5);
  }
  ScratchDir scratch;
  const size_t n = corpus.words.size();
  const std::vector<size_t> cuts = {0, 8000, 19999, 20003, n - 50000, n};
  std::vector<std::filesystem::path> runs;
  PhraseTable part;
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    CountPart(part, corpus, cuts[k], cuts[k + 1], 2);
    runs.push_back(scratch.path() / ("part" + std::to_string(k)));
    WriteTableRun(part, runs.back());
  }
  PhraseTable whole;
  CountPart(whole, corpus, 0, n, 2);
  std::string failure;
  std::vector<Entry> merged = Merged(runs, failure);
  ASSERT_TRUE(failure.empty()) << failure;
  ExpectWholeTable(whole, merged);
}

std::vector<Entry> MergedInSlices(const std::vector<std::filesystem::path>& runs,
                                  const std::vector<std::vector<RunBlockStart>>& blocks, int32_t minFrequency,
                                  size_t slices, int64_t& notHeld, std::string& failure) {
  SlicedRunMerge merge;
  std::vector<Entry> entries;
  if (merge.Open(runs, blocks, minFrequency, slices)) {
    RunRecord record;
    while (merge.Next(record))
      entries.push_back({PhraseText(merge.words(), record.words), record.frequency, record.files});
  }
  failure = U8(merge.error().message);
  notHeld = merge.recordsNotHeld();
  return merge.failed() ? std::vector<Entry>{} : entries;
}

// The runs merged in slices into the run `out`, whose blocks are returned;
// `failure` is the message of a failed merge or write.
std::vector<RunBlockStart> WrittenInSlices(const std::vector<std::filesystem::path>& runs,
                                           const std::vector<std::vector<RunBlockStart>>& blocks, size_t slices,
                                           const std::filesystem::path& out, uint64_t& records,
                                           std::string& failure) {
  SlicedRunMerge merge;
  PhraseRunWriter writer;
  failure.clear();
  if (!merge.Open(runs, blocks, 1, slices)) {
    failure = U8(merge.error().message);
  } else if (!writer.Open(out, merge.words())) {
    failure = U8(writer.error().message);
  } else if (!merge.WriteAll(writer, records)) {
    failure = U8(merge.failed() ? merge.error().message : writer.error().message);
  } else if (!writer.Finish()) {
    failure = U8(writer.error().message);
  }
  return writer.recordBlocks();
}

TEST(PhraseRunMerge, RunsMergedInSlicesOnAllCoresGiveTheOneMergesRecords) {
  // Runs of many blocks, cut into slices at blocks of every run: slices
  // that begin inside a block, where several runs hold the same phrase, and
  // more slices than blocks.
  ScratchDir scratch;
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const size_t length = 25000 + random() % 25000;
    const int32_t files = seed % 2 == 0 ? 1 : 1 + static_cast<int32_t>(random() % 30);
    Corpus corpus = RandomCorpus(random, length, files);
    const size_t parts = 1 + random() % 4;
    std::filesystem::path folder = scratch.path() / std::to_string(seed);
    std::filesystem::create_directory(folder);
    std::vector<std::filesystem::path> runs;
    std::vector<std::vector<RunBlockStart>> blocks(parts);
    PhraseTable part;
    for (size_t k = 0; k < parts; ++k) {
      CountPart(part, corpus, length * k / parts, length * (k + 1) / parts, 6);
      runs.push_back(folder / ("part" + std::to_string(k)));
      WriteTableRun(part, runs.back(), &blocks[k]);
      ASSERT_GT(blocks[k].size(), 1u);
    }
    std::string failure;
    const std::vector<Entry> merged = Merged(runs, failure);
    ASSERT_TRUE(failure.empty()) << failure;
    for (int32_t minFrequency : {1, 2, 5}) {
      std::vector<Entry> held;
      for (const Entry& entry : merged)
        if (entry.frequency >= minFrequency) held.push_back(entry);
      for (size_t slices : {size_t{1}, size_t{2}, size_t{7}, size_t{10000}}) {
        SCOPED_TRACE("minimum frequency " + std::to_string(minFrequency) + ", " + std::to_string(slices) +
                     " slices");
        int64_t notHeld = -1;
        ASSERT_EQ(MergedInSlices(runs, blocks, minFrequency, slices, notHeld, failure), held) << failure;
        EXPECT_EQ(notHeld, static_cast<int64_t>(merged.size() - held.size()));
      }
    }
    // Written to one run in slices: every merged record, and blocks that
    // slice the written run again.
    for (size_t slices : {size_t{1}, size_t{7}, size_t{10000}}) {
      SCOPED_TRACE("written in " + std::to_string(slices) + " slices");
      const std::filesystem::path out = folder / ("written" + std::to_string(slices));
      uint64_t records = 0;
      const std::vector<RunBlockStart> written = WrittenInSlices(runs, blocks, slices, out, records, failure);
      ASSERT_TRUE(failure.empty()) << failure;
      EXPECT_EQ(records, merged.size());
      ASSERT_EQ(Merged({out}, failure), merged) << failure;
      int64_t notHeld = -1;
      EXPECT_EQ(MergedInSlices({out}, {written}, 1, 5, notHeld, failure), merged) << failure;
    }
  }
}

// A random corpus of `words` words in `files` files, counted in three
// parts, each written as a run in `folder` (with its blocks).
std::vector<std::filesystem::path> ThreeRuns(const std::filesystem::path& folder, uint32_t seed, size_t words,
                                             int32_t files, int longest,
                                             std::vector<std::vector<RunBlockStart>>& blocks) {
  std::mt19937 random(seed);
  Corpus corpus = RandomCorpus(random, words, files);
  PhraseTable part;
  std::vector<std::filesystem::path> runs;
  blocks.assign(3, {});
  for (size_t k = 0; k < 3; ++k) {
    CountPart(part, corpus, words * k / 3, words * (k + 1) / 3, longest);
    runs.push_back(folder / ("part" + std::to_string(k)));
    WriteTableRun(part, runs.back(), &blocks[k]);
  }
  return runs;
}

TEST(PhraseRunMerge, ADamagedRunIsNamed) {
  ScratchDir scratch;
  std::vector<std::vector<RunBlockStart>> blocks;
  const std::vector<std::filesystem::path> runs = ThreeRuns(scratch.path(), 3, 20000, 4, 4, blocks);
  // The second run loses its last bytes: the merge fails on the way, not at
  // the start.
  std::filesystem::resize_file(runs[1], std::filesystem::file_size(runs[1]) - 10);
  std::string failure;
  EXPECT_TRUE(Merged(runs, failure).empty());
  EXPECT_NE(failure.find(runs[1].string()), std::string::npos) << failure;
  EXPECT_NE(failure.find("cut short"), std::string::npos) << failure;
}

TEST(PhraseRunMerge, ADamagedRunFailsTheRunWrittenInSlices) {
  ScratchDir scratch;
  std::vector<std::vector<RunBlockStart>> blocks;
  const std::vector<std::filesystem::path> runs = ThreeRuns(scratch.path(), 5, 30000, 3, 5, blocks);
  // A byte in the middle of the second run's records: a later slice fails.
  {
    std::fstream file(runs[1], std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(blocks[1][blocks[1].size() / 2].offset + 20));
    file.put('\x5A');
  }
  uint64_t records = 0;
  std::string failure;
  WrittenInSlices(runs, blocks, 6, scratch.path() / "written", records, failure);
  EXPECT_NE(failure.find(runs[1].string()), std::string::npos) << failure;
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "written"));
}

}  // namespace
}  // namespace quenlark
