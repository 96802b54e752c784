// The records of a count read back from disk, held packed: a count under a
// memory limit completes from these instead of a trie, which would need
// several times their room (a node for every record and for each of its
// parts, and the child index).
//
// Records are kept in the order they are added, which is the table's key
// order; the k-th record (from 0) is the table's position k + 1. A record
// is its words by id, its frequency and its file entries, packed into
// variable-length bytes; the figures the completion reads for every record
// are kept beside them unpacked.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/large_array.h"
#include "engine/phrase_table.h"

namespace quenlark {

// An array that grows a chunk at a time, so that it never holds two copies
// of itself while it grows: the records of a long count are added one by
// one and their number is not known in advance.
template <typename T>
class ChunkedArray {
 public:
  static constexpr size_t kShift = 20;
  static constexpr size_t kChunk = size_t{1} << kShift;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void push_back(const T& value) {
    if ((size_ >> kShift) == chunks_.size()) {
      chunks_.emplace_back();
      chunks_.back().reserve(kChunk);
    }
    chunks_.back().push_back(value);
    ++size_;
  }
  T& operator[](size_t k) { return chunks_[k >> kShift][k & (kChunk - 1)]; }
  const T& operator[](size_t k) const { return chunks_[k >> kShift][k & (kChunk - 1)]; }
  size_t bytes() const { return chunks_.size() * kChunk * sizeof(T); }

 private:
  std::vector<LargeArray<T>> chunks_;
  size_t size_ = 0;
};

class PackedRecords {
 public:
  size_t size() const { return frequency_.size(); }
  void Add(std::span<const uint32_t> wordIds, int32_t frequency, std::span<const FileCount> files);

  void WordsInto(size_t k, std::vector<uint32_t>& wordIds) const;
  // Calls f(wordId) for each word of record k in turn.
  template <typename F>
  void ForEachWord(size_t k, F f) const {
    const uint8_t* p = RecordBytes(k);
    for (uint32_t words = ReadVarint(p); words > 0; --words) f(ReadVarint(p));
  }
  void FilesInto(size_t k, std::vector<FileCount>& files) const;
  size_t NumberOfWords(size_t k) const;
  int32_t Frequency(size_t k) const { return frequency_[k]; }
  int32_t NumberOfFiles(size_t k) const { return numFiles_[k]; }
  bool Listed(size_t k) const { return listed_[k] != 0; }
  // Distinct records may be set from several threads at once.
  void SetListed(size_t k, bool listed) { listed_[k] = listed ? 1 : 0; }
  // The room the records take.
  size_t Bytes() const;

 private:
  static uint32_t ReadVarint(const uint8_t*& p) {
    uint32_t value = 0;
    for (int shift = 0;; shift += 7) {
      const uint8_t byte = *p++;
      value |= static_cast<uint32_t>(byte & 0x7F) << shift;
      if (byte < 0x80) return value;
    }
  }
  static constexpr size_t kByteChunk = size_t{1} << 20;
  const uint8_t* RecordBytes(size_t k) const {
    const size_t chunk = static_cast<size_t>(std::upper_bound(chunkFirst_.begin(), chunkFirst_.end(), k) -
                                             chunkFirst_.begin()) - 1;
    return bytes_[chunk].data() + start_[k];
  }
  // Where each record's bytes begin in its chunk of bytes; a record never
  // spans two chunks, and chunkFirst_ holds each chunk's first record.
  ChunkedArray<uint32_t> start_;
  std::vector<size_t> chunkFirst_;
  ChunkedArray<int32_t> frequency_;
  ChunkedArray<uint16_t> numFiles_;
  ChunkedArray<uint8_t> listed_;
  std::vector<LargeArray<uint8_t>> bytes_;
  std::vector<uint8_t> scratch_;
};

}  // namespace quenlark
