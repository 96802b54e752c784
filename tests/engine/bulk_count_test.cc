// A long running text is counted in one go on all cores; once the table holds
// phrases, later words are counted one phrase at a time. Both must give the
// same table: this test counts texts long enough for the threads, once in one
// go and once with the table read after a few words, and compares every
// record and figure after the completion steps.
#include <gtest/gtest.h>

#include <random>

#include "engine/character_rules.h"
#include "engine/comment_markers.h"
#include "engine/engine_fixture.h"

namespace quenlark {
namespace {

using testing::EngineFrontEnd;
using testing::U8;

// Words of a small vocabulary in a skewed mix, with capitals, accents and
// sentence ends, so that phrases repeat and keys tie; one word is a fifth
// of the text.
std::vector<std::string> TextPieces(uint32_t seed, int words, int files) {
  static const char* const kStems[] = {"the", "The", "of", "and", "caf\xC3\xA9", "cafe",
                                       "a",   "in",  "to", "is",  "sea",         "old",
                                       "man", "boy", "Zed"};
  std::mt19937 random(seed);
  std::vector<std::string> pieces(static_cast<size_t>(files));
  for (int w = 0; w < words; ++w) {
    std::string& text = pieces[static_cast<size_t>(w % files)];
    uint32_t pick = random() % 1000;
    if (pick < 200) {
      text += "the";  // a word so common that its phrases are built in several parts
    } else if (pick < 600) {
      text += kStems[pick % 15];
    } else {
      text += "w" + std::string(1, static_cast<char>('a' + pick % 26)) +
              std::string(1, static_cast<char>('a' + (pick / 26) % 26));
    }
    text += random() % 9 == 0 ? ". " : " ";
  }
  return pieces;
}

struct Shape {
  const char* name;
  int min, max, minFrequency;
  bool caseSignificant;
  int files;
  int words = 60000;
};

struct Counted {
  std::vector<PhraseRecord> records;
  RunState state;
};

Counted Count(const Shape& shape, const std::vector<std::string>& pieces, bool readEarly) {
  EngineFrontEnd fe;
  CountEngine engine(fe);
  engine.settings.intMinNumWordsInPhrase = static_cast<int16_t>(shape.min);
  engine.settings.intMaxNumWordsInPhrase = static_cast<int16_t>(shape.max);
  engine.settings.intMFPThresholdFrequency = static_cast<int16_t>(shape.minFrequency);
  engine.settings.chkCaseSignificant = shape.caseSignificant;
  engine.settings.chkIgnoreShortWords = false;
  engine.BeginCount();
  engine.ResetPhraseTable();
  SetCommentMarkers(engine.state, T("None"));
  engine.state.intWithinComment = -1;
  engine.state.blnSourceIsFolder = shape.files > 1;
  engine.state.lngCurrentFileNumber = 0;
  for (size_t f = 0; f < pieces.size(); ++f) {
    engine.state.strCurrentInputFile = T("/corpus/" + std::to_string(f) + ".txt");
    engine.ResetPhrases();
    Text text = DecodeUtf8(pieces[f]);
    if (!shape.caseSignificant) text = LowerCaseFull(text);
    size_t cut = f == 0 && readEarly ? text.find(U' ', 40) : 0;
    if (cut != 0 && cut != Text::npos) {
      engine.ScanText(TextView(text).substr(0, cut));
      EXPECT_GT(engine.table.size(), 0);
      engine.ScanText(TextView(text).substr(cut));
    } else {
      engine.ScanText(text);
    }
  }
  engine.SortPhrasesByKey();
  engine.MarkListedPhrases();
  EXPECT_TRUE(engine.ExcludeRedundantSubphrases());
  engine.ComputePhraseStatistics();
  engine.BuildFrequencyChain();
  Counted counted;
  for (int32_t i = 1; i <= engine.table.size(); ++i) counted.records.push_back(engine.table.Record(i));
  counted.state = engine.state;
  return counted;
}

TEST(BulkCount, SameTableInOneGoAsOnePhraseAtATime) {
  const Shape kShapes[] = {
      {"phrases of 2 to 6 words", 2, 6, 2, false, 1},
      {"every phrase listed", 2, 5, 1, false, 1},
      {"single words too, case significant", 1, 4, 1, true, 1},
      {"long phrases in several files", 3, 9, 2, false, 7},
      // Over 65,536 positions start with "the": that group is sorted on
      // all cores rather than by one thread.
      {"a group too large for one thread", 2, 6, 2, false, 1, 340000},
  };
  for (const Shape& shape : kShapes) {
    std::vector<std::string> pieces = TextPieces(17, shape.words, shape.files);
    Counted whole = Count(shape, pieces, false);
    Counted stepwise = Count(shape, pieces, true);
    ASSERT_EQ(whole.records.size(), stepwise.records.size()) << shape.name;
    EXPECT_GT(whole.records.size(), 1000u) << shape.name;
    size_t differing = 0;
    for (size_t i = 0; i < whole.records.size(); ++i) {
      const PhraseRecord& a = whole.records[i];
      const PhraseRecord& b = stepwise.records[i];
      bool same = a.phrase == b.phrase && a.frequency == b.frequency && a.listed == b.listed &&
                  a.frequencyRank == b.frequencyRank && a.nextInChain == b.nextInChain &&
                  a.fileNumbers == b.fileNumbers && a.perFileCounts == b.perFileCounts;
      if (!same && differing++ < 5)
        ADD_FAILURE() << shape.name << " at " << i + 1 << ": " << U8(a.phrase) << " " << a.frequency
                      << " / " << U8(b.phrase) << " " << b.frequency;
    }
    EXPECT_EQ(differing, 0u) << shape.name;
    EXPECT_EQ(whole.state.lngNumWordsIncluded, stepwise.state.lngNumWordsIncluded) << shape.name;
    EXPECT_EQ(whole.state.lngNumOccurrences, stepwise.state.lngNumOccurrences) << shape.name;
    EXPECT_EQ(whole.state.lngFirstFreq, stepwise.state.lngFirstFreq) << shape.name;
    EXPECT_EQ(whole.state.intMaxWordLengthFound, stepwise.state.intMaxWordLengthFound) << shape.name;
  }
}

}  // namespace
}  // namespace quenlark
