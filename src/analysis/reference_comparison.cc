#include "analysis/reference_comparison.h"

#include <deque>
#include <functional>
#include <unordered_map>

#include "analysis/source_rescan.h"

namespace quenlark {

namespace {

uint64_t WordHash(const Text& word) { return std::hash<Text>{}(word); }

uint64_t Combine(uint64_t hash, uint64_t word) { return (hash ^ word) * 0x100000001b3ULL + 0x9e3779b97f4a7c15ULL; }

// Watches the reference's count and counts, for each of the given phrases,
// the times the count counted it there.
class PhraseTally : public ScanObserver {
 public:
  explicit PhraseTally(const std::vector<std::pair<Text, int64_t>>& phrases) : counts_(phrases.size(), 0) {
    for (size_t k = 0; k < phrases.size(); ++k) {
      std::vector<Text> words;
      Text word;
      for (char32_t c : phrases[k].first) {
        if (c == U' ') {
          words.push_back(std::move(word));
          word.clear();
        } else {
          word += c;
        }
      }
      words.push_back(std::move(word));
      uint64_t hash = 0;
      for (const Text& w : words) hash = Combine(hash, WordHash(w));
      byHash_.emplace(hash, k);
      words_.push_back(std::move(words));
    }
  }

  void LineCleaned(const Text&, const std::vector<size_t>&) override {}
  void RegionSkipped(size_t, size_t) override {}
  void LineScanned() override {}
  void WordEntered(const Text& word, size_t) override {
    recent_.push_back({word, WordHash(word)});
    if (recent_.size() > 32) recent_.pop_front();
  }
  void PhraseCounted(int length) override {
    const size_t n = static_cast<size_t>(length);
    if (n > recent_.size()) return;
    const size_t first = recent_.size() - n;
    uint64_t hash = 0;
    for (size_t k = first; k < recent_.size(); ++k) hash = Combine(hash, recent_[k].hash);
    auto [from, to] = byHash_.equal_range(hash);
    for (auto it = from; it != to; ++it) {
      const std::vector<Text>& words = words_[it->second];
      if (words.size() != n) continue;
      bool same = true;
      for (size_t k = 0; k < n && same; ++k) same = words[k] == recent_[first + k].word;
      if (same) ++counts_[it->second];
    }
  }

  int64_t Count(size_t k) const { return counts_[k]; }

 private:
  struct Recent {
    Text word;
    uint64_t hash;
  };
  std::unordered_multimap<uint64_t, size_t> byHash_;
  std::vector<std::vector<Text>> words_;
  std::vector<int64_t> counts_;
  std::deque<Recent> recent_;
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
