// Exact lookup of a word in a sorted list of words to ignore.
#pragma once

#include <cstdint>
#include <vector>

#include "base/text.h"

namespace quenlark {

struct WordSearchResult {
  bool found = false;
  // The 1-based index when found, else minus the index at which the key
  // would have to be inserted.
  int32_t position = -1;
};

// Bisection over entries 1..n of `entries` (ascending ordinal order),
// comparing the key with the part of each entry from 1-based position `s`.
WordSearchResult BinarySearchWord(TextView key, const std::vector<Text>& entries, int32_t n,
                                  int32_t s = 1);

}  // namespace quenlark
