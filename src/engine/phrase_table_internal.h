// What the phrase table's sources share and no caller needs: the helpers
// that more than one step over the trie uses.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "engine/parallel_for.h"

namespace quenlark {

// Work over the whole table runs on all cores once it is large.
template <typename Range>
void OnAllCores(size_t count, Range range) {
  ParallelRanges(count, 64, size_t{1} << 16, range);
}

inline uint64_t ChildKey(uint32_t parent, uint32_t word) {
  return (static_cast<uint64_t>(parent) << 32) | word;
}

// Children of every node in CSR form, each child list ordered by `rank` of
// the child's word.
struct ChildLists {
  std::vector<uint32_t> start;
  std::vector<uint32_t> child;
};
ChildLists BuildChildLists(const std::vector<uint32_t>& parent, const std::vector<uint32_t>& word,
                           const std::vector<uint32_t>& rank);

// Ranks of the words by `less`, equal words sharing a rank.
template <typename Less, typename Equal>
std::vector<uint32_t> DenseRanks(size_t count, Less less, Equal equal) {
  std::vector<uint32_t> ids(count);
  std::iota(ids.begin(), ids.end(), 0u);
  ParallelSort(ids.begin(), ids.end(), less);
  std::vector<uint32_t> rank(count);
  uint32_t r = 0;
  for (size_t k = 0; k < ids.size(); ++k) {
    if (k > 0 && !equal(ids[k - 1], ids[k])) ++r;
    rank[ids[k]] = r;
  }
  return rank;
}

}  // namespace quenlark
