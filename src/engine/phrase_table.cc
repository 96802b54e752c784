#include "engine/phrase_table.h"

#include <algorithm>
#include <numeric>

#include "engine/character_rules.h"

namespace quenlark {

namespace {

uint64_t Mix(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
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
  std::vector<uint32_t> fill(lists.start.begin(), lists.start.end() - 1);
  for (size_t v = 1; v < n; ++v) lists.child[fill[parent[v]]++] = static_cast<uint32_t>(v);
  for (size_t v = 0; v < n; ++v) {
    auto first = lists.child.begin() + lists.start[v];
    auto last = lists.child.begin() + lists.start[v + 1];
    if (last - first > 1)
      std::sort(first, last, [&](uint32_t a, uint32_t b) { return rank[word[a]] < rank[word[b]]; });
  }
  return lists;
}

// Pre-order walk from the root; `visit` is called for every node but the root.
template <typename Visit>
void PreOrder(const ChildLists& lists, Visit visit) {
  std::vector<uint32_t> stack;
  for (uint32_t k = lists.start[1]; k > lists.start[0]; --k) stack.push_back(lists.child[k - 1]);
  while (!stack.empty()) {
    uint32_t v = stack.back();
    stack.pop_back();
    visit(v);
    for (uint32_t k = lists.start[v + 1]; k > lists.start[v]; --k)
      stack.push_back(lists.child[k - 1]);
  }
}

// Ranks of the words by `less`, equal words sharing a rank.
template <typename Less, typename Equal>
std::vector<uint32_t> DenseRanks(size_t count, Less less, Equal equal) {
  std::vector<uint32_t> ids(count);
  std::iota(ids.begin(), ids.end(), 0u);
  std::sort(ids.begin(), ids.end(), less);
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
void QuickSortByKey(std::vector<uint32_t>& key, std::vector<uint32_t>& record, int64_t lo,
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
  words_.clear();
  wordIds_.clear();
  wordKeys_.clear();
  nodeParent_.assign(1, kNoNode);
  nodeWord_.assign(1, kNoNode);
  nodeRecord_.assign(1, -1);
  nodeLength_.assign(1, 0);
  nodeWords_.assign(1, 0);
  children_.assign(1024, ChildSlot{});
  childCount_ = 0;
  recordNode_.clear();
  recordFrequency_.clear();
  recordLastFile_.clear();
  recordLastCount_.clear();
  recordNumFiles_.clear();
  recordMoreFiles_.clear();
  moreFiles_.clear();
  order_.clear();
  orderValid_ = true;
  listed_.clear();
  rank_.clear();
  next_.clear();
  fileFraction_.clear();
}

uint32_t PhraseTable::WordId(const Text& word) {
  auto [it, inserted] = wordIds_.try_emplace(word, static_cast<uint32_t>(words_.size()));
  if (inserted) words_.push_back(word);
  return it->second;
}

void PhraseTable::GrowChildren() {
  std::vector<ChildSlot> old;
  old.swap(children_);
  children_.assign(old.size() * 2, ChildSlot{});
  size_t mask = children_.size() - 1;
  for (const ChildSlot& slot : old) {
    if (slot.node == kNoNode) continue;
    size_t h = Mix(slot.key) & mask;
    while (children_[h].node != kNoNode) h = (h + 1) & mask;
    children_[h] = slot;
  }
}

uint32_t PhraseTable::FindChildNode(uint32_t parent, uint32_t wordId) const {
  uint64_t key = ChildKey(parent, wordId);
  size_t mask = children_.size() - 1;
  for (size_t h = Mix(key) & mask;; h = (h + 1) & mask) {
    const ChildSlot& slot = children_[h];
    if (slot.node == kNoNode) return kNoNode;
    if (slot.key == key) return slot.node;
  }
}

uint32_t PhraseTable::ChildNode(uint32_t parent, uint32_t wordId) {
  uint64_t key = ChildKey(parent, wordId);
  size_t mask = children_.size() - 1;
  size_t h = Mix(key) & mask;
  for (;; h = (h + 1) & mask) {
    const ChildSlot& slot = children_[h];
    if (slot.node == kNoNode) break;
    if (slot.key == key) return slot.node;
  }
  uint32_t node = static_cast<uint32_t>(nodeParent_.size());
  nodeParent_.push_back(parent);
  nodeWord_.push_back(wordId);
  nodeRecord_.push_back(-1);
  uint32_t wordLength = static_cast<uint32_t>(words_[wordId].size());
  nodeLength_.push_back(parent == kRootNode ? wordLength : nodeLength_[parent] + 1 + wordLength);
  nodeWords_.push_back(static_cast<uint8_t>(std::min(255, nodeWords_[parent] + 1)));
  children_[h] = ChildSlot{key, node};
  if (++childCount_ * 2 > children_.size()) GrowChildren();
  return node;
}

bool PhraseTable::CountNode(uint32_t node, const int32_t* fileNumber) {
  int32_t record = nodeRecord_[node];
  if (record < 0) {
    record = static_cast<int32_t>(recordNode_.size());
    nodeRecord_[node] = record;
    recordNode_.push_back(node);
    recordFrequency_.push_back(1);
    recordLastFile_.push_back(fileNumber != nullptr ? *fileNumber : 0);
    recordLastCount_.push_back(fileNumber != nullptr ? 1 : 0);
    recordNumFiles_.push_back(fileNumber != nullptr ? 1 : 0);
    recordMoreFiles_.push_back(-1);
    listed_.push_back(1);
    orderValid_ = false;
    return true;
  }
  ++recordFrequency_[static_cast<size_t>(record)];
  if (fileNumber != nullptr) AddFileOccurrence(static_cast<uint32_t>(record), *fileNumber, false);
  return false;
}

void PhraseTable::AddFileOccurrence(uint32_t record, int32_t fileNumber, bool) {
  if (recordNumFiles_[record] >= kMaxFilesPerPhrase) return;
  // File numbers are compared as their five-digit texts.
  if (recordNumFiles_[record] == 0 || recordLastFile_[record] % 100000 != fileNumber % 100000) {
    if (recordNumFiles_[record] > 0) {
      if (recordMoreFiles_[record] < 0) {
        recordMoreFiles_[record] = static_cast<int32_t>(moreFiles_.size());
        moreFiles_.emplace_back();
      }
      moreFiles_[static_cast<size_t>(recordMoreFiles_[record])].entries.push_back(
          {recordLastFile_[record], recordLastCount_[record]});
    }
    recordLastFile_[record] = fileNumber;
    recordLastCount_[record] = 0;
    ++recordNumFiles_[record];
  }
  if (recordLastCount_[record] + 1 > kMaxPerFileCount) return;
  ++recordLastCount_[record];
}

bool PhraseTable::Count(TextView phrase, const int32_t* fileNumber) {
  uint32_t node = kRootNode;
  size_t from = 0;
  while (from <= phrase.size()) {
    size_t blank = phrase.find(U' ', from);
    if (blank == TextView::npos) blank = phrase.size();
    node = ChildNode(node, WordId(Text(phrase.substr(from, blank - from))));
    from = blank + 1;
  }
  return CountNode(node, fileNumber);
}

void PhraseTable::WordsOfNode(uint32_t node, std::vector<uint32_t>& out) const {
  out.clear();
  for (uint32_t v = node; v != kRootNode; v = nodeParent_[v]) out.push_back(nodeWord_[v]);
  std::reverse(out.begin(), out.end());
}

Text PhraseTable::NodeText(uint32_t node) const {
  std::vector<uint32_t> ids;
  WordsOfNode(node, ids);
  Text text;
  text.reserve(nodeLength_[node]);
  for (size_t k = 0; k < ids.size(); ++k) {
    if (k > 0) text += U' ';
    text += words_[ids[k]];
  }
  return text;
}

const Text& PhraseTable::WordKey(uint32_t wordId) const {
  if (wordKeys_.size() < words_.size()) {
    size_t from = wordKeys_.size();
    wordKeys_.resize(words_.size());
    for (size_t w = from; w < words_.size(); ++w) wordKeys_[w] = SortKeyOf(words_[w]);
  }
  return wordKeys_[wordId];
}

void PhraseTable::EnsureOrder() const {
  if (orderValid_) return;
  // Ascending ordinal order of the phrase text is the pre-order of the trie
  // with each node's children in order of their words: a blank sorts before
  // every character a word can hold, so a phrase sorts right before the
  // phrases it begins.
  std::vector<uint32_t> rank = DenseRanks(
      words_.size(), [&](uint32_t a, uint32_t b) { return words_[a] < words_[b]; },
      [&](uint32_t a, uint32_t b) { return words_[a] == words_[b]; });
  ChildLists lists = BuildChildLists(nodeParent_, nodeWord_, rank);
  order_.clear();
  order_.reserve(recordNode_.size());
  PreOrder(lists, [&](uint32_t v) {
    if (nodeRecord_[v] >= 0) order_.push_back(static_cast<uint32_t>(nodeRecord_[v]));
  });
  orderValid_ = true;
  rank_.assign(order_.size(), 0);
  next_.assign(order_.size(), 0);
  fileFraction_.assign(order_.size(), 0.0f);
}

uint32_t PhraseTable::RecordAt(int32_t i) const {
  EnsureOrder();
  return order_[static_cast<size_t>(i - 1)];
}

Text PhraseTable::Phrase(int32_t i) const { return NodeText(recordNode_[RecordAt(i)]); }
Text PhraseTable::SortKey(int32_t i) const { return SortKeyOf(Phrase(i)); }
int32_t PhraseTable::Frequency(int32_t i) const { return recordFrequency_[RecordAt(i)]; }
bool PhraseTable::Listed(int32_t i) const { return listed_[RecordAt(i)] != 0; }
int32_t PhraseTable::FrequencyRank(int32_t i) const {
  EnsureOrder();
  return rank_[static_cast<size_t>(i - 1)];
}
int32_t PhraseTable::NextInChain(int32_t i) const {
  EnsureOrder();
  return next_[static_cast<size_t>(i - 1)];
}
int32_t PhraseTable::NumberOfFiles(int32_t i) const { return recordNumFiles_[RecordAt(i)]; }
int32_t PhraseTable::PhraseLength(int32_t i) const {
  return static_cast<int32_t>(nodeLength_[recordNode_[RecordAt(i)]]);
}
int32_t PhraseTable::NumberOfWordsIn(int32_t i) const {
  return nodeWords_[recordNode_[RecordAt(i)]];
}
float PhraseTable::FileFraction(int32_t i) const {
  EnsureOrder();
  return fileFraction_[static_cast<size_t>(i - 1)];
}
void PhraseTable::SetFileFraction(int32_t i, float fraction) {
  EnsureOrder();
  fileFraction_[static_cast<size_t>(i - 1)] = fraction;
}

std::vector<FileCount> PhraseTable::Files(int32_t i) const {
  uint32_t record = RecordAt(i);
  std::vector<FileCount> files;
  if (recordMoreFiles_[record] >= 0) files = moreFiles_[static_cast<size_t>(recordMoreFiles_[record])].entries;
  if (recordNumFiles_[record] > 0) files.push_back({recordLastFile_[record], recordLastCount_[record]});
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
  uint32_t node = kRootNode;
  size_t from = 0;
  while (from <= phrase.size()) {
    size_t blank = phrase.find(U' ', from);
    if (blank == TextView::npos) blank = phrase.size();
    auto it = wordIds_.find(Text(phrase.substr(from, blank - from)));
    if (it == wordIds_.end()) return 0;
    node = FindChildNode(node, it->second);
    if (node == kNoNode) return 0;
    from = blank + 1;
  }
  int32_t record = nodeRecord_[node];
  if (record < 0) return 0;
  EnsureOrder();
  auto at = std::find(order_.begin(), order_.end(), static_cast<uint32_t>(record));
  return static_cast<int32_t>(at - order_.begin()) + 1;
}

void PhraseTable::SortPhrasesByKey() {
  EnsureOrder();
  size_t nodes = nodeParent_.size();
  // The sort key of a phrase is its words' keys joined by blanks, so key
  // order is a pre-order walk too, over the trie of word keys.
  std::vector<uint32_t> keyRank = DenseRanks(
      words_.size(), [&](uint32_t a, uint32_t b) { return WordKey(a) < WordKey(b); },
      [&](uint32_t a, uint32_t b) { return WordKey(a) == WordKey(b); });
  bool sharedWordKeys = false;
  {
    std::vector<uint8_t> seen(words_.size(), 0);
    for (uint32_t r : keyRank) {
      if (seen[r]) sharedWordKeys = true;
      seen[r] = 1;
    }
  }
  std::vector<uint32_t> recordKey(recordNode_.size(), 0);  // rank of the record's key
  bool ties = false;
  if (!sharedWordKeys) {
    // Every node has a key of its own: walk the word trie in key order.
    ChildLists lists = BuildChildLists(nodeParent_, nodeWord_, keyRank);
    uint32_t r = 0;
    PreOrder(lists, [&](uint32_t v) {
      if (nodeRecord_[v] >= 0) recordKey[static_cast<size_t>(nodeRecord_[v])] = r++;
    });
  } else {
    // Merge the nodes whose word keys agree into key nodes.
    std::vector<uint32_t> keyNode(nodes, 0);
    std::vector<uint32_t> keyParent(1, kNoNode), keyWord(1, kNoNode);
    std::unordered_map<uint64_t, uint32_t> keyChildren;
    keyChildren.reserve(nodes);
    for (size_t v = 1; v < nodes; ++v) {
      uint64_t key = ChildKey(keyNode[nodeParent_[v]], keyRank[nodeWord_[v]]);
      auto [it, inserted] = keyChildren.try_emplace(key, static_cast<uint32_t>(keyParent.size()));
      if (inserted) {
        keyParent.push_back(keyNode[nodeParent_[v]]);
        keyWord.push_back(keyRank[nodeWord_[v]]);
      }
      keyNode[v] = it->second;
    }
    std::vector<uint32_t> identity(keyRank.size() + 1);
    std::iota(identity.begin(), identity.end(), 0u);
    ChildLists lists = BuildChildLists(keyParent, keyWord, identity);
    std::vector<uint32_t> preorder(keyParent.size(), 0);
    uint32_t r = 0;
    PreOrder(lists, [&](uint32_t k) { preorder[k] = r++; });
    std::vector<uint8_t> used(keyParent.size(), 0);
    for (size_t rec = 0; rec < recordNode_.size(); ++rec) {
      uint32_t k = keyNode[recordNode_[rec]];
      if (used[k]) ties = true;
      used[k] = 1;
      recordKey[rec] = preorder[k];
    }
  }
  if (!ties) {
    std::sort(order_.begin(), order_.end(),
              [&](uint32_t a, uint32_t b) { return recordKey[a] < recordKey[b]; });
  } else {
    // Records of equal keys: their final order depends on the quicksort's
    // whole run over the table in phrase order.
    std::vector<uint32_t> keys(order_.size());
    for (size_t p = 0; p < order_.size(); ++p) keys[p] = recordKey[order_[p]];
    if (!order_.empty()) QuickSortByKey(keys, order_, 0, static_cast<int64_t>(order_.size()) - 1);
  }
  rank_.assign(order_.size(), 0);
  next_.assign(order_.size(), 0);
  fileFraction_.assign(order_.size(), 0.0f);
}

void PhraseTable::MarkListedPhrases(int32_t threshold) {
  for (size_t r = 0; r < recordFrequency_.size(); ++r)
    listed_[r] = (threshold <= 1 || recordFrequency_[r] >= threshold) ? 1 : 0;
}

bool PhraseTable::ExcludeRedundantSubphrases(const std::function<bool()>& yieldAndTestStop) {
  // A listed phrase p is redundant when a longer listed phrase s of the same
  // frequency contains it. Phrases are distinct texts, so "longer" is "other".
  // A phrase of several words lies in s so that its inner blanks fall on
  // blanks of s: its first word ends a word of s, its inner words are words
  // of s, its last word begins a word of s. Walking s's words through the
  // trie from every word (or tail of a word) finds every such p.
  std::vector<std::vector<uint32_t>> heads(words_.size()), tails(words_.size()),
      inner(words_.size());
  std::vector<uint8_t> prepared(words_.size(), 0);
  auto prepare = [&](uint32_t w) {
    if (prepared[w] & 1) return;
    prepared[w] |= 1;
    const Text& text = words_[w];
    for (size_t n = 1; n < text.size(); ++n) {
      auto head = wordIds_.find(text.substr(0, n));
      if (head != wordIds_.end()) heads[w].push_back(head->second);
      auto tail = wordIds_.find(text.substr(n));
      if (tail != wordIds_.end()) tails[w].push_back(tail->second);
    }
  };
  auto prepareInner = [&](uint32_t w) {
    if (prepared[w] & 2) return;
    prepared[w] |= 2;
    const Text& text = words_[w];
    for (size_t from = 0; from < text.size(); ++from)
      for (size_t n = 1; from + n <= text.size(); ++n) {
        if (n == text.size()) continue;
        auto it = wordIds_.find(text.substr(from, n));
        if (it != wordIds_.end()) inner[w].push_back(it->second);
      }
  };
  bool anySingleWord = false;
  for (size_t r = 0; r < recordNode_.size(); ++r)
    if (listed_[r] && nodeWords_[recordNode_[r]] == 1) anySingleWord = true;

  std::vector<uint8_t> redundant(recordNode_.size(), 0);
  std::vector<uint32_t> s;
  auto mark = [&](uint32_t node, int32_t frequency, uint32_t self) {
    if (node == kNoNode || node == self) return;
    int32_t record = nodeRecord_[node];
    if (record >= 0 && listed_[static_cast<size_t>(record)] &&
        recordFrequency_[static_cast<size_t>(record)] == frequency)
      redundant[static_cast<size_t>(record)] = 1;
  };
  for (size_t r = 0; r < recordNode_.size(); ++r) {
    if (!listed_[r]) continue;
    uint32_t self = recordNode_[r];
    int32_t frequency = recordFrequency_[r];
    WordsOfNode(self, s);
    size_t m = s.size();
    for (uint32_t w : s) prepare(w);
    for (size_t j = 0; j < m; ++j) {
      if (anySingleWord) {
        // Single-word phrases inside one word of s, or equal to a word of a
        // longer s.
        prepareInner(s[j]);
        for (uint32_t w : inner[s[j]]) mark(FindChildNode(kRootNode, w), frequency, self);
        if (m > 1) mark(FindChildNode(kRootNode, s[j]), frequency, self);
      }
      if (j + 1 >= m) continue;
      for (size_t f = 0; f <= tails[s[j]].size(); ++f) {
        uint32_t first = f == 0 ? s[j] : tails[s[j]][f - 1];
        uint32_t q = FindChildNode(kRootNode, first);
        for (size_t i = j + 1; i < m && q != kNoNode; ++i) {
          for (size_t l = 0; l <= heads[s[i]].size(); ++l) {
            uint32_t last = l == 0 ? s[i] : heads[s[i]][l - 1];
            mark(FindChildNode(q, last), frequency, self);
          }
          q = FindChildNode(q, s[i]);
        }
      }
    }
    if (yieldAndTestStop && yieldAndTestStop()) return false;
  }
  for (size_t r = 0; r < recordNode_.size(); ++r)
    if (redundant[r]) listed_[r] = 0;
  return true;
}

int32_t PhraseTable::BuildFrequencyChain(bool byNumberOfFiles) {
  EnsureOrder();
  std::fill(rank_.begin(), rank_.end(), 0);
  std::fill(next_.begin(), next_.end(), 0);
  std::vector<int32_t> positions;
  for (size_t p = 0; p < order_.size(); ++p)
    if (listed_[order_[p]]) positions.push_back(static_cast<int32_t>(p));
  auto frequency = [&](int32_t p) { return recordFrequency_[order_[static_cast<size_t>(p)]]; };
  auto files = [&](int32_t p) { return recordNumFiles_[order_[static_cast<size_t>(p)]]; };
  std::stable_sort(positions.begin(), positions.end(), [&](int32_t a, int32_t b) {
    if (byNumberOfFiles && files(a) != files(b)) return files(a) > files(b);
    return frequency(a) > frequency(b);
  });
  for (size_t k = 0; k < positions.size(); ++k) {
    size_t p = static_cast<size_t>(positions[k]);
    rank_[p] = static_cast<int32_t>(k + 1);
    next_[p] = k + 1 < positions.size() ? positions[k + 1] + 1 : 0;
  }
  return positions.empty() ? 0 : positions[0] + 1;
}

}  // namespace quenlark
