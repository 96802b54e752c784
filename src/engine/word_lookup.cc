/*
 * Finds a key in a sorted list by testing the two ends first and then halving the range between
 * them, with one three-way comparison for all steps.
 */
#include "engine/word_lookup.h"

namespace quenlark {

namespace {

// Ordinal comparison of the key with an entry from position s on.
int Compare(TextView key, const Text& entry, int32_t s) {
  // The size test comes first because substr throws when the start lies past the end; an entry
  // shorter than that counts as empty.
  TextView part = static_cast<size_t>(s - 1) <= entry.size() ? TextView(entry).substr(s - 1)
                                                             : TextView();
  int c = key.compare(part);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

WordSearchResult BinarySearchWord(TextView key, const std::vector<Text>& entries, int32_t n,
                                  int32_t s) {
  if (n > static_cast<int32_t>(entries.size())) n = static_cast<int32_t>(entries.size());
  if (n <= 0) return {false, -1};
  auto entry = [&](int32_t i) -> const Text& { return entries[static_cast<size_t>(i - 1)]; };
  if (Compare(key, entry(1), s) < 0) return {false, -1};
  if (Compare(key, entry(n), s) > 0) return {false, -(n + 1)};
  if (n == 1) return {true, 1};
  int32_t low = 1, high = n, probe = n / 2;
  // The answer stays within low..high. With a, c, e and the key d, probe goes 1, 2, 3 and stops at
  // low = 3, giving -3.
  for (;;) {
    int c = Compare(key, entry(probe), s);
    if (c == 0) return {true, probe};
    if (c > 0) {
      if (probe == high) return {false, -(high + 1)};
      low = probe + 1;
      probe = probe + (high - probe + 1) / 2;
    } else {
      if (probe == low) return {false, -low};
      high = probe - 1;
      probe = probe - (probe - low + 1) / 2;
    }
  }
}

}  // namespace quenlark
