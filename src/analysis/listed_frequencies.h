// What the charts of a whole count show: the listed phrases with their
// frequencies, read from the finished count's frequency chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/text.h"

namespace quenlark {

class CountEngine;

// The bar chart shows this many phrases at most.
inline constexpr size_t kTopPhrasesCharted = 25;

struct ListedPhrase {
  Text phrase;
  int32_t frequency = 0;
};

struct ListedFrequencies {
  // The first listed phrases in the order the report lists them by
  // frequency (the frequency chain; with "sort by number of files" that
  // order puts the phrases in most files first).
  std::vector<ListedPhrase> top;
  // The frequency of every listed phrase, highest first: element r - 1 is
  // the frequency of rank r, whatever order the chain has.
  std::vector<int32_t> byRank;
  int64_t listedPhrases() const { return static_cast<int64_t>(byRank.size()); }
};

// The chart data of the count the engine finished last. A count that listed
// nothing (or none yet) gives empty lists. `topCount` bounds `top`.
ListedFrequencies ListedFrequenciesOf(const CountEngine& engine, size_t topCount = kTopPhrasesCharted);

}  // namespace quenlark
