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
    uint32_t timesCap;
    double phrases, times;
  };
  const Case kCases[] = {
      {1, UINT32_MAX, 400000, 400000 + 2 * 60000 + 7 * 5000},
      {2, UINT32_MAX, 60000, 3 * 60000 + 7 * 5000},
      {3, 4, 60000, 3 * 55000 + 4 * 5000},
      {4, UINT32_MAX, 5000, 10 * 5000},
      {10, 2, 5000, 2 * 5000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.frequency);
    const HeldPhraseSample::Reaching reaching = sample.EstimateReaching(c.frequency, c.timesCap);
    EXPECT_NEAR(static_cast<double>(reaching.phrases), c.phrases, c.phrases * 0.2);
    EXPECT_NEAR(static_cast<double>(reaching.times), c.times, c.times * 0.2);
  }
  EXPECT_EQ(sample.EstimateReaching(11).phrases, 0u);
  EXPECT_LT(sample.Bytes(), size_t{400000} * 8 / 16) << "one phrase in many is kept";
  sample.Clear();
  EXPECT_EQ(sample.EstimateReaching(1).phrases, 0u);
}

}  // namespace
}  // namespace quenlark
