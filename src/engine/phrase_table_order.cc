// The phrase table's orders: the text order the table keeps while counting
// and the key order the completion sorts it into, both pre-order walks of
// the trie, and the word ranks and sort keys they come from.
#include <algorithm>
#include <atomic>
#include <numeric>

#include "engine/character_rules.h"
#include "engine/parallel_for.h"
#include "engine/phrase_table.h"
#include "engine/phrase_table_internal.h"

namespace quenlark {

ChildLists BuildChildLists(const std::vector<uint32_t>& parent, const std::vector<uint32_t>& word,
                           const std::vector<uint32_t>& rank) {
  size_t n = parent.size();
  ChildLists lists;
  lists.start.assign(n + 1, 0);
  for (size_t v = 1; v < n; ++v) ++lists.start[parent[v] + 1];
  for (size_t v = 0; v < n; ++v) lists.start[v + 1] += lists.start[v];
  lists.child.resize(n > 0 ? n - 1 : 0);
  std::vector<uint32_t> childRank(n > 0 ? n - 1 : 0);
  std::vector<uint32_t> fill(lists.start.begin(), lists.start.end() - 1);
  for (size_t v = 1; v < n; ++v) {
    uint32_t at = fill[parent[v]]++;
    lists.child[at] = static_cast<uint32_t>(v);
    childRank[at] = rank[word[v]];
  }
  // Sort each list by its words' ranks, carrying the ranks along (a trie
  // built in that order has its lists in order already).
  OnAllCores(n, [&](size_t from, size_t to) {
    std::vector<std::pair<uint32_t, uint32_t>> scratch;
    for (size_t v = from; v < to; ++v) {
      uint32_t first = lists.start[v], last = lists.start[v + 1];
      if (last - first < 2) continue;
      if (std::is_sorted(childRank.begin() + first, childRank.begin() + last)) continue;
      scratch.clear();
      for (uint32_t k = first; k < last; ++k) scratch.push_back({childRank[k], lists.child[k]});
      std::sort(scratch.begin(), scratch.end());
      for (uint32_t k = first; k < last; ++k) lists.child[k] = scratch[k - first].second;
    }
  });
  return lists;
}

namespace {

// Place of every node in the pre-order walk from the root (the root at 0),
// for a tree whose parents have smaller numbers than their children: from
// the subtree sizes, each child's place is its parent's plus one plus the
// sizes of the siblings before it. Unlike a walk with a stack, the loads do
// not wait for one another.
std::vector<uint32_t> PreOrderPositions(const ChildLists& lists, const std::vector<uint32_t>& parent) {
  size_t n = parent.size();
  std::vector<uint32_t> size(n, 1);
  for (size_t v = n; v-- > 1;) size[parent[v]] += size[v];
  std::vector<uint32_t> position(n, 0);
  for (size_t p = 0; p < n; ++p) {
    uint32_t next = position[p] + 1;
    for (uint32_t k = lists.start[p]; k < lists.start[p + 1]; ++k) {
      uint32_t c = lists.child[k];
      position[c] = next;
      next += size[c];
    }
  }
  return position;
}

// The counted nodes in pre-order.
LargeArray<uint32_t> CountedInPreOrder(const std::vector<uint32_t>& position,
                                       const LargeArray<uint32_t>& records) {
  std::vector<uint32_t> byPosition(position.size(), 0xFFFFFFFFu);
  for (uint32_t v : records) byPosition[position[v]] = v;
  LargeArray<uint32_t> order;
  order.reserve(records.size());
  for (uint32_t v : byPosition)
    if (v != 0xFFFFFFFFu) order.push_back(v);
  return order;
}

// The program's quicksort on positions lo..hi (0-based) by key; the exact
// sequence of comparisons and swaps decides where equal keys end up.
void QuickSortByKey(std::vector<uint32_t>& key, LargeArray<uint32_t>& record, int64_t lo,
                    int64_t hi) {
  std::vector<std::pair<int64_t, int64_t>> pending{{lo, hi}};
  while (!pending.empty()) {
    auto [l, h] = pending.back();
    pending.pop_back();
    if (l >= h) continue;
    int64_t i = l, j = h;
    uint32_t pivot = key[static_cast<size_t>(l + (h - l) / 2)];
    while (i <= j) {
      while (i < h && key[static_cast<size_t>(i)] < pivot) ++i;
      while (j > l && key[static_cast<size_t>(j)] > pivot) --j;
      if (i <= j) {
        if (i < j) {
          std::swap(key[static_cast<size_t>(i)], key[static_cast<size_t>(j)]);
          std::swap(record[static_cast<size_t>(i)], record[static_cast<size_t>(j)]);
        }
        ++i;
        --j;
      }
    }
    // The two ranges are disjoint, so the order in which they are sorted
    // does not change the result.
    if (l < j) pending.push_back({l, j});
    if (i < h) pending.push_back({i, h});
  }
}

}  // namespace

void PhraseTable::EnsureWordKeys() const {
  if (wordKeys_.size() < words_.size()) {
    size_t from = wordKeys_.size();
    wordKeys_.resize(words_.size());
    size_t count = words_.size() - from;
    ParallelRanges(count, 64, 1u << 12, [&](size_t first, size_t last) {
      for (size_t w = from + first; w < from + last; ++w) wordKeys_[w] = SortKeyOf(words_[w]);
    });
  }
}

const Text& PhraseTable::WordKey(uint32_t wordId) const {
  EnsureWordKeys();
  return wordKeys_[wordId];
}

namespace {

// Parent and word of every node, for the pre-order walks.
struct TrieShape {
  std::vector<uint32_t> parent, word;
};

}  // namespace

void PhraseTable::EnsureOrder() const {
  Settle();
  if (orderValid_ || packed_) return;
  if (NumberedInTextOrder()) {
    order_ = RecordsByNode();
    orderValid_ = true;
    ClearPositionFields();
    return;
  }
  // Ascending ordinal order of the phrase text is the pre-order of the trie
  // with each node's children in order of their words: a blank sorts before
  // every character a word can hold, so a phrase sorts right before the
  // phrases it begins.
  std::vector<uint32_t> rank = TextRanks();
  TrieShape shape;
  shape.parent.resize(nodes_.size());
  shape.word.resize(nodes_.size());
  for (size_t v = 0; v < nodes_.size(); ++v) {
    shape.parent[v] = nodes_[v].parent;
    shape.word[v] = nodes_[v].word;
  }
  ChildLists lists = BuildChildLists(shape.parent, shape.word, rank);
  order_ = CountedInPreOrder(PreOrderPositions(lists, shape.parent), recordNodes_);
  orderValid_ = true;
  ClearPositionFields();
}

uint32_t PhraseTable::NodeAt(int32_t i) const {
  EnsureOrder();
  return order_[static_cast<size_t>(i - 1)];
}

void PhraseTable::SortPhrasesByKey(bool equalKeysInTextOrder) {
  Settle();
  // Packed records come in key order.
  if (packed_) return;
  size_t count = nodes_.size();
  // The sort key of a phrase is its words' keys joined by blanks, so key
  // order is a pre-order walk too, over the trie of word keys.
  const std::vector<uint32_t>& keyRank = KeyRanks();
  const bool sharedWordKeys = sharedWordKeys_;
  if (!sharedWordKeys && NumberedInKeyOrder()) {
    // The nodes are numbered in that walk already.
    order_ = RecordsByNode();
    orderValid_ = true;
    ClearPositionFields();
    return;
  }
  TrieShape shape;
  shape.parent.resize(count);
  shape.word.resize(count);
  for (size_t v = 0; v < count; ++v) {
    shape.parent[v] = nodes_[v].parent;
    shape.word[v] = nodes_[v].word;
  }
  if (!sharedWordKeys) {
    // Every phrase has a key of its own: the walk in key order is the order.
    shape.parent[0] = kNoNode;
    ChildLists lists = BuildChildLists(shape.parent, shape.word, keyRank);
    order_ = CountedInPreOrder(PreOrderPositions(lists, shape.parent), recordNodes_);
    orderValid_ = true;
  } else {
    // Merge the nodes whose word keys agree into key nodes; the rank of a
    // record's key is its key node's place in the walk.
    // A level of the trie at a time, so that every parent's key node is
    // known: the level's nodes sorted by their parent's key node and their
    // word's key, each run of equal pairs one key node.
    std::vector<uint32_t> keyNode(count, 0);
    std::vector<uint32_t> keyParent(1, kNoNode), keyWord(1, kNoNode);
    std::vector<uint32_t> levelStart(kMaxLevels + 2, 0);
    for (size_t v = 1; v < count; ++v) ++levelStart[std::min<size_t>(nodes_[v].words, kMaxLevels) + 1];
    for (size_t d = 0; d <= kMaxLevels; ++d) levelStart[d + 1] += levelStart[d];
    std::vector<uint32_t> byLevel(count > 0 ? count - 1 : 0);
    {
      std::vector<uint32_t> fill(levelStart.begin(), levelStart.end() - 1);
      for (size_t v = 1; v < count; ++v)
        byLevel[fill[std::min<size_t>(nodes_[v].words, kMaxLevels)]++] = static_cast<uint32_t>(v);
    }
    std::vector<std::pair<uint64_t, uint32_t>> level;
    for (size_t d = 1; d <= kMaxLevels; ++d) {
      level.resize(levelStart[d + 1] - levelStart[d]);
      OnAllCores(level.size(), [&](size_t first, size_t last) {
        for (size_t k = first; k < last; ++k) {
          uint32_t v = byLevel[levelStart[d] + k];
          level[k] = {ChildKey(keyNode[shape.parent[v]], keyRank[shape.word[v]]), v};
        }
      });
      ParallelSort(level.begin(), level.end());
      for (size_t k = 0; k < level.size(); ++k) {
        if (k == 0 || level[k].first != level[k - 1].first) {
          keyParent.push_back(static_cast<uint32_t>(level[k].first >> 32));
          keyWord.push_back(static_cast<uint32_t>(level[k].first));
        }
        keyNode[level[k].second] = static_cast<uint32_t>(keyParent.size() - 1);
      }
    }
    std::vector<uint32_t> identity(keyRank.size() + 1);
    std::iota(identity.begin(), identity.end(), 0u);
    ChildLists lists = BuildChildLists(keyParent, keyWord, identity);
    std::vector<uint32_t> preorder = PreOrderPositions(lists, keyParent);
    std::vector<uint8_t> used(keyParent.size(), 0);
    bool ties = false;
    for (uint32_t v : recordNodes_) {
      uint32_t k = keyNode[v];
      if (used[k]) ties = true;
      used[k] = 1;
    }
    EnsureOrder();
    if (!ties || equalKeysInTextOrder) {
      // From text order, a stable sort leaves equal keys in text order.
      std::stable_sort(order_.begin(), order_.end(),
                [&](uint32_t a, uint32_t b) { return preorder[keyNode[a]] < preorder[keyNode[b]]; });
    } else {
      // Records of equal keys: their final order depends on the quicksort's
      // whole run over the table in phrase order.
      std::vector<uint32_t> keys(order_.size());
      for (size_t p = 0; p < order_.size(); ++p) keys[p] = preorder[keyNode[order_[p]]];
      if (!order_.empty())
        QuickSortByKey(keys, order_, 0, static_cast<int64_t>(order_.size()) - 1);
    }
  }
  ClearPositionFields();
}

std::vector<uint32_t> PhraseTable::TextRanks() const {
  return DenseRanks(
      words_.size(), [&](uint32_t a, uint32_t b) { return words_[a] < words_[b]; },
      [&](uint32_t a, uint32_t b) { return words_[a] == words_[b]; });
}

const std::vector<uint32_t>& PhraseTable::KeyRanks() const {
  if (keyRanks_.size() != words_.size()) {
    EnsureWordKeys();
    keyRanks_ = DenseRanks(
        words_.size(), [&](uint32_t a, uint32_t b) { return wordKeys_[a] < wordKeys_[b]; },
        [&](uint32_t a, uint32_t b) { return wordKeys_[a] == wordKeys_[b]; });
    // The ranks are dense: fewer of them than words means shared keys.
    const uint32_t ranks = keyRanks_.empty() ? 0 : *std::max_element(keyRanks_.begin(), keyRanks_.end()) + 1;
    sharedWordKeys_ = ranks < keyRanks_.size();
  }
  return keyRanks_;
}

LargeArray<uint32_t> PhraseTable::RecordsByNode() const {
  // Copied and checked on all cores: there are millions of records, and the
  // copy's pages are touched here for the first time.
  const size_t count = recordNodes_.size();
  LargeArray<uint32_t> records;
  records.resize(count);
  std::atomic<bool> sorted{true};
  ParallelRanges(count, 64, size_t{1} << 16, [&](size_t first, size_t last) {
    const auto from = recordNodes_.begin() + static_cast<std::ptrdiff_t>(first);
    const auto to = recordNodes_.begin() + static_cast<std::ptrdiff_t>(last);
    std::copy(from, to, records.begin() + static_cast<std::ptrdiff_t>(first));
    if (!std::is_sorted(first == 0 ? from : from - 1, to)) sorted.store(false, std::memory_order_relaxed);
  });
  if (!sorted) ParallelSort(records.begin(), records.end());
  return records;
}

}  // namespace quenlark
