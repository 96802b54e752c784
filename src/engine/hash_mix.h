// The finishing mix of a 64-bit hash (MurmurHash3's): every input bit
// changes about half of the output bits, so any slice of the result can
// index a table.
#pragma once

#include <cstdint>

namespace quenlark {

inline uint64_t MixBits(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

}  // namespace quenlark
