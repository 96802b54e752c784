#include "engine/file_entry_lists.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace quenlark {
namespace {

std::vector<FileCount> ListOf(const FileEntryLists& lists, uint32_t node) {
  std::vector<FileCount> files;
  lists.AppendTo(node, files);
  return files;
}

// A build's lists taken in many parts on all cores, then entries added one
// by one, to nodes with and without a list from the build: each node reads
// back the build's entries followed by the added ones.
TEST(FileEntryLists, ListsOfABuildAndEntriesAddedLaterReadBackInFileOrder) {
  std::mt19937 random(7);
  std::map<uint32_t, std::vector<FileCount>> expected;
  std::vector<FileEntryLists::Part> parts(300);
  uint32_t node = 1;
  for (auto& part : parts) {
    // Parts hold consecutive ranges of nodes, some with no list at all.
    const int lists = static_cast<int>(random() % 40);
    for (int l = 0; l < lists; ++l, node += 1 + random() % 3) {
      const int entries = 1 + static_cast<int>(random() % 5);
      for (int e = 0; e < entries; ++e) {
        const FileCount file{static_cast<int32_t>(e * 10 + random() % 10), static_cast<int32_t>(1 + random() % 9)};
        part.push_back({node, file});
        expected[node].push_back(file);
      }
    }
  }
  ASSERT_GT(expected.size(), 1024u) << "enough lists to grow the index past its first size";

  FileEntryLists lists;
  lists.TakeAll(parts);
  for (uint32_t added = 0; added < 2 * node; added += 5) {
    const FileCount file{1000 + static_cast<int32_t>(added), 2};
    lists.Add(added, file);
    expected[added].push_back(file);
  }
  lists.Assign(node + 7, std::vector<FileCount>{{3, 1}, {4, 2}});
  expected[node + 7] = {{3, 1}, {4, 2}};

  for (uint32_t v = 0; v < 2 * node + 10; ++v) {
    auto it = expected.find(v);
    EXPECT_EQ(ListOf(lists, v), it == expected.end() ? std::vector<FileCount>{} : it->second) << "node " << v;
  }

  lists.Clear();
  EXPECT_TRUE(ListOf(lists, 1).empty());
  EXPECT_TRUE(ListOf(lists, 5).empty());
}

}  // namespace
}  // namespace quenlark
