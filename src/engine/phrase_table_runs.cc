// The phrase table and partial count files: a table written out as a run,
// and a table rebuilt from a (merged) run's records so that the completion
// gives what it gives for the count the runs were made from.
//
// Why a rebuilt table completes identically: before the completion sorts
// it, the table's order is the ascending text order of its phrases, a walk
// of the trie that depends only on which phrases it holds (not on the order
// they were added in), and the key sort, with its quicksort's placing of
// equal keys, starts from that order. Frequencies and file entries are the
// whole count's once the runs are merged, so every later step (the mark,
// the subphrase pass, the statistics, the chain) reads the same figures.
#include <algorithm>
#include <numeric>
#include <optional>

#include "engine/parallel_for.h"
#include "engine/phrase_run_file.h"
#include "engine/phrase_run_merge.h"
#include "engine/phrase_run_slices.h"
#include "engine/packed_records.h"
#include "engine/phrase_table.h"

namespace quenlark {

void PhraseTable::PhraseWordIds(int32_t i, std::vector<uint32_t>& out) const {
  if (packed_) {
    packed_->WordsInto(static_cast<size_t>(i - 1), out);
    return;
  }
  WordsOfNode(NodeAt(i), out);
}

std::vector<uint8_t> PhraseTable::WordsInUse() const {
  Settle();
  // Every node is a run of words of some record (its prefix or suffix).
  std::vector<uint8_t> used(words_.size(), 0);
  if (packed_)
    for (size_t k = 0; k < packed_->size(); ++k) packed_->ForEachWord(k, [&](uint32_t id) { used[id] = 1; });
  for (size_t v = 1; v < nodes_.size(); ++v) used[nodes_[v].word] = 1;
  return used;
}

size_t PhraseTable::ApproximateBytes() const {
  size_t bytes = NotedWordBytes();
  bytes += nodes_.capacity() * sizeof(Node) + nodeFiles_.capacity() * sizeof(NodeFiles) + suflinks_.capacity() * 4 + slots_.capacity() * sizeof(Slot) +
           recordNodes_.capacity() * 4 + order_.capacity() * 4;
  bytes += moreFiles_.ApproximateBytes();
  bytes += WordBytes();
  if (packed_) bytes += packed_->Bytes();
  if (nodes_.size() == 1 && logWords_.size() > logCounted_) {
    EstimateLoggedPhrases();
    bytes += static_cast<size_t>(distinctPhrases_.Estimate()) * kBytesPerCountedPhrase;
  } else {
    // The trie's working arrays at the key sort.
    bytes += recordNodes_.size() * (kBytesPerCountedPhrase - sizeof(Node) - sizeof(NodeFiles) - 4);
  }
  return bytes;
}

void PhraseTable::ForgetPhrases() {
  Settle();
  std::fill(wordNodes_.begin(), wordNodes_.end(), kNoNode);
  LargeArray<Node>().swap(nodes_);
  nodes_.assign(1, FreshNode());
  LargeArray<NodeFiles>().swap(nodeFiles_);
  fileFigures_ = FileFigures::kNone;
  LargeArray<uint32_t>().swap(suflinks_);
  suflinks_.assign(1, kRootNode);
  LargeArray<Slot>().swap(slots_);
  slots_.assign(1024, kEmptySlot);
  slotsUsed_ = 0;
  LargeArray<uint32_t>().swap(recordNodes_);
  moreFiles_.Clear();
  recordsLeftOut_ = 0;
  ForgetLogEstimates();
  numbering_ = Numbering::kUnordered;
  LargeArray<uint32_t>().swap(order_);
  orderValid_ = true;
  ClearPositionFields();
  std::vector<int32_t>().swap(rankByListedPlace_);
  LargeArray<char>().swap(chainText_);
  packed_.reset();
}

bool PhraseTable::CountedFiguresValid(int32_t frequency, std::span<const FileCount> files) {
  if (frequency < 1 || files.size() > static_cast<size_t>(kMaxFilesPerPhrase)) return false;
  for (size_t k = 0; k < files.size(); ++k) {
    if (files[k].count < 1 || files[k].count > kMaxPerFileCount) return false;
    if (k > 0 && files[k].fileNumber <= files[k - 1].fileNumber) return false;
  }
  return true;
}

bool PhraseTable::AddCountedPhrase(std::span<const uint32_t> wordIds, int32_t frequency,
                                   std::span<const FileCount> files) {
  if (wordIds.empty() || !CountedFiguresValid(frequency, files)) return false;
  for (uint32_t w : wordIds)
    if (w >= words_.size()) return false;
  Settle();
  uint32_t id = kRootNode;
  for (uint32_t w : wordIds) id = ChildNode(id, w);
  return AddCountedNode(id, frequency, files);
}

bool PhraseTable::AddCountedNode(uint32_t id, int32_t frequency, std::span<const FileCount> files) {
  if (id == kRootNode || id >= nodes_.size() || !CountedFiguresValid(frequency, files)) return false;
  if (nodes_[id].frequency != 0) return false;
  chainTextStart_.clear();
  BeforeEntries(frequency, files);
  Node& node = nodes_[id];
  node.frequency = frequency;
  node.listed = 1;
  if (!files.empty() && fileFigures_ == FileFigures::kPerNode) {
    NodeFiles& kept = KeptFilesOf(id);
    kept.lastFile = files.back().fileNumber;
    kept.lastCount = static_cast<uint32_t>(files.back().count);
    kept.numFiles = static_cast<uint32_t>(files.size());
    if (files.size() > 1) moreFiles_.Assign(id, files.first(files.size() - 1));
  }
  recordNodes_.push_back(id);
  orderValid_ = false;
  return true;
}

namespace {

bool Renumber(std::vector<FileCount>& files, std::span<const int32_t> fileNumbers) {
  if (fileNumbers.empty()) return true;
  for (FileCount& f : files) {
    if (f.fileNumber < 0 || static_cast<size_t>(f.fileNumber) >= fileNumbers.size() ||
        fileNumbers[static_cast<size_t>(f.fileNumber)] <= 0)
      return false;
    f.fileNumber = fileNumbers[static_cast<size_t>(f.fileNumber)];
  }
  return true;
}

}  // namespace

Text FileNumberNotCovered() { return T("A file number of the partial count is not among its files."); }

bool PutInPartFileNumbers(RunRecord& record, std::span<const int32_t> fileNumbers, bool& uncovered) {
  uncovered = false;
  if (fileNumbers.empty()) return true;
  // Files mapped to 0 were read only for the words before the part's own:
  // what was counted in them is another part's.
  std::erase_if(record.files, [&](const FileCount& f) {
    bool dropped = f.fileNumber >= 0 && static_cast<size_t>(f.fileNumber) < fileNumbers.size() &&
                   fileNumbers[static_cast<size_t>(f.fileNumber)] == 0;
    if (dropped) record.frequency -= f.count;
    return dropped;
  });
  if (record.frequency <= 0) return false;
  uncovered = !Renumber(record.files, fileNumbers);
  return !uncovered;
}

bool WriteTableAsRun(PhraseTable& table, const std::filesystem::path& path,
                     std::span<const int32_t> fileNumbers, std::string_view facts, RunFileError& error,
                     std::vector<RunBlockStart>* recordBlocks) {
  // The key sort with equal keys in text order is the run's order; the
  // writer checks every record against the one before.
  table.SortPhrasesByKey(/*equalKeysInTextOrder=*/true);
  const int32_t size = table.size();
  // Only the words of the phrases go into the run: a count that writes many
  // runs has interned the words of all of them.
  std::vector<uint8_t> used = table.WordsInUse();
  std::vector<uint32_t> toRun(used.size(), 0);
  std::vector<Text> words;
  for (size_t w = 0; w < used.size(); ++w) {
    if (!used[w]) continue;
    toRun[w] = static_cast<uint32_t>(words.size());
    words.push_back(table.WordText(static_cast<uint32_t>(w)));
  }

  PhraseRunWriter writer;
  if (!writer.Open(path, words, facts)) {
    error = writer.error();
    return false;
  }
  // The record at position i in the run's words.
  auto recordAt = [&](int32_t i, RunRecord& record) {
    table.PhraseWordIds(i, record.words);
    for (uint32_t& w : record.words) w = toRun[w];
    record.frequency = table.Frequency(i);
    record.files = table.Files(i);
  };
  // Pieces of the table are encoded on all cores, a batch at a time, and
  // written in order: the encoded bytes waiting are a few megabytes.
  const size_t pieceRecords = 1 << 16;
  const size_t pieces = (static_cast<size_t>(size) + pieceRecords - 1) / pieceRecords;
  const size_t batch = 2 * (WorkerCount() + 1);
  for (size_t from = 0; from < pieces; from += batch) {
    const size_t to = std::min(pieces, from + batch);
    std::vector<RunRecordPiece> encoded(to - from, RunRecordPiece(writer));
    std::vector<uint8_t> uncovered(to - from, 0);
    ParallelFor(to - from, [&](size_t p) {
      RunRecord record;
      const size_t first = (from + p) * pieceRecords + 1;
      const size_t last = std::min(static_cast<size_t>(size), first + pieceRecords - 1);
      for (size_t i = first; i <= last; ++i) {
        recordAt(static_cast<int32_t>(i), record);
        bool notCovered = false;
        if (!PutInPartFileNumbers(record, fileNumbers, notCovered)) {
          if (!notCovered) continue;
          uncovered[p] = 1;
          return;
        }
        if (!encoded[p].Add(record)) return;
      }
    });
    for (size_t p = 0; p < encoded.size(); ++p) {
      if (uncovered[p]) {
        writer.Abandon();
        error = RunFileError{0, FileNumberNotCovered()};
        return false;
      }
      if (!writer.AddPiece(encoded[p])) {
        error = writer.error();
        return false;
      }
    }
  }
  if (!writer.Finish()) {
    error = writer.error();
    return false;
  }
  if (recordBlocks) *recordBlocks = writer.recordBlocks();
  return true;
}

namespace {

// The nodes of the runs of words of the last phrase added, from each of its
// words on: records come in order, so the next one shares most of them.
class TriePaths {
 public:
  // The node of ids[from..], made when new.
  uint32_t NodeOf(PhraseTable& table, const std::vector<uint32_t>& ids, size_t from) {
    if (nodes_.size() <= from) nodes_.resize(from + 1);
    std::vector<uint32_t>& path = nodes_[from];
    // path[k]: the node of the k + 1 words from `from` of the phrase before.
    size_t reuse = same_ > from ? std::min(same_ - from, path.size()) : 0;
    path.resize(reuse);
    uint32_t node = reuse > 0 ? path.back() : PhraseTable::kRootNode;
    for (size_t k = from + reuse; k < ids.size(); ++k) {
      node = table.ChildNode(node, ids[k]);
      path.push_back(node);
    }
    return node;
  }
  // Compares the next phrase with the one before, before its NodeOf calls.
  void Begin(const std::vector<uint32_t>& ids) {
    same_ = 0;
    while (same_ < ids.size() && same_ < previous_.size() && ids[same_] == previous_[same_]) ++same_;
  }
  void Done(const std::vector<uint32_t>& ids) { previous_ = ids; }

 private:
  std::vector<std::vector<uint32_t>> nodes_;
  std::vector<uint32_t> previous_;
  size_t same_ = 0;
};

// Reads records from a run or a merge of runs into the table, those below
// `minFrequency` only counted; as packed records when the table was started
// for them.
template <typename Records>
bool ReadRecords(Records& source, PhraseTable& table, std::span<const int32_t> fileNumbers,
                 int32_t minFrequency, HeldRecords& figures, RunFileError& error) {
  const bool packed = table.HoldsPackedRecords();
  std::vector<uint32_t> toTable(source.words().size());
  for (size_t w = 0; w < toTable.size(); ++w) toTable[w] = table.WordId(source.words()[w]);
  // Records of one sort key come one after another in a run's order, so two
  // held records of one key are neighbours among the held ones.
  std::optional<PhraseRunOrder> order;
  // (Packed records must be in key order, so no two held ones may share a key.)
  if (minFrequency > 1 || packed) order.emplace(source.words());
  std::vector<uint32_t> previousHeld;
  TriePaths paths;
  RunRecord record;
  std::vector<uint32_t> ids;
  while (source.Next(record)) {
    ++figures.read;
    if (record.frequency < minFrequency) continue;
    if (order) {
      if (!previousHeld.empty() && order->SameKey(previousHeld, record.words)) figures.heldShareKeys = true;
      previousHeld = record.words;
    }
    ids.clear();
    for (uint32_t w : record.words) {
      if (w >= toTable.size()) {
        error = RunFileError{0, T("A phrase of the partial count cannot be added to the table.")};
        return false;
      }
      ids.push_back(toTable[w]);
    }
    if (!Renumber(record.files, fileNumbers)) {
      error = RunFileError{0, FileNumberNotCovered()};
      return false;
    }
    if (!packed) paths.Begin(ids);
    const bool added = packed ? table.AddPackedRecord(ids, record.frequency, record.files)
                              : table.AddCountedNode(paths.NodeOf(table, ids, 0), record.frequency, record.files);
    if (!added) {
      error = RunFileError{0, T("A phrase of the partial count cannot be added to the table.")};
      return false;
    }
    ++figures.held;
    // The subphrase passes read the node of every phrase without its first
    // words, as a count's table holds them; a trie of only some of the
    // records must make them.
    if (packed) continue;
    if (minFrequency > 1)
      for (size_t from = 1; from < ids.size(); ++from) paths.NodeOf(table, ids, from);
    paths.Done(ids);
  }
  if (source.failed()) {
    error = source.error();
    return false;
  }
  return true;
}

}  // namespace

bool ReadRunIntoTable(PhraseRunReader& run, PhraseTable& table, std::span<const int32_t> fileNumbers,
                      RunFileError& error) {
  HeldRecords figures;
  return ReadRecords(run, table, fileNumbers, 1, figures, error);
}

bool ReadRecordsIntoTable(PhraseRunReader& run, PhraseTable& table, std::span<const int32_t> fileNumbers,
                          int32_t minFrequency, HeldRecords& figures, RunFileError& error) {
  return ReadRecords(run, table, fileNumbers, minFrequency, figures, error);
}

bool ReadRecordsIntoTable(PhraseRunMerge& merge, PhraseTable& table, std::span<const int32_t> fileNumbers,
                          int32_t minFrequency, HeldRecords& figures, RunFileError& error) {
  return ReadRecords(merge, table, fileNumbers, minFrequency, figures, error);
}

bool ReadRecordsIntoTable(SlicedRunMerge& merge, PhraseTable& table, int32_t minFrequency, HeldRecords& figures,
                          RunFileError& error) {
  const bool read = ReadRecords(merge, table, {}, minFrequency, figures, error);
  figures.read += merge.recordsNotHeld();
  figures.cancelled = merge.cancelled();
  return read && !merge.cancelled();
}

bool ReadTableForCompletion(PhraseTable& table, int32_t minFrequency, const ReadRecordsFrom& read,
                            HeldRecords& figures, RunFileError& error, bool packedFirst) {
  bool packed = packedFirst;
  for (int32_t threshold : {std::max(minFrequency, 1), 1}) {
    if (packed) table.StartPackedRecords();
    packed = false;
    figures = HeldRecords{};
    if (!read(threshold, figures, error)) {
      table.ForgetPhrases();
      return false;
    }
    // Read with a threshold of 1, no two records are held apart.
    if (!figures.heldShareKeys) return true;
    // Listed phrases that share a key are placed by the key sort's run over
    // every record: the whole table is needed.
    table.ForgetPhrases();
  }
  return false;
}

}  // namespace quenlark
