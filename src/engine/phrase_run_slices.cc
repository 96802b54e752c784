/*
 * Splits the merge of several runs into slices, consecutive ranges of the phrase order, that
 * threads can merge independently. Helpers claim slices in ascending order and work ahead of a
 * single reader, which consumes them in that same order and merges a slice itself when nobody has
 * claimed it. The results go either into a run writer through WriteAll or out one by one through
 * Next, and Open must succeed before either. The mutex guards the claims, the reader's position
 * and each slice's done mark, and changed_ announces their changes.
 */
#include "engine/phrase_run_slices.h"

#include <algorithm>
#include <thread>

#include "engine/parallel_for.h"

namespace quenlark {

SlicedRunMerge::~SlicedRunMerge() {
  {
    // Set under the mutex so that a helper about to wait cannot miss it. A helper in the middle of
    // a slice notices at its next check, so the join may take that long.
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

bool SlicedRunMerge::Open(const std::vector<std::filesystem::path>& runs,
                          const std::vector<std::vector<RunBlockStart>>& blocks, int32_t minFrequency,
                          size_t slices, const std::atomic<bool>* cancel, std::atomic<uint64_t>* recordsMerged) {
  minFrequency_ = minFrequency;
  cancel_ = cancel;
  recordsMerged_ = recordsMerged;
  if (blocks.size() != runs.size()) {
    failed_ = true;
    error_ = RunFileError{0, T("The blocks of the partial count files are not known.")};
    return false;
  }
  // This merge is opened for its numbering, order and readers, which every slice shares; its own
  // records are not taken here.
  if (!whole_.Open(runs)) {
    failed_ = true;
    error_ = whole_.error();
    return false;
  }
  const PhraseRunOrder& order = whole_.order();
  // The first words of every block, in merged ids.
  std::vector<std::vector<std::vector<uint32_t>>> firstWords(runs.size());
  std::vector<std::pair<uint32_t, uint32_t>> all;  // run and block
  for (size_t k = 0; k < runs.size(); ++k) {
    const std::vector<uint32_t>& merged = whole_.mergedIds(k);
    for (const RunBlockStart& block : blocks[k]) {
      std::vector<uint32_t> words;
      for (uint32_t w : block.firstWords) {
        // The id is about to index the run's mapping, so blocks that belong to other runs are
        // refused here.
        if (w >= merged.size()) {
          failed_ = true;
          error_ = RunFileError{0, T("The blocks of the partial count files do not match their words.")};
          return false;
        }
        words.push_back(merged[w]);
      }
      firstWords[k].push_back(std::move(words));
      all.emplace_back(static_cast<uint32_t>(k), static_cast<uint32_t>(firstWords[k].size() - 1));
    }
  }
  auto key = [&](const std::pair<uint32_t, uint32_t>& at) -> const std::vector<uint32_t>& {
    return firstWords[at.first][at.second];
  };
  std::sort(all.begin(), all.end(), [&](const auto& a, const auto& b) { return order.Compare(key(a), key(b)) < 0; });
  // Slices of about as many blocks each; a slice begins where a block does.
  slices = std::clamp<size_t>(slices, 1, std::max<size_t>(all.size(), 1));
  for (size_t s = 1; s < slices; ++s) {
    // With 10 blocks and 4 slices, the bounds are the first words of sorted blocks 2, 5 and 7.
    const std::vector<uint32_t>& bound = key(all[all.size() * s / slices]);
    // Blocks of different runs may begin with the same phrase. Skipping a repeated bound keeps the
    // bounds strictly ascending, so there may be fewer slices than asked for.
    if (!bounds_.empty() && order.Compare(bounds_.back(), bound) >= 0) continue;
    bounds_.push_back(bound);
  }
  // The bounds are complete by now; the slices point into bounds_, so adding to it later could
  // leave those pointers dangling.
  slices_.resize(bounds_.size() + 1);
  for (size_t s = 0; s < slices_.size(); ++s) {
    Slice& slice = slices_[s];
    slice.from = s == 0 ? nullptr : &bounds_[s - 1];
    slice.to = s == bounds_.size() ? nullptr : &bounds_[s];
    for (size_t k = 0; k < runs.size(); ++k) {
      const std::vector<std::vector<uint32_t>>& starts = firstWords[k];
      uint64_t offset = PhraseRunMerge::kNotRead;
      if (!starts.empty()) {
        // The last block that begins at or before the slice, else the first.
        size_t b = 0;
        if (slice.from) {
          // Finds the first block that begins after the slice does. If blocks begin at 10, 20 and
          // 30 and the slice at 25, that is block 2, and reading starts from block 1, which may
          // hold records from 25 on.
          auto after = std::upper_bound(starts.begin(), starts.end(), *slice.from,
                                        [&](const std::vector<uint32_t>& from, const std::vector<uint32_t>& start) {
                                          return order.Compare(from, start) < 0;
                                        });
          b = after == starts.begin() ? 0 : static_cast<size_t>(after - starts.begin()) - 1;
        }
        // A run whose records all come after the slice has nothing in it.
        if (!slice.to || order.Compare(starts[b], *slice.to) < 0) offset = blocks[k][b].offset;
      }
      slice.startOffsets.push_back(offset);
    }
  }
  // The reader merges too, so one helper fewer than there are slices is enough, and a single slice
  // needs none.
  helperCount_ = std::min(WorkerCount(), slices_.size() - 1);
  // Limits how many merged slices can wait for the reader. With 3 helpers the window is 5, so
  // while slice 4 is read, helpers may claim up to slice 8.
  window_ = helperCount_ + 2;
  return true;
}

void SlicedRunMerge::StartHelpers() {
  // Next calls this for every record, so only the first call may start threads.
  if (helperCount_ == 0 || !helpers_.empty()) return;
  for (size_t h = 0; h < helperCount_; ++h) helpers_.emplace_back([this] { HelpAhead(); });
}

void SlicedRunMerge::HelpAhead() {
  for (;;) {
    size_t s = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] {
        return closing_ || nextSlice_ >= slices_.size() || nextSlice_ < reading_ + window_;
      });
      if (closing_ || nextSlice_ >= slices_.size()) return;
      // Claiming under the mutex gives each slice to exactly one thread, which then merges it
      // without the lock.
      s = nextSlice_++;
    }
    MergeSlice(s);
  }
}

void SlicedRunMerge::MergeSlice(size_t s) {
  Slice& slice = slices_[s];
  PhraseRunMerge merge;
  bool ok = merge.OpenSlice(whole_, slice.startOffsets, slice.from, slice.to);
  RunRecord record;
  uint64_t merged = 0;
  while (ok && merge.Next(record)) {
    // Progress is added in lots of 65536 to spare the shared counter, and the rest after the loop:
    // 70000 records count as 65536 and then 4464.
    if ((++merged & 0xFFFF) == 0) {
      if (recordsMerged_) recordsMerged_->fetch_add(0x10000, std::memory_order_relaxed);
      if ((cancel_ && cancel_->load(std::memory_order_relaxed)) || closing_) break;
    }
    if (writer_) {
      // Made at the first record, so a slice without records has no piece and WriteAll passes over
      // it.
      if (!slice.piece) slice.piece.emplace(*writer_);
      // A refused record fails the run when the piece is written.
      if (!slice.piece->Add(record)) break;
      ++slice.records;
      continue;
    }
    // The threshold applies only to records kept for Next; a written run gets rare phrases as
    // well.
    if (record.frequency < minFrequency_) {
      ++slice.notHeld;
      continue;
    }
    // Records lie flat as word count, word ids, frequency, file count, then file and count pairs.
    // Words 4, 9 with frequency 3, found twice in file 1 and once in file 5, become 2, 4, 9, 3, 2,
    // 1, 2, 5, 1. Next must read the same layout.
    std::vector<uint32_t>& out = slice.held;
    out.push_back(static_cast<uint32_t>(record.words.size()));
    out.insert(out.end(), record.words.begin(), record.words.end());
    out.push_back(static_cast<uint32_t>(record.frequency));
    out.push_back(static_cast<uint32_t>(record.files.size()));
    for (const FileCount& f : record.files) {
      out.push_back(static_cast<uint32_t>(f.fileNumber));
      out.push_back(static_cast<uint32_t>(f.count));
    }
  }
  if (recordsMerged_) recordsMerged_->fetch_add(merged & 0xFFFF, std::memory_order_relaxed);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (merge.failed()) {
      slice.failed = true;
      slice.error = merge.error();
    }
    // Set even after a failure or an early stop, or a reader waiting for this slice would never
    // wake.
    slice.done = true;
  }
  changed_.notify_all();
}

bool SlicedRunMerge::ReadySlice() {
  if (failed_ || cancelled_) return false;
  Slice& slice = slices_[reading_];
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Claims go in order, so equality means this slice is still free; otherwise a helper already
    // has it.
    if (nextSlice_ == reading_) {
      // No helper has come to it: the reader merges it itself.
      ++nextSlice_;
      // MergeSlice locks the same mutex when it finishes, so holding it here would deadlock.
      lock.unlock();
      MergeSlice(reading_);
    } else {
      changed_.wait(lock, [&] { return slice.done; });
    }
  }
  // Checked before the slice is used, because a cancelled merge may have stopped partway and still
  // be marked done.
  if (cancel_ && cancel_->load(std::memory_order_relaxed)) {
    cancelled_ = true;
    return false;
  }
  if (slice.failed) {
    failed_ = true;
    error_ = slice.error;
    return false;
  }
  return true;
}

void SlicedRunMerge::LeaveSlice() {
  Slice& slice = slices_[reading_];
  notHeld_ += slice.notHeld;
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  std::vector<uint32_t>().swap(slice.held);
  slice.piece.reset();
  at_ = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Moving the reader on shifts the window, which may let a waiting helper claim another slice.
    ++reading_;
  }
  changed_.notify_all();
}

bool SlicedRunMerge::WriteAll(PhraseRunWriter& writer, uint64_t& records) {
  records = 0;
  // Set before the helpers start, since MergeSlice looks at it to choose between pieces and held
  // records.
  writer_ = &writer;
  StartHelpers();
  while (reading_ < slices_.size()) {
    if (!ReadySlice()) return false;
    Slice& slice = slices_[reading_];
    // Pieces are added in slice order, which keeps the written run sorted although the slices may
    // finish in any order.
    if (slice.piece && !writer.AddPiece(*slice.piece)) return false;
    records += slice.records;
    LeaveSlice();
  }
  return true;
}

bool SlicedRunMerge::Next(RunRecord& record) {
  StartHelpers();
  for (;;) {
    if (failed_ || cancelled_ || reading_ >= slices_.size()) return false;
    // Position 0 means the slice has not been begun, so it is waited for once and not again for
    // each record.
    if (at_ == 0 && !ReadySlice()) return false;
    if (cancel_ && cancel_->load(std::memory_order_relaxed)) {
      cancelled_ = true;
      return false;
    }
    const std::vector<uint32_t>& held = slices_[reading_].held;
    if (at_ < held.size()) {
      const uint32_t words = held[at_++];
      record.words.assign(held.begin() + static_cast<std::ptrdiff_t>(at_),
                          held.begin() + static_cast<std::ptrdiff_t>(at_ + words));
      at_ += words;
      record.frequency = static_cast<int32_t>(held[at_++]);
      const uint32_t files = held[at_++];
      record.files.resize(files);
      for (uint32_t f = 0; f < files; ++f) {
        record.files[f] = {static_cast<int32_t>(held[at_]), static_cast<int32_t>(held[at_ + 1])};
        at_ += 2;
      }
      return true;
    }
    // The slice is used up or held nothing; the loop goes on to the next one, so empty slices do
    // not end the stream.
    LeaveSlice();
  }
}

}  // namespace quenlark
