// Counting a running text in one go. The phrases noted by LogWord are
// counted by sorting the text's positions by the words that follow them:
// that puts the occurrences of every phrase side by side and the phrases in
// the order of a pre-order walk of the trie, so the trie is written out node
// after node, with no lookup. Positions are first grouped by their first
// word; each group is one subtree of the root, sorted on its own and
// written in one or more parts, on all cores.
#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

#include "engine/hash_mix.h"
#include "engine/parallel_for.h"
#include "engine/phrase_table.h"
#include "engine/phrase_table_internal.h"

namespace quenlark {

void PhraseTable::LogWord(uint32_t wordId, uint32_t countedLengths, int32_t fileNumber) {
  logWords_.push_back(wordId);
  logLengths_.push_back(countedLengths);
  logFiles_.push_back(fileNumber);
  if (logWords_.size() - logCounted_ < kLogChunk || keepWholeLog_) return;
  LogChunkFull();
}

void PhraseTable::LogWords(std::span<const uint32_t> ids, std::span<const uint32_t> lengths, int32_t fileNumber) {
  for (size_t at = 0; at < ids.size();) {
    // Up to the end of the chunk, where LogWord would stop to count.
    size_t take = ids.size() - at;
    if (!keepWholeLog_) {
      const size_t noted = logWords_.size() - logCounted_;
      take = std::min(take, noted >= kLogChunk ? 1 : kLogChunk - noted);
    }
    logWords_.insert(logWords_.end(), ids.begin() + static_cast<std::ptrdiff_t>(at),
                     ids.begin() + static_cast<std::ptrdiff_t>(at + take));
    logLengths_.insert(logLengths_.end(), lengths.begin() + static_cast<std::ptrdiff_t>(at),
                       lengths.begin() + static_cast<std::ptrdiff_t>(at + take));
    logFiles_.insert(logFiles_.end(), take, fileNumber);
    at += take;
    if (!keepWholeLog_ && logWords_.size() - logCounted_ >= kLogChunk) LogChunkFull();
  }
}

void PhraseTable::LogChunkFull() {
  if (nodes_.size() == 1) {
    EstimateLoggedPhrases();
    if (distinctPhrases_.Estimate() * 8 > static_cast<double>(loggedPhrases_)) {
      // Most phrases are new ones: the trie will be far larger than the words.
      keepWholeLog_ = true;
      MakeLogPagesAside(logWords_.size(), logWords_.capacity());
      return;
    }
  }
  CountLoggedWords();
}

void PhraseTable::TakeNotedWords(NotedWords& wordIds, NotedWords& lengths) {
  // The words' room goes back and forth between the batches and the table.
  wordIds.clear();
  lengths.clear();
  wordIds.swap(logWords_);
  lengths.swap(logLengths_);
  logFiles_.clear();
  logCounted_ = 0;
  ForgetLogEstimates();
}

namespace {

// Adds the phrases counted at noted words [from, to) to the estimate.
void EstimatePhrasesOf(const NotedWords& words, const NotedWords& lengths, size_t from, size_t to,
                       const std::vector<uint32_t>& wordHashes, DistinctEstimate& phrases,
                       int64_t& occurrences) {
  ForEachNotedPhraseHash(words, lengths, from, to, wordHashes, [&](uint64_t hash) {
    phrases.Add(hash);
    ++occurrences;
  });
}

}  // namespace

void PhraseTable::EstimateLoggedPhrasesUpTo(size_t end) const {
  // By the words' hashes rather than their ids, so that a helper with ids
  // of its own hashes a phrase alike.
  EstimatePhrasesOf(logWords_, logLengths_, std::max(logEstimated_, logCounted_), end, wordHashes_,
                    distinctPhrases_, loggedPhrases_);
  logEstimated_ = std::max(logEstimated_, end);
}

void PhraseTable::EstimateNotedPhrases(size_t from, DistinctEstimate& phrases, int64_t& occurrences) const {
  EstimatePhrasesOf(logWords_, logLengths_, from, logWords_.size(), wordHashes_, phrases, occurrences);
}

void PhraseTable::TakeEstimate(LogMark from, const DistinctEstimate& phrases, int64_t occurrences) {
  if (from.restarts != logRestarts_ || logEstimated_ > from.position) return;
  EstimateLoggedPhrasesUpTo(from.position);
  distinctPhrases_.Merge(phrases);
  loggedPhrases_ += occurrences;
  logEstimated_ = logWords_.size();
}

int32_t PhraseTable::DistinctPhrasesSoFar() const {
  int64_t records = static_cast<int64_t>(recordNodes_.size());
  if (logWords_.size() == logCounted_) return static_cast<int32_t>(records);
  EstimateLoggedPhrases();
  int64_t estimate = std::llround(distinctPhrases_.Estimate());
  return static_cast<int32_t>(std::clamp<int64_t>(estimate, records, loggedPhrases_ + records));
}

bool PhraseTable::AnyPhraseNoted() const {
  if (!recordNodes_.empty() || (packed_ && PackedCount() > 0)) return true;
  for (size_t k = logCounted_; k < logLengths_.size(); ++k)
    if (logLengths_[k] != 0) return true;
  return false;
}

void PhraseTable::CountLoggedWords() {
  // The running figure covers the words about to be dropped once an
  // estimate was asked for.
  if (logEstimated_ > 0) EstimateLoggedPhrases();
  NotedWords words, lengths;
  LargeArray<int32_t> files;
  words.swap(logWords_);
  lengths.swap(logLengths_);
  files.swap(logFiles_);
  logCounted_ = 0;
  if (nodes_.size() == 1) {
    BuildFromLog(words, lengths, files);
  } else {
    ReplayLog(words, lengths, files);
  }
  leastHeld_ = 1;
  // The last words begin the phrases of the words still to come.
  size_t keep = std::min<size_t>(words.size(), kMaxLoggedLength - 1);
  logWords_.assign(words.end() - static_cast<std::ptrdiff_t>(keep), words.end());
  logLengths_.assign(keep, 0);
  logFiles_.assign(files.end() - static_cast<std::ptrdiff_t>(keep), files.end());
  logCounted_ = keep;
  if (logEstimated_ > 0) logEstimated_ = keep;
  ++logRestarts_;
}

void PhraseTable::ReplayLog(const NotedWords& words,
                            const NotedWords& lengths,
                            const LargeArray<int32_t>& files) {
  // The trie already holds phrases: one phrase at a time, each node of the
  // last L words reached from the node of the L - 1 words before the last.
  // need[k]: how many of the words up to k the walk holds at k.
  const size_t n = words.size();
  std::vector<uint8_t> need(n + 1, 0);
  for (size_t k = n; k-- > 0;) {
    int longest = lengths[k] == 0 ? 0 : 31 - std::countl_zero(lengths[k]);
    need[k] = static_cast<uint8_t>(std::max(longest, need[k + 1] - 1));
  }
  std::vector<uint32_t> before(kMaxLoggedLength + 1, kRootNode), now(kMaxLoggedLength + 1, kRootNode);
  for (size_t k = 0; k < n; ++k) {
    if (need[k] == 0) continue;
    now[1] = WordNode(words[k]);
    for (uint32_t length = 2; length <= need[k]; ++length)
      now[length] = ChildNode(before[length - 1], words[k]);
    for (uint32_t mask = lengths[k]; mask != 0; mask &= mask - 1)
      CountNode(now[static_cast<size_t>(std::countr_zero(mask))], &files[k]);
    before.swap(now);
  }
}

void PhraseTable::InsertSlotShared(uint32_t node, uint32_t hash) {
  size_t mask = slots_.size() - 1;
  Slot desired{node, hash};
  for (size_t h = hash & mask;; h = (h + 1) & mask) {
    Slot expected = kEmptySlot;
    if (__atomic_compare_exchange(&slots_[h], &expected, &desired, false, __ATOMIC_RELAXED,
                                  __ATOMIC_RELAXED))
      return;
  }
}

void PhraseTable::BuildFromLog(const NotedWords& words,
                               const NotedWords& lengths,
                               const LargeArray<int32_t>& files) {
  const size_t n = words.size();
  const size_t pieces = 64;
  // The passes below go through positions in phrase order, which lie all
  // over the text: what they read there is fetched a few positions ahead,
  // so that the memory's delays overlap.
  constexpr uint32_t kFetchAhead = 16;
  // Threads pay for themselves only on a long text.
  const size_t serialBelow = n >= (1u << 15) ? 2 : SIZE_MAX;

  // How many words from each position the trie holds: the longest phrase
  // counted from there, and one less than the longest counted from the
  // position before, since the exclusion of subphrases reads the node of
  // every phrase without its first word.
  // The phrase of L words from s ends at s + L - 1, and so does the one of
  // L + 1 words from s - 1.
  uint32_t anyLength = 0;
  for (size_t k = 0; k < n; ++k) anyLength |= lengths[k];
  const uint32_t longest = anyLength == 0 ? 0 : 31 - static_cast<uint32_t>(std::countl_zero(anyLength));
  LargeArray<uint8_t> depth(n + 1);
  depth[n] = 0;
  ParallelRanges(n, pieces, serialBelow, [&](size_t from, size_t to) {
    for (size_t s = from; s < to; ++s) {
      uint8_t d = 0;
      for (uint32_t length = 1; length <= longest && s + length <= n; ++length)
        if ((lengths[s + length - 1] >> length) & 3u) d = static_cast<uint8_t>(length);
      depth[s] = d;
    }
  });

  // Children in key order when no two words share a key, so that the
  // numbering is the final order; else in text order.
  std::vector<uint32_t> rank = KeyRanks();
  const bool sharedKeys = sharedWordKeys_;
  bool keyOrderIsTextOrder = !sharedKeys;
  for (size_t w = 0; w < words_.size() && keyOrderIsTextOrder; ++w)
    keyOrderIsTextOrder = wordKeys_[w] == words_[w];
  if (sharedKeys) rank = TextRanks();
  // Phrases found fewer times than this are left out, with the phrases
  // that begin with them (HoldOnlyPhrasesReaching).
  const uint32_t least = sharedKeys ? 1 : static_cast<uint32_t>(std::max(leastHeld_, 1));
  // (Past the first pass, the deepest node from each position, below.)
  LargeArray<uint32_t> r(n + 1);
  ParallelRanges(n, pieces, serialBelow, [&](size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) r[k] = rank[words[k]];
  });

  // Positions grouped by the rank of their first word, in text order within
  // a group: each stretch of the text counts its positions per group, and
  // then puts them where its counts say. The counts of all stretches take
  // at most half a word per position.
  const size_t groups = words_.size();
  const size_t stretches =
      std::clamp<size_t>(std::min(n / 2 / std::max<size_t>(groups, 1), 2 * (WorkerCount() + 1)), 1, 64);
  std::vector<uint32_t> perStretch(stretches * groups, 0);  // stretch by stretch
  auto stretchOf = [&](size_t k) { return std::pair{n * k / stretches, n * (k + 1) / stretches}; };
  ParallelFor(stretches, [&](size_t k) {
    uint32_t* counts = perStretch.data() + k * groups;
    auto [from, to] = stretchOf(k);
    for (size_t s = from; s < to; ++s)
      if (depth[s] > 0) ++counts[r[s]];
  }, serialBelow);
  // Stretch by stretch, as the counts lie in memory.
  std::vector<uint32_t> groupStart(groups + 1, 0);
  for (size_t k = 0; k < stretches; ++k) {
    const uint32_t* counts = perStretch.data() + k * groups;
    for (size_t g = 0; g < groups; ++g) groupStart[g + 1] += counts[g];
  }
  for (size_t g = 0; g < groups; ++g) groupStart[g + 1] += groupStart[g];
  std::vector<uint32_t> next(groupStart.begin(), groupStart.end() - 1);
  for (size_t k = 0; k < stretches; ++k) {
    uint32_t* counts = perStretch.data() + k * groups;
    for (size_t g = 0; g < groups; ++g) {
      const uint32_t here = counts[g];
      counts[g] = next[g];  // now where the stretch's first position of the group goes
      next[g] += here;
    }
  }
  LargeArray<uint32_t> positions(groupStart[groups]);
  ParallelFor(stretches, [&](size_t k) {
    uint32_t* fill = perStretch.data() + k * groups;
    auto [from, to] = stretchOf(k);
    for (size_t s = from; s < to; ++s)
      if (depth[s] > 0) positions[fill[r[s]]++] = static_cast<uint32_t>(s);
  }, serialBelow);
  std::vector<uint32_t>().swap(perStretch);
  // Within a group: by the following words, a phrase before the phrases it
  // begins, and the occurrences of one phrase in text order.
  auto before = [&](uint32_t a, uint32_t b) {
    uint32_t da = depth[a], db = depth[b], common = std::min(da, db);
    for (uint32_t j = 1; j < common; ++j)
      if (r[a + j] != r[b + j]) return r[a + j] < r[b + j];
    if (da != db) return da < db;
    return a < b;
  };

  // Each group sorted, the largest first, so that no thread is left with
  // one at the end.
  std::vector<uint32_t> bySize;
  for (size_t g = 0; g < groups; ++g)
    if (groupStart[g + 1] > groupStart[g]) bySize.push_back(static_cast<uint32_t>(g));
  ParallelSort(bySize.begin(), bySize.end(), [&](uint32_t a, uint32_t b) {
    uint32_t sa = groupStart[a + 1] - groupStart[a], sb = groupStart[b + 1] - groupStart[b];
    return sa != sb ? sa > sb : a < b;
  });
  // A position sorts on the words that follow it, held beside it: the rank
  // + 1 of each of the next `keyedWords` words its phrases reach, 0 past
  // them, packed first word highest into 64 bits (as many as fit the
  // vocabulary; 16 bytes a position, as the sort's memory has to stay
  // small beside a long text's). So the sort reads no text, which lies all
  // over the memory, except where two positions share all keyed words and
  // both reach beyond them. Keys that differ order the positions as the
  // text does; equal keys that end within the keyed words mean the same
  // phrase.
  const uint32_t keyBits = static_cast<uint32_t>(std::bit_width(uint64_t{words_.size()} + 1));
  const uint32_t keyedWords = std::min<uint32_t>(5, 64 / keyBits);
  const uint64_t fieldMask = (uint64_t{1} << keyBits) - 1;
  struct Keyed {
    uint64_t key;
    uint32_t at;
  };
  auto field = [&](const Keyed& e, uint32_t j) {  // word j of keyedWords, from 1
    return (e.key >> ((keyedWords - j) * keyBits)) & fieldMask;
  };
  auto keyedBefore = [&](const Keyed& a, const Keyed& b) {
    if (a.key != b.key) return a.key < b.key;
    if (field(a, keyedWords) != 0) return before(a.at, b.at);
    return a.at < b.at;
  };
  // The words two positions of a group share: the first, and each next
  // word that both their phrases reach, while the two agree.
  auto keyedSharedWords = [&](const Keyed& a, const Keyed& b) {
    uint32_t j = 1;
    while (j <= keyedWords && field(a, j) != 0 && field(a, j) == field(b, j)) ++j;
    if (j <= keyedWords) return j;
    const uint32_t common = std::min<uint32_t>(depth[a.at], depth[b.at]);
    while (j < common && r[a.at + j] == r[b.at + j]) ++j;
    return j;
  };
  // Words shared with the previous position in its group, noted by the
  // sort for the passes below.
  LargeArray<uint8_t> shared(positions.size());
  auto sortGroup = [&](size_t g, bool onAllCores) {
    const uint32_t first = groupStart[g], last = groupStart[g + 1];
    LargeArray<Keyed> keyed(last - first);
    auto keyPositions = [&](size_t from, size_t to) {
      for (uint32_t p = first + static_cast<uint32_t>(from); p < first + to; ++p) {
        if (p + kFetchAhead < last) {
          __builtin_prefetch(&depth[positions[p + kFetchAhead]]);
          __builtin_prefetch(&r[positions[p + kFetchAhead]]);
        }
        Keyed& e = keyed[p - first];
        e.at = positions[p];
        const uint32_t d = depth[e.at];
        e.key = 0;
        for (uint32_t j = 1; j <= keyedWords; ++j) e.key = e.key << keyBits | (j < d ? r[e.at + j] + uint64_t{1} : 0);
      }
    };
    auto writeBack = [&](size_t from, size_t to) {
      for (uint32_t p = first + static_cast<uint32_t>(from); p < first + to; ++p) {
        positions[p] = keyed[p - first].at;
        shared[p] = p == first ? 0 : static_cast<uint8_t>(keyedSharedWords(keyed[p - first - 1], keyed[p - first]));
      }
    };
    // The order sorts no two positions alike, so a sort on all cores
    // gives the same one.
    if (onAllCores) {
      ParallelRanges(keyed.size(), pieces, 1, keyPositions);
      ParallelSort(keyed.begin(), keyed.end(), keyedBefore);
      ParallelRanges(keyed.size(), pieces, 1, writeBack);
    } else {
      keyPositions(0, keyed.size());
      std::sort(keyed.begin(), keyed.end(), keyedBefore);
      writeBack(0, keyed.size());
    }
  };
  // A group larger than half a core's share would hold one thread up long
  // after the others: such groups are sorted first, each on all cores.
  const size_t largeGroup = std::max<size_t>(size_t{1} << 16, n / (2 * (WorkerCount() + 1)));
  size_t largeGroups = 0;
  while (serialBelow != SIZE_MAX && largeGroups < bySize.size() &&
         groupStart[bySize[largeGroups] + 1] - groupStart[bySize[largeGroups]] >= largeGroup)
    sortGroup(bySize[largeGroups++], true);
  ParallelFor(bySize.size() - largeGroups, [&](size_t i) { sortGroup(bySize[largeGroups + i], false); },
              serialBelow);

  // Units of work: a group, or, for a large group, runs of its positions
  // that each begin with a new second word, so that a run holds whole
  // subtrees of the group's first node and writes nothing another run
  // writes. (Only when no single word is counted: the first node, which the
  // runs share, is then never counted.)
  struct Unit {
    uint32_t first, last;
    uint32_t opening;  // the unit that opens its group (holds its first node)
    bool wholeGroup;
  };
  const bool mayCut = (anyLength & 2u) == 0;
  const uint32_t kUnitPositions = 4096;
  std::vector<Unit> units;
  for (size_t g = 0; g < groups; ++g) {
    uint32_t first = groupStart[g], last = groupStart[g + 1];
    if (first == last) continue;
    const uint32_t opening = static_cast<uint32_t>(units.size());
    uint32_t start = first;
    if (mayCut && last - first > 2 * kUnitPositions) {
      for (uint32_t p = first + kUnitPositions; p + kUnitPositions < last; ++p) {
        if (p - start < kUnitPositions) continue;
        uint32_t a = positions[p - 1], b = positions[p];
        if (depth[b] < 2 || (depth[a] >= 2 && r[a + 1] == r[b + 1])) continue;
        units.push_back({start, p, opening, false});
        start = p;
      }
    }
    units.push_back({start, last, opening, start == first});
  }
  const size_t unitCount = units.size();
  std::vector<uint32_t> unitOrder(unitCount);
  std::iota(unitOrder.begin(), unitOrder.end(), 0u);
  ParallelSort(unitOrder.begin(), unitOrder.end(), [&](uint32_t a, uint32_t b) {
    uint32_t sa = units[a].last - units[a].first, sb = units[b].last - units[b].first;
    return sa != sb ? sa > sb : a < b;
  });
  // The first position of a unit that does not open its group shares only
  // the first word with the position before.
  auto wordsBefore = [&](const Unit& u, uint32_t p) -> uint32_t {
    if (p == u.first) return units[u.opening].first == u.first ? 0 : 1;
    return shared[p];
  };
  // How many nodes the position at place p of unit u makes, past the words
  // it shares with the position before: all of them, or, when phrases found
  // fewer than `least` times are left out, those whose phrases the next
  // `least` - 1 positions share too (a word's node is always made). Nodes
  // of a phrase left out have no children that are held.
  LargeArray<uint8_t> madeHere(least > 1 ? positions.size() : 0);
  auto nodesMadeAt = [&](const Unit& u, uint32_t p, uint32_t s) -> uint32_t {
    return least > 1 ? madeHere[p] : depth[s] - wordsBefore(u, p);
  };
  auto countMadeNodes = [&](const Unit& u) {
    // From the unit's end: for each of the first d words of the position,
    // how many positions from here on share them without a break.
    uint32_t run[kMaxLoggedLength + 2];
    for (uint32_t p = u.last; p-- > u.first;) {
      if (p >= u.first + kFetchAhead) __builtin_prefetch(&depth[positions[p - kFetchAhead]]);
      const uint32_t d0 = depth[positions[p]];
      const uint32_t withNext = p + 1 < u.last ? wordsBefore(u, p + 1) : 0;
      for (uint32_t d = 1; d <= d0; ++d) run[d] = d <= withNext ? run[d] + 1 : 1;
      const uint32_t from = wordsBefore(u, p);
      uint32_t made = 0;
      while (from + made < d0 && (from + made == 0 || run[from + made + 1] >= least)) ++made;
      madeHere[p] = static_cast<uint8_t>(made);
    }
  };

  // First pass: the nodes, records and child-index entries of each unit;
  // the children of a cut group's first node are counted apart.
  std::vector<uint32_t> unitNodes(unitCount, 0), unitRecords(unitCount, 0), unitSeconds(unitCount, 0);
  std::vector<uint32_t> unitRecordsLeftOut(unitCount, 0);
  std::vector<size_t> unitEntries(unitCount, 0);
  ParallelFor(unitCount, [&](size_t i) {
    const uint32_t id = unitOrder[i];
    const Unit& u = units[id];
    if (least > 1) countMadeNodes(u);
    uint32_t children[kMaxLoggedLength + 2] = {};
    bool counted[kMaxLoggedLength + 2] = {};
    uint32_t made = 0, records = 0, leftOut = 0, seconds = 0;
    size_t entries = 0;
    // The words of the position before that the trie holds.
    uint32_t heldBefore = wordsBefore(u, u.first);
    for (uint32_t p = u.first; p < u.last; ++p) {
      if (p + kFetchAhead < u.last) {
        __builtin_prefetch(&depth[positions[p + kFetchAhead]]);
        __builtin_prefetch(&lengths[positions[p + kFetchAhead]]);
      }
      uint32_t s = positions[p];
      const uint32_t from = wordsBefore(u, p), madeHereNow = nodesMadeAt(u, p, s);
      const uint32_t held = std::min(heldBefore, from) + madeHereNow;
      heldBefore = held;
      for (uint32_t d = from + 1; d <= from + madeHereNow; ++d) {
        ++made;
        if (d == 2 && !u.wholeGroup) {
          ++seconds;
        } else if (d >= 2) {
          uint32_t c = ++children[d - 1];
          entries += c == 2 ? 2 : c > 2 ? 1 : 0;
        }
        children[d] = 0;
      }
      for (uint32_t d = from + 1; d <= depth[s]; ++d) counted[d] = false;
      for (uint32_t d = 1; d <= depth[s]; ++d) {
        if (counted[d] || ((lengths[s + d - 1] >> d) & 1u) == 0) continue;
        counted[d] = true;
        ++(d <= held ? records : leftOut);
      }
    }
    unitNodes[id] = made;
    unitRecords[id] = records;
    unitRecordsLeftOut[id] = leftOut;
    unitSeconds[id] = seconds;
    unitEntries[id] = entries;
  }, serialBelow);

  std::vector<uint32_t> unitOffset(unitCount + 1, 1), recordOffset(unitCount + 1, 0);
  size_t entries = 0, rootChildren = 0;
  recordsLeftOut_ = 0;
  for (size_t u = 0; u < unitCount; ++u) {
    unitOffset[u + 1] = unitOffset[u] + unitNodes[u];
    recordOffset[u + 1] = recordOffset[u] + unitRecords[u];
    recordsLeftOut_ += unitRecordsLeftOut[u];
    entries += unitEntries[u];
    rootChildren += units[u].opening == u;
  }
  for (size_t u = 0; u < unitCount;) {
    // The units of one cut group: its first node's children.
    size_t end = u + 1;
    while (end < unitCount && units[end].opening == u) ++end;
    if (!units[u].wholeGroup) {
      size_t seconds = 0;
      for (size_t k = u; k < end; ++k) seconds += unitSeconds[k];
      entries += seconds >= 2 ? seconds : 0;
    }
    u = end;
  }
  if (rootChildren >= 2) entries += rootChildren;
  const size_t total = unitOffset[unitCount];
  // A text of one file keeps no file figures per node.
  int32_t singleFile = 0;
  bool anyCounted = false, severalFiles = false;
  for (size_t k = 0; k < n && !severalFiles; ++k) {
    if (lengths[k] == 0) continue;
    if (!anyCounted) singleFile = files[k];
    anyCounted = true;
    severalFiles = files[k] != singleFile;
  }
  LargeArray<NodeFiles>().swap(nodeFiles_);
  fileFigures_ = severalFiles ? FileFigures::kPerNode : anyCounted ? FileFigures::kOneFile : FileFigures::kNone;
  onlyFile_ = singleFile;
  nodes_.resize(total);  // written by the second pass
  if (severalFiles) {
    nodeFiles_.resize(total);  // each unit writes its nodes'
    nodeFiles_[kRootNode] = kNoFiles;
  }
  recordNodes_.resize(recordOffset[unitCount]);
  suflinks_.resize(total);  // by the second pass and the suffix pass
  size_t slotCount = std::max<size_t>(slots_.size(), 1024);
  while (entries * 10 > slotCount * 7) slotCount *= 2;
  FillLarge(slots_, slotCount, kEmptySlot);
  slotsUsed_ = entries;
  // Until the suffix pass, each node's suffix link holds a position where
  // its phrase starts, which that pass reads.
  LargeArray<uint32_t>& creator = suflinks_;
  // The deepest node from each position, in the room of the ranks, which
  // the passes below no longer read.
  LargeArray<uint32_t>& deepest = r;
  std::vector<FileEntryLists::Part> unitMoreFiles(unitCount);
  std::vector<std::vector<uint32_t>> unitSecondNodes(unitCount);

  // Second pass: each unit writes its nodes and counts its occurrences.
  // (The root's children, and those of a cut group's first node, are
  // linked afterwards.)
  ParallelFor(unitCount, [&](size_t i) {
    const uint32_t id = unitOrder[i];
    const Unit& u = units[id];
    std::vector<std::pair<uint32_t, uint32_t>> occurrences;  // node and position
    // Child-index entries, put in once the unit's nodes are written: each
    // one's slot is fetched a few entries ahead, where putting it in at
    // once would wait for the slot's memory at every node.
    std::vector<Slot> entries;
    uint32_t next = unitOffset[id];
    uint32_t path[kMaxLoggedLength + 2];
    path[0] = kRootNode;
    path[1] = unitOffset[u.opening];
    uint32_t heldBefore = wordsBefore(u, u.first);
    for (uint32_t p = u.first; p < u.last; ++p) {
      if (p + kFetchAhead < u.last) {
        const uint32_t ahead = positions[p + kFetchAhead];
        __builtin_prefetch(&depth[ahead]);
        __builtin_prefetch(&words[ahead]);
        __builtin_prefetch(&lengths[ahead]);
      }
      uint32_t s = positions[p];
      const uint32_t from = wordsBefore(u, p), madeHereNow = nodesMadeAt(u, p, s);
      const uint32_t held = std::min(heldBefore, from) + madeHereNow;
      heldBefore = held;
      for (uint32_t d = from + 1; d <= from + madeHereNow; ++d) {
        uint32_t v = next++;
        uint32_t parent = path[d - 1];
        uint32_t word = words[s + d - 1];
        uint32_t wordLength = static_cast<uint32_t>(words_[word].size());
        // (The length of a second node's parent is its first word's.)
        uint32_t before = d == 1   ? 0
                          : d == 2 ? std::min<uint32_t>(kLengthCap, static_cast<uint32_t>(words_[words[s]].size())) + 1
                                   : nodes_[parent].length + 1u;
        Node node = FreshNode();
        node.parent = parent;
        node.word = word;
        node.length = static_cast<uint16_t>(std::min<uint32_t>(kLengthCap, before + wordLength));
        node.words = static_cast<uint8_t>(d);
        nodes_[v] = node;
        if (severalFiles) nodeFiles_[v] = kNoFiles;
        creator[v] = s;
        path[d] = v;
        if (d == 1) continue;
        if (d == 2 && !u.wholeGroup) {
          unitSecondNodes[id].push_back(v);
          continue;
        }
        Node& up = nodes_[parent];
        if (up.firstChild == kNoNode) {
          up.firstChild = v;
        } else {
          if (!up.hashed) {
            up.hashed = 1;
            entries.push_back({up.firstChild, ChildHash(parent, nodes_[up.firstChild].word)});
          }
          entries.push_back({v, ChildHash(parent, word)});
        }
      }
      deepest[s] = path[held];
      // The suffix pass reads how many words from here the trie holds.
      if (least > 1) depth[s] = static_cast<uint8_t>(held);
      for (uint32_t d = 1; d <= held; ++d) {
        size_t k = s + d - 1;
        if (((lengths[k] >> d) & 1u) == 0) continue;
        Node& node = nodes_[path[d]];
        if (node.frequency++ == 0) node.listed = 1;
        if (severalFiles) occurrences.push_back({path[d], static_cast<uint32_t>(k)});
      }
    }
    const size_t slotMask = slots_.size() - 1;
    for (size_t k = 0; k < entries.size(); ++k) {
      if (k + kFetchAhead < entries.size()) __builtin_prefetch(&slots_[entries[k + kFetchAhead].tag & slotMask], 1);
      InsertSlotShared(entries[k].node, entries[k].tag);
    }
    // The records in node order; the file entries follow the occurrences
    // in text order, which the walk above does not visit in that order.
    uint32_t at = recordOffset[id];
    for (uint32_t v = unitOffset[id]; v < next; ++v) {
      if (nodes_[v].frequency == 0) continue;
      recordNodes_[at++] = v;
    }
    if (!severalFiles) return;
    std::sort(occurrences.begin(), occurrences.end());
    for (size_t o = 0; o < occurrences.size(); ++o) {
      auto [v, k] = occurrences[o];
      NodeFiles& kept = nodeFiles_[v];
      if (o == 0 || occurrences[o - 1].first != v) {
        kept = NodeFiles{files[k], 1, 1};
        continue;
      }
      FileCount earlier;
      if (AddFileOccurrence(kept, files[k], earlier)) unitMoreFiles[id].push_back({v, earlier});
    }
  }, serialBelow);

  // The children of each cut group's first node: the first in node order is
  // the node's first child, and once there are two, all go in the index, on
  // all cores.
  std::vector<uint32_t> indexedSeconds;
  for (size_t u = 0; u < unitCount; ++u) {
    Node& up = nodes_[unitOffset[units[u].opening]];
    for (uint32_t v : unitSecondNodes[u]) {
      if (up.firstChild == kNoNode) {
        up.firstChild = v;
        continue;
      }
      if (!up.hashed) {
        up.hashed = 1;
        indexedSeconds.push_back(up.firstChild);
      }
      indexedSeconds.push_back(v);
    }
  }
  ParallelRanges(indexedSeconds.size(), pieces, serialBelow, [&](size_t first, size_t last) {
    for (size_t k = first; k < last; ++k) {
      const uint32_t v = indexedSeconds[k];
      InsertSlotShared(v, ChildHash(nodes_[v].parent, nodes_[v].word));
    }
  });

  // The root's children: the first node of every group, all in the index
  // when there are several.
  std::vector<uint32_t> openings;
  for (size_t u = 0; u < unitCount; ++u)
    if (units[u].opening == u) openings.push_back(unitOffset[u]);
  if (!openings.empty()) nodes_[kRootNode].firstChild = openings[0];
  if (openings.size() >= 2) nodes_[kRootNode].hashed = 1;
  ParallelRanges(openings.size(), pieces, serialBelow, [&](size_t first, size_t last) {
    for (size_t k = first; k < last; ++k) {
      uint32_t v = openings[k];
      wordNodes_[nodes_[v].word] = v;
      if (openings.size() >= 2) InsertSlotShared(v, ChildHash(kRootNode, nodes_[v].word));
    }
  });

  // Suffix links: the phrase without its first word starts at the next
  // position, where it is an ancestor of the deepest node. The nodes' next
  // positions lie all over the text: they are fetched a few nodes ahead.
  ParallelRanges(total, pieces, serialBelow, [&](size_t from, size_t to) {
    for (size_t v = from; v < to; ++v) {
      if (v + kFetchAhead < to) {
        __builtin_prefetch(&depth[creator[v + kFetchAhead] + 1]);
        __builtin_prefetch(&deepest[creator[v + kFetchAhead] + 1]);
      }
      // The deepest node itself, once its number has come.
      if (v + kFetchAhead / 2 < to) {
        const uint32_t ahead = creator[v + kFetchAhead / 2] + 1;
        if (depth[ahead] > 0) __builtin_prefetch(&nodes_[deepest[ahead]]);
      }
      uint32_t d = nodes_[v].words;
      if (d < 2) {
        suflinks_[v] = kRootNode;
        continue;
      }
      const uint32_t t = creator[v] + 1;
      suflinks_[v] = kNoNode;
      if (depth[t] < d - 1) continue;
      uint32_t x = deepest[t];
      for (uint32_t up = depth[t]; up > d - 1; --up) x = nodes_[x].parent;
      suflinks_[v] = x;
    }
  });

  moreFiles_.TakeAll(unitMoreFiles);
  orderValid_ = recordNodes_.empty();
  order_.clear();
  numbering_ = sharedKeys            ? Numbering::kTextOrder
               : keyOrderIsTextOrder ? Numbering::kTextAndKeyOrder
                                     : Numbering::kKeyOrder;
}

}  // namespace quenlark
