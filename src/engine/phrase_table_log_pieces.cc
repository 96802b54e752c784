// What a count of the noted words will take when it holds only the phrases
// that reach the minimum frequency, and counting the noted words a piece at
// a time: a count under a memory limit keeps its noted words while those
// phrases would fit, and when they would not, writes the trie of every
// piece to disk in turn, each within the limit.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/phrase_table.h"
#include "engine/phrase_table_internal.h"

namespace quenlark {

bool PhraseTable::WordsShareSortKeys() const {
  if (keysShared_) return true;
  if (keysSeen_ < words_.size()) {
    EnsureWordKeys();
    const std::hash<Text> hash;
    // A false match of two hashes only takes a count for one that holds
    // every phrase, which is the safe side.
    for (; keysSeen_ < words_.size() && !keysShared_; ++keysSeen_)
      keysShared_ = !seenKeys_.insert(hash(wordKeys_[keysSeen_])).second;
  }
  return keysShared_;
}

size_t PhraseTable::ApproximateBytesHoldingOnly(int32_t frequency, size_t words) const {
  if (frequency < 2 || !HoldsOnlyNotedWords() || WordsShareSortKeys()) return ApproximateBytes();
  if (sampledRestarts_ != logRestarts_) {
    heldSample_.Clear();
    sampledTo_ = logCounted_;
    sampledRestarts_ = logRestarts_;
  }
  ForEachNotedPhraseHash(logWords_, logLengths_, sampledTo_, logWords_.size(), wordHashes_,
                         [&](uint64_t hash) { heldSample_.Add(hash); });
  sampledTo_ = logWords_.size();
  // In a count of several files, a phrase held has an entry for each file
  // it was found in but the last, made in one go at the build.
  const size_t files = logWords_.size() > logCounted_
                           ? static_cast<size_t>(std::max(logFiles_.back() - logFiles_[logCounted_], 0))
                           : 0;
  const HeldPhraseSample::Reaching held =
      heldSample_.EstimateReaching(frequency, static_cast<uint32_t>(std::min<size_t>(files, UINT32_MAX)));
  // For more words than noted: the noted words and the build's arrays
  // grow with them, the phrases held somewhat less (a longer text repeats
  // more of its phrases), the words of the text far less (left as they are).
  const double more = words > logWords_.size() ? static_cast<double>(words) / static_cast<double>(logWords_.size()) : 1;
  const double heldGrowth = std::pow(more, 0.9);
  size_t bytes = std::max(NotedWordBytes(), static_cast<size_t>(static_cast<double>(logWords_.size() * 12) * more));
  bytes += static_cast<size_t>(static_cast<double>(logWords_.size() * kBuildBytesPerNotedWord) * more);
  bytes += static_cast<size_t>(static_cast<double>(held.phrases * kBytesPerHeldPhrase) * heldGrowth);
  if (files > 0) bytes += static_cast<size_t>(static_cast<double>(held.times * kBytesPerFileEntry) * heldGrowth);
  bytes += WordBytes() + seenKeys_.size() * 32;
  return bytes + heldSample_.Bytes();
}

PhraseTable::NotedLog PhraseTable::TakeNotedLog() {
  NotedLog log;
  log.words.swap(logWords_);
  log.lengths.swap(logLengths_);
  log.files.swap(logFiles_);
  log.counted = logCounted_;
  logCounted_ = 0;
  ForgetLogEstimates();
  ++logRestarts_;
  return log;
}

std::vector<size_t> PhraseTable::NotedLogPieces(const NotedLog& log, size_t bytesPerPiece) const {
  // A piece ends at a look, every 16 K words.
  constexpr size_t kLook = size_t{1} << 14;
  std::vector<size_t> ends;
  DistinctEstimate phrases;
  size_t occurrences = 0;
  size_t start = log.counted;
  for (size_t from = log.counted; from < log.words.size(); from += kLook) {
    const size_t to = std::min(log.words.size(), from + kLook);
    ForEachNotedPhraseHash(log.words, log.lengths, from, to, wordHashes_, [&](uint64_t hash) {
      phrases.Add(hash);
      ++occurrences;
    });
    const size_t distinct = std::min(static_cast<size_t>(phrases.Estimate()), occurrences);
    // A piece's noted words are copied for its count: 12 bytes each.
    size_t bytes = (to - start + kMaxLoggedLength) * 12 + distinct * kBytesPerCountedPhrase;
    // Over several files, every occurrence but a phrase's first may make
    // an entry of its file list.
    if (log.files[to - 1] != log.files[start]) bytes += (occurrences - distinct) * kBytesPerFileEntry;
    // A last piece of a few words goes with the one before.
    const bool lastFew = (log.words.size() - to) * 4 < to - start;
    if (bytes >= bytesPerPiece && !lastFew) {
      ends.push_back(to);
      start = to;
      phrases.Clear();
      occurrences = 0;
    }
  }
  ends.push_back(log.words.size());
  return ends;
}

void PhraseTable::NoteLogPiece(const NotedLog& log, size_t from, size_t to) {
  const size_t first = from - std::min<size_t>(from, kMaxLoggedLength - 1);
  const auto begin = static_cast<std::ptrdiff_t>(first), end = static_cast<std::ptrdiff_t>(to);
  logWords_.assign(log.words.begin() + begin, log.words.begin() + end);
  logLengths_.assign(log.lengths.begin() + begin, log.lengths.begin() + end);
  std::fill(logLengths_.begin(), logLengths_.begin() + static_cast<std::ptrdiff_t>(from - first), 0u);
  logFiles_.assign(log.files.begin() + begin, log.files.begin() + end);
  logCounted_ = from - first;
  ForgetLogEstimates();
  ++logRestarts_;
}

}  // namespace quenlark
