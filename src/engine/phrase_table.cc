// The phrase table as a whole (making and emptying it) and the reading of its
// records by position. The steps live beside it: storage (words, nodes,
// children, counting), order (sort keys, text and key order), subphrases
// (the listed mark and the redundant-subphrase passes), chain (statistics
// and the frequency chain) and bulk count (the noted words counted in one go).
#include "engine/phrase_table.h"

#include <algorithm>

#include "engine/character_rules.h"
#include "engine/packed_records.h"
#include "engine/phrase_table_internal.h"

namespace quenlark {

namespace {

// Puts five zeros in front and keeps the last five characters, so 42 becomes 0000042 and then
// 00042. The fixed width lets a reader cut the joined strings without separators;
// kMaxPerFileCount, 99999, is the largest count that fits.
Text FiveDigits(int32_t n) {
  Text digits = T("00000") + IntegerText(n);
  return digits.substr(digits.size() - 5);
}

template <typename Array>
typename Array::value_type ByPosition(const Array& values, int32_t i) {
  using T = typename Array::value_type;
  // Position 0 gives -1, which wraps to a huge size_t and fails the bound, so this one test also
  // turns away positions below 1 and an empty array.
  return static_cast<size_t>(i - 1) < values.size() ? values[static_cast<size_t>(i - 1)] : T{};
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
  // Numbers skipped over get empty paths: setting number 5 in a list of 2 leaves 3 and 4 empty,
  // and the next Add returns 6.
  if (static_cast<size_t>(n) > paths_.size()) paths_.resize(static_cast<size_t>(n));
  paths_[static_cast<size_t>(n - 1)] = path;
}

PhraseTable::PhraseTable() { Reset(); }
PhraseTable::~PhraseTable() = default;

void PhraseTable::Reset() {
  static_assert(sizeof(Node) == 20, "a node is five words");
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
  // The root must exist even in an empty table: HoldsOnlyNotedWords takes a size of exactly 1 to
  // mean that no phrase is in the trie. suflinks_ runs parallel to the nodes, so it starts with
  // one entry too, the root linked to itself.
  nodes_.assign(1, FreshNode());
  nodeFiles_.clear();
  fileFigures_ = FileFigures::kNone;
  suflinks_.assign(1, kRootNode);
  slots_.assign(1024, kEmptySlot);
  slotsUsed_ = 0;
  recordNodes_.clear();
  moreFiles_.Clear();
  logWords_.clear();
  logLengths_.clear();
  logFiles_.clear();
  logCounted_ = 0;
  keepWholeLog_ = false;
  leastHeld_ = 1;
  recordsLeftOut_ = 0;
  ForgetLogEstimates();
  seenKeys_.clear();
  keysSeen_ = 0;
  keysShared_ = false;
  // Counted up, not set back to 0, so that a LogMark taken before the reset no longer matches.
  ++logRestarts_;
  numbering_ = Numbering::kUnordered;
  order_.clear();
  orderValid_ = true;
  ClearPositionFields();
  // Readers test packed_ first, so dropping it is what sends them back to the trie.
  packed_.reset();
}

Text PhraseTable::Phrase(int32_t i) const {
  Text text;
  PhraseInto(i, text);
  return text;
}
// Packed records are asked first, since such a table has no trie. Next comes the text kept with
// the frequency chain, and only then is the phrase put together from its node.
void PhraseTable::PhraseInto(int32_t i, Text& out) const {
  if (packed_) {
    PackedPhraseInto(static_cast<size_t>(i - 1), out);
    return;
  }
  int32_t chain = ChainIndex(i);
  if (chain >= 0) {
    ChainPhraseInto(chain, out);
    return;
  }
  NodeTextInto(NodeAt(i), out);
}
Text PhraseTable::SortKey(int32_t i) const { return SortKeyOf(Phrase(i)); }

int32_t PhraseTable::Frequency(int32_t i) const {
  if (packed_) return packed_->Frequency(static_cast<size_t>(i - 1));
  int32_t k = ChainIndex(i);
  return k >= 0 ? chainFrequency_[static_cast<size_t>(k)] : nodes_[NodeAt(i)].frequency;
}
bool PhraseTable::Listed(int32_t i) const {
  if (packed_) return packed_->Listed(static_cast<size_t>(i - 1));
  EnsureOrder();
  // The position set holds only while the flags are kept and it spans the whole order; otherwise
  // the node's own bit decides.
  if (listedFlagsKept_ && listedAt_.Covers(order_.size())) return listedAt_.Contains(static_cast<size_t>(i - 1));
  return nodes_[NodeAt(i)].listed != 0;
}
int32_t PhraseTable::FrequencyRank(int32_t i) const {
  if (packed_) return packed_->Rank(static_cast<size_t>(i - 1));
  EnsureOrder();
  return i >= 1 ? RankAt(static_cast<size_t>(i - 1)) : 0;
}
// Ranks count from 1 and chain places from 0, so a position's rank is already the index of the
// place after it: rank 3 sits at place 2 and is followed by place 3. The last rank equals the
// chain's length and gives 0, as does rank 0 of a position outside the chain.
int32_t PhraseTable::NextInChain(int32_t i) const {
  if (packed_) {
    // The place after the position's own.
    const int32_t rank = packed_->Rank(static_cast<size_t>(i - 1));
    return rank > 0 && static_cast<size_t>(rank) < packed_->ChainSize() ? packed_->ChainPosition(static_cast<size_t>(rank))
                                                                         : 0;
  }
  // The position at the place after the position's own.
  const int32_t rank = FrequencyRank(i);
  return rank > 0 && static_cast<size_t>(rank) < chainPositions_.size() ? chainPositions_[static_cast<size_t>(rank)]
                                                                        : 0;
}
int32_t PhraseTable::NumberOfFiles(int32_t i) const {
  if (packed_) return packed_->NumberOfFiles(static_cast<size_t>(i - 1));
  int32_t k = ChainIndex(i);
  return k >= 0 ? chainFiles_[static_cast<size_t>(k)] : static_cast<int32_t>(FilesOf(NodeAt(i)).numFiles);
}
int32_t PhraseTable::PhraseLength(int32_t i) const {
  if (packed_) {
    size_t words = 0;
    return static_cast<int32_t>(PackedRecordLength(static_cast<size_t>(i - 1), words));
  }
  return static_cast<int32_t>(LengthOf(NodeAt(i)));
}
int32_t PhraseTable::NumberOfWordsIn(int32_t i) const {
  if (packed_) return static_cast<int32_t>(packed_->NumberOfWords(static_cast<size_t>(i - 1)));
  return nodes_[NodeAt(i)].words;
}
float PhraseTable::FileFraction(int32_t i) const {
  if (packed_) return packed_->FileFraction(static_cast<size_t>(i - 1));
  EnsureOrder();
  // The array stays empty until a fraction is written, and then reads as 0.
  return ByPosition(fileFraction_, i);
}
void PhraseTable::SetFileFraction(int32_t i, float fraction) {
  if (packed_) {
    packed_->SetFileFraction(static_cast<size_t>(i - 1), fraction);
    return;
  }
  EnsureOrder();
  const size_t positions = order_.size();
  // The first write makes the array; a size that differs from the order's means its fractions
  // belong to other positions, so all are zeroed.
  if (fileFraction_.size() != positions) fileFraction_.assign(positions, 0.0f);
  fileFraction_[static_cast<size_t>(i - 1)] = fraction;
}

std::vector<FileCount> PhraseTable::Files(int32_t i) const {
  if (packed_) {
    std::vector<FileCount> files;
    packed_->FilesInto(static_cast<size_t>(i - 1), files);
    return files;
  }
  const NodeFiles last = FilesOf(NodeAt(i));
  std::vector<FileCount> files;
  // Entries of earlier files come first and the latest file's, kept with the node's figures, goes
  // last, which preserves the order of first occurrence. For files 2, 5 and 9, the list gives 2
  // and 5 and the node gives 9.
  moreFiles_.AppendTo(NodeAt(i), files);
  if (last.numFiles > 0) files.push_back({last.lastFile, static_cast<int32_t>(last.lastCount)});
  return files;
}

// Files 3 and 12 give 0000300012. PerFileCounts walks the same list, so the same five places there
// hold the matching count.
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
  // Made from the phrase just read, which saves SortKey building the text again.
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
  // Noted words must be counted before packed_ and the nodes are read directly below.
  Settle();
  if (packed_) {
    Text text;
    for (size_t k = 0; k < packed_->size(); ++k) {
      PackedPhraseInto(k, text);
      if (text == phrase) return static_cast<int32_t>(k + 1);
    }
    return 0;
  }
  uint32_t node = kRootNode;
  size_t from = 0;
  // With <= a trailing blank, or an empty phrase, still looks up an empty last word instead of
  // being ignored. After the real last word, from is size + 1 and the loop ends.
  while (from <= phrase.size()) {
    size_t blank = phrase.find(U' ', from);
    if (blank == TextView::npos) blank = phrase.size();
    uint32_t id = FindWord(phrase.substr(from, blank - from));
    if (id == kNoNode) return 0;
    node = FindChild(node, id);
    if (node == kNoNode) return 0;
    from = blank + 1;
  }
  // The node may exist only as the beginning of a longer phrase, without being a record itself.
  if (nodes_[node].frequency == 0) return 0;
  EnsureOrder();
  // order_ holds nodes by position, so the index found plus 1 is the position; a counted node is a
  // record and so is in it.
  auto at = std::find(order_.begin(), order_.end(), node);
  return static_cast<int32_t>(at - order_.begin()) + 1;
}

}  // namespace quenlark
