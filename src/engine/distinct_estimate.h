// An estimate of how many different items a stream holds, in a few
// kilobytes and a few operations per item (HyperLogLog). It serves where an
// exact figure would cost a lookup per item: the running figure of
// different phrases found while the counts themselves are made later.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace quenlark {

class DistinctEstimate {
 public:
  void Clear() { registers_.fill(0); }
  // `hash` must spread the items evenly over all 64 bits.
  void Add(uint64_t hash) {
    uint32_t index = static_cast<uint32_t>(hash >> (64 - kIndexBits));
    uint64_t rest = hash << kIndexBits;
    uint8_t rank = static_cast<uint8_t>(rest == 0 ? 64 - kIndexBits + 1 : std::countl_zero(rest) + 1);
    if (rank > registers_[index]) registers_[index] = rank;
  }
  // Takes in the items of another estimate, as if they had been added here.
  void Merge(const DistinctEstimate& other) {
    for (size_t k = 0; k < registers_.size(); ++k) registers_[k] = std::max(registers_[k], other.registers_[k]);
  }
  // About 1.6 per cent off at most sizes; small counts are near exact.
  double Estimate() const {
    constexpr double m = kRegisters;
    double sum = 0;
    int zeros = 0;
    for (uint8_t r : registers_) {
      sum += std::ldexp(1.0, -r);
      zeros += r == 0;
    }
    double raw = 0.7213 / (1 + 1.079 / m) * m * m / sum;
    if (raw <= 2.5 * m && zeros > 0) return m * std::log(m / zeros);
    return raw;
  }

 private:
  static constexpr int kIndexBits = 12;
  static constexpr int kRegisters = 1 << kIndexBits;
  std::array<uint8_t, kRegisters> registers_{};
};

}  // namespace quenlark
