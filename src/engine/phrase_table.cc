#include "engine/phrase_table.h"

#include <algorithm>
#include <atomic>
#include <numeric>

#include "engine/character_rules.h"
#include "engine/hash_mix.h"
#include "engine/parallel_for.h"

namespace quenlark {

namespace {

// Work over the whole table runs on all cores once it is large.
template <typename Range>
void OnAllCores(size_t count, Range range) {
  ParallelRanges(count, 64, size_t{1} << 16, range);
}

uint64_t ChildKey(uint32_t parent, uint32_t word) {
  return (static_cast<uint64_t>(parent) << 32) | word;
}

Text FiveDigits(int32_t n) {
  Text digits = T("00000") + IntegerText(n);
  return digits.substr(digits.size() - 5);
}

// Children of every node in CSR form, each child list ordered by `rank` of
// the child's word.
struct ChildLists {
  std::vector<uint32_t> start;
  std::vector<uint32_t> child;
};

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

// Ranks of the words by `less`, equal words sharing a rank.
template <typename Less, typename Equal>
std::vector<uint32_t> DenseRanks(size_t count, Less less, Equal equal) {
  std::vector<uint32_t> ids(count);
  std::iota(ids.begin(), ids.end(), 0u);
  ParallelSort(ids.begin(), ids.end(), less);
  std::vector<uint32_t> rank(count);
  uint32_t r = 0;
  for (size_t k = 0; k < ids.size(); ++k) {
    if (k > 0 && !equal(ids[k - 1], ids[k])) ++r;
    rank[ids[k]] = r;
  }
  return rank;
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

Text FileNameList::Path(int32_t n) const {
  if (n < 1 || n > size()) return Text();
  return paths_[static_cast<size_t>(n - 1)];
}

int32_t FileNameList::Add(const Text& path) {
  paths_.push_back(path);
  return size();
}

void FileNameList::Set(int32_t n, const Text& path) {
  if (n < 1) return;
  if (static_cast<size_t>(n) > paths_.size()) paths_.resize(static_cast<size_t>(n));
  paths_[static_cast<size_t>(n - 1)] = path;
}

PhraseTable::PhraseTable() { Reset(); }

void PhraseTable::Reset() {
  static_assert(sizeof(Node) == 32, "a node fills half a cache line");
  words_.clear();
  wordHashes_.clear();
  wordSpans_.clear();
  wordChars_.clear();
  wordNodes_.clear();
  wordSlots_.assign(1024, WordSlot{});
  wordKeys_.clear();
  keyRanks_.clear();
  heads_.clear();
  tails_.clear();
  inner_.clear();
  prepared_.clear();
  nodes_.assign(1, FreshNode());
  suflinks_.assign(1, kRootNode);
  slots_.assign(1024, Slot{});
  slotsUsed_ = 0;
  recordNodes_.clear();
  moreFiles_.clear();
  logWords_.clear();
  logLengths_.clear();
  logFiles_.clear();
  logCounted_ = 0;
  keepWholeLog_ = false;
  distinctPhrases_.Clear();
  loggedPhrases_ = 0;
  logEstimated_ = 0;
  numbering_ = Numbering::kUnordered;
  order_.clear();
  orderValid_ = true;
  ClearPositionFields();
}

namespace {

uint32_t HashWord(TextView word) {
  // Two characters per step: the steps wait on one another.
  uint64_t h = 0x9E3779B97F4A7C15ULL ^ word.size();
  size_t i = 0;
  for (; i + 1 < word.size(); i += 2)
    h = (h ^ (static_cast<uint64_t>(word[i]) | static_cast<uint64_t>(word[i + 1]) << 32)) * 0x100000001B3ULL;
  if (i < word.size()) h = (h ^ word[i]) * 0x100000001B3ULL;
  return static_cast<uint32_t>(MixBits(h));
}

}  // namespace

uint32_t PhraseTable::FindWord(TextView word, uint32_t hash) const {
  size_t mask = wordSlots_.size() - 1;
  for (size_t h = hash & mask;; h = (h + 1) & mask) {
    WordSlot slot = wordSlots_[h];
    if (slot.idPlusOne == 0) return kNoNode;
    uint32_t id = slot.idPlusOne - 1;
    if (slot.hash == hash && wordSpans_[id].second == word.size() &&
        std::equal(word.begin(), word.end(), wordChars_.begin() + wordSpans_[id].first))
      return id;
  }
}

uint32_t PhraseTable::FindWord(TextView word) const { return FindWord(word, HashWord(word)); }

uint32_t PhraseTable::WordId(TextView word) {
  uint32_t hash = HashWord(word);
  uint32_t id = FindWord(word, hash);
  if (id != kNoNode) return id;
  id = static_cast<uint32_t>(words_.size());
  words_.emplace_back(word);
  wordHashes_.push_back(hash);
  wordSpans_.push_back({static_cast<uint32_t>(wordChars_.size()), static_cast<uint32_t>(word.size())});
  wordChars_.insert(wordChars_.end(), word.begin(), word.end());
  wordNodes_.push_back(kNoNode);
  if (words_.size() * 2 > wordSlots_.size()) {
    wordSlots_.assign(wordSlots_.size() * 2, WordSlot{});
    size_t mask = wordSlots_.size() - 1;
    for (uint32_t w = 0; w < words_.size(); ++w) {
      size_t h = wordHashes_[w] & mask;
      while (wordSlots_[h].idPlusOne != 0) h = (h + 1) & mask;
      wordSlots_[h] = {w + 1, wordHashes_[w]};
    }
  } else {
    size_t mask = wordSlots_.size() - 1;
    size_t h = hash & mask;
    while (wordSlots_[h].idPlusOne != 0) h = (h + 1) & mask;
    wordSlots_[h] = {id + 1, hash};
  }
  return id;
}

void PhraseTable::GrowChildren() { RehashSlots(slots_.size() * 2); }

void PhraseTable::RehashSlots(size_t size) {
  LargeArray<Slot> old;
  old.swap(slots_);
  slots_.assign(size, Slot{});
  size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.node == kNoNode) continue;
    size_t h = slot.tag & mask;
    while (slots_[h].node != kNoNode) h = (h + 1) & mask;
    slots_[h] = slot;
  }
}

uint32_t PhraseTable::FindChildNode(uint32_t parent, uint32_t wordId) const {
  Settle();
  return FindChild(parent, wordId);
}

uint32_t PhraseTable::FindChild(uint32_t parent, uint32_t wordId) const {
  const Node& p = nodes_[parent];
  if (!p.hashed) {
    if (p.firstChild != kNoNode && nodes_[p.firstChild].word == wordId) return p.firstChild;
    return kNoNode;
  }
  uint32_t tag = ChildHash(parent, wordId);
  size_t mask = slots_.size() - 1;
  for (size_t h = tag & mask;; h = (h + 1) & mask) {
    const Slot& slot = slots_[h];
    if (slot.node == kNoNode) return kNoNode;
    if (slot.tag == tag) {
      const Node& n = nodes_[slot.node];
      if (n.parent == parent && n.word == wordId) return slot.node;
    }
  }
}

uint32_t PhraseTable::ChildHash(uint32_t parent, uint32_t wordId) {
  return static_cast<uint32_t>(MixBits(ChildKey(parent, wordId)));
}

uint32_t PhraseTable::ChildNode(uint32_t parent, uint32_t wordId) {
  Settle();
  return ChildNode(parent, wordId, ChildHash(parent, wordId));
}

void PhraseTable::InsertSlot(uint32_t node, uint32_t hash) {
  size_t mask = slots_.size() - 1;
  size_t h = hash & mask;
  while (slots_[h].node != kNoNode) h = (h + 1) & mask;
  slots_[h] = Slot{node, hash};
  // Linear probing stays short below 70 per cent load.
  if (++slotsUsed_ * 10 > slots_.size() * 7) GrowChildren();
}

uint32_t PhraseTable::ChildNode(uint32_t parent, uint32_t wordId, uint32_t tag) {
  if (!nodes_[parent].hashed) {
    uint32_t first = nodes_[parent].firstChild;
    if (first != kNoNode) {
      if (nodes_[first].word == wordId) return first;
      // A second child: from now on the children are found by hashing.
      nodes_[parent].hashed = 1;
      InsertSlot(first, ChildHash(parent, nodes_[first].word));
    }
  } else {
    size_t mask = slots_.size() - 1;
    for (size_t h = tag & mask;; h = (h + 1) & mask) {
      const Slot& slot = slots_[h];
      if (slot.node == kNoNode) break;
      if (slot.tag == tag) {
        const Node& n = nodes_[slot.node];
        if (n.parent == parent && n.word == wordId) return slot.node;
      }
    }
  }
  uint32_t id = static_cast<uint32_t>(nodes_.size());
  numbering_ = Numbering::kUnordered;
  Node node = FreshNode();
  node.parent = parent;
  node.word = wordId;
  uint32_t wordLength = static_cast<uint32_t>(words_[wordId].size());
  node.length = static_cast<uint16_t>(std::min<uint32_t>(
      kLengthCap, parent == kRootNode ? wordLength : nodes_[parent].length + 1 + wordLength));
  node.words = static_cast<uint8_t>(std::min(255, nodes_[parent].words + 1));
  nodes_.push_back(node);
  suflinks_.push_back(parent == kRootNode ? kRootNode : kNoNode);
  if (nodes_[parent].hashed) {
    InsertSlot(id, tag);
  } else {
    nodes_[parent].firstChild = id;
  }
  return id;
}

uint32_t PhraseTable::WordNode(uint32_t wordId) {
  Settle();
  uint32_t& node = wordNodes_[wordId];
  if (node == kNoNode) node = ChildNode(kRootNode, wordId);
  return node;
}

bool PhraseTable::CountNode(uint32_t id, const int32_t* fileNumber) {
  Settle();
  // The copies kept for the listing no longer hold.
  chainTextStart_.clear();
  Node& node = nodes_[id];
  if (node.frequency == 0) {
    node.frequency = 1;
    node.listed = 1;
    if (fileNumber != nullptr) {
      node.lastFile = *fileNumber;
      node.lastCount = 1;
      node.numFiles = 1;
    }
    recordNodes_.push_back(id);
    orderValid_ = false;
    return true;
  }
  ++node.frequency;
  if (fileNumber != nullptr) AddFileOccurrence(node, *fileNumber);
  return false;
}

void PhraseTable::AddFileOccurrence(Node& node, int32_t fileNumber) {
  FileCount earlier;
  if (AddFileOccurrence(node, fileNumber, earlier))
    moreFiles_[static_cast<uint32_t>(&node - nodes_.data())].push_back(earlier);
}

bool PhraseTable::AddFileOccurrence(Node& node, int32_t fileNumber, FileCount& earlier) {
  if (node.numFiles >= kMaxFilesPerPhrase) return false;
  bool keepEarlier = false;
  // File numbers are compared as their five-digit texts.
  if (node.numFiles == 0 || node.lastFile % 100000 != fileNumber % 100000) {
    if (node.numFiles > 0) {
      earlier = {node.lastFile, node.lastCount};
      keepEarlier = true;
    }
    node.lastFile = fileNumber;
    node.lastCount = 0;
    ++node.numFiles;
  }
  if (node.lastCount + 1 <= kMaxPerFileCount) ++node.lastCount;
  return keepEarlier;
}

bool PhraseTable::Count(TextView phrase, const int32_t* fileNumber) {
  uint32_t node = kRootNode;
  size_t from = 0;
  while (from <= phrase.size()) {
    size_t blank = phrase.find(U' ', from);
    if (blank == TextView::npos) blank = phrase.size();
    node = ChildNode(node, WordId(phrase.substr(from, blank - from)));
    from = blank + 1;
  }
  return CountNode(node, fileNumber);
}

void PhraseTable::WordsOfNode(uint32_t node, std::vector<uint32_t>& out) const {
  out.clear();
  for (uint32_t v = node; v != kRootNode; v = nodes_[v].parent) out.push_back(nodes_[v].word);
  std::reverse(out.begin(), out.end());
}

uint32_t PhraseTable::SuffixLink(uint32_t node) {
  if (suflinks_[node] == kNoNode) suflinks_[node] = FindSuffixLink(node);
  return suflinks_[node];
}

uint32_t PhraseTable::FindSuffixLink(uint32_t node) const {
  if (suflinks_[node] != kNoNode) return suflinks_[node];
  std::vector<uint32_t> ids;
  WordsOfNode(node, ids);
  uint32_t v = kRootNode;
  for (size_t k = 1; k < ids.size() && v != kNoNode; ++k) v = FindChild(v, ids[k]);
  return v;
}

uint32_t PhraseTable::LengthOf(uint32_t node) const {
  if (nodes_[node].length < kLengthCap) return nodes_[node].length;
  uint32_t length = 0;
  for (uint32_t v = node; v != kRootNode; v = nodes_[v].parent)
    length += static_cast<uint32_t>(words_[nodes_[v].word].size()) + (nodes_[v].parent != kRootNode);
  return length;
}

Text PhraseTable::NodeText(uint32_t node) const {
  Text text;
  NodeTextInto(node, text);
  return text;
}

void PhraseTable::NodeTextInto(uint32_t node, Text& text) const {
  Settle();
  // Filled from the last word back, in one allocation.
  text.assign(LengthOf(node), U' ');
  size_t end = text.size();
  for (uint32_t v = node; v != kRootNode; v = nodes_[v].parent) {
    const Text& word = words_[nodes_[v].word];
    end -= word.size();
    std::copy(word.begin(), word.end(), text.begin() + static_cast<std::ptrdiff_t>(end));
    if (end > 0) --end;
  }
}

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
  if (orderValid_) return;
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

namespace {

template <typename Array>
typename Array::value_type ByPosition(const Array& values, int32_t i) {
  using T = typename Array::value_type;
  return static_cast<size_t>(i - 1) < values.size() ? values[static_cast<size_t>(i - 1)] : T{};
}

}  // namespace

Text PhraseTable::Phrase(int32_t i) const {
  Text text;
  PhraseInto(i, text);
  return text;
}
void PhraseTable::PhraseInto(int32_t i, Text& out) const {
  int32_t chain = ChainIndex(i);
  if (chain >= 0) {
    size_t k = static_cast<size_t>(chain);
    out.assign(chainText_.begin() + static_cast<std::ptrdiff_t>(chainTextStart_[k]),
               chainText_.begin() + static_cast<std::ptrdiff_t>(chainTextStart_[k + 1]));
    return;
  }
  NodeTextInto(NodeAt(i), out);
}
Text PhraseTable::SortKey(int32_t i) const { return SortKeyOf(Phrase(i)); }
int32_t PhraseTable::ChainIndex(int32_t i) const {
  EnsureOrder();
  size_t p = static_cast<size_t>(i - 1);
  if (chainTextStart_.empty() || p >= rank_.size()) return -1;
  return rank_[p] - 1;
}

int32_t PhraseTable::Frequency(int32_t i) const {
  int32_t k = ChainIndex(i);
  return k >= 0 ? chainFrequency_[static_cast<size_t>(k)] : nodes_[NodeAt(i)].frequency;
}
bool PhraseTable::Listed(int32_t i) const {
  EnsureOrder();
  if (listedAt_.size() == order_.size()) return listedAt_[static_cast<size_t>(i - 1)] != 0;
  return nodes_[NodeAt(i)].listed != 0;
}
int32_t PhraseTable::FrequencyRank(int32_t i) const {
  EnsureOrder();
  return ByPosition(rank_, i);
}
int32_t PhraseTable::NextInChain(int32_t i) const {
  EnsureOrder();
  return ByPosition(next_, i);
}
int32_t PhraseTable::NumberOfFiles(int32_t i) const {
  int32_t k = ChainIndex(i);
  return k >= 0 ? chainFiles_[static_cast<size_t>(k)] : nodes_[NodeAt(i)].numFiles;
}
int32_t PhraseTable::PhraseLength(int32_t i) const {
  return static_cast<int32_t>(LengthOf(NodeAt(i)));
}
int32_t PhraseTable::NumberOfWordsIn(int32_t i) const { return nodes_[NodeAt(i)].words; }
float PhraseTable::FileFraction(int32_t i) const {
  EnsureOrder();
  return ByPosition(fileFraction_, i);
}
void PhraseTable::SetFileFraction(int32_t i, float fraction) {
  EnsureOrder();
  if (fileFraction_.size() != order_.size()) fileFraction_.assign(order_.size(), 0.0f);
  fileFraction_[static_cast<size_t>(i - 1)] = fraction;
}

std::vector<FileCount> PhraseTable::Files(int32_t i) const {
  const Node& node = nodes_[NodeAt(i)];
  std::vector<FileCount> files;
  auto more = moreFiles_.find(NodeAt(i));
  if (more != moreFiles_.end()) files = more->second;
  if (node.numFiles > 0) files.push_back({node.lastFile, node.lastCount});
  return files;
}

Text PhraseTable::FileNumbers(int32_t i) const {
  Text text;
  for (const FileCount& f : Files(i)) text += FiveDigits(f.fileNumber);
  return text;
}

Text PhraseTable::PerFileCounts(int32_t i) const {
  Text text;
  for (const FileCount& f : Files(i)) text += FiveDigits(f.count);
  return text;
}

PhraseRecord PhraseTable::Record(int32_t i) const {
  PhraseRecord r;
  r.phrase = Phrase(i);
  r.sortKey = SortKeyOf(r.phrase);
  r.frequency = Frequency(i);
  r.frequencyRank = FrequencyRank(i);
  r.nextInChain = NextInChain(i);
  r.listed = Listed(i);
  r.fileNumbers = FileNumbers(i);
  r.perFileCounts = PerFileCounts(i);
  r.numberOfFiles = NumberOfFiles(i);
  r.fileFraction = FileFraction(i);
  return r;
}

int32_t PhraseTable::Find(TextView phrase) const {
  Settle();
  uint32_t node = kRootNode;
  size_t from = 0;
  while (from <= phrase.size()) {
    size_t blank = phrase.find(U' ', from);
    if (blank == TextView::npos) blank = phrase.size();
    uint32_t id = FindWord(phrase.substr(from, blank - from));
    if (id == kNoNode) return 0;
    node = FindChild(node, id);
    if (node == kNoNode) return 0;
    from = blank + 1;
  }
  if (nodes_[node].frequency == 0) return 0;
  EnsureOrder();
  auto at = std::find(order_.begin(), order_.end(), node);
  return static_cast<int32_t>(at - order_.begin()) + 1;
}

void PhraseTable::SortPhrasesByKey() {
  Settle();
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
    if (!ties) {
      std::sort(order_.begin(), order_.end(),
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

void PhraseTable::MarkListedPhrases(int32_t threshold) {
  Settle();
  listedAt_.clear();
  OnAllCores(recordNodes_.size(), [&](size_t first, size_t last) {
    for (size_t k = first; k < last; ++k) {
      Node& n = nodes_[recordNodes_[k]];
      n.listed = (threshold <= 1 || n.frequency >= threshold) ? 1 : 0;
    }
  });
}

void PhraseTable::PrepareWord(uint32_t w) {
  if (prepared_.size() < words_.size()) {
    prepared_.resize(words_.size(), 0);
    heads_.resize(words_.size());
    tails_.resize(words_.size());
    inner_.resize(words_.size());
  }
  if (prepared_[w] & 1) return;
  prepared_[w] |= 1;
  const Text& text = words_[w];
  for (size_t n = 1; n < text.size(); ++n) {
    uint32_t head = FindWord(TextView(text).substr(0, n));
    if (head != kNoNode) heads_[w].push_back(head);
    uint32_t tail = FindWord(TextView(text).substr(n));
    if (tail != kNoNode) tails_[w].push_back(tail);
  }
}

void PhraseTable::PrepareWordsOf(const std::vector<uint32_t>& phrases) {
  std::vector<uint8_t> wanted(words_.size(), 0);
  for (uint32_t v : phrases)
    for (uint32_t u = v; u != kRootNode; u = nodes_[u].parent) wanted[nodes_[u].word] = 1;
  std::vector<uint32_t> todo;
  for (uint32_t w = 0; w < wanted.size(); ++w)
    if (wanted[w]) todo.push_back(w);
  PrepareWords(todo);
}

void PhraseTable::PrepareWords(const std::vector<uint32_t>& words) {
  if (prepared_.size() < words_.size()) {
    prepared_.resize(words_.size(), 0);
    heads_.resize(words_.size());
    tails_.resize(words_.size());
    inner_.resize(words_.size());
  }
  std::vector<uint32_t> todo;
  for (uint32_t w : words)
    if (!(prepared_[w] & 1)) todo.push_back(w);
  // Each word's heads and tails are its own entries: the words may be
  // prepared side by side.
  ParallelRanges(todo.size(), 64, 4096, [&](size_t first, size_t last) {
    for (size_t k = first; k < last; ++k) PrepareWord(todo[k]);
  });
}

void PhraseTable::PrepareInner(uint32_t w) {
  PrepareWord(w);
  if (prepared_[w] & 2) return;
  prepared_[w] |= 2;
  const Text& text = words_[w];
  for (size_t from = 0; from < text.size(); ++from)
    for (size_t n = 1; from + n <= text.size(); ++n) {
      if (n == text.size()) continue;
      uint32_t id = FindWord(TextView(text).substr(from, n));
      if (id != kNoNode) inner_[w].push_back(id);
    }
}

void PhraseTable::MarkGeneral(std::vector<uint8_t>& redundant, uint32_t self,
                              std::vector<uint32_t>& s) {
  // Every phrase inside s: its inner blanks fall on blanks of s, so its
  // first word ends a word of s, its inner words are words of s and its last
  // word begins a word of s. Walk from every word (or tail of a word).
  int32_t frequency = nodes_[self].frequency;
  auto mark = [&](uint32_t node) {
    if (node == kNoNode || node == self) return;
    const Node& n = nodes_[node];
    if (n.frequency == frequency && n.listed) redundant[node] = 1;
  };
  size_t m = s.size();
  for (uint32_t w : s) PrepareWord(w);
  for (size_t j = 0; j < m; ++j) {
    // Single-word phrases inside a word of s.
    PrepareInner(s[j]);
    for (uint32_t w : inner_[s[j]]) mark(FindChild(kRootNode, w));
    if (m > 1) mark(FindChild(kRootNode, s[j]));
    if (j + 1 >= m) continue;
    for (size_t f = 0; f <= tails_[s[j]].size(); ++f) {
      uint32_t first = f == 0 ? s[j] : tails_[s[j]][f - 1];
      uint32_t q = FindChild(kRootNode, first);
      for (size_t i = j + 1; i < m && q != kNoNode; ++i) {
        for (size_t l = 0; l <= heads_[s[i]].size(); ++l)
          mark(FindChild(q, l == 0 ? s[i] : heads_[s[i]][l - 1]));
        q = FindChild(q, s[i]);
      }
    }
  }
}

namespace {

bool IsProperPrefix(const Text& a, const Text& b) {
  return a.size() < b.size() && b.compare(0, a.size(), a) == 0;
}

bool IsProperSuffix(const Text& a, const Text& b) {
  return a.size() < b.size() && b.compare(b.size() - a.size(), a.size(), a) == 0;
}

}  // namespace

void PhraseTable::MarkInsideWholePhrases(std::vector<uint8_t>& redundant,
                                         const std::vector<uint32_t>& listed) {
  // A phrase p that lies inside the whole of a listed phrase s of the same
  // frequency, but begins inside s's first word or ends inside its last:
  // - p ends inside: p and s are children of one node, and p's last word is
  //   a proper head of s's; in the children's text order p's word comes
  //   before s's, with only words that it heads in between;
  // - p begins inside: p and s have the same words after the first, and
  //   p's first word is a proper tail of s's; the same holds of the nodes of
  //   p and s without their last words when p also ends inside.
  size_t count = nodes_.size();
  std::vector<uint32_t> parent(count), word(count), firstWord(count, kNoNode), link(count);
  OnAllCores(count, [&](size_t first, size_t last) {
    for (size_t v = first; v < last; ++v) {
      parent[v] = nodes_[v].parent;
      word[v] = nodes_[v].word;
      if (v > 0) link[v] = FindSuffixLink(static_cast<uint32_t>(v));
    }
  });
  for (size_t v = 1; v < count; ++v) {
    firstWord[v] = parent[v] == kRootNode ? word[v] : firstWord[parent[v]];
    suflinks_[v] = link[v];
  }
  PrepareWordsOf(listed);
  std::vector<uint32_t> textRank = TextRanks();
  auto reversed = [&](uint32_t a, uint32_t b) {
    return std::lexicographical_compare(words_[a].rbegin(), words_[a].rend(), words_[b].rbegin(),
                                        words_[b].rend());
  };
  std::vector<uint32_t> tailRank = DenseRanks(
      words_.size(), reversed, [&](uint32_t a, uint32_t b) { return words_[a] == words_[b]; });
  // The passes below run on all cores; two may mark the same phrase.
  auto markIfSame = [&](uint32_t p, int32_t frequency) {
    if (p == kNoNode) return;
    const Node& n = nodes_[p];
    if (n.listed && n.frequency == frequency)
      std::atomic_ref<uint8_t>(redundant[p]).store(1, std::memory_order_relaxed);
  };

  // Children of every node in text order of their words.
  ChildLists children = BuildChildLists(parent, word, textRank);
  OnAllCores(count, [&](size_t from, size_t to) {
    std::vector<uint32_t> stack;
    for (size_t q = from; q < to; ++q) {
      uint32_t first = children.start[q], last = children.start[q + 1];
      if (last - first < 2) continue;
      stack.clear();
      for (uint32_t k = first; k < last; ++k) {
        uint32_t c = children.child[k];
        const Text& w = words_[word[c]];
        while (!stack.empty() && !IsProperPrefix(words_[word[stack.back()]], w)) stack.pop_back();
        if (nodes_[c].listed)
          for (uint32_t e : stack) markIfSame(e, nodes_[c].frequency);
        stack.push_back(c);
      }
    }
  });

  // Nodes grouped by their suffix link, in text order of their reversed
  // first words.
  std::vector<uint32_t> groupStart(count + 1, 0);
  for (size_t v = 1; v < count; ++v)
    if (link[v] != kNoNode) ++groupStart[link[v] + 1];
  for (size_t v = 0; v < count; ++v) groupStart[v + 1] += groupStart[v];
  std::vector<uint32_t> members(groupStart[count]);
  {
    std::vector<uint32_t> fill(groupStart.begin(), groupStart.end() - 1);
    for (size_t v = 1; v < count; ++v)
      if (link[v] != kNoNode) members[fill[link[v]]++] = static_cast<uint32_t>(v);
  }
  OnAllCores(count, [&](size_t from, size_t to) {
    std::vector<uint32_t> stack;
    for (size_t g = from; g < to; ++g) {
      uint32_t first = groupStart[g], last = groupStart[g + 1];
      if (last - first < 2) continue;
      std::sort(members.begin() + first, members.begin() + last,
                [&](uint32_t a, uint32_t b) { return tailRank[firstWord[a]] < tailRank[firstWord[b]]; });
      stack.clear();
      for (uint32_t k = first; k < last; ++k) {
        uint32_t y = members[k];
        const Text& w = words_[firstWord[y]];
        while (!stack.empty() && !IsProperSuffix(words_[firstWord[stack.back()]], w)) stack.pop_back();
        if (!stack.empty()) {
          // p begins inside s = y.
          if (nodes_[y].listed)
            for (uint32_t x : stack) markIfSame(x, nodes_[y].frequency);
          // p begins inside and ends inside s, a child of y.
          for (uint32_t ck = children.start[y]; ck < children.start[y + 1]; ++ck) {
            uint32_t c = children.child[ck];
            if (!nodes_[c].listed) continue;
              for (uint32_t h : heads_[word[c]])
              for (uint32_t x : stack) markIfSame(FindChild(x, h), nodes_[c].frequency);
          }
        }
        stack.push_back(y);
      }
    }
  });
}

// Marks the phrases inside listed phrase `self` that it makes redundant,
// when every part of a phrase was counted at least as often (see
// ExcludeRedundantSubphrases). The words of `self`'s phrase are prepared.
void PhraseTable::MarkInsideNested(std::vector<uint8_t>& redundant, uint32_t self, bool wholePasses,
                                   std::vector<uint32_t>& s, std::vector<uint32_t>& prefix) const {
  // Parts counted at least as often as the whole: a phrase inside s word
  // for word with s's frequency is a part of s's parent or suffix, or of
  // theirs, all with the same frequency; so marking the two immediate
  // parts marks all of them, as the parts are visited too. A phrase that
  // begins or ends inside a word of s is found from the smallest run of
  // words of s that covers it; runs inside a part of the same frequency
  // are left to that part.
  const Node& node = nodes_[self];
  int32_t frequency = node.frequency;
  uint32_t parent = node.parent;
  uint32_t suffix = FindSuffixLink(self);
  auto sameFrequency = [&](uint32_t v) {
    return v != kNoNode && v != kRootNode && nodes_[v].frequency == frequency && nodes_[v].listed;
  };
  // Other threads may mark the same phrase.
  auto mark = [&](uint32_t v) {
    if (sameFrequency(v) && v != self) std::atomic_ref<uint8_t>(redundant[v]).store(1, std::memory_order_relaxed);
  };
  mark(parent);
  mark(suffix);
  // A part that is not counted is shorter than the shortest phrase: there
  // is nothing to look for inside it.
  bool parentCovers = nodes_[parent].frequency == 0 || sameFrequency(parent);
  bool suffixCovers = suffix != kNoNode && (nodes_[suffix].frequency == 0 || sameFrequency(suffix));
  // Phrases inside the whole of s may be marked by MarkInsideWholePhrases.
  if (wholePasses && parentCovers && suffixCovers) return;
  WordsOfNode(self, s);
  size_t m = s.size();
  // prefix[k]: the node of the first k words of s.
  prefix.resize(m + 1);
  prefix[m] = self;
  for (size_t k = m; k > 1; --k) prefix[k - 1] = nodes_[prefix[k]].parent;
  prefix[0] = kRootNode;
  // Runs (j, i) of s to look inside: the whole, and those not covered.
  // run: the node of words j .. m-1 of s (suffix links from s itself);
  // prefix[] then holds the nodes of words j .. j+k-1.
  uint32_t run = self;
  for (size_t j = 0; j + 1 < m; ++j) {
    if (j > 0 && suffixCovers) break;
    if (j > 0) {
      run = run == kNoNode ? kNoNode : FindSuffixLink(run);
      if (run == kNoNode) break;
      prefix[m - j] = run;
      for (size_t k = m - j; k > 1; --k) prefix[k - 1] = nodes_[prefix[k]].parent;
    }
    for (size_t f = 0; f <= tails_[s[j]].size(); ++f) {
      bool alignedFirst = f == 0;
      uint32_t q = alignedFirst ? prefix[1] : FindChild(kRootNode, tails_[s[j]][f - 1]);
      for (size_t i = j + 1; i < m && q != kNoNode; ++i) {
        bool whole = j == 0 && i + 1 == m;
        bool covered = (i + 1 < m && parentCovers) || (j > 0 && suffixCovers);
        if (whole ? !wholePasses : !covered) {
          for (size_t l = alignedFirst ? 1 : 0; l <= heads_[s[i]].size(); ++l)
            mark(FindChild(q, l == 0 ? s[i] : heads_[s[i]][l - 1]));
        }
        q = alignedFirst ? prefix[i - j + 1] : FindChild(q, s[i]);
      }
    }
  }
}

bool PhraseTable::ExcludeRedundantSubphrases(const std::function<bool()>& yieldAndTestStop) {
  Settle();
  listedAt_.clear();
  // A listed phrase is redundant when a longer listed phrase of the same
  // frequency contains it; phrases are distinct texts, so "longer" is
  // "other". The result does not depend on the order of the visits: a
  // phrase cleared by another is inside everything that contains that one.
  std::vector<uint8_t> redundant(nodes_.size(), 0);
  const size_t pieces = 64, count = recordNodes_.size();
  std::vector<std::vector<uint32_t>> listedParts(pieces);
  std::vector<uint8_t> singleWordParts(pieces, 0);
  ParallelFor(pieces, [&](size_t piece) {
    for (size_t k = count * piece / pieces; k < count * (piece + 1) / pieces; ++k) {
      uint32_t v = recordNodes_[k];
      if (!nodes_[v].listed) continue;
      listedParts[piece].push_back(v);
      if (nodes_[v].words == 1) singleWordParts[piece] = 1;
    }
  }, count < (size_t{1} << 16) ? SIZE_MAX : 2);
  std::vector<uint32_t> listed;
  for (const std::vector<uint32_t>& part : listedParts) listed.insert(listed.end(), part.begin(), part.end());
  const bool anySingleWord = std::find(singleWordParts.begin(), singleWordParts.end(), 1) != singleWordParts.end();
  const bool nested = partsNested_ && !anySingleWord;
  // Two passes over the whole trie find what lies inside whole phrases;
  // they pay when most records are listed, else each phrase looks itself.
  const size_t listedCount = listed.size();
  const bool wholePasses = nested && listedCount * 4 >= recordNodes_.size();
  if (wholePasses) MarkInsideWholePhrases(redundant, listed);
  std::vector<uint32_t> s, prefix;
  if (!nested) {
    for (uint32_t self : listed) {
      if (yieldAndTestStop && yieldAndTestStop()) return false;
      WordsOfNode(self, s);
      MarkGeneral(redundant, self, s);
    }
  } else {
    // The listed phrases are looked at in batches, each on all cores; the
    // front end hears from the pass between batches. What a phrase marks
    // depends only on the table, so the batches may run in any order.
    PrepareWordsOf(listed);
    const size_t batch = 32768;
    for (size_t from = 0; from < listed.size(); from += batch) {
      if (yieldAndTestStop && yieldAndTestStop()) return false;
      size_t to = std::min(listed.size(), from + batch);
      ParallelRanges(to - from, 16, 512, [&](size_t first, size_t last) {
        std::vector<uint32_t> words, prefixes;
        for (size_t k = from + first; k < from + last; ++k)
          MarkInsideNested(redundant, listed[k], wholePasses, words, prefixes);
      });
    }
  }
  for (uint32_t v : listed)
    if (redundant[v]) nodes_[v].listed = 0;
  return true;
}

void PhraseTable::ReserveLog(size_t words) {
  logWords_.reserve(words);
  logLengths_.reserve(words);
  logFiles_.reserve(words);
}

void PhraseTable::ClearPositionFields() const {
  rank_.clear();
  next_.clear();
  fileFraction_.clear();
  listedAt_.clear();
  chainTextStart_.clear();
  chainText_.clear();
  chainFrequency_.clear();
  chainFiles_.clear();
}

void PhraseTable::WriteChainTexts(const std::vector<uint32_t>& chainNodes) {
  // Lengths, then each text at its place, on all cores.
  const size_t count = chainNodes.size();
  chainTextStart_.assign(count + 1, 0);
  chainFrequency_.resize(count);
  chainFiles_.resize(count);
  OnAllCores(count, [&](size_t first, size_t last) {
    for (size_t k = first; k < last; ++k) {
      const Node& node = nodes_[chainNodes[k]];
      chainTextStart_[k + 1] = LengthOf(chainNodes[k]);
      chainFrequency_[k] = node.frequency;
      chainFiles_[k] = node.numFiles;
    }
  });
  for (size_t k = 0; k < count; ++k) chainTextStart_[k + 1] += chainTextStart_[k];
  chainText_.resize(chainTextStart_[count]);
  OnAllCores(count, [&](size_t first, size_t last) {
    for (size_t k = first; k < last; ++k) {
      size_t end = chainTextStart_[k + 1];
      for (uint32_t v = chainNodes[k]; v != kRootNode; v = nodes_[v].parent) {
        const Text& word = words_[nodes_[v].word];
        end -= word.size();
        std::copy(word.begin(), word.end(), chainText_.begin() + static_cast<std::ptrdiff_t>(end));
        if (end > chainTextStart_[k]) chainText_[--end] = U' ';
      }
    }
  });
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
    sharedWordKeys_ = false;
    std::vector<uint8_t> seen(words_.size(), 0);
    for (uint32_t r : keyRanks_) {
      if (seen[r]) sharedWordKeys_ = true;
      seen[r] = 1;
    }
  }
  return keyRanks_;
}

LargeArray<uint32_t> PhraseTable::RecordsByNode() const {
  LargeArray<uint32_t> records = recordNodes_;
  if (!std::is_sorted(records.begin(), records.end())) std::sort(records.begin(), records.end());
  return records;
}

PhraseTable::Statistics PhraseTable::ComputePhraseStatistics() const {
  Settle();
  const size_t pieces = 64;
  std::vector<Statistics> parts(pieces);
  const size_t count = recordNodes_.size();
  ParallelFor(pieces, [&](size_t piece) {
    Statistics& st = parts[piece];
    for (size_t k = count * piece / pieces; k < count * (piece + 1) / pieces; ++k) {
      uint32_t v = recordNodes_[k];
      const Node& n = nodes_[v];
      if (!n.listed) {
        ++st.excluded;
        continue;
      }
      ++st.included;
      st.occurrences += n.frequency;
      st.maxFrequency = std::max(st.maxFrequency, n.frequency);
      st.maxNumFiles = std::max<int32_t>(st.maxNumFiles, n.numFiles);
      st.maxLength = std::max(st.maxLength, static_cast<int32_t>(LengthOf(v)));
      st.maxWords = std::max(st.maxWords, static_cast<int32_t>(n.words));
    }
  }, count < (1u << 16) ? SIZE_MAX : 2);
  Statistics st;
  for (const Statistics& part : parts) {
    st.included += part.included;
    st.excluded += part.excluded;
    st.occurrences += part.occurrences;
    st.maxFrequency = std::max(st.maxFrequency, part.maxFrequency);
    st.maxNumFiles = std::max(st.maxNumFiles, part.maxNumFiles);
    st.maxLength = std::max(st.maxLength, part.maxLength);
    st.maxWords = std::max(st.maxWords, part.maxWords);
  }
  return st;
}

int32_t PhraseTable::BuildFrequencyChain(bool byNumberOfFiles) {
  EnsureOrder();
  FillLarge(rank_, order_.size(), 0);
  FillLarge(next_, order_.size(), 0);
  // The listed records, in table order.
  struct Entry {
    int32_t position, frequency, files;
  };
  const size_t pieces = 64;
  std::vector<std::vector<Entry>> parts(pieces);
  ParallelFor(pieces, [&](size_t piece) {
    for (size_t p = order_.size() * piece / pieces; p < order_.size() * (piece + 1) / pieces; ++p) {
      const Node& n = nodes_[order_[p]];
      if (n.listed)
        parts[piece].push_back({static_cast<int32_t>(p), n.frequency, static_cast<int32_t>(n.numFiles)});
    }
  }, order_.size() < (1u << 16) ? SIZE_MAX : 2);
  std::vector<Entry> entries;
  for (const std::vector<Entry>& part : parts) entries.insert(entries.end(), part.begin(), part.end());
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    if (byNumberOfFiles && a.files != b.files) return a.files > b.files;
    return a.frequency > b.frequency;
  });
  FillLarge(listedAt_, order_.size(), uint8_t{0});
  std::vector<uint32_t> chainNodes(entries.size());
  for (size_t k = 0; k < entries.size(); ++k) {
    size_t p = static_cast<size_t>(entries[k].position);
    rank_[p] = static_cast<int32_t>(k + 1);
    next_[p] = k + 1 < entries.size() ? entries[k + 1].position + 1 : 0;
    listedAt_[p] = 1;
    chainNodes[k] = order_[p];
  }
  // The listing reads every listed phrase, in chain order.
  WriteChainTexts(chainNodes);
  return entries.empty() ? 0 : entries[0].position + 1;
}

}  // namespace quenlark
