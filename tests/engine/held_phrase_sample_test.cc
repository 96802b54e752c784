// The sample of noted phrases must tell how many different phrases reach a
// minimum frequency to a few per cent: a count under a memory limit keeps
// its noted words in memory on the strength of it.
#include "engine/held_phrase_sample.h"

#include <gtest/gtest.h>

#include "engine/hash_mix.h"

namespace quenlark {
namespace {

TEST(HeldPhraseSample, EstimatesThePhrasesThatReachEachFrequency) {
  // 400,000 phrases once, 60,000 of them three times in all and 5,000 of
  // those ten times, added in turns as a count notes them.
  HeldPhraseSample sample;
  auto phrase = [](uint64_t k) { return MixBits(k * 0x9E3779B97F4A7C15ULL + 1); };
  for (int round = 0; round < 10; ++round)
    for (uint64_t k = 0; k < 400000; ++k)
      if (round == 0 || (round < 3 && k < 60000) || k < 5000) sample.Add(phrase(k));
  struct Case {
    int32_t frequency;
    double expected;
  };
  for (const Case& c : {Case{1, 400000}, Case{2, 60000}, Case{3, 60000}, Case{4, 5000}, Case{10, 5000}}) {
    SCOPED_TRACE(c.frequency);
    EXPECT_NEAR(static_cast<double>(sample.EstimateReaching(c.frequency)), c.expected, c.expected * 0.2);
  }
  EXPECT_EQ(sample.EstimateReaching(11), 0u);
  EXPECT_LT(sample.Bytes(), size_t{400000} * 8 / 16) << "one phrase in many is kept";
  sample.Clear();
  EXPECT_EQ(sample.EstimateReaching(1), 0u);
}

}  // namespace
}  // namespace quenlark
