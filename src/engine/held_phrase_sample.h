// A sample of the different phrases a count notes, one in kRate by hash,
// each with how often it was noted. From it follows about how many
// different phrases reach a minimum frequency: what a count that holds only
// those (PhraseTable::HoldOnlyPhrasesReaching) will hold. A natural text's
// phrases mostly occur once, so that is far less than all of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quenlark {

class HeldPhraseSample {
 public:
  static constexpr uint64_t kRate = 256;
  // One occurrence of a phrase, by a hash spread over all 64 bits.
  void Add(uint64_t hash) {
    if ((hash & (kRate - 1)) == 0) Count(hash);
  }
  // About how many different phrases were added `frequency` times or more,
  // and how many times in all, each phrase counted at most `timesCap` times
  // (in a folder count, a phrase is in at most every file).
  struct Reaching {
    uint64_t phrases = 0, times = 0;
  };
  Reaching EstimateReaching(int32_t frequency, uint32_t timesCap = UINT32_MAX) const;
  size_t Bytes() const { return slots_.capacity() * sizeof(Slot); }
  void Clear();

 private:
  struct Slot {
    uint64_t key = 0;  // the hash with its lowest bit set; 0 when empty
    uint32_t count = 0;
  };
  void Count(uint64_t hash);
  void Grow();
  std::vector<Slot> slots_;
  size_t used_ = 0;
  // A count under a memory limit asks for the estimate every few thousand
  // words, so it is kept up to date as phrases are added rather than read
  // off every slot: how many entries have each count up to kFew, and the
  // slots of the entries counted more often (the text's common phrases,
  // a small part of them).
  static constexpr uint32_t kFew = 64;
  std::array<uint64_t, kFew + 1> withCount_{};
  std::vector<size_t> often_;
};

}  // namespace quenlark
