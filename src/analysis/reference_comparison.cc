/*
 * Finds how often each listed phrase of a finished count occurs in a reference source, and ranks
 * the phrases by the difference. The reference is scanned again under PhraseTally, which turns
 * words into small numbers as they arrive and recognises a counted phrase by the numbers of its
 * last words. No second phrase table is built here: the tally holds one counter for each phrase
 * asked about. CompareWithReference then gives the ranking both frequencies and both word totals,
 * unless the scan was stopped.
 */
#include "analysis/reference_comparison.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <unordered_map>

#include "analysis/source_rescan.h"

namespace quenlark {

namespace {

// Watches the reference's count and counts, for each of the given phrases,
// the times the count counted it there. The phrases' words get their ids as
// the count first meets them; a phrase is then a sequence of ids.
class PhraseTally : public ScanObserver {
 public:
  // Numbers the phrases' distinct words from 0 in order of first appearance. For the phrases "a b"
  // and "b a", a becomes 0 and b becomes 1, so they are kept as {0, 1} and {1, 0}. The position of
  // a phrase in `phrases` is the k that Count takes.
  explicit PhraseTally(const std::vector<std::pair<Text, int64_t>>& phrases) : counts_(phrases.size(), 0) {
    for (size_t k = 0; k < phrases.size(); ++k) {
      std::vector<uint32_t> words;
      for (const Text& word : PhraseWords(phrases[k].first)) words.push_back(IndexOf(word));
      phrases_.push_back(std::move(words));
    }
  }

  void LineCleaned(const Text&, const std::vector<size_t>&) override {}
  void RegionSkipped(size_t, size_t) override {}
  void LineScanned() override {}
  void WordEntered(const Text& word, uint32_t wordId, size_t) override {
    // Growing to at least double the size keeps repeated resizing rare while new ids keep coming.
    // The new places hold kUnseen, which marks ids whose word has not been looked up yet.
    if (wordId >= indexOfId_.size()) {
      indexOfId_.resize(std::max<size_t>(wordId + 1, indexOfId_.size() * 2), kUnseen);
    }
    // A reference, so the result of the lookup below stays in the table: each id costs one text
    // lookup, and later entries of the same word cost only an array access.
    uint32_t& index = indexOfId_[wordId];
    if (index == kUnseen) {
      auto it = indexOfWord_.find(word);
      index = it == indexOfWord_.end() ? kNotInPhrases : it->second;
    }
    recent_.push_back(index);
    // Only the last 32 words are kept, so a phrase of more than 32 words is not tallied:
    // PhraseCounted returns when the length exceeds what is here.
    if (recent_.size() > 32) recent_.pop_front();
  }
  // The phrase counted is taken to be the last `length` words entered. Their numbers are hashed
  // and looked up among the phrases.
  void PhraseCounted(int length) override {
    const size_t n = static_cast<size_t>(length);
    if (n > recent_.size()) return;
    const size_t first = recent_.size() - n;
    uint64_t hash = 0;
    for (size_t k = first; k < recent_.size(); ++k) {
      // A word that is in none of the phrases rules out a match, so the search ends before any
      // lookup.
      if (recent_[k] == kNotInPhrases) return;
      hash = Combine(hash, recent_[k]);
    }
    if (byHash_.empty()) IndexPhrases();
    auto [from, to] = byHash_.equal_range(hash);
    for (auto it = from; it != to; ++it) {
      const std::vector<uint32_t>& words = phrases_[it->second];
      // Different sequences can share a hash, so the words themselves are compared before anything
      // is counted.
      if (words.size() == n && std::equal(words.begin(), words.end(), recent_.begin() + static_cast<ptrdiff_t>(first)))
        ++counts_[it->second];
    }
  }

  int64_t Count(size_t k) const { return counts_[k]; }

 private:
  static constexpr uint32_t kUnseen = UINT32_MAX;
  static constexpr uint32_t kNotInPhrases = UINT32_MAX - 1;

  // The result depends on the order of the words. IndexPhrases and PhraseCounted must both start
  // from 0 and go from first word to last, or equal phrases would not meet.
  static uint64_t Combine(uint64_t hash, uint32_t word) {
    return (hash ^ word) * 0x100000001b3ULL + 0x9e3779b97f4a7c15ULL;
  }
  // The index of a word of the phrases (the same for equal words).
  uint32_t IndexOf(TextView word) {
    auto [it, added] = indexOfWord_.emplace(Text(word), static_cast<uint32_t>(indexOfWord_.size()));
    return it->second;
  }
  void IndexPhrases() {
    for (size_t k = 0; k < phrases_.size(); ++k) {
      uint64_t hash = 0;
      for (uint32_t w : phrases_[k]) hash = Combine(hash, w);
      byHash_.emplace(hash, k);
    }
  }

  std::unordered_map<Text, uint32_t> indexOfWord_;
  std::vector<uint32_t> indexOfId_;  // the count's word id -> index of the phrases' word
  std::vector<std::vector<uint32_t>> phrases_;
  std::unordered_multimap<uint64_t, size_t> byHash_;
  std::vector<int64_t> counts_;
  std::deque<uint32_t> recent_;
};

}  // namespace

ReferenceComparison CompareWithReference(const CountEngine& target, const CountedSource& reference,
                                         FrontEnd& frontEnd, const KeynessSettings& settings) {
  std::vector<std::pair<Text, int64_t>> listed;
  const PhraseTable& table = target.table;
  for (int32_t i = 1; i <= table.size(); ++i)
    if (table.Listed(i)) listed.emplace_back(table.Phrase(i), table.Frequency(i));

  ReferenceComparison comparison;
  PhraseTally tally(listed);
  SourceRescan rescan(reference, frontEnd);
  RescanResult scanned = rescan.Run(tally);
  comparison.stopped = scanned.stopped;
  if (comparison.stopped) return comparison;
  std::unordered_map<Text, int64_t> inReference;
  // `listed` and the tally share the index k, so the order of `listed` must not change between
  // building the tally and this loop.
  for (size_t k = 0; k < listed.size(); ++k) inReference.emplace(listed[k].first, tally.Count(k));
  comparison.keyPhrases = RankKeyPhrases(
      listed, target.state.lngTotalNumOccurrences, scanned.words,
      [&](const Text& phrase) {
        auto it = inReference.find(phrase);
        return it == inReference.end() ? int64_t{0} : it->second;
      },
      settings);
  return comparison;
}

}  // namespace quenlark
