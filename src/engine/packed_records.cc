/*
 * Packs each record into a run of variable-length numbers: word count, word ids, file count, then
 * a step and a count for each file. Add builds the run in a scratch buffer, copies it into a chunk
 * of bytes and pushes the record's figures onto parallel arrays. The readers decode from the
 * record's start, in the order Add wrote.
 */
#include "engine/packed_records.h"

#include <algorithm>

namespace quenlark {
namespace {

// Seven bits go into each byte, lowest first, and a set top bit means more follow: 300 becomes
// 0xAC 0x02.
void PutVarint(std::vector<uint8_t>& out, uint32_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<uint8_t>(value));
}

}  // namespace

PackedRecords::PackedRecords(std::unique_ptr<MappedStore> store)
    : store_(std::move(store)),
      start_(store_.get()),
      frequency_(store_.get()),
      numFiles_(store_.get()),
      listed_(store_.get()),
      rank_(store_.get()),
      chain_(store_.get()),
      fraction_(store_.get()) {}

void PackedRecords::Add(std::span<const uint32_t> wordIds, int32_t frequency, std::span<const FileCount> files) {
  // Words, then the file entries: each file number as the step from the
  // one before (they ascend), and its count.
  scratch_.clear();
  PutVarint(scratch_, static_cast<uint32_t>(wordIds.size()));
  for (uint32_t id : wordIds) PutVarint(scratch_, id);
  PutVarint(scratch_, static_cast<uint32_t>(files.size()));
  int32_t previous = 0;
  for (const FileCount& f : files) {
    PutVarint(scratch_, static_cast<uint32_t>(f.fileNumber - previous));
    PutVarint(scratch_, static_cast<uint32_t>(f.count));
    previous = f.fileNumber;
  }
  // A record that does not fit starts a new chunk, leaving the old one's tail unused; one longer
  // than kByteChunk gets a chunk of its own size.
  if (bytes_.empty() || bytes_.back().used + scratch_.size() > bytes_.back().capacity) {
    const size_t capacity = std::max(kByteChunk, scratch_.size());
    void* mapped = store_ ? store_->Map(capacity) : nullptr;
    if (!mapped) {
      ownedBytes_.emplace_back(capacity);
      mapped = ownedBytes_.back().data();
    }
    bytes_.push_back({static_cast<uint8_t*>(mapped), capacity, 0});
    // size() is still this record's index here, because frequency_ grows only further down;
    // RecordBytes searches these firsts to find the chunk.
    chunkFirst_.push_back(size());
  }
  ByteChunk& chunk = bytes_.back();
  start_.push_back(static_cast<uint32_t>(chunk.used));
  std::copy(scratch_.begin(), scratch_.end(), chunk.data + chunk.used);
  chunk.used += scratch_.size();
  frequency_.push_back(frequency);
  numFiles_.push_back(static_cast<uint16_t>(files.size()));
  listed_.push_back(0);
}

void PackedRecords::WordsInto(size_t k, std::vector<uint32_t>& wordIds) const {
  const uint8_t* p = RecordBytes(k);
  const uint32_t count = ReadVarint(p);
  wordIds.resize(count);
  for (uint32_t n = 0; n < count; ++n) wordIds[n] = ReadVarint(p);
}

size_t PackedRecords::NumberOfWords(size_t k) const {
  const uint8_t* p = RecordBytes(k);
  return ReadVarint(p);
}

void PackedRecords::FilesInto(size_t k, std::vector<FileCount>& files) const {
  const uint8_t* p = RecordBytes(k);
  // No offset to the file entries is kept, so the words are decoded just to step past them.
  for (uint32_t words = ReadVarint(p); words > 0; --words) ReadVarint(p);
  const uint32_t count = ReadVarint(p);
  files.resize(count);
  int32_t fileNumber = 0;
  for (uint32_t n = 0; n < count; ++n) {
    // Sums the steps back into file numbers: 3, 4, 5 give files 3, 7, 12.
    fileNumber += static_cast<int32_t>(ReadVarint(p));
    files[n] = {fileNumber, static_cast<int32_t>(ReadVarint(p))};
  }
}

size_t PackedRecords::Bytes() const {
  size_t bytes = start_.bytes() + frequency_.bytes() + numFiles_.bytes() + listed_.bytes() + rank_.bytes() +
                 chain_.bytes() + fraction_.bytes() + bytes_.capacity() * sizeof(ByteChunk) +
                 chunkFirst_.capacity() * sizeof(size_t);
  for (const LargeArray<uint8_t>& chunk : ownedBytes_) bytes += chunk.capacity();
  return bytes;
}

}  // namespace quenlark
