// A set of table positions with the place of each among them: the listed
// records of a count, a few per cent of its millions of positions, whose
// ranks the listing asks for by position. A bit per position and a running
// count per 64 of them take a sixtieth of the room of a figure per position.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quenlark {

class PositionSet {
 public:
  // Holds exactly `members` (ascending, each below `positions`).
  void Assign(size_t positions, std::span<const int32_t> members);
  void Clear();
  // Whether the set was made for a table of this many positions.
  bool Covers(size_t positions) const { return !before_.empty() && positions_ == positions; }
  bool Contains(size_t position) const {
    return position < positions_ && (bits_[position / 64] >> (position % 64) & 1) != 0;
  }
  // How many members come before `position`: a member's place among them.
  size_t PlaceOf(size_t position) const {
    const uint64_t below = (uint64_t{1} << (position % 64)) - 1;
    return before_[position / 64] + static_cast<size_t>(std::popcount(bits_[position / 64] & below));
  }

 private:
  size_t positions_ = 0;
  std::vector<uint64_t> bits_;
  std::vector<uint32_t> before_;  // members in the words before each word
};

}  // namespace quenlark
