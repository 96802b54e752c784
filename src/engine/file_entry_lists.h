// The earlier file entries of the phrases found in several files; each
// phrase's last entry stays in its trie node. A count of a running text
// hands over all its lists at once, from every unit of the trie's build;
// phrases counted one at a time add entries one by one afterwards.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/large_array.h"

namespace quenlark {

// One entry of a record's file list: the file's number and the number of
// occurrences in that file (at most 99999).
struct FileCount {
  int32_t fileNumber = 0;
  int32_t count = 0;
  bool operator==(const FileCount&) const = default;
};

class FileEntryLists {
 public:
  // One part's entries, by node: a node's entries side by side, in file
  // order, and no node in two parts.
  using Part = std::vector<std::pair<uint32_t, FileCount>>;

  // Takes the lists of a whole build at once, on all cores. The lists must
  // be empty: a node's later entries follow these.
  void TakeAll(std::vector<Part>& parts);
  void Add(uint32_t node, FileCount earlier) { added_[node].push_back(earlier); }
  void Assign(uint32_t node, std::span<const FileCount> files) { added_[node].assign(files.begin(), files.end()); }
  // Appends the node's entries, in file order, to `files`. Safe on several
  // threads while nothing is added.
  void AppendTo(uint32_t node, std::vector<FileCount>& files) const;
  size_t ApproximateBytes() const;
  // Empties the lists and gives their memory back.
  void Clear();

 private:
  // A list of the whole build: its node (kNoList when the slot is free) and
  // where its entries lie in `entries_`.
  struct IndexSlot {
    uint32_t node;
    uint32_t size;
    uint64_t start;
  };
  static constexpr uint32_t kNoList = 0xFFFFFFFF;
  static size_t SlotOf(uint32_t node, size_t mask);

  LargeArray<FileCount> entries_;
  LargeArray<IndexSlot> index_;  // open addressing; a power of two in size
  std::unordered_map<uint32_t, std::vector<FileCount>> added_;
};

}  // namespace quenlark
