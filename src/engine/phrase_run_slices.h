// Merging runs on all cores. The runs' order is cut into slices at records
// that begin blocks (the writers' RunBlockStart lists), each slice merged on
// a thread of its own from the blocks where it begins, and the merged
// records that reach a minimum frequency are handed on in order, one slice
// after another: what a single merge gives, filtered, in the same order.
// Or every merged record is written to one run, each slice encoded on the
// thread that merged it and the pieces written in order.
//
// The reader of the records (the table being filled, or the run's writer)
// is one thread; the slices ahead of it are merged meanwhile, a bounded
// number at a time, so that no more than a few slices' records wait in
// memory.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/phrase_run_file.h"
#include "engine/phrase_run_merge.h"

namespace quenlark {

class SlicedRunMerge {
 public:
  SlicedRunMerge() = default;
  SlicedRunMerge(const SlicedRunMerge&) = delete;
  SlicedRunMerge& operator=(const SlicedRunMerge&) = delete;
  ~SlicedRunMerge();

  // Opens the runs, with `blocks[k]` the blocks of records of run k, and
  // cuts their order into about `slices` slices. Merged records below
  // `minFrequency` are only counted. `cancel` (may be null) stops the
  // merging when set; `recordsMerged` (may be null) has the number of
  // merged records added to it as they are made.
  bool Open(const std::vector<std::filesystem::path>& runs, const std::vector<std::vector<RunBlockStart>>& blocks,
            int32_t minFrequency, size_t slices, const std::atomic<bool>* cancel = nullptr,
            std::atomic<uint64_t>* recordsMerged = nullptr);
  const std::vector<Text>& words() const { return whole_.words(); }
  size_t sliceCount() const { return slices_.size(); }

  // Instead of Next: writes every merged record to `writer`, opened on
  // words() and holding no record yet, and sets `records` to their number.
  // Returns false on failure (error() set when the runs failed, else the
  // writer's error) and when cancelled.
  bool WriteAll(PhraseRunWriter& writer, uint64_t& records);

  // The next merged record that reaches the minimum frequency, as
  // PhraseRunMerge::Next gives it. Slices not yet taken by another thread
  // are merged on the calling thread. Returns false at the end, on failure
  // and when cancelled.
  bool Next(RunRecord& record);
  bool failed() const { return failed_; }
  bool cancelled() const { return cancelled_; }
  const RunFileError& error() const { return error_; }
  // Merged records below the minimum frequency, in the slices read so far.
  int64_t recordsNotHeld() const { return notHeld_; }

 private:
  struct Slice {
    std::vector<uint64_t> startOffsets;  // by run
    const std::vector<uint32_t>* from = nullptr;
    const std::vector<uint32_t>* to = nullptr;
    // The held records, flattened: word count, ids, frequency, file count,
    // then file number and count per file.
    std::vector<uint32_t> held;
    // Or, written to a run, the records encoded for its writer.
    std::optional<RunRecordPiece> piece;
    uint64_t records = 0;
    int64_t notHeld = 0;
    bool done = false, failed = false;
    RunFileError error;
  };
  // Merges slice s (taken by the caller) into its held records.
  void MergeSlice(size_t s);
  // Takes and merges slices ahead of the reader until none is left.
  void HelpAhead();
  // Starts the helpers on the first read.
  void StartHelpers();
  // Makes the reader's slice merged: by the reader itself when no helper
  // has taken it, else waited for. False once the merge failed or was
  // cancelled.
  bool ReadySlice();
  // The reader goes on to the next slice.
  void LeaveSlice();

  PhraseRunMerge whole_;
  std::vector<std::vector<uint32_t>> bounds_;  // the first words of slices 1 on
  std::vector<Slice> slices_;
  int32_t minFrequency_ = 1;
  const std::atomic<bool>* cancel_ = nullptr;
  std::atomic<uint64_t>* recordsMerged_ = nullptr;
  const PhraseRunWriter* writer_ = nullptr;  // set while writing a run
  size_t helperCount_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;
  size_t reading_ = 0;    // the slice the reader is in
  size_t nextSlice_ = 0;  // the first slice no thread has taken (they go in order)
  size_t window_ = 2;     // slices merged ahead of the reader, at most
  std::atomic<bool> closing_{false};
  std::vector<std::thread> helpers_;

  size_t at_ = 0;  // the next value of the reading slice's held records
  int64_t notHeld_ = 0;
  bool failed_ = false, cancelled_ = false;
  RunFileError error_;
};

}  // namespace quenlark
