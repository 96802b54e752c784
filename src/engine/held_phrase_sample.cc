/*
 * Keeps an open-addressing table of sampled hashes with their counts, and running tallies beside
 * it so that an estimate need not walk the table. Count moves a phrase from one tally to the next
 * as its count rises. EstimateReaching adds up the tallies and scales them by kRate.
 */
#include "engine/held_phrase_sample.h"

#include <algorithm>

namespace quenlark {

void HeldPhraseSample::Count(uint64_t hash) {
  // A sampled hash ends in zero bits, so setting the lowest keeps it
  // distinct and never 0.
  const uint64_t key = hash | 1;
  // At most half the slots are in use, so the probe below always ends; the first call makes 1024.
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  const size_t mask = slots_.size() - 1;
  for (size_t slot = (hash >> 8) & mask;; slot = (slot + 1) & mask) {
    Slot& s = slots_[slot];
    if (s.key == key) {
      if (s.count == UINT32_MAX) return;
      if (s.count <= kFew) --withCount_[s.count];
      ++s.count;
      // Going from 64 to 65, an entry leaves the tallies and joins often_, once.
      if (s.count <= kFew) ++withCount_[s.count];
      else if (s.count == kFew + 1) often_.push_back(slot);
      return;
    }
    if (s.key == 0) {
      s = Slot{key, 1};
      ++withCount_[1];
      ++used_;
      return;
    }
  }
}

void HeldPhraseSample::Grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(std::max<size_t>(1024, old.size() * 2), Slot{});
  const size_t mask = slots_.size() - 1;
  // Entries change slots here, so the old slot numbers would point at wrong entries.
  often_.clear();
  for (const Slot& s : old) {
    if (s.key == 0) continue;
    size_t slot = (s.key >> 8) & mask;
    while (slots_[slot].key != 0) slot = (slot + 1) & mask;
    slots_[slot] = s;
    if (s.count > kFew) often_.push_back(slot);
  }
}

HeldPhraseSample::Reaching HeldPhraseSample::EstimateReaching(int32_t frequency, uint32_t timesCap) const {
  const uint32_t least = static_cast<uint32_t>(std::max(frequency, 1));
  Reaching reaching;
  for (uint32_t count = least; count <= kFew; ++count) {
    reaching.phrases += withCount_[count];
    reaching.times += withCount_[count] * std::min(count, timesCap);
  }
  for (size_t slot : often_) {
    const uint32_t count = slots_[slot].count;
    if (count < least) continue;
    ++reaching.phrases;
    reaching.times += std::min(count, timesCap);
  }
  // Three sampled phrases stand for about 768.
  reaching.phrases *= kRate;
  reaching.times *= kRate;
  return reaching;
}

void HeldPhraseSample::Clear() {
  std::vector<Slot>().swap(slots_);
  used_ = 0;
  withCount_.fill(0);
  std::vector<size_t>().swap(often_);
}

}  // namespace quenlark
