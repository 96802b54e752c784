/*
 * Builds a bitmap and per-word running counts, so that ranking a position takes one popcount.
 */
#include "engine/position_set.h"

namespace quenlark {

void PositionSet::Assign(size_t positions, std::span<const int32_t> members) {
  positions_ = positions;
  // The extra word keeps PlaceOf(positions) in bounds: 128 positions get 3 words, and place 128
  // reads word 2.
  bits_.assign((positions + 63) / 64 + 1, 0);
  for (int32_t p : members) bits_[static_cast<size_t>(p) / 64] |= uint64_t{1} << (static_cast<size_t>(p) % 64);
  before_.resize(bits_.size());
  uint32_t count = 0;
  for (size_t w = 0; w < bits_.size(); ++w) {
    before_[w] = count;
    count += static_cast<uint32_t>(std::popcount(bits_[w]));
  }
}

void PositionSet::Clear() {
  positions_ = 0;
  bits_.clear();
  before_.clear();
}

}  // namespace quenlark
