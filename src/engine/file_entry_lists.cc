/*
 * Packs the file entries of many nodes into one flat array and finds a node's entries through a
 * hash index with linear probing. TakeAll first sums sizes serially, so that each part owns a
 * fixed range of the array and the parts can be copied in parallel. AppendTo reads that index and
 * then the separate map of added entries.
 */
#include "engine/file_entry_lists.h"

#include <atomic>

#include "engine/hash_mix.h"

namespace quenlark {

size_t FileEntryLists::SlotOf(uint32_t node, size_t mask) { return static_cast<size_t>(MixBits(node)) & mask; }

void FileEntryLists::TakeAll(std::vector<Part>& parts) {
  // Where each part's entries and lists begin.
  std::vector<size_t> entryStart(parts.size() + 1, 0), listStart(parts.size() + 1, 0);
  for (size_t p = 0; p < parts.size(); ++p) {
    size_t lists = 0;
    // A list is a run of equal neighbours, so a node's pairs must stand together in one part: a
    // second run would take its own slot, and AppendTo stops at the first match.
    for (size_t k = 0; k < parts[p].size(); ++k) lists += k == 0 || parts[p][k].first != parts[p][k - 1].first;
    entryStart[p + 1] = entryStart[p] + parts[p].size();
    listStart[p + 1] = listStart[p] + lists;
  }
  const size_t lists = listStart.back();
  if (lists == 0) return;
  // Doubling keeps the size a power of two for the mask and the load within 70 per cent: 716 lists
  // fit 1024 slots, 717 need 2048. The free slots end every probe.
  size_t slots = 1024;
  while (lists * 10 > slots * 7) slots *= 2;
  const size_t mask = slots - 1;
  entries_.resize(entryStart.back());
  FillLarge(index_, slots, IndexSlot{kNoList, 0, 0});
  ParallelFor(parts.size(), [&](size_t p) {
    Part& part = parts[p];
    for (size_t k = 0; k < part.size();) {
      const uint32_t node = part[k].first;
      const size_t start = entryStart[p] + k;
      for (; k < part.size() && part[k].first == node; ++k) entries_[entryStart[p] + k] = part[k].second;
      // Only the node is claimed atomically: the slot's other fields are
      // written by the thread that claimed it and read after the build.
      for (size_t h = SlotOf(node, mask);; h = (h + 1) & mask) {
        uint32_t expected = kNoList;
        if (std::atomic_ref<uint32_t>(index_[h].node).compare_exchange_strong(expected, node,
                                                                              std::memory_order_relaxed)) {
          index_[h].start = start;
          index_[h].size = static_cast<uint32_t>(entryStart[p] + k - start);
          break;
        }
      }
    }
    // Releases the part's memory as soon as it is copied; the caller gets its parts back empty.
    Part().swap(part);
  });
}

void FileEntryLists::AppendTo(uint32_t node, std::vector<FileCount>& files) const {
  if (!index_.empty()) {
    const size_t mask = index_.size() - 1;
    for (size_t h = SlotOf(node, mask); index_[h].node != kNoList; h = (h + 1) & mask) {
      if (index_[h].node != node) continue;
      const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(index_[h].start);
      files.insert(files.end(), first, first + index_[h].size);
      break;
    }
  }
  if (added_.empty()) return;
  auto more = added_.find(node);
  if (more != added_.end()) files.insert(files.end(), more->second.begin(), more->second.end());
}

// Each node in the map counts as a flat 64 bytes, however long its list.
size_t FileEntryLists::ApproximateBytes() const {
  return entries_.capacity() * sizeof(FileCount) + index_.capacity() * sizeof(IndexSlot) + added_.size() * 64;
}

void FileEntryLists::Clear() {
  LargeArray<FileCount>().swap(entries_);
  LargeArray<IndexSlot>().swap(index_);
  std::unordered_map<uint32_t, std::vector<FileCount>>().swap(added_);
}

}  // namespace quenlark
