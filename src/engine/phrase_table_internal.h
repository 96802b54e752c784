// What the phrase table's sources share and no caller needs: the helpers
// that more than one step over the trie uses.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <vector>

#include "base/text.h"
#include "engine/hash_mix.h"
#include "engine/parallel_for.h"
#include "engine/phrase_table.h"

namespace quenlark {

// Calls `take(hash)` for every phrase counted at noted words [from, to),
// each phrase hashed from its words' hashes (by word id), newest first: a
// phrase noted twice, by any table, hashes alike.
template <typename Take>
void ForEachNotedPhraseHash(const NotedWords& words, const NotedWords& lengths, size_t from, size_t to,
                            const std::vector<uint32_t>& wordHashes, Take take) {
  for (size_t k = from; k < to; ++k) {
    const uint32_t counted = lengths[k];
    if (counted == 0) continue;
    const int longest = 31 - std::countl_zero(counted);
    uint64_t hash = 0x9E3779B97F4A7C15ULL;
    for (int length = 1; length <= longest && static_cast<size_t>(length) <= k + 1; ++length) {
      hash = MixBits(hash ^ wordHashes[words[k + 1 - static_cast<size_t>(length)]]);
      if ((counted >> length) & 1u) take(hash);
    }
  }
}

// Work over the whole table runs on all cores once it is large.
template <typename Range>
void OnAllCores(size_t count, Range range) {
  ParallelRanges(count, 64, size_t{1} << 16, range);
}

// The figures of records 0 to count - 1, gathered on all cores: `add(k, st)`
// adds record k's to st.
template <typename Add>
PhraseTable::Statistics GatherStatistics(size_t count, Add add) {
  using Statistics = PhraseTable::Statistics;
  const size_t pieces = 64;
  std::vector<Statistics> parts(pieces);
  ParallelFor(pieces, [&](size_t piece) {
    for (size_t k = count * piece / pieces; k < count * (piece + 1) / pieces; ++k) add(k, parts[piece]);
  }, count < (1u << 16) ? SIZE_MAX : 2);
  Statistics st;
  for (const Statistics& part : parts) {
    st.included += part.included;
    st.excluded += part.excluded;
    st.occurrences += part.occurrences;
    st.maxFrequency = std::max(st.maxFrequency, part.maxFrequency);
    st.maxNumFiles = std::max(st.maxNumFiles, part.maxNumFiles);
    st.maxLength = std::max(st.maxLength, part.maxLength);
    st.maxWords = std::max(st.maxWords, part.maxWords);
  }
  return st;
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

// Ranks of the words by `less`, equal words sharing a rank; the ranks run
// from 0 with no gaps.
template <typename Less, typename Equal>
std::vector<uint32_t> DenseRanks(size_t count, Less less, Equal equal) {
  std::vector<uint32_t> ids(count);
  std::iota(ids.begin(), ids.end(), 0u);
  ParallelSort(ids.begin(), ids.end(), less);
  std::vector<uint32_t> rank(count);
  // On all cores: each piece of the sorted ids marks and counts the ranks
  // that begin in it, then numbers its ids on from the pieces before.
  const size_t pieces = 64;
  auto start = [&](size_t p) { return count * p / pieces; };
  std::vector<uint8_t> begins(count);
  std::vector<uint32_t> ranksBefore(pieces + 1, 0);
  const size_t serialBelow = count < (size_t{1} << 14) ? SIZE_MAX : 2;
  ParallelFor(pieces, [&](size_t p) {
    uint32_t n = 0;
    for (size_t k = start(p); k < start(p + 1); ++k) {
      begins[k] = k > 0 && !equal(ids[k - 1], ids[k]);
      n += begins[k];
    }
    ranksBefore[p + 1] = n;
  }, serialBelow);
  std::partial_sum(ranksBefore.begin(), ranksBefore.end(), ranksBefore.begin());
  ParallelFor(pieces, [&](size_t p) {
    uint32_t r = ranksBefore[p];
    for (size_t k = start(p); k < start(p + 1); ++k) {
      r += begins[k];
      rank[ids[k]] = r;
    }
  }, serialBelow);
  return rank;
}

// The chain keeps the texts of the listed phrases packed: a character below
// 128 in one byte, any other as seven bits a byte, high bit set on all but
// the last (Latin, Greek and Cyrillic in two bytes, the rest of Unicode in
// three). A listing of millions of phrases then takes about a byte a
// character instead of four, and every character comes back as it was.
inline size_t PackedLength(TextView text) {
  size_t bytes = 0;
  for (char32_t c : text) {
    uint32_t v = static_cast<uint32_t>(c);
    do {
      ++bytes;
      v >>= 7;
    } while (v != 0);
  }
  return bytes;
}

// Writes the packed text at `out` and returns where it ends.
inline char* PackText(TextView text, char* out) {
  for (char32_t c : text) {
    uint32_t v = static_cast<uint32_t>(c);
    while (v >= 0x80) {
      *out++ = static_cast<char>(0x80 | (v & 0x7F));
      v >>= 7;
    }
    *out++ = static_cast<char>(v);
  }
  return out;
}

inline void UnpackText(const char* from, const char* to, Text& out) {
  out.clear();
  while (from < to) {
    uint32_t v = 0;
    int shift = 0;
    unsigned char b;
    do {
      b = static_cast<unsigned char>(*from++);
      v |= static_cast<uint32_t>(b & 0x7F) << shift;
      shift += 7;
    } while ((b & 0x80) && from < to);
    out.push_back(static_cast<char32_t>(v));
  }
}

}  // namespace quenlark
