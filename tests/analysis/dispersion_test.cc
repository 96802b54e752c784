// How a phrase is spread: Gries' deviation of proportions (DP) over the
// files of a folder and over the tenths of a single text, checked against
// figures worked out by hand.
#include "analysis/dispersion.h"

#include <gtest/gtest.h>

namespace quenlark {
namespace {

// Occurrences at the given word indexes of each file.
PhraseOccurrences Found(const std::vector<SearchedFile>& files, const std::vector<std::vector<int64_t>>& at) {
  PhraseOccurrences found;
  found.phrase = U"green hill";
  found.files = files;
  for (const SearchedFile& f : files) found.totalWords += f.words;
  for (size_t file = 0; file < at.size(); ++file) {
    for (int64_t wordIndex : at[file]) {
      Occurrence o;
      o.file = file;
      o.wordIndex = wordIndex;
      found.occurrences.push_back(o);
    }
  }
  return found;
}

// Three parts of 30, 30 and 40 words: expected shares 0.3, 0.3 and 0.4.
TEST(Dispersion, DeviationOfProportionsWorkedByHand) {
  struct Case {
    std::vector<int64_t> occurrences;
    double dp;
    const char* arithmetic;
  };
  const Case cases[] = {
      {{1, 2, 7}, 0.3, "observed .1 .2 .7: (|.1-.3| + |.2-.3| + |.7-.4|) / 2 = (.2 + .1 + .3) / 2"},
      {{3, 3, 4}, 0.0, "observed .3 .3 .4, as expected"},
      {{10, 0, 0}, 0.7, "all in the first: (|1-.3| + .3 + .4) / 2 = 1.4 / 2"},
      {{0, 0, 5}, 0.6, "all in the largest: (.3 + .3 + |1-.4|) / 2 = 1.2 / 2"},
      {{0, 0, 0}, 0.0, "nothing found"},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(DeviationOfProportions(c.occurrences, {30, 30, 40}), c.dp, 1e-12) << c.arithmetic;
}

TEST(Dispersion, AFolderHasOneStripPerFile) {
  const PhraseOccurrences found =
      Found({{U"/corpus/a.txt", 30}, {U"/corpus/sub/b.txt", 30}, {U"c.txt", 40}}, {{15}, {0, 29}, {0, 8, 10, 20, 30, 36, 39}});
  const Dispersion d = DispersionOf(found, true);
  EXPECT_EQ(d.phrase, U"green hill");
  EXPECT_EQ(d.totalWords, 100);
  EXPECT_EQ(d.totalOccurrences, 10);
  EXPECT_NEAR(d.dp, 0.3, 1e-12);  // the first case above: 1, 2 and 7 of 10
  ASSERT_EQ(d.parts.size(), 3u);
  EXPECT_EQ(d.parts[0].label, U"a.txt");
  EXPECT_EQ(d.parts[1].label, U"b.txt");
  EXPECT_EQ(d.parts[1].path, U"/corpus/sub/b.txt");
  EXPECT_EQ(d.parts[2].label, U"c.txt");
  EXPECT_EQ(d.parts[1].words, 30);
  EXPECT_EQ(d.parts[1].occurrences, 2);
  EXPECT_NEAR(d.parts[1].perThousandWords, 2000.0 / 30, 1e-9);
  EXPECT_EQ(d.parts[0].positions, (std::vector<double>{0.5}));
  EXPECT_EQ(d.parts[2].positions, (std::vector<double>{0, 0.2, 0.25, 0.5, 0.75, 0.9, 0.975}));

  // One file holding all of them.
  const Dispersion bunched = DispersionOf(Found({{U"a.txt", 30}, {U"b.txt", 30}, {U"c.txt", 40}}, {{1, 2, 3}}), true);
  EXPECT_NEAR(bunched.dp, 0.7, 1e-12);
  EXPECT_EQ(bunched.parts[1].occurrences, 0);
  EXPECT_EQ(bunched.parts[1].perThousandWords, 0);
  EXPECT_TRUE(bunched.parts[2].positions.empty());
}

// A text of 25 words: its tenths start at words 0 2 5 7 10 12 15 17 20 22
// (k*25/10), so they hold 2 3 2 3 2 3 2 3 2 3 words, shares .08 and .12.
// When every occupied tenth holds more than its share, DP is 1 minus the
// shares of the occupied tenths.
TEST(Dispersion, ASingleTextIsMeasuredOverItsTenths) {
  struct Case {
    std::vector<int64_t> at;
    double dp;
    const char* arithmetic;
  };
  const Case cases[] = {
      {{0, 1, 24}, 0.8, "tenths 0 0 9: 1 - (.08 + .12)"},
      {{2, 4}, 0.88, "words 2 and 4 are both in tenth 1: 1 - .12"},
      {{1, 2}, 0.8, "tenths 0 and 1: 1 - (.08 + .12)"},
      {{0, 2, 5, 7, 10, 12, 15, 17, 20, 22}, 0.1, "one in each: 10 * |.1 - .08 or .12| / 2 = .2 / 2"},
      {{}, 0.0, "nothing found"},
  };
  for (const Case& c : cases) {
    const Dispersion d = DispersionOf(Found({{U"/texts/story.txt", 25}}, {c.at}), false);
    EXPECT_NEAR(d.dp, c.dp, 1e-12) << c.arithmetic;
    ASSERT_EQ(d.parts.size(), 1u);
    EXPECT_EQ(d.parts[0].label, U"story.txt");
    EXPECT_EQ(d.parts[0].occurrences, static_cast<int64_t>(c.at.size()));
  }

  const Dispersion clipboard = DispersionOf(Found({{U"", 25}}, {{0, 1, 24}}), false);
  ASSERT_EQ(clipboard.parts.size(), 1u);
  EXPECT_EQ(clipboard.parts[0].label, U"Clipboard");
  EXPECT_TRUE(clipboard.parts[0].path.empty());
  EXPECT_EQ(clipboard.parts[0].positions, (std::vector<double>{0, 0.04, 0.96}));
  EXPECT_NEAR(clipboard.parts[0].perThousandWords, 120, 1e-9);
}

}  // namespace
}  // namespace quenlark
