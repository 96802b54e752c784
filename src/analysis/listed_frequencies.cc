#include "analysis/listed_frequencies.h"

#include <algorithm>
#include <functional>

#include "engine/count_engine.h"

namespace quenlark {

ListedFrequencies ListedFrequenciesOf(const CountEngine& engine, size_t topCount) {
  ListedFrequencies data;
  const PhraseTable& table = engine.table;
  // The chain links exactly the listed phrases; the walk is bounded by
  // their number as well, as the report's is, so that a chain left over
  // from an earlier table can never run away.
  const int64_t listed = std::min<int64_t>(engine.state.lngNumWordsIncluded, table.size());
  if (listed > 0) data.byRank.reserve(static_cast<size_t>(listed));
  int32_t i = engine.state.lngFirstFreq;
  for (int64_t n = 0; n < listed && i > 0 && i <= table.size(); ++n) {
    const int32_t frequency = table.Frequency(i);
    if (data.top.size() < topCount) data.top.push_back({table.Phrase(i), frequency});
    data.byRank.push_back(frequency);
    i = table.NextInChain(i);
  }
  // Sorted by number of files, the chain is not in frequency order; the
  // ranks of the rank/frequency plot are always by frequency.
  std::sort(data.byRank.begin(), data.byRank.end(), std::greater<int32_t>());
  return data;
}

}  // namespace quenlark
