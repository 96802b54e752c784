// A table of packed records (a count read back from disk) must complete as
// the trie of the same count: the same listed phrases after the subphrase
// pass, the same figures and the same frequency chain, whether its lookups
// run in one part of the hash space or in several.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/mapped_store.h"
#include "engine/packed_records.h"
#include "engine/phrase_table.h"
#include "support/test_paths.h"

namespace quenlark {
namespace {

std::string U8(TextView text) { return EncodeUtf8(text); }

// Words that are heads, tails and insides of one another, so that phrases
// begin and end inside the words of longer ones.
std::vector<Text> RandomWords(std::mt19937& random, size_t length, uint32_t others) {
  static const char32_t* const kWords[] = {U"the", U"he", U"then", U"hen", U"a",  U"at", U"cat",
                                           U"cats", U"s", U"to",  U"top", U"op", U"e"};
  std::vector<Text> words;
  for (size_t k = 0; k < length; ++k) {
    uint32_t pick = random() % 100;
    words.push_back(pick < 70 ? Text(kWords[pick % std::size(kWords)])
                              : T("w") + IntegerText(static_cast<long long>(random() % others)));
  }
  return words;
}

// Counts the phrases of 2 to `longest` words that end in the file they
// begin in, file f holding the words from f * fileLength on.
void Count(PhraseTable& table, const std::vector<Text>& words, int longest, size_t fileLength) {
  auto fileOf = [&](size_t k) { return static_cast<int32_t>(k / fileLength); };
  for (size_t k = 0; k < words.size(); ++k) {
    uint32_t lengths = 0;
    for (int length = 2; length <= longest && static_cast<size_t>(length) <= k + 1; ++length)
      if (fileOf(k + 1 - static_cast<size_t>(length)) == fileOf(k)) lengths |= 1u << length;
    table.LogWord(table.WordId(words[k]), lengths, 1 + fileOf(k));
  }
}

void Complete(PhraseTable& table, int32_t threshold, bool nested, bool byFiles) {
  table.SortPhrasesByKey();
  table.MarkListedPhrases(threshold);
  table.SetPartsCountedAtLeastAsOften(nested);
  ASSERT_TRUE(table.ExcludeRedundantSubphrases([] { return false; }));
  table.BuildFrequencyChain(byFiles);
}

// The records of `whole` from `threshold` on, in its key order, packed into
// a table with the same word ids, as a read-back holds them.
void Pack(const PhraseTable& whole, int32_t threshold, PhraseTable& packed) {
  for (int32_t w = 0; w < whole.WordCount(); ++w)
    ASSERT_EQ(packed.WordId(whole.WordText(static_cast<uint32_t>(w))), static_cast<uint32_t>(w));
  packed.StartPackedRecords();
  std::vector<uint32_t> ids;
  for (int32_t i = 1; i <= whole.size(); ++i) {
    if (whole.Frequency(i) < threshold) continue;
    whole.PhraseWordIds(i, ids);
    ASSERT_TRUE(packed.AddPackedRecord(ids, whole.Frequency(i), whole.Files(i)));
  }
}

struct Case {
  const char* name;
  size_t words;
  uint32_t otherWords;
  int longest;
  int32_t threshold;
  bool nested;
  bool byFiles;
  uint64_t memory;  // the completion's memory; 1 byte: as many parts as it may
  // Records kept in a file and mapped, their pages handed back to the
  // system as the completion's memory grows (with 1 byte: every few MB).
  bool inStore = false;
};

class PackedRecordsTest : public ::testing::TestWithParam<Case> {};

TEST_P(PackedRecordsTest, CompleteAsTheTrieOfTheSameCount) {
  const Case& c = GetParam();
  std::mt19937 random(static_cast<uint32_t>(c.words + c.otherWords));
  const std::vector<Text> words = RandomWords(random, c.words, c.otherWords);
  PhraseTable whole;
  Count(whole, words, c.longest, 97);
  Complete(whole, c.threshold, c.nested, c.byFiles);

  testing::ScratchDir folder;
  PhraseTable packed;
  packed.SetCompletionMemory(c.memory, c.inStore ? folder.path() : std::filesystem::path());
  Pack(whole, c.threshold, packed);
  Complete(packed, c.threshold, c.nested, c.byFiles);
  ASSERT_TRUE(packed.HoldsPackedRecords());
  // The store's file has no name: nothing is left behind, even after a crash.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

  const PhraseTable::Statistics a = whole.ComputePhraseStatistics(), b = packed.ComputePhraseStatistics();
  EXPECT_EQ(b.included, a.included);
  EXPECT_EQ(b.occurrences, a.occurrences);
  EXPECT_EQ(b.maxFrequency, a.maxFrequency);
  EXPECT_EQ(b.maxNumFiles, a.maxNumFiles);
  EXPECT_EQ(b.maxLength, a.maxLength);
  EXPECT_EQ(b.maxWords, a.maxWords);
  ASSERT_GT(a.included, 0);

  // The chain as the listing reads it, place by place.
  Text phraseA, phraseB;
  for (int32_t place = 0; place < a.included; ++place) {
    const int32_t i = whole.ChainPosition(place), j = packed.ChainPosition(place);
    ASSERT_GT(j, 0) << "place " << place;
    whole.ChainPhraseInto(place, phraseA);
    packed.ChainPhraseInto(place, phraseB);
    ASSERT_EQ(U8(phraseB), U8(phraseA)) << "place " << place;
    ASSERT_EQ(packed.ChainFrequency(place), whole.ChainFrequency(place));
    ASSERT_EQ(packed.ChainNumberOfFiles(place), whole.ChainNumberOfFiles(place));
    ASSERT_EQ(packed.Files(j), whole.Files(i)) << U8(phraseA);
    ASSERT_EQ(packed.FrequencyRank(j), place + 1);
    ASSERT_EQ(packed.Phrase(j), phraseA);
    const int32_t nextA = whole.NextInChain(i), nextB = packed.NextInChain(j);
    ASSERT_EQ(nextB == 0, nextA == 0) << "place " << place;
    if (nextA > 0) {
      ASSERT_EQ(packed.Phrase(nextB), whole.Phrase(nextA));
    }
  }
  EXPECT_EQ(packed.ChainPosition(a.included), 0);
}

// The larger texts list a few hundred thousand phrases: more than one part's
// least index holds.
INSTANTIATE_TEST_SUITE_P(
    Counts, PackedRecordsTest,
    ::testing::Values(Case{"NestedPartsOnePart", 20000, 40, 6, 2, true, false, 0},
                    Case{"AnyPartsOnePart", 20000, 40, 6, 2, false, true, 0},
                    Case{"EveryPhraseListed", 5000, 200, 4, 1, true, true, 0},
                    Case{"LongPhrasesAnyParts", 8000, 20, 12, 3, false, false, 1},
                    Case{"NestedPartsManyParts", 900000, 60, 6, 2, true, false, 1},
                    Case{"AnyPartsManyParts", 900000, 60, 6, 2, false, true, 1},
                    Case{"NestedPartsManyPartsInAStore", 900000, 60, 6, 2, true, true, 1, true},
                    Case{"LongPhrasesAnyPartsInAStore", 8000, 20, 12, 1, false, false, 1, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Enough records for several chunks of bytes and of figures, with ids and
// file numbers of every varint length.
void ReadBackAsAdded(PackedRecords& records) {
  std::mt19937 random(7);
  struct Added {
    std::vector<uint32_t> words;
    int32_t frequency;
    std::vector<FileCount> files;
  };
  std::vector<Added> added;
  for (size_t k = 0; k < 1'200'000; ++k) {
    Added a;
    for (uint32_t n = 1 + random() % 8; n > 0; --n) a.words.push_back(random() >> (random() % 32));
    int32_t file = 0;
    for (uint32_t n = random() % 3; n > 0; --n) {
      file += 1 + static_cast<int32_t>(random() % 20000);
      a.files.push_back({file, 1 + static_cast<int32_t>(random() % PhraseTable::kMaxPerFileCount)});
    }
    a.frequency = 1 + static_cast<int32_t>(random() % 1000000);
    records.Add(a.words, a.frequency, a.files);
    added.push_back(std::move(a));
    if (records.store() && k % 100'000 == 0) records.store()->Release();
  }
  if (records.store()) {
    EXPECT_GT(records.store()->mappedBytes(), size_t{20} << 20);
    records.store()->Release();
  }
  ASSERT_EQ(records.size(), added.size());
  std::vector<uint32_t> words;
  std::vector<FileCount> files;
  for (size_t k = 0; k < added.size(); ++k) {
    records.WordsInto(k, words);
    records.FilesInto(k, files);
    ASSERT_EQ(words, added[k].words) << k;
    ASSERT_EQ(files, added[k].files) << k;
    ASSERT_EQ(records.Frequency(k), added[k].frequency);
    ASSERT_EQ(records.NumberOfFiles(k), static_cast<int32_t>(added[k].files.size()));
    ASSERT_EQ(records.NumberOfWords(k), added[k].words.size());
  }
}

TEST(PackedRecords, RecordsReadBackAsAddedAcrossChunksOfBytes) {
  // In memory, and in a store whose pages are handed back to the system
  // while records are added and before they are read.
  for (const bool inStore : {false, true}) {
    SCOPED_TRACE(inStore ? "in a store" : "in memory");
    testing::ScratchDir folder;
    PackedRecords records(inStore ? MappedStore::Open(folder.path(), 0) : nullptr);
    ASSERT_EQ(records.store() != nullptr, inStore);
    ReadBackAsAdded(records);
  }
}

TEST(PackedRecords, AWordOutsideTheTableOrFiguresOutOfRangeAreRefused) {
  PhraseTable table;
  const uint32_t the = table.WordId(U"the");
  table.StartPackedRecords();
  const std::vector<uint32_t> ok = {the, the}, outside = {the, the + 1}, none = {};
  const std::vector<FileCount> files = {{1, 2}};
  EXPECT_FALSE(table.AddPackedRecord(outside, 2, files));
  EXPECT_FALSE(table.AddPackedRecord(none, 2, files));
  EXPECT_FALSE(table.AddPackedRecord(ok, 0, {}));
  EXPECT_EQ(table.size(), 0);
  EXPECT_TRUE(table.AddPackedRecord(ok, 2, files));
  EXPECT_EQ(table.size(), 1);
  EXPECT_EQ(U8(table.Phrase(1)), "the the");
  // Emptied, the table counts in a trie again.
  table.ForgetPhrases();
  EXPECT_FALSE(table.HoldsPackedRecords());
  EXPECT_EQ(table.size(), 0);
}

}  // namespace
}  // namespace quenlark
