// The phrase table holding packed records (see packed_records.h): adding
// them, and the completion steps on them. The subphrase pass has no trie to
// walk: it looks every phrase that could lie inside a listed phrase up in an
// index of the listed phrases by a hash of their words, a part of the hash
// space at a time when a memory limit asks for it.
#include <algorithm>
#include <atomic>
#include <bit>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/hash_mix.h"
#include "engine/packed_records.h"
#include "engine/phrase_table.h"
#include "engine/phrase_table_internal.h"

namespace quenlark {
namespace {

// A hash of a run of word ids in two independent halves: 96 of its bits are
// compared, so that two different runs agree with a chance of about one in
// 10^28 per lookup; a run is only ever marked, never dropped, by a match.
struct RunHash {
  uint64_t a = 0x9E3779B97F4A7C15u;
  uint64_t b = 0xC2B2AE3D27D4EB4Fu;
};

inline uint64_t SplitMix64(uint64_t x) {
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
  return x ^ (x >> 31);
}

inline RunHash Step(RunHash h, uint32_t wordId) {
  h.a = MixBits(h.a ^ (wordId + 0x632BE59BD9B4E019u));
  h.b = SplitMix64(h.b + wordId * 0x9FB21C651E98DF25u + 1);
  return h;
}

// The listed phrases of one part of the hash space, found by the first half
// of their hash (never 0) and checked on 32 bits of the second.
class ListedIndex {
 public:
  explicit ListedIndex(size_t phrases) : slots_(SlotsFor(phrases)) {
    ReserveInHugePages(entries_, slots_);
    FillLarge(entries_, slots_, Entry{});
  }
  static size_t BytesFor(size_t phrases) { return SlotsFor(phrases) * sizeof(Entry); }
  // Safe on several threads at once.
  void Insert(uint64_t a, uint32_t b, uint32_t position) {
    for (size_t slot = Home(a);; slot = Next(slot)) {
      uint64_t expected = 0;
      if (std::atomic_ref<uint64_t>(entries_[slot].a).compare_exchange_strong(expected, a,
                                                                             std::memory_order_relaxed)) {
        entries_[slot].b = b;
        entries_[slot].position = position;
        return;
      }
    }
  }
  // Fetches the slot a lookup of `a` starts from into the cache.
  void Prefetch(uint64_t a) const { __builtin_prefetch(&entries_[Home(a)]); }
  // The position of the phrase, or kNone.
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  uint32_t Find(uint64_t a, uint32_t b) const {
    for (size_t slot = Home(a);; slot = Next(slot)) {
      const Entry& e = entries_[slot];
      if (e.a == 0) return kNone;
      if (e.a == a && e.b == b) return e.position;
    }
  }

 private:
  // Two thirds full, so that a probe for a phrase that is not there ends
  // soon; not rounded up to a power of two, which could double the index
  // and so the number of parts a memory limit needs.
  static size_t SlotsFor(size_t phrases) { return std::max<size_t>(1024, phrases + phrases / 2 + 1); }
  // The slot a hash starts from: its bits scaled to the slots. The top bits
  // are rotated away, as they pick the part and so vary little within one.
  size_t Home(uint64_t a) const {
    __extension__ using Wide = unsigned __int128;
    return static_cast<size_t>((static_cast<Wide>(std::rotl(a, 32)) * slots_) >> 64);
  }
  size_t Next(size_t slot) const { return slot + 1 == slots_ ? 0 : slot + 1; }
  struct Entry {
    uint64_t a;
    uint32_t b;
    uint32_t position;
  };
  size_t slots_;
  LargeArray<Entry> entries_;
};

inline uint64_t FirstHalf(const RunHash& h) { return h.a == 0 ? 1 : h.a; }

}  // namespace

size_t PhraseTable::PackedCount() const { return packed_->size(); }

void PhraseTable::StartPackedRecords() {
  ForgetPhrases();
  packed_ = std::make_unique<PackedRecords>(MappedStore::Open(completionFolder_, completionMemory_));
}

bool PhraseTable::AddPackedRecord(std::span<const uint32_t> wordIds, int32_t frequency,
                                  std::span<const FileCount> files) {
  if (!packed_ || wordIds.empty() || !CountedFiguresValid(frequency, files)) return false;
  for (uint32_t id : wordIds)
    if (id >= words_.size()) return false;
  packed_->Add(wordIds, frequency, files);
  return true;
}

size_t PhraseTable::PackedRecordLength(size_t k, size_t& words) const {
  size_t length = 0;
  words = 0;
  packed_->ForEachWord(k, [&](uint32_t id) {
    length += words_[id].size();
    ++words;
  });
  return length + words - 1;
}

void PhraseTable::PackedPhraseInto(size_t k, Text& out) const {
  out.clear();
  packed_->ForEachWord(k, [&](uint32_t id) {
    if (!out.empty()) out.push_back(U' ');
    out += words_[id];
  });
}

bool PhraseTable::ExcludeRedundantPacked(const std::function<bool()>& yieldAndTestStop) {
  // The trie's passes, with each walk from a node to a child replaced by a
  // lookup of the run of words it reaches: a listed phrase is redundant when
  // a longer listed phrase s of the same frequency contains it. What lies
  // inside s: its words one by one, the words inside them, and every run of
  // its words from j to i (j < i) whose first word may be a word's tail of
  // s[j] and whose last may be a word's head of s[i].
  PackedRecords& records = *packed_;
  const size_t count = records.size();
  // The listed records are visited by position (a list of them would take
  // as much room as a part's index).
  std::atomic<size_t> listedCount{0};
  std::atomic<bool> anySingleWord{false};
  std::vector<uint8_t> wanted(words_.size(), 0);
  OnAllCores(count, [&](size_t first, size_t last) {
    size_t listedHere = 0;
    for (size_t k = first; k < last; ++k) {
      records.KeepUnderCeiling(k);
      if (!records.Listed(k)) continue;
      ++listedHere;
      size_t words = 0;
      // A word noted already is only read, so that common words' bytes are
      // not fought over.
      records.ForEachWord(k, [&](uint32_t id) {
        std::atomic_ref<uint8_t> noted(wanted[id]);
        if (!noted.load(std::memory_order_relaxed)) noted.store(1, std::memory_order_relaxed);
        ++words;
      });
      if (words == 1) anySingleWord.store(true, std::memory_order_relaxed);
    }
    listedCount.fetch_add(listedHere, std::memory_order_relaxed);
  });
  std::vector<uint32_t> todo;
  for (uint32_t w = 0; w < wanted.size(); ++w)
    if (wanted[w]) todo.push_back(w);
  PrepareWords(todo);
  const bool singleWords = anySingleWord.load();
  if (singleWords)
    ParallelRanges(todo.size(), 64, 4096, [&](size_t first, size_t last) {
      for (size_t k = first; k < last; ++k) PrepareInner(todo[k]);
    });
  // Every part of a phrase counted at least as often as the phrase: as in
  // MarkInsideNested, the runs of whole words inside s are reached through
  // its two immediate parts (held, as they reach the threshold).
  const bool nested = partsNested_ && !singleWords;

  // The index of a part of the hash space takes at most half of what the
  // rest of the program leaves of a memory limit (records kept in a store
  // count for nothing: their pages go back to the system as needed), the
  // other half being kept for the chain and the listing; but at least
  // kLeastIndexBytes: a tiny limit makes a few more parts, not thousands.
  // Each part looks inside every phrase again, so the fewer the better.
  constexpr size_t kLeastIndexBytes = size_t{4} << 20;
  auto runHash = [&](uint32_t k) {
    RunHash h;
    records.ForEachWord(k, [&](uint32_t id) { h = Step(h, id); });
    return h;
  };
  size_t parts = 1;
  if (completionMemory_ > 0) {
    size_t used = ApproximateBytes() + (records.store() ? 0 : count);
    // The program's own figure, where there is one: it holds what the
    // table does not know of.
    if (records.store()) used = std::max<size_t>(used, records.store()->UnmappedResidentBytes());
    const size_t budget = std::max<size_t>(completionMemory_ > used ? (completionMemory_ - used) / 2 : 0, kLeastIndexBytes);
    const size_t listed = listedCount.load();
    while (ListedIndex::BytesFor(listed / parts + listed / (parts * 16)) > budget)
      ++parts;
  }
  // A part is a range of the first half's top 32 bits.
  auto partOf = [parts](uint64_t a) { return static_cast<size_t>(((a >> 32) * parts) >> 32); };
  std::vector<std::atomic<size_t>> partSize(parts);
  OnAllCores(count, [&](size_t first, size_t last) {
    std::vector<size_t> mine(parts, 0);
    for (size_t k = first; k < last; ++k) {
      records.KeepUnderCeiling(k);
      if (records.Listed(k)) ++mine[partOf(FirstHalf(runHash(static_cast<uint32_t>(k))))];
    }
    for (size_t part = 0; part < parts; ++part) partSize[part].fetch_add(mine[part], std::memory_order_relaxed);
  });

  // Notes by position, set from any thread: redundant, and (for nested
  // parts) which immediate parts are held with another frequency.
  constexpr uint8_t kRedundant = 1, kParentOther = 2, kSuffixOther = 4;
  ChunkedArray<uint8_t> notes(records.store());
  notes.AssignZeros(count);
  auto note = [&](uint32_t k, uint8_t what) {
    std::atomic_ref<uint8_t>(notes[k]).fetch_or(what, std::memory_order_relaxed);
  };
  // Runs `visit(self, s, found, mark)` for every listed phrase, once for
  // each part: `found(hash)` gives the position of the phrase of that hash
  // when it lies in the part (or kNone), `mark(hash)` marks it when it is
  // listed with self's frequency.
  std::unique_ptr<ListedIndex> kept;
  auto everyPart = [&](auto visit) {
    for (size_t part = 0; part < parts; ++part) {
      if (!kept || parts > 1) {
        kept.reset();
        kept = std::make_unique<ListedIndex>(partSize[part].load());
        OnAllCores(count, [&](size_t first, size_t last) {
          for (size_t k = first; k < last; ++k) {
            records.KeepUnderCeiling(k);
            if (!records.Listed(k)) continue;
            const RunHash h = runHash(static_cast<uint32_t>(k));
            if (partOf(FirstHalf(h)) == part) kept->Insert(FirstHalf(h), static_cast<uint32_t>(h.b), static_cast<uint32_t>(k));
          }
        });
      }
      const ListedIndex& index = *kept;
      constexpr size_t kBatch = size_t{1} << 18;
      for (size_t from = 0; from < count; from += kBatch) {
        if (yieldAndTestStop && yieldAndTestStop()) return false;
        const size_t to = std::min(count, from + kBatch);
        ParallelRanges(to - from, 128, 512, [&](size_t first, size_t last) {
          std::vector<uint32_t> s;
          // Marks are looked up a few dozen at a time, each slot fetched
          // when the mark is made: one at a time, every lookup waits for
          // its slot of an index of hundreds of megabytes.
          struct PendingMark {
            uint64_t a;
            uint32_t b, self;
            int32_t frequency;
          };
          constexpr size_t kPendingMarks = 32;
          std::vector<PendingMark> pending;
          pending.reserve(kPendingMarks);
          auto markPending = [&] {
            for (const PendingMark& m : pending) {
              const uint32_t p = index.Find(m.a, m.b);
              if (p == ListedIndex::kNone || p == m.self || records.Frequency(p) != m.frequency) continue;
              note(p, kRedundant);
            }
            pending.clear();
          };
          for (size_t k = from + first; k < from + last; ++k) {
            records.KeepUnderCeiling(k);
            if (!records.Listed(k)) continue;
            const uint32_t self = static_cast<uint32_t>(k);
            const int32_t frequency = records.Frequency(self);
            auto found = [&](const RunHash& h) {
              const uint64_t a = FirstHalf(h);
              return partOf(a) == part ? index.Find(a, static_cast<uint32_t>(h.b)) : ListedIndex::kNone;
            };
            auto mark = [&](const RunHash& h) {
              const uint64_t a = FirstHalf(h);
              if (partOf(a) != part) return;
              if (pending.size() == kPendingMarks) markPending();
              index.Prefetch(a);
              pending.push_back({a, static_cast<uint32_t>(h.b), self, frequency});
            };
            records.WordsInto(self, s);
            visit(self, s, found, mark);
          }
          markPending();
        });
      }
    }
    return true;
  };

  if (!nested) {
    const bool completed = everyPart([&](uint32_t, const std::vector<uint32_t>& s, auto&, auto& mark) {
      const size_t m = s.size();
      for (size_t j = 0; j < m; ++j) {
        if (singleWords) {
          for (uint32_t w : inner_[s[j]]) mark(Step(RunHash{}, w));
          if (m > 1) mark(Step(RunHash{}, s[j]));
        }
        if (j + 1 >= m) continue;
        const std::vector<uint32_t>& tails = tails_[s[j]];
        for (size_t f = 0; f <= tails.size(); ++f) {
          RunHash run = Step(RunHash{}, f == 0 ? s[j] : tails[f - 1]);
          for (size_t i = j + 1; i < m; ++i) {
            mark(Step(run, s[i]));
            for (uint32_t head : heads_[s[i]]) mark(Step(run, head));
            run = Step(run, s[i]);
          }
        }
      }
    });
    if (!completed) return false;
  } else {
    // First the two immediate parts of each phrase: marked when they have
    // its frequency, and noted as held with another one (a part not held
    // is not counted: shorter than the shortest phrase).
    bool completed = everyPart([&](uint32_t self, const std::vector<uint32_t>& s, auto& found, auto& mark) {
      RunHash parent, suffix;
      for (size_t k = 0; k + 1 < s.size(); ++k) parent = Step(parent, s[k]);
      for (size_t k = 1; k < s.size(); ++k) suffix = Step(suffix, s[k]);
      const int32_t frequency = records.Frequency(self);
      // Each part's lookup answers in one pass only; the others leave the
      // note alone.
      for (const auto& [h, other] : {std::pair{parent, kParentOther}, std::pair{suffix, kSuffixOther}}) {
        const uint32_t p = found(h);
        if (p == ListedIndex::kNone) continue;
        if (records.Frequency(p) == frequency) mark(h);
        else note(self, other);
      }
    });
    if (!completed) return false;
    // Then what begins or ends inside a word of s, from the smallest run of
    // words of s that covers it; runs inside a part of the same frequency
    // are left to that part.
    completed = everyPart([&](uint32_t self, const std::vector<uint32_t>& s, auto&, auto& mark) {
      const uint8_t mine = std::atomic_ref<uint8_t>(notes[self]).load(std::memory_order_relaxed);
      const bool parentCovers = !(mine & kParentOther);
      const bool suffixCovers = !(mine & kSuffixOther);
      const size_t m = s.size();
      for (size_t j = 0; j + 1 < m; ++j) {
        if (j > 0 && suffixCovers) break;
        const std::vector<uint32_t>& tails = tails_[s[j]];
        for (size_t f = 0; f <= tails.size(); ++f) {
          const bool alignedFirst = f == 0;
          RunHash run = Step(RunHash{}, alignedFirst ? s[j] : tails[f - 1]);
          for (size_t i = j + 1; i < m; ++i) {
            const bool whole = j == 0 && i + 1 == m;
            const bool covered = (i + 1 < m && parentCovers) || (j > 0 && suffixCovers);
            if (whole || !covered) {
              if (!alignedFirst) mark(Step(run, s[i]));
              for (uint32_t head : heads_[s[i]]) mark(Step(run, head));
            }
            run = Step(run, s[i]);
          }
        }
      }
    });
    if (!completed) return false;
  }
  OnAllCores(count, [&](size_t first, size_t last) {
    for (size_t k = first; k < last; ++k) {
      records.KeepUnderCeiling(k);
      if (notes[k] & kRedundant) records.SetListed(k, false);
    }
  });
  return true;
}

PhraseTable::Statistics PhraseTable::PackedStatistics() const {
  const PackedRecords& records = *packed_;
  return GatherStatistics(records.size(), [&](size_t k, Statistics& st) {
    records.KeepUnderCeiling(k);
    if (!records.Listed(k)) {
      ++st.excluded;
      return;
    }
    ++st.included;
    const int32_t frequency = records.Frequency(k);
    st.occurrences += frequency;
    st.maxFrequency = std::max(st.maxFrequency, frequency);
    st.maxNumFiles = std::max(st.maxNumFiles, records.NumberOfFiles(k));
    size_t words = 0;
    st.maxLength = std::max(st.maxLength, static_cast<int32_t>(PackedRecordLength(k, words)));
    st.maxWords = std::max(st.maxWords, static_cast<int32_t>(words));
  });
}

int32_t PhraseTable::BuildPackedChain(bool byNumberOfFiles) {
  // As BuildFrequencyChain, without the phrase texts (the chain's places read
  // the packed records) and without a sort: the listed records fall into
  // classes of one frequency (and number of files), and each class takes its
  // records in table order, which is how the chain breaks ties. The next in
  // the chain is read from the places (NextInChain).
  PackedRecords& records = *packed_;
  const size_t count = records.size();
  auto classOf = [&](size_t k) {
    const uint64_t files = byNumberOfFiles ? static_cast<uint64_t>(records.NumberOfFiles(k)) : 0;
    return (files << 32) | static_cast<uint32_t>(records.Frequency(k));
  };
  constexpr size_t kPieces = 64;
  std::vector<std::unordered_map<uint64_t, uint32_t>> pieceCounts(kPieces);
  ParallelFor(kPieces, [&](size_t piece) {
    for (size_t k = count * piece / kPieces; k < count * (piece + 1) / kPieces; ++k) {
      records.KeepUnderCeiling(k);
      if (records.Listed(k)) ++pieceCounts[piece][classOf(k)];
    }
  }, count < (1u << 16) ? SIZE_MAX : 2);
  // The classes in chain order: more files first, then higher frequency.
  std::unordered_map<uint64_t, uint32_t> classIndex;
  for (const auto& counts : pieceCounts)
    for (const auto& entry : counts) classIndex.emplace(entry.first, 0);
  std::vector<uint64_t> classes;
  classes.reserve(classIndex.size());
  for (const auto& entry : classIndex) classes.push_back(entry.first);
  std::sort(classes.begin(), classes.end(), std::greater<>());
  for (size_t c = 0; c < classes.size(); ++c) classIndex[classes[c]] = static_cast<uint32_t>(c);
  // Where each piece's records of each class begin.
  std::vector<size_t> next(classes.size() * kPieces, 0);
  size_t place = 0;
  for (size_t c = 0; c < classes.size(); ++c)
    for (size_t piece = 0; piece < kPieces; ++piece) {
      next[piece * classes.size() + c] = place;
      auto found = pieceCounts[piece].find(classes[c]);
      if (found != pieceCounts[piece].end()) place += found->second;
    }
  std::vector<std::unordered_map<uint64_t, uint32_t>>().swap(pieceCounts);
  records.StartChain(place);
  ParallelFor(kPieces, [&](size_t piece) {
    size_t* mine = next.data() + piece * classes.size();
    for (size_t k = count * piece / kPieces; k < count * (piece + 1) / kPieces; ++k) {
      records.KeepUnderCeiling(k);
      if (!records.Listed(k)) continue;
      records.SetChainPlace(k, mine[classIndex.find(classOf(k))->second]++);
    }
  }, count < (1u << 16) ? SIZE_MAX : 2);
  return records.ChainSize() == 0 ? 0 : records.ChainPosition(0);
}

}  // namespace quenlark
