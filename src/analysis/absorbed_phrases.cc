#include "analysis/absorbed_phrases.h"

#include <algorithm>
#include <unordered_map>

namespace quenlark {

namespace {

// A polynomial hash that grows by one character at a time, so that every
// run of characters of a phrase is hashed in one step from the run before.
constexpr uint64_t kHashBase = 1000003;

uint64_t Extend(uint64_t hash, char32_t c) { return hash * kHashBase + static_cast<uint64_t>(c) + 1; }

uint64_t HashOf(const Text& text) {
  uint64_t hash = 0;
  for (char32_t c : text) hash = Extend(hash, c);
  return hash;
}

}  // namespace

std::vector<AbsorbedPhrase> AbsorbedPhrases(const PhraseTable& table, int32_t threshold) {
  std::vector<AbsorbedPhrase> absorbed;
  // The dropped phrases by the hash of their text; a listed phrase then
  // looks up every run of its characters. The subphrase rule compares
  // characters, so a run may start or end inside a word.
  std::unordered_multimap<uint64_t, size_t> dropped;
  size_t longest = 0;
  for (int32_t i = 1; i <= table.size(); ++i) {
    if (table.Listed(i) || table.Frequency(i) < threshold) continue;
    AbsorbedPhrase a{table.Phrase(i), table.Frequency(i), Text()};
    longest = std::max(longest, a.phrase.size());
    dropped.emplace(HashOf(a.phrase), absorbed.size());
    absorbed.push_back(std::move(a));
  }
  if (absorbed.empty()) return absorbed;
  size_t unresolved = absorbed.size();
  Text phrase;
  for (int32_t i = 1; i <= table.size() && unresolved > 0; ++i) {
    if (!table.Listed(i)) continue;
    const int32_t frequency = table.Frequency(i);
    table.PhraseInto(i, phrase);
    for (size_t first = 0; first < phrase.size(); ++first) {
      uint64_t hash = 0;
      const size_t end = std::min(phrase.size() - (first == 0 ? 1 : 0), first + longest);
      for (size_t last = first; last < end; ++last) {
        hash = Extend(hash, phrase[last]);
        auto [from, to] = dropped.equal_range(hash);
        for (auto it = from; it != to; ++it) {
          AbsorbedPhrase& a = absorbed[it->second];
          if (!a.absorbedBy.empty() || a.frequency != frequency || a.phrase.size() != last + 1 - first ||
              a.phrase.compare(0, a.phrase.size(), phrase, first, a.phrase.size()) != 0)
            continue;
          a.absorbedBy = phrase;
          --unresolved;
        }
      }
    }
  }
  return absorbed;
}

Text AbsorbedPhrasesListing(const std::vector<AbsorbedPhrase>& absorbed, TextView lineEnd) {
  Text out = U"Absorbed phrases:" + Text(lineEnd);
  for (const AbsorbedPhrase& a : absorbed)
    out += a.phrase + U"\t" + IntegerText(a.frequency) + U"\t" + a.absorbedBy + Text(lineEnd);
  return out;
}

}  // namespace quenlark
