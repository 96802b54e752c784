// Merging partial count files (runs) into the records of one table: a k-way
// merge with a heap over the runs' current records.
//
// The runs are in PhraseRunOrder (phrase_run_file.h): the phrase table's key
// order, equal keys ordered by the phrase text. The merge yields each
// distinct phrase once in that order, so that what it gives is the whole
// table's records in the order its key sort lists them (up to the order of
// equal keys), and can be written as a run again for merges in a tree.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/text.h"
#include "engine/phrase_run_file.h"

namespace quenlark {

class PhraseRunMerge {
 public:
  // Opens every run and joins their words. Returns false with error() set
  // when a run cannot be read.
  bool Open(const std::vector<std::filesystem::path>& runs);
  // Merges one slice of the order of the runs `whole` has open (and must
  // keep open meanwhile): the records from `from` on (from the first when
  // null) up to, not including, `to` (to the end when null), both in merged
  // ids. Run k is read from its block of records at `startOffsets[k]`,
  // which must begin before `from`, or not at all when that is kNotRead.
  static constexpr uint64_t kNotRead = UINT64_MAX;
  bool OpenSlice(const PhraseRunMerge& whole, std::span<const uint64_t> startOffsets,
                 const std::vector<uint32_t>* from, const std::vector<uint32_t>* to);
  // The words of all runs, each once, by the ids the merged records use
  // (ascending code-point order of the words).
  const std::vector<Text>& words() const { return whole_ ? whole_->words_ : words_; }
  // The order of the runs, over those ids.
  const PhraseRunOrder& order() const { return whole_ ? *whole_->order_ : *order_; }
  // The merged id of each of run k's word ids.
  const std::vector<uint32_t>& mergedIds(size_t run) const { return sources_[run]->toMerged; }
  // The facts of each run, in the order of the runs given to Open.
  size_t runCount() const { return sources_.size(); }
  const std::string& facts(size_t run) const { return sources_[run]->reader.facts(); }
  // Replaces `record` with the next distinct phrase: its frequency is the
  // sum over the runs and its files are joined in ascending order of file
  // number, the counts of a file found in several runs added. The sums stop
  // where the phrase table's counts stop (kMaxPerFileCount per file, the
  // first kMaxFilesPerPhrase files), so the result is the table's for the
  // whole text. Returns false at the end (error() empty) or when a run
  // fails (error() names it).
  bool Next(RunRecord& record);
  bool failed() const { return failed_; }
  const RunFileError& error() const { return error_; }

 private:
  struct Source {
    PhraseRunReader reader;
    std::vector<uint32_t> toMerged;  // merged id of each of the run's word ids
    const std::vector<uint32_t>* mapping = &toMerged;  // toMerged, or the whole merge's
    RunRecord current;               // in merged ids
  };
  // Reads the next record of run `k`; false at its end or on failure.
  bool Advance(size_t k);
  bool HeapLess(size_t a, size_t b) const;
  // Puts the heap's first run where its new record belongs.
  void SiftDownFirst();

  std::vector<std::unique_ptr<Source>> sources_;
  std::vector<Text> words_;
  std::optional<PhraseRunOrder> order_;
  // A slice's whole merge, and its bounds.
  const PhraseRunMerge* whole_ = nullptr;
  const std::vector<uint32_t>* from_ = nullptr;
  const std::vector<uint32_t>* to_ = nullptr;
  // Starts the heap on every source's first record.
  bool StartHeap();
  // Runs with a current record; the first sorts last by HeapLess, so it
  // holds the smallest record.
  std::vector<size_t> heap_;
  std::vector<FileCount> joined_;
  bool failed_ = false;
  RunFileError error_;
};

}  // namespace quenlark
