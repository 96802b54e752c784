// Keyness figures worked by hand, and the ranking and listing of key phrases.
#include "analysis/keyness.h"

#include <gtest/gtest.h>

#include <map>

namespace quenlark {
namespace {

struct FigureCase {
  const char* name;
  int64_t a, b, c, d;  // target and reference frequencies, target and reference sizes
  double g2, logRatio;
};

// G2 = 2 (a ln(a/E1) + b ln(b/E2)), E1 = c(a+b)/(c+d), E2 = d(a+b)/(c+d).
TEST(KeynessTest, FiguresMatchTheHandWorkedOnes) {
  const FigureCase cases[] = {
      // E1 = 10000*150/30000 = 50, E2 = 100: G2 = 2(100 ln 2 + 50 ln 0.5) = 100 ln 2;
      // Log Ratio = log2((100/10000) / (50/20000)) = log2 4.
      {"more frequent in the target", 100, 50, 10000, 20000, 69.314718, 2.0},
      // E1 = E2 = 5: G2 = 2 (0 + 10 ln 2), less frequent in the target;
      // the 0 counts as 0.5: log2((0.5/1000) / (10/1000)) = log2 0.05.
      {"absent from the target", 0, 10, 1000, 1000, -13.862944, -4.321928},
      // Absent from the reference: log2((6/500) / (0.5/1500)) = log2 36.
      // E1 = 500*6/2000 = 1.5: G2 = 2 * 6 ln 4 = 16.635532.
      {"absent from the reference", 6, 0, 500, 1500, 16.635532, 5.169925},
      {"the same relative frequency", 10, 20, 1000, 2000, 0.0, 0.0},
  };
  for (const FigureCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(LogLikelihood(c.a, c.b, c.c, c.d), c.g2, 1e-5);
    EXPECT_NEAR(LogRatio(c.a, c.b, c.c, c.d), c.logRatio, 1e-5);
  }
}

TEST(KeynessTest, KeyPhrasesAreThoseOverTheThresholdsByG2AndListedAsTabSeparatedText) {
  const std::map<Text, int64_t> reference = {{U"of the", 100}, {U"in the", 20}, {U"at home", 10}};
  const std::vector<std::pair<Text, int64_t>> target = {
      {U"of the", 100}, {U"in the", 60}, {U"at home", 1}, {U"rare one", 2}, {U"new words", 30}};
  auto frequency = [&](const Text& phrase) {
    auto it = reference.find(phrase);
    return it == reference.end() ? int64_t{0} : it->second;
  };
  KeynessSettings settings;
  settings.minimumFrequency = 2;
  KeyPhraseList list = RankKeyPhrases(target, 10000, 10000, frequency, settings);
  // "of the" is as frequent in both (G2 0), "at home" below the minimum and
  // "rare one" (2 against 0.5) below the threshold.
  ASSERT_EQ(list.phrases.size(), 2u);
  EXPECT_EQ(list.phrases[0].phrase, U"new words");
  EXPECT_EQ(list.phrases[1].phrase, U"in the");
  EXPECT_EQ(KeyPhrasesTsv(list), U"# words\t10000\t10000\n"
                                 U"phrase\ttarget\treference\tG2\tlog_ratio\n"
                                 U"new words\t30\t0\t41.589\t5.907\n"
                                 U"in the\t60\t20\t20.930\t1.585\n");

  settings.minimumFrequency = 1;
  list = RankKeyPhrases({{U"at home", 1}, {U"of the", 300}}, 10000, 10000, frequency, settings);
  // A negative figure is key too, and comes after the positive ones.
  ASSERT_EQ(list.phrases.size(), 2u);
  EXPECT_GT(list.phrases[0].g2, 0);
  EXPECT_EQ(list.phrases[1].phrase, U"at home");
  EXPECT_LT(list.phrases[1].g2, -3.84);
}

}  // namespace
}  // namespace quenlark
