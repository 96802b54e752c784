// The phrase table's storage: interned words, trie nodes, the child index,
// counting one phrase at a time, and the room for noted words.
#include <algorithm>

#include "engine/hash_mix.h"
#include "engine/phrase_table.h"
#include "engine/phrase_table_internal.h"

namespace quenlark {

// The length seeds the hash and the characters go in pairs, one in each half of a 64-bit step. A
// word of five takes two steps, and its last character goes in alone below.
uint32_t PhraseTable::WordHash(TextView word) {
  // Two characters per step: the steps wait on one another.
  uint64_t h = 0x9E3779B97F4A7C15ULL ^ word.size();
  size_t i = 0;
  for (; i + 1 < word.size(); i += 2)
    h = (h ^ (static_cast<uint64_t>(word[i]) | static_cast<uint64_t>(word[i + 1]) << 32)) * 0x100000001B3ULL;
  if (i < word.size()) h = (h ^ word[i]) * 0x100000001B3ULL;
  return static_cast<uint32_t>(MixBits(h));
}

// Probes from the hash's home slot until the word or an empty slot turns up. It ends only because
// WordId keeps the index at most half full, and the mask needs a power of two as size. The hash
// must be WordHash(word).
uint32_t PhraseTable::FindWord(TextView word, uint32_t hash) const {
  size_t mask = wordSlots_.size() - 1;
  for (size_t h = hash & mask;; h = (h + 1) & mask) {
    WordSlot slot = wordSlots_[h];
    if (slot.idPlusOne == 0) return kNoNode;
    uint32_t id = slot.idPlusOne - 1;
    // Equal hashes do not prove equal words. The length is compared before the characters, so
    // std::equal stays within the stored word's span.
    if (slot.hash == hash && wordSpans_[id].second == word.size() &&
        std::equal(word.begin(), word.end(), wordChars_.begin() + wordSpans_[id].first))
      return id;
  }
}

uint32_t PhraseTable::FindWord(TextView word) const { return FindWord(word, WordHash(word)); }

void PhraseTable::FetchWordSlot(uint32_t hash) const {
  __builtin_prefetch(&wordSlots_[hash & (wordSlots_.size() - 1)]);
}

// Reads the home slot itself, so it pays to call FetchWordSlot some time before. If another word
// holds that slot, the wrong characters are fetched, which costs time but changes no result.
void PhraseTable::FetchWordAtSlot(uint32_t hash) const {
  const WordSlot slot = wordSlots_[hash & (wordSlots_.size() - 1)];
  if (slot.idPlusOne == 0) return;
  __builtin_prefetch(wordChars_.data() + wordSpans_[slot.idPlusOne - 1].first);
}

uint32_t PhraseTable::WordId(TextView word) { return WordId(word, WordHash(word)); }

// An id is the word's place in words_, wordHashes_, wordSpans_ and wordNodes_ alike, so a new word
// must be appended to all four.
uint32_t PhraseTable::WordId(TextView word, uint32_t hash) {
  uint32_t id = FindWord(word, hash);
  if (id != kNoNode) return id;
  id = static_cast<uint32_t>(words_.size());
  words_.emplace_back(word);
  wordHashes_.push_back(hash);
  // The start of the span is the character count before the insert below, so these two lines
  // cannot change places.
  wordSpans_.push_back({static_cast<uint32_t>(wordChars_.size()), static_cast<uint32_t>(word.size())});
  wordChars_.insert(wordChars_.end(), word.begin(), word.end());
  wordNodes_.push_back(kNoNode);
  // The new word is already counted here, so the rebuild places it too and only the other branch
  // inserts it singly. With 1024 slots, the 513th word doubles them.
  if (words_.size() * 2 > wordSlots_.size()) {
    wordSlots_.assign(wordSlots_.size() * 2, WordSlot{});
    size_t mask = wordSlots_.size() - 1;
    for (uint32_t w = 0; w < words_.size(); ++w) {
      size_t h = wordHashes_[w] & mask;
      while (wordSlots_[h].idPlusOne != 0) h = (h + 1) & mask;
      // Ids are stored plus one because 0 marks an empty slot. The kept hashes spare reading the
      // words again.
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

// Slots carry their whole hash, so they are placed anew without reading the nodes. The entries
// stay the same, and so slotsUsed_ is left alone.
void PhraseTable::RehashSlots(size_t size) {
  LargeArray<Slot> old;
  old.swap(slots_);
  slots_.assign(size, kEmptySlot);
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

// A parent with a single child keeps it in firstChild and uses no slot. Once it is marked hashed,
// only the slots are searched. Unlike FindChildNode, this does not call Settle.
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
      // Different pairs of parent and word can share a tag, so the node itself decides.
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

// Does not look for duplicates: the caller must know that the node has no slot yet. With 1024
// slots, the 717th entry (7170 > 7168) doubles them.
void PhraseTable::InsertSlot(uint32_t node, uint32_t hash) {
  size_t mask = slots_.size() - 1;
  size_t h = hash & mask;
  while (slots_[h].node != kNoNode) h = (h + 1) & mask;
  slots_[h] = Slot{node, hash};
  // Linear probing stays short below 70 per cent load.
  if (++slotsUsed_ * 10 > slots_.size() * 7) GrowChildren();
}

// Finds the child or makes it. The tag must be ChildHash(parent, wordId), since FindChild later
// searches by that value.
uint32_t PhraseTable::ChildNode(uint32_t parent, uint32_t wordId, uint32_t tag) {
  if (!nodes_[parent].hashed) {
    uint32_t first = nodes_[parent].firstChild;
    if (first != kNoNode) {
      if (nodes_[first].word == wordId) return first;
      // A second child: from now on the children are found by hashing.
      nodes_[parent].hashed = 1;
      // The first child must get a slot as well, because lookups stop reading firstChild once the
      // parent is hashed.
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
  // The new node takes the next free id wherever its text would sort, so any order the ids had is
  // given up.
  numbering_ = Numbering::kUnordered;
  Node node = FreshNode();
  node.parent = parent;
  node.word = wordId;
  uint32_t wordLength = static_cast<uint32_t>(words_[wordId].size());
  // Counts characters with one blank between words: "sea" under "of the" gives 6 + 1 + 3 = 10.
  // Below a capped parent the length stays at the cap, and LengthOf then adds it up afresh.
  node.length = static_cast<uint16_t>(std::min<uint32_t>(
      kLengthCap, parent == kRootNode ? wordLength : nodes_[parent].length + 1 + wordLength));
  node.words = static_cast<uint8_t>(std::min(255, nodes_[parent].words + 1));
  nodes_.push_back(node);
  // A single word without its first word is empty, hence the root. For longer phrases kNoNode
  // means that the link has not been found yet.
  suflinks_.push_back(parent == kRootNode ? kRootNode : kNoNode);
  if (nodes_[parent].hashed) {
    InsertSlot(id, tag);
  } else {
    nodes_[parent].firstChild = id;
  }
  return id;
}

// The node is remembered per word, so later calls skip the child lookup. ForgetPhrases has to
// reset these entries because it drops the nodes they name.
uint32_t PhraseTable::WordNode(uint32_t wordId) {
  Settle();
  uint32_t& node = wordNodes_[wordId];
  if (node == kNoNode) node = ChildNode(kRootNode, wordId);
  return node;
}

// Returns true on the first occurrence. A frequency of 0 marks a node that exists only as part of
// other phrases, and it joins recordNodes_ when first counted. With a null file number only the
// frequency grows.
bool PhraseTable::CountNode(uint32_t id, const int32_t* fileNumber) {
  Settle();
  // The copies kept for the listing no longer hold.
  chainTextStart_.clear();
  BeforeOccurrenceIn(fileNumber);
  Node& node = nodes_[id];
  const bool isNew = node.frequency == 0;
  if (isNew) {
    node.frequency = 1;
    node.listed = 1;
    recordNodes_.push_back(id);
    orderValid_ = false;
  } else {
    ++node.frequency;
  }
  if (fileNumber != nullptr && fileFigures_ == FileFigures::kPerNode) AddFileOccurrence(id, *fileNumber);
  return isNew;
}

bool PhraseTable::Count(TextView phrase, const int32_t* fileNumber) {
  uint32_t node = kRootNode;
  size_t from = 0;
  // The test includes the end, so an empty phrase counts as one empty word, and a trailing or
  // doubled blank also yields an empty word. For "a b" the starts are 0 and 2, and 4 ends the
  // loop.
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

// A suffix that has no node leaves kNoNode stored, so it is sought again on the next call and
// found if it has been made since.
uint32_t PhraseTable::SuffixLink(uint32_t node) {
  if (suflinks_[node] == kNoNode) suflinks_[node] = FindSuffixLink(node);
  return suflinks_[node];
}

uint32_t PhraseTable::FindSuffixLink(uint32_t node) const {
  if (suflinks_[node] != kNoNode) return suflinks_[node];
  std::vector<uint32_t> ids;
  WordsOfNode(node, ids);
  uint32_t v = kRootNode;
  // Walks from the root without the first word: for "a b c" it looks up "b", then "c" below it. It
  // must stop at kNoNode, which is no valid parent for FindChild.
  for (size_t k = 1; k < ids.size() && v != kNoNode; ++k) v = FindChild(v, ids[k]);
  return v;
}

uint32_t PhraseTable::LengthOf(uint32_t node) const {
  // Only a length below the cap is exact. Otherwise the words are added up, with a blank for each
  // one but the first.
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
    // Steps over a blank that the fill already put there. In "to be", "be" starts at 3, and end
    // moves to 2 so that "to" lands at 0.
    if (end > 0) --end;
  }
}

// The room must be reserved first, since MakeLogPagesAside works on the arrays' addresses and cuts
// its range to their capacity.
void PhraseTable::ReserveLog(size_t words) {
  logWords_.reserve(words);
  logLengths_.reserve(words);
  logFiles_.reserve(words);
  logPages_.clear();
  // The first chunk: a text that repeats itself keeps no more than that
  // (LogChunkFull makes room for the rest of one that does not).
  MakeLogPagesAside(0, kLogChunk);
}

// The range is in words, not bytes. Below 262144 words, which is 1 MiB per array, nothing is
// started.
void PhraseTable::MakeLogPagesAside(size_t from, size_t to) {
  to = std::min(to, logWords_.capacity());
  // Only a text of megabytes gains.
  if (from >= to || (to - from) * sizeof(uint32_t) < (size_t{1} << 20)) return;
  const size_t bytes = (to - from) * sizeof(uint32_t);
  logPages_.push_back(MakePagesAside(logWords_.data() + from, bytes));
  logPages_.push_back(MakePagesAside(logLengths_.data() + from, bytes));
  logPages_.push_back(MakePagesAside(logFiles_.data() + from, bytes));
}

}  // namespace quenlark
