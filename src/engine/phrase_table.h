// The phrase table: every distinct phrase of a count with its frequency and,
// for folder counts, the files it occurs in (after a completion that leaves
// out the phrases below its minimum frequency, those that reach it; see
// HoldOnlyPhrasesReaching). The same table collects the distinct words of a
// word-list file.
//
// What a caller may rely on:
// - Records are addressed by 1-based position, 1 to size() (`lngNumWords`).
// - Until the completion sorts it, the table is in strictly ascending ordinal
//   order of the phrase text (code point by code point), as it is during a
//   count; after SortPhrasesByKey it is in key order, with records of equal
//   keys in the order the program's quicksort leaves them.
// - After the completion steps, each record's listed flag, frequency rank and
//   next-in-chain position are final; FirstInChain-style access goes through
//   the run state's `lngFirstFreq` and NextInChain(i) (0 ends the chain).
// - Phrase texts have their words joined by single blanks.
//
// Inside, phrases are held as chains of interned words in a trie (each node
// one run of words, its parent the run without the last word). A running
// text is noted word by word (LogWord) and counted in one go when the table
// is next read: one sort of the text's positions builds the trie in the
// order of a walk through it, on all cores, so that the table is in order
// almost for free. Phrases counted one at a time (Count, CountNode) visit a
// few nodes each. Positions are only meaningful once the table is read.
// Find() is a linear search, for tests and occasional use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#include "base/text.h"
#include "engine/distinct_estimate.h"
#include "engine/file_entry_lists.h"
#include "engine/held_phrase_sample.h"
#include "engine/large_array.h"
#include "engine/position_set.h"

namespace quenlark {

// A copy of one record, as the report and the tests read it.
struct PhraseRecord {
  Text phrase;
  Text sortKey;
  int32_t frequency = 0;
  int32_t frequencyRank = 0;
  int32_t nextInChain = 0;
  bool listed = false;
  Text fileNumbers;    // five digits per file, in order of first occurrence
  Text perFileCounts;  // five digits per file, at the same positions
  int32_t numberOfFiles = 0;
  float fileFraction = 0.0f;
};

// Word ids or counted lengths of a text, word by word.
using NotedWords = LargeArray<uint32_t>;

// Paths of the input files that contributed a phrase, by file number from 1.
class FileNameList {
 public:
  void Clear() { paths_.clear(); }
  int32_t size() const { return static_cast<int32_t>(paths_.size()); }
  // The path of file number n (1-based); empty when there is none.
  Text Path(int32_t n) const;
  // Appends a path and returns its number.
  int32_t Add(const Text& path);
  // Stores the path of file number n, growing the list when needed.
  void Set(int32_t n, const Text& path);

 private:
  std::vector<Text> paths_;
};

class PackedRecords;

class PhraseTable {
 public:
  static constexpr int32_t kMaxFilesPerPhrase = 10000;  // 50000 digits of file numbers
  static constexpr int32_t kMaxPerFileCount = 99999;

  PhraseTable();
  ~PhraseTable();

  // Empties the table (a source does this before it starts).
  void Reset();

  // Number of records (`lngNumWords`).
  int32_t size() const {
    Settle();
    return static_cast<int32_t>(packed_ ? PackedCount() : recordNodes_.size());
  }

  // --- Counting a running text -----------------------------------------
  // Notes the next word of the text and which of the phrases that end with
  // it are counted: bit L of `countedLengths` stands for the phrase of the
  // last L words noted (L from 1 to kMaxLoggedLength; none reaches back past
  // the start of the words in progress). The occurrences are recorded for
  // `fileNumber`. The counts are made in one go, on all cores, when the
  // table is next read or changed: one sort of the text's positions builds
  // the whole trie, so that counting costs no lookup per phrase.
  //
  // The noted words take 12 bytes each, far less than the trie of a natural
  // text; a text that repeats itself makes a small trie, so its words are
  // counted a chunk at a time instead and not kept.
  static constexpr int kMaxLoggedLength = 31;
  void LogWord(uint32_t wordId, uint32_t countedLengths, int32_t fileNumber);
  // Notes words as LogWord notes them one after another, all in file
  // `fileNumber`: word ids[k] with the lengths counted at it lengths[k].
  void LogWords(std::span<const uint32_t> ids, std::span<const uint32_t> lengths, int32_t fileNumber);
  // The number of different phrases counted so far: estimated (to about
  // 2 per cent) while noted words are waiting to be counted.
  int32_t DistinctPhrasesSoFar() const;
  bool CountsPending() const { return logWords_.size() > logCounted_; }
  // Whether any phrase has been counted or noted, without counting the
  // noted words.
  bool AnyPhraseNoted() const;
  // Room for about this many noted words.
  void ReserveLog(size_t words);
  // A completion lists no phrase below its minimum frequency, and reads no
  // phrase but the ones it could list, their parts and the same phrases
  // without their first words, which all occur at least as often. When the
  // next count of the noted words builds the whole trie in one go, it
  // leaves out the phrases found fewer than `frequency` times: most phrases
  // of a natural text occur once. (Not when two words share a sort key: the
  // places of records of equal keys depend on every record.) The phrases
  // left out are only counted.
  void HoldOnlyPhrasesReaching(int32_t frequency) { leastHeld_ = frequency; }
  // (Of the last build: read once the noted words are counted.)
  int64_t RecordsLeftOut() const { return recordsLeftOut_; }
  // A helper scanning part of a text notes its words in a table of its own
  // that never counts them, and hands them on to the count's table: the
  // noted words by id with their counted lengths. Afterwards the table
  // holds no noted words; its words and their ids stay.
  void KeepNotedWords() { keepWholeLog_ = true; }
  size_t NotedWordCount() const { return logWords_.size(); }
  // The memory of the noted words, with the room made for more.
  size_t NotedWordBytes() const { return (logWords_.capacity() + logLengths_.capacity() + logFiles_.capacity()) * 4; }
  void TakeNotedWords(NotedWords& wordIds, NotedWords& lengths);
  // The helper also estimates the different phrases of its noted words from
  // `from` on, so that the count's table need not (TakeEstimate).
  void EstimateNotedPhrases(size_t from, DistinctEstimate& phrases, int64_t& occurrences) const;
  // Where the next noted word will go, for TakeEstimate.
  struct LogMark {
    size_t position = 0;
    uint64_t restarts = 0;
  };
  LogMark NextLogMark() const { return {logWords_.size(), logRestarts_}; }
  // The phrases counted at the words noted from `from` on were estimated
  // elsewhere. Ignored when some of those words were estimated here already
  // or the noted words were counted since: they are then estimated here.
  void TakeEstimate(LogMark from, const DistinctEstimate& phrases, int64_t occurrences);
  // About how many bytes the table holds now, with what its noted words
  // will take once they are counted (their phrases estimated): a count with
  // a memory limit writes the table to disk before this passes the limit.
  size_t ApproximateBytes() const;
  // The same for a table whose next count of the noted words holds only the
  // phrases reaching `frequency`, their number estimated from a sample of
  // the noted phrases (ApproximateBytes where that count would hold every
  // phrase: the trie holds phrases already, or words share sort keys); for
  // `words` noted words, when more than are noted, as the text so far
  // foretells.
  size_t ApproximateBytesHoldingOnly(int32_t frequency, size_t words = 0) const;
  // Whether the noted words are all the phrases the table has, not yet
  // counted: they can then be counted a piece at a time.
  bool HoldsOnlyNotedWords() const { return nodes_.size() == 1 && CountsPending() && !packed_; }
  // Counting the noted words a piece at a time, each piece written to disk
  // before the next is counted (PhraseSpill::WriteRuns): the noted words
  // taken out of the table, their first `counted` only the start of the
  // phrases of the rest.
  struct NotedLog {
    NotedWords words, lengths;
    LargeArray<int32_t> files;
    size_t counted = 0;
  };
  NotedLog TakeNotedLog();
  // Where to cut `log` so that each piece, counted alone, takes about
  // `bytesPerPiece` at most as ApproximateBytes reckons: the ends of the
  // pieces, the last one the end of the log.
  std::vector<size_t> NotedLogPieces(const NotedLog& log, size_t bytesPerPiece) const;
  // Notes the words [from, to) of `log` (to be counted as a table of their
  // own), the words before `from` as the start of their phrases.
  void NoteLogPiece(const NotedLog& log, size_t from, size_t to);
  // Counts the noted words and drops every phrase, keeping the interned
  // words (their ids stay valid) and the last noted words, which begin the
  // phrases still to come; the memory of the phrases goes back to the system.
  // A count that wrote its table to disk goes on with the table emptied.
  void ForgetPhrases();

  // --- Counting one phrase at a time ------------------------------------
  // Counts one phrase whose words are joined by single blanks: adds a record
  // with frequency 1 or adds 1 to the existing one. When `fileNumber` is
  // given (counting, not reading a word list), the occurrence is recorded for
  // that file as well. Returns true when a new record was added.
  bool Count(TextView phrase, const int32_t* fileNumber);

  // Words are interned once; a phrase is a node reached from its first word
  // by ChildNode steps.
  uint32_t WordId(TextView word);
  // The same, for a word whose WordHash is known.
  uint32_t WordId(TextView word, uint32_t hash);
  static uint32_t WordHash(TextView word);
  // Asks the memory for where a word of this hash is looked up (its slot,
  // and the word found there when the slot was asked for a while before),
  // for a caller about to intern many words.
  void FetchWordSlot(uint32_t hash) const;
  void FetchWordAtSlot(uint32_t hash) const;
  const Text& WordText(uint32_t wordId) const { return words_[wordId]; }
  int32_t WordCount() const { return static_cast<int32_t>(words_.size()); }
  static constexpr uint32_t kRootNode = 0;
  // The node of `parent`'s words followed by `wordId`, created when new.
  uint32_t ChildNode(uint32_t parent, uint32_t wordId);
  // The node of one word alone (ChildNode of the root), found without hashing.
  uint32_t WordNode(uint32_t wordId);
  // The existing node, or kNoNode.
  static constexpr uint32_t kNoNode = 0xFFFFFFFFu;
  // (FindChildNode never creates a node.)
  uint32_t FindChildNode(uint32_t parent, uint32_t wordId) const;
  // Counts the phrase of a node (see Count).
  bool CountNode(uint32_t node, const int32_t* fileNumber);
  // The length in characters and the text of a node's phrase.
  uint32_t NodeLength(uint32_t node) const {
    Settle();
    return nodes_[node].length;  // capped at 65535
  }
  Text NodeText(uint32_t node) const;
  void NodeTextInto(uint32_t node, Text& out) const;

  // --- Reading, by 1-based position ------------------------------------
  Text Phrase(int32_t i) const;
  // Replaces `out` with the phrase at position i, reusing its storage: the
  // listing reads every listed phrase.
  void PhraseInto(int32_t i, Text& out) const;
  Text SortKey(int32_t i) const;
  int32_t Frequency(int32_t i) const;
  bool Listed(int32_t i) const;
  int32_t FrequencyRank(int32_t i) const;
  int32_t NextInChain(int32_t i) const;
  // The chain as a listing walks it, by place (0 for the first listed
  // phrase): the position at a place, and the phrase and figures there.
  // Read by place, the chain's own arrays are read in order; read by
  // position, a listing of millions of phrases jumps about the table. The
  // position is 0 past the end or when the chain keeps no texts, and the
  // others are then not to be asked.
  int32_t ChainPosition(int32_t place) const;
  void ChainPhraseInto(int32_t place, Text& out) const;
  int32_t ChainFrequency(int32_t place) const;
  int32_t ChainNumberOfFiles(int32_t place) const;
  int32_t NumberOfFiles(int32_t i) const;
  std::vector<FileCount> Files(int32_t i) const;
  Text FileNumbers(int32_t i) const;
  Text PerFileCounts(int32_t i) const;
  // Length of the phrase in characters, and its number of words.
  int32_t PhraseLength(int32_t i) const;
  int32_t NumberOfWordsIn(int32_t i) const;
  float FileFraction(int32_t i) const;
  // The report writes the file fraction when it shows it.
  void SetFileFraction(int32_t i, float fraction);
  PhraseRecord Record(int32_t i) const;
  // Position of a phrase in the current order, 0 when it is not in the table.
  int32_t Find(TextView phrase) const;

  // --- Partial tables (phrase_table_runs.cc) -----------------------------
  // The words of the phrase at position i, by id.
  void PhraseWordIds(int32_t i, std::vector<uint32_t>& out) const;
  // Adds a counted phrase in one go, as a partial table written to disk
  // holds it: its words by id (at least one), its frequency (at least 1) and
  // its file entries in ascending order of file number, as Files() gives
  // them. The table is then as if the phrase had been counted that often in
  // those files. Returns false, changing nothing, when the phrase is in the
  // table already or the figures are out of range.
  bool AddCountedPhrase(std::span<const uint32_t> wordIds, int32_t frequency, std::span<const FileCount> files);
  // The same for the phrase of an existing node (not the root).
  bool AddCountedNode(uint32_t node, int32_t frequency, std::span<const FileCount> files);
  // Flags, by word id, of the words the table's phrases hold.
  std::vector<uint8_t> WordsInUse() const;

  // --- Packed records (phrase_table_packed.cc) ---------------------------
  // A count read back from disk holds its records packed, with no trie (see
  // packed_records.h): a fifth of the room, so that the completion of a
  // count under a memory limit stays near its limit. Starting drops every
  // phrase (ForgetPhrases); the records are then added in key order, as a
  // merge of runs gives them, and the table is read and completed as any
  // other, by position. Its key order is their order: the caller makes sure
  // that no two records share a sort key.
  void StartPackedRecords();
  // Adds the next record. Returns false, changing nothing, when the figures
  // are out of range or a word is not the table's.
  bool AddPackedRecord(std::span<const uint32_t> wordIds, int32_t frequency, std::span<const FileCount> files);
  bool HoldsPackedRecords() const { return packed_ != nullptr; }
  // The memory the completion may take (the count's limit; 0: no limit):
  // the packed subphrase pass looks up its phrases in as many passes as
  // that needs. With a folder, packed records are kept in a file there and
  // mapped, their pages handed back to the system near the limit (see
  // mapped_store.h).
  void SetCompletionMemory(uint64_t bytes, std::filesystem::path folder = {}) {
    completionMemory_ = bytes;
    completionFolder_ = std::move(folder);
  }

  // --- Completion steps (driven by CountEngine) -------------------------
  // Puts the records in key order exactly as the program's quicksort does,
  // or, with `equalKeysInTextOrder`, with records of equal keys in text
  // order (the order of a partial count file).
  void SortPhrasesByKey(bool equalKeysInTextOrder = false);
  // Sets the listed flag of the records whose frequency reaches `threshold`.
  void MarkListedPhrases(int32_t threshold);
  // Clears the listed flag of every listed phrase that a longer listed phrase
  // of the same frequency contains as a substring of characters. The
  // callback is called once per listed record and answers true to stop;
  // returns false when stopped (no flag is changed then).
  bool ExcludeRedundantSubphrases(const std::function<bool()>& yieldAndTestStop);
  // The figures of the listed phrases (see RunState).
  struct Statistics {
    int32_t included = 0, excluded = 0, occurrences = 0, maxFrequency = 0, maxNumFiles = 0;
    int32_t maxLength = 0, maxWords = 0;
  };
  Statistics ComputePhraseStatistics() const;
  // Links the listed phrases in descending order of frequency (or, with
  // `byNumberOfFiles`, of number of files, then frequency), ties in table
  // order, and numbers their ranks from 1. Returns the position of the first
  // record (0 when nothing is listed).
  int32_t BuildFrequencyChain(bool byNumberOfFiles);

  // True when every counted phrase's shorter runs of consecutive words (of
  // at least the minimum length) were counted at least as often: no mode
  // excluded a part of a phrase it counted. ExcludeRedundantSubphrases then
  // needs to look only at the immediate parts of each phrase.
  void SetPartsCountedAtLeastAsOften(bool nested) { partsNested_ = nested; }

 private:
  // 20 bytes: a count of millions of phrases holds one for each, and its
  // passes read them by the million. A node's first child is reached
  // through the node itself; only the children of nodes with several are
  // in the hash index, so a run of words seen for the first time costs no
  // probe at all. Its file figures are kept apart (NodeFiles).
  struct Node {
    uint32_t parent;
    uint32_t word;
    uint32_t firstChild;
    int32_t frequency;           // 0 while the node's phrase is not counted
    uint16_t length;             // characters, at most kLengthCap
    uint8_t words;
    uint8_t listed : 1;
    uint8_t hashed : 1;          // the children are in the hash index
  };
  // A node just made: no parent, word or child yet, not counted. (Nodes
  // are left uninitialised when the trie grows by millions at once.)
  static Node FreshNode() {
    Node node{};
    node.parent = node.word = node.firstChild = kNoNode;
    return node;
  }
  // A node's file figures: the last file entry of its phrase, and its
  // number of files.
  struct NodeFiles {
    int32_t lastFile;
    uint32_t lastCount : 17;  // at most kMaxPerFileCount
    uint32_t numFiles : 15;   // at most kMaxFilesPerPhrase
  };
  static_assert(kMaxPerFileCount < (1 << 17) && kMaxFilesPerPhrase < (1 << 15), "file figures fit their bits");
  static constexpr NodeFiles kNoFiles{0, 0, 0};
  // While every phrase counted was found in one file, as in a count of a
  // single text, each node's file figures follow from its frequency, and
  // none are kept: a third of the trie's memory. They are kept per node
  // from the first occurrence that breaks the rule.
  enum class FileFigures : uint8_t {
    kNone,     // no occurrence was noted with a file: no node has any
    kOneFile,  // every counted node: one entry, in onlyFile_, of its frequency
    kPerNode,  // in nodeFiles_ (nodes past its end have none)
  };
  FileFigures fileFigures_ = FileFigures::kNone;
  int32_t onlyFile_ = 0;
  LargeArray<NodeFiles> nodeFiles_;
  NodeFiles FilesOf(uint32_t node) const;
  // The kept figures of a node, in kPerNode.
  NodeFiles& KeptFilesOf(uint32_t node);
  // Keeps every node's figures from now on (on all cores).
  void KeepFilesPerNode();
  // Before an occurrence is noted with this file (none: nullptr), or a
  // phrase added with these entries: keeps the figures per node when they
  // would no longer follow from the frequencies.
  void BeforeOccurrenceIn(const int32_t* fileNumber);
  void BeforeEntries(int32_t frequency, std::span<const FileCount> files);
  static constexpr uint32_t kLengthCap = 0xFFFF;
  // Nodes keep their number of words up to 255.
  static constexpr size_t kMaxLevels = 255;
  uint32_t LengthOf(uint32_t node) const;
  // A counted phrase's figures as AddCountedPhrase takes them.
  static bool CountedFiguresValid(int32_t frequency, std::span<const FileCount> files);
  // One entry of the child index; eight aligned bytes, so that the trie's
  // builders can claim a slot with one atomic exchange.
  // (No defaults, so that the index's millions of slots are written once,
  // on all cores.)
  struct alignas(8) Slot {
    uint32_t node;
    uint32_t tag;
  };
  static constexpr Slot kEmptySlot{kNoNode, 0};
  static uint32_t ChildHash(uint32_t parent, uint32_t wordId);
  uint32_t ChildNode(uint32_t parent, uint32_t wordId, uint32_t hash);
  // FindChildNode on a table known to be settled: the passes over the
  // table look up children millions of times.
  uint32_t FindChild(uint32_t parent, uint32_t wordId) const;

  // The words noted by LogWord. The first `logCounted_` of them are counted
  // already and kept only as the start of phrases still to come. (In huge
  // pages: a long text notes hundreds of megabytes, and the count's thread
  // would otherwise fault at every fourth kilobyte of them.)
  NotedWords logWords_, logLengths_;
  // The pages of the room made for the noted words, asked for beside the
  // scan (see MakePagesAside).
  std::vector<std::future<void>> logPages_;
  // For noted words [from, to) of the room made (of many megabytes).
  void MakeLogPagesAside(size_t from, size_t to);
  LargeArray<int32_t> logFiles_;
  size_t logCounted_ = 0;
  static constexpr size_t kLogChunk = size_t{1} << 20;
  // The text does not repeat itself: its words are kept to the end.
  bool keepWholeLog_ = false;
  // For the next build from the noted words (HoldOnlyPhrasesReaching).
  int32_t leastHeld_ = 1;
  int64_t recordsLeftOut_ = 0;
  // Bytes a counted phrase takes at the peak of its build and of the key
  // sort that writes it out: its node, its share of the child index and of
  // the prefixes' nodes, the record and the sort's working arrays.
  static constexpr size_t kBytesPerCountedPhrase = 80;
  // The same for a build that holds only the phrases reaching a minimum
  // frequency, per phrase held, and per noted word for the build's arrays
  // over the text's positions (measured on texts of 10 to 40 million words,
  // with some room).
  static constexpr size_t kBytesPerHeldPhrase = 52 + sizeof(NodeFiles);
  static constexpr size_t kBuildBytesPerNotedWord = 12;
  // And per entry of a phrase's file list: the entry, and the entry with its
  // node while the lists are made.
  static constexpr size_t kBytesPerFileEntry = sizeof(FileCount) + 24;
  // A sample of the noted phrases, from the first noted word not counted to
  // `sampledTo_`, while the noted words were not moved (ApproximateBytesHoldingOnly).
  mutable HeldPhraseSample heldSample_;
  mutable size_t sampledTo_ = 0;
  mutable uint64_t sampledRestarts_ = UINT64_MAX;
  // Hashes of the sort keys of words [0, keysSeen_), and whether two agree.
  mutable std::unordered_set<uint64_t> seenKeys_;
  mutable size_t keysSeen_ = 0;
  mutable bool keysShared_ = false;
  bool WordsShareSortKeys() const;
  // Drops what was estimated of the noted words' phrases: the distinct
  // estimate and the sample.
  void ForgetLogEstimates() {
    distinctPhrases_.Clear();
    loggedPhrases_ = 0;
    logEstimated_ = 0;
    heldSample_.Clear();
  }
  // What the interned words take, for the estimates of a table's bytes.
  size_t WordBytes() const { return wordChars_.capacity() * 8 + words_.size() * 96; }
  // The different phrases of the noted words, estimated when first asked,
  // then kept up to date: up to word `logEstimated_`.
  mutable DistinctEstimate distinctPhrases_;
  mutable int64_t loggedPhrases_ = 0;
  mutable size_t logEstimated_ = 0;
  // Times the noted words were counted or dropped, which moves them.
  uint64_t logRestarts_ = 0;
  // A chunk of noted words is complete: counted now, or kept to the end.
  void LogChunkFull();
  void EstimateLoggedPhrases() const { EstimateLoggedPhrasesUpTo(logWords_.size()); }
  void EstimateLoggedPhrasesUpTo(size_t end) const;
  void ReplayLog(const NotedWords& words, const NotedWords& lengths,
                 const LargeArray<int32_t>& files);
  // Counts the noted words: in one build when the trie is empty, else one
  // phrase at a time. The table is then as if each phrase had been counted
  // by CountNode in turn.
  void Settle() const {
    if (logWords_.size() > logCounted_) const_cast<PhraseTable*>(this)->CountLoggedWords();
  }
  void CountLoggedWords();
  void BuildFromLog(const NotedWords& words, const NotedWords& lengths,
                    const LargeArray<int32_t>& files);
  void InsertSlotShared(uint32_t node, uint32_t hash);
  // The order in which the nodes are numbered, when the trie was built in
  // one go and no node was added since: a pre-order walk with each node's
  // children in text order of their words, or in key order.
  // (Words whose keys are the words themselves put both in one order.)
  enum class Numbering : uint8_t { kUnordered, kTextOrder, kKeyOrder, kTextAndKeyOrder };
  bool NumberedInTextOrder() const {
    return numbering_ == Numbering::kTextOrder || numbering_ == Numbering::kTextAndKeyOrder;
  }
  bool NumberedInKeyOrder() const {
    return numbering_ == Numbering::kKeyOrder || numbering_ == Numbering::kTextAndKeyOrder;
  }
  Numbering numbering_ = Numbering::kUnordered;
  // Ranks of the words in text order and in key order, equal keys sharing
  // a rank.
  std::vector<uint32_t> TextRanks() const;
  // (The key ranks are kept until a word is added.)
  const std::vector<uint32_t>& KeyRanks() const;
  mutable std::vector<uint32_t> keyRanks_;
  mutable bool sharedWordKeys_ = false;
  // The records in order of their nodes' numbers.
  LargeArray<uint32_t> RecordsByNode() const;

  void EnsureOrder() const;
  uint32_t NodeAt(int32_t i) const;
  void GrowChildren();
  // Moves the index into `size` slots (a power of two).
  void RehashSlots(size_t size);
  void WordsOfNode(uint32_t node, std::vector<uint32_t>& out) const;
  uint32_t SuffixLink(uint32_t node);
  // The same, without keeping what it finds (safe on several threads).
  uint32_t FindSuffixLink(uint32_t node) const;
  const Text& WordKey(uint32_t wordId) const;
  void EnsureWordKeys() const;
  // Records one more occurrence of a counted phrase in a file. When the
  // phrase moves on to a new file, the entry of the file before must be kept
  // in moreFiles_: the second form then returns true with that entry.
  void AddFileOccurrence(uint32_t node, int32_t fileNumber);
  static bool AddFileOccurrence(NodeFiles& files, int32_t fileNumber, FileCount& earlier);
  // `listed`: the listed records.
  void MarkInsideWholePhrases(std::vector<uint8_t>& redundant, const std::vector<uint32_t>& listed);
  void MarkGeneral(std::vector<uint8_t>& redundant, uint32_t self, std::vector<uint32_t>& words);

  // Interned words, found through an open-addressing index of their ids.
  std::vector<Text> words_;
  std::vector<uint32_t> wordHashes_;
  std::vector<std::pair<uint32_t, uint32_t>> wordSpans_;  // start and length in wordChars_
  std::vector<char32_t> wordChars_;  // the words one after another, for quick comparison
  std::vector<uint32_t> wordNodes_;  // the node of each word alone, kNoNode until made
  // The index: word id + 1 (0 when empty) and the word's hash, so that a
  // probe reads one place.
  struct WordSlot {
    uint32_t idPlusOne = 0;
    uint32_t hash = 0;
  };
  std::vector<WordSlot> wordSlots_;
  uint32_t FindWord(TextView word, uint32_t hash) const;
  uint32_t FindWord(TextView word) const;
  mutable std::vector<Text> wordKeys_;
  // Proper heads and tails of each word that are words themselves.
  std::vector<std::vector<uint32_t>> heads_, tails_, inner_;
  std::vector<uint8_t> prepared_;
  void PrepareWord(uint32_t w);
  void PrepareInner(uint32_t w);
  // Prepares every word of the phrases of these nodes, or these words.
  void PrepareWordsOf(const std::vector<uint32_t>& phrases);
  void PrepareWords(const std::vector<uint32_t>& words);
  void MarkInsideNested(std::vector<uint8_t>& redundant, uint32_t self, bool wholePasses,
                        std::vector<uint32_t>& words, std::vector<uint32_t>& prefix) const;

  // Trie nodes; node 0 is the root (no words). A node whose frequency is
  // above 0 is a record.
  LargeArray<Node> nodes_;
  LargeArray<uint32_t> suflinks_;  // by node: the node without the first word
  void InsertSlot(uint32_t node, uint32_t hash);
  LargeArray<Slot> slots_;
  size_t slotsUsed_ = 0;
  LargeArray<uint32_t> recordNodes_;  // in the order the records were added
  FileEntryLists moreFiles_;
  bool partsNested_ = false;

  // The current order: the node of each position, and the per-position
  // fields of the completion steps (empty until written).
  mutable LargeArray<uint32_t> order_;
  mutable bool orderValid_ = true;
  mutable std::vector<float> fileFraction_;
  // The listed positions once the chain is built, and the frequency rank of
  // each of them in table order: the listing reads the listed flags in
  // table order, and ranks by position. The flags are read from here until
  // the listed phrases are marked again.
  mutable PositionSet listedAt_;
  mutable std::vector<int32_t> rankByListedPlace_;
  mutable bool listedFlagsKept_ = false;
  // The frequency rank of position p (0-based), 0 when it has none.
  int32_t RankAt(size_t p) const;
  // The texts of the listed phrases in chain order, written when the chain
  // is built: the listing reads them all. They are packed (see PackText).
  mutable std::vector<size_t> chainTextStart_;
  mutable LargeArray<char> chainText_;
  mutable std::vector<int32_t> chainFrequency_, chainFiles_, chainPositions_;
  // The place in the chain of a listed position, -1 when there is none
  // or the chain is not kept.
  int32_t ChainIndex(int32_t i) const;
  void WriteChainTexts(const std::vector<uint32_t>& chainNodes);
  // Forgets what is kept by position, when the positions change.
  void ClearPositionFields() const;

  std::unique_ptr<PackedRecords> packed_;
  uint64_t completionMemory_ = 0;
  std::filesystem::path completionFolder_;
  size_t PackedCount() const;
  // The phrase of packed record k (position k + 1), and its length in
  // characters with its number of words.
  void PackedPhraseInto(size_t k, Text& out) const;
  size_t PackedRecordLength(size_t k, size_t& words) const;
  bool ExcludeRedundantPacked(const std::function<bool()>& yieldAndTestStop);
  Statistics PackedStatistics() const;
  int32_t BuildPackedChain(bool byNumberOfFiles);
};

}  // namespace quenlark
