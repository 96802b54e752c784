#include "engine/parallel_for.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace quenlark {
namespace {

// Elements that are equal by key and told apart by their tag, so that any
// change of order among equal keys shows.
using Tagged = std::pair<int, int>;
const auto kByKey = [](const Tagged& x, const Tagged& y) { return x.first < y.first; };

std::vector<Tagged> SortedByKey(std::mt19937& random, size_t size, int keys, int tagBase) {
  std::vector<Tagged> v(size);
  for (size_t k = 0; k < size; ++k) v[k] = {static_cast<int>(random() % static_cast<unsigned>(keys)), tagBase + static_cast<int>(k)};
  std::stable_sort(v.begin(), v.end(), kByKey);
  return v;
}

// Merging in stretches side by side gives std::merge's output, equal keys
// in its order too, whatever the number of stretches and however unequal
// the two ranges.
TEST(ParallelFor, MergeInStretchesGivesStdMergesOutput) {
  std::mt19937 random(11);
  const struct {
    size_t aSize, bSize;
    int keys;
  } cases[] = {{0, 0, 3}, {0, 50, 3}, {50, 0, 3}, {1, 1, 1}, {1000, 1000, 5}, {1000, 7, 2}, {3, 2000, 1000}, {5000, 4000, 100000}};
  for (const auto& c : cases) {
    const std::vector<Tagged> a = SortedByKey(random, c.aSize, c.keys, 0);
    const std::vector<Tagged> b = SortedByKey(random, c.bSize, c.keys, 1 << 20);
    std::vector<Tagged> expected(a.size() + b.size());
    std::merge(a.begin(), a.end(), b.begin(), b.end(), expected.begin(), kByKey);
    for (size_t parts : {size_t{1}, size_t{2}, size_t{7}, size_t{64}, expected.size() + 1}) {
      if (parts > std::max<size_t>(1, expected.size())) parts = std::max<size_t>(1, expected.size());
      std::vector<Tagged> merged(expected.size(), Tagged{-1, -1});
      auto less = kByKey;
      for (size_t p = 0; p < parts; ++p)
        MergeStretch(a.begin(), a.size(), b.begin(), b.size(), merged.begin(), p, parts, less);
      EXPECT_EQ(merged, expected) << c.aSize << " + " << c.bSize << " in " << parts << " stretches";
    }
  }
}

// Around the size where the sort turns parallel: every element once, in
// order, and the same order of equal keys on every call.
TEST(ParallelFor, SortKeepsEveryElementAndOrdersTheSameEachTime) {
  std::mt19937 random(5);
  for (size_t size : {size_t{0}, size_t{1}, size_t{16383}, size_t{16384}, size_t{100007}, size_t{1} << 20}) {
    std::vector<Tagged> input(size);
    for (size_t k = 0; k < size; ++k) input[k] = {static_cast<int>(random() % 1000), static_cast<int>(k)};
    std::vector<Tagged> sorted = input;
    ParallelSort(sorted.begin(), sorted.end(), kByKey);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), kByKey)) << size;
    std::vector<Tagged> byTag = sorted;
    std::sort(byTag.begin(), byTag.end(), [](const Tagged& x, const Tagged& y) { return x.second < y.second; });
    EXPECT_EQ(byTag, input) << size;
    std::vector<Tagged> again = input;
    ParallelSort(again.begin(), again.end(), kByKey);
    EXPECT_EQ(again, sorted) << size;
  }
}

}  // namespace
}  // namespace quenlark
