#include "engine/held_phrase_sample.h"

#include <algorithm>

namespace quenlark {

void HeldPhraseSample::Count(uint64_t hash) {
  // A sampled hash ends in zero bits, so setting the lowest keeps it
  // distinct and never 0.
  const uint64_t key = hash | 1;
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  const size_t mask = slots_.size() - 1;
  for (size_t slot = (hash >> 8) & mask;; slot = (slot + 1) & mask) {
    Slot& s = slots_[slot];
    if (s.key == key) {
      if (s.count < UINT32_MAX) ++s.count;
      return;
    }
    if (s.key == 0) {
      s = Slot{key, 1};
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
  for (const Slot& s : old) {
    if (s.key == 0) continue;
    size_t slot = (s.key >> 8) & mask;
    while (slots_[slot].key != 0) slot = (slot + 1) & mask;
    slots_[slot] = s;
  }
}

HeldPhraseSample::Reaching HeldPhraseSample::EstimateReaching(int32_t frequency, uint32_t timesCap) const {
  const uint32_t least = static_cast<uint32_t>(std::max(frequency, 1));
  Reaching reaching;
  for (const Slot& s : slots_) {
    if (s.key == 0 || s.count < least) continue;
    ++reaching.phrases;
    reaching.times += std::min(s.count, timesCap);
  }
  reaching.phrases *= kRate;
  reaching.times *= kRate;
  return reaching;
}

void HeldPhraseSample::Clear() {
  std::vector<Slot>().swap(slots_);
  used_ = 0;
}

}  // namespace quenlark
