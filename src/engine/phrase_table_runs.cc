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

#include "engine/phrase_run_file.h"
#include "engine/phrase_table.h"

namespace quenlark {

void PhraseTable::PhraseWordIds(int32_t i, std::vector<uint32_t>& out) const {
  WordsOfNode(NodeAt(i), out);
}

bool PhraseTable::AddCountedPhrase(std::span<const uint32_t> wordIds, int32_t frequency,
                                   std::span<const FileCount> files) {
  if (wordIds.empty() || frequency < 1 || files.size() > static_cast<size_t>(kMaxFilesPerPhrase)) return false;
  for (uint32_t w : wordIds)
    if (w >= words_.size()) return false;
  for (size_t k = 0; k < files.size(); ++k) {
    if (files[k].count < 1 || files[k].count > kMaxPerFileCount) return false;
    if (k > 0 && files[k].fileNumber <= files[k - 1].fileNumber) return false;
  }
  Settle();
  uint32_t id = kRootNode;
  for (uint32_t w : wordIds) id = ChildNode(id, w);
  if (nodes_[id].frequency != 0) return false;
  chainTextStart_.clear();
  Node& node = nodes_[id];
  node.frequency = frequency;
  node.listed = 1;
  if (!files.empty()) {
    node.lastFile = files.back().fileNumber;
    node.lastCount = files.back().count;
    node.numFiles = static_cast<uint16_t>(files.size());
    if (files.size() > 1) moreFiles_[id].assign(files.begin(), files.end() - 1);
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

Text FileNumberNotCovered() { return T("A file number of the partial count is not among its files."); }

}  // namespace

bool WriteTableAsRun(const PhraseTable& table, const std::filesystem::path& path,
                     std::span<const int32_t> fileNumbers, std::string_view facts, RunFileError& error) {
  const int32_t size = table.size();
  std::vector<Text> words(static_cast<size_t>(table.WordCount()));
  for (size_t w = 0; w < words.size(); ++w) words[w] = table.WordText(static_cast<uint32_t>(w));
  std::vector<std::vector<uint32_t>> phrases(static_cast<size_t>(size));
  for (int32_t i = 1; i <= size; ++i) table.PhraseWordIds(i, phrases[static_cast<size_t>(i - 1)]);
  PhraseRunOrder order(words);
  std::vector<int32_t> byRunOrder(static_cast<size_t>(size));
  std::iota(byRunOrder.begin(), byRunOrder.end(), 1);
  std::sort(byRunOrder.begin(), byRunOrder.end(), [&](int32_t a, int32_t b) {
    return order.Compare(phrases[static_cast<size_t>(a - 1)], phrases[static_cast<size_t>(b - 1)]) < 0;
  });

  PhraseRunWriter writer;
  if (!writer.Open(path, words, facts)) {
    error = writer.error();
    return false;
  }
  RunRecord record;
  for (int32_t i : byRunOrder) {
    record.words = std::move(phrases[static_cast<size_t>(i - 1)]);
    record.frequency = table.Frequency(i);
    record.files = table.Files(i);
    if (!fileNumbers.empty()) {
      // Files mapped to 0 were read only for the words before the part's
      // own: what was counted in them is another part's.
      std::erase_if(record.files, [&](const FileCount& f) {
        bool dropped = f.fileNumber >= 0 && static_cast<size_t>(f.fileNumber) < fileNumbers.size() &&
                       fileNumbers[static_cast<size_t>(f.fileNumber)] == 0;
        if (dropped) record.frequency -= f.count;
        return dropped;
      });
      if (record.frequency <= 0) continue;
    }
    if (!Renumber(record.files, fileNumbers)) {
      writer.Abandon();
      error = RunFileError{0, FileNumberNotCovered()};
      return false;
    }
    if (!writer.Add(record)) {
      error = writer.error();
      return false;
    }
  }
  if (!writer.Finish()) {
    error = writer.error();
    return false;
  }
  return true;
}

bool ReadRunIntoTable(PhraseRunReader& run, PhraseTable& table, std::span<const int32_t> fileNumbers,
                      RunFileError& error) {
  std::vector<uint32_t> toTable(run.words().size());
  for (size_t w = 0; w < toTable.size(); ++w) toTable[w] = table.WordId(run.words()[w]);
  RunRecord record;
  std::vector<uint32_t> ids;
  while (run.Next(record)) {
    ids.clear();
    for (uint32_t w : record.words) ids.push_back(toTable[w]);
    if (!Renumber(record.files, fileNumbers)) {
      error = RunFileError{0, FileNumberNotCovered()};
      return false;
    }
    if (!table.AddCountedPhrase(ids, record.frequency, record.files)) {
      error = RunFileError{0, T("A phrase of the partial count cannot be added to the table.")};
      return false;
    }
  }
  if (run.failed()) {
    error = run.error();
    return false;
  }
  return true;
}

}  // namespace quenlark
