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
#include <memory>
#include <span>
#include <vector>

#include "engine/large_array.h"
#include "engine/mapped_store.h"
#include "engine/phrase_table.h"

namespace quenlark {

// An array that grows a chunk at a time, so that it never holds two copies
// of itself while it grows: the records of a long count are added one by
// one and their number is not known in advance. With a store, its chunks
// are mapped from the store's file; in memory when the disk has no room.
template <typename T>
class ChunkedArray {
 public:
  static constexpr size_t kShift = 20;
  static constexpr size_t kChunk = size_t{1} << kShift;

  explicit ChunkedArray(MappedStore* store = nullptr) : store_(store) {}
  ChunkedArray(const ChunkedArray&) = delete;
  ChunkedArray& operator=(const ChunkedArray&) = delete;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void push_back(const T& value) {
    if ((size_ >> kShift) == chunks_.size()) AddChunk();
    (*this)[size_++] = value;
  }
  // Makes the array `count` zeros long, reusing its chunks.
  void AssignZeros(size_t count) {
    for (size_t c = 0; c < chunks_.size() && c * kChunk < count; ++c) std::fill_n(chunks_[c], kChunk, T{});
    while (chunks_.size() * kChunk < count) AddChunk();
    size_ = count;
  }
  T& operator[](size_t k) { return chunks_[k >> kShift][k & (kChunk - 1)]; }
  const T& operator[](size_t k) const { return chunks_[k >> kShift][k & (kChunk - 1)]; }
  // The memory the array takes besides the store's pages.
  size_t bytes() const { return owned_.size() * kChunk * sizeof(T); }

 private:
  // A new chunk is zeroed: the store's regions come zeroed, others are filled.
  void AddChunk() {
    if (void* mapped = store_ ? store_->Map(kChunk * sizeof(T)) : nullptr) {
      chunks_.push_back(static_cast<T*>(mapped));
      return;
    }
    owned_.emplace_back();
    owned_.back().assign(kChunk, T{});
    chunks_.push_back(owned_.back().data());
  }
  MappedStore* store_;
  std::vector<T*> chunks_;
  std::vector<LargeArray<T>> owned_;
  size_t size_ = 0;
};

class PackedRecords {
 public:
  // With a store, the records and their figures live in its file.
  explicit PackedRecords(std::unique_ptr<MappedStore> store = nullptr);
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

  // The frequency chain: each record's place in it (from 1; 0: not listed)
  // and the position (k + 1) of the record at each place (from 0).
  void StartChain(size_t places) {
    rank_.AssignZeros(size());
    chain_.AssignZeros(places);
  }
  int32_t Rank(size_t k) const { return k < rank_.size() ? rank_[k] : 0; }
  size_t ChainSize() const { return chain_.size(); }
  int32_t ChainPosition(size_t place) const { return chain_[place]; }
  // Distinct records may be set from several threads at once.
  void SetChainPlace(size_t k, size_t place) {
    chain_[place] = static_cast<int32_t>(k + 1);
    rank_[k] = static_cast<int32_t>(place + 1);
  }

  // The share of the files a record's phrase is found in, as the listing
  // sets it (0 until set).
  float FileFraction(size_t k) const { return k < fraction_.size() ? fraction_[k] : 0.0f; }
  void SetFileFraction(size_t k, float fraction) {
    if (fraction_.size() != size()) fraction_.AssignZeros(size());
    fraction_[k] = fraction;
  }

  // The store the records live in, or nullptr when they are in memory.
  MappedStore* store() const { return store_.get(); }
  // Keeps the store's pages under the memory limit (see MappedStore): the
  // passes over the records on all cores call this for every record, and
  // it looks every kRecordsBetweenLooks records; reads of a record's bytes
  // look every kRecordsBetweenRandomLooks, for the listing's reads at random.
  static constexpr size_t kRecordsBetweenLooks = 1024;
  static constexpr size_t kRecordsBetweenRandomLooks = 127;
  void KeepUnderCeiling(size_t k) const {
    if (store_ && k % kRecordsBetweenLooks == 0) store_->KeepUnderCeiling();
  }
  // The memory the records take besides the store's pages.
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
    if (store_ && k % kRecordsBetweenRandomLooks == 0) store_->KeepUnderCeiling();
    const size_t chunk = static_cast<size_t>(std::upper_bound(chunkFirst_.begin(), chunkFirst_.end(), k) -
                                             chunkFirst_.begin()) - 1;
    return bytes_[chunk].data + start_[k];
  }
  struct ByteChunk {
    uint8_t* data;
    size_t capacity;
    size_t used;
  };
  // The store outlives the arrays that map their chunks from it.
  std::unique_ptr<MappedStore> store_;
  // Where each record's bytes begin in its chunk of bytes; a record never
  // spans two chunks, and chunkFirst_ holds each chunk's first record.
  ChunkedArray<uint32_t> start_;
  std::vector<size_t> chunkFirst_;
  ChunkedArray<int32_t> frequency_;
  ChunkedArray<uint16_t> numFiles_;
  ChunkedArray<uint8_t> listed_;
  ChunkedArray<int32_t> rank_;
  ChunkedArray<int32_t> chain_;
  ChunkedArray<float> fraction_;
  std::vector<ByteChunk> bytes_;
  std::vector<LargeArray<uint8_t>> ownedBytes_;  // chunks of bytes the store had no room for
  std::vector<uint8_t> scratch_;
};

}  // namespace quenlark
