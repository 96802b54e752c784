/*
 * Merges sorted runs of phrase records into one sorted stream, joining the records that share a
 * phrase. Opening gives every run's words one common numbering, and a heap of source numbers then
 * keeps the run with the smallest current record at its front. Taking a record drains the runs
 * that hold the same phrase, advancing each one as it is used. A slice borrows the numbering and
 * order of an already opened merge, so it reads just its own range and needs that merge to outlive
 * it.
 */
#include "engine/phrase_run_merge.h"

#include <algorithm>
#include <limits>

namespace quenlark {

bool PhraseRunMerge::Open(const std::vector<std::filesystem::path>& runs) {
  sources_.clear();
  heap_.clear();
  words_.clear();
  whole_ = nullptr;
  from_ = to_ = nullptr;
  failed_ = false;
  error_ = RunFileError{};
  for (const std::filesystem::path& path : runs) {
    sources_.push_back(std::make_unique<Source>());
    if (!sources_.back()->reader.Open(path)) {
      // The error is copied out first, because clearing the sources destroys the reader that holds
      // it.
      error_ = sources_.back()->reader.error();
      failed_ = true;
      sources_.clear();
      return false;
    }
  }
  // Each run numbers its own words; the merged records use one numbering.
  for (const auto& source : sources_)
    words_.insert(words_.end(), source->reader.words().begin(), source->reader.words().end());
  std::sort(words_.begin(), words_.end());
  words_.erase(std::unique(words_.begin(), words_.end()), words_.end());
  // Every word of a run is in words_, so lower_bound finds its exact place. With merged words a,
  // b, d, a run that lists d, b gets toMerged 2, 1.
  for (const auto& source : sources_) {
    source->toMerged.clear();
    for (const Text& word : source->reader.words())
      source->toMerged.push_back(
          static_cast<uint32_t>(std::lower_bound(words_.begin(), words_.end(), word) - words_.begin()));
  }
  // The order works on merged ids, so it is built once the numbering is final and before
  // StartHeap, whose comparisons go through order().
  order_.emplace(words_);
  return StartHeap();
}

bool PhraseRunMerge::OpenSlice(const PhraseRunMerge& whole, std::span<const uint64_t> startOffsets,
                               const std::vector<uint32_t>* from, const std::vector<uint32_t>* to) {
  sources_.clear();
  heap_.clear();
  words_.clear();
  order_.reset();
  whole_ = &whole;
  from_ = from;
  to_ = to;
  failed_ = false;
  error_ = RunFileError{};
  for (size_t k = 0; k < whole.sources_.size() && k < startOffsets.size(); ++k) {
    // A run left out gets no source, so source numbers may differ from run numbers here. Their
    // relative order stays, and with it the tie-break in HeapLess.
    if (startOffsets[k] == kNotRead) continue;
    auto source = std::make_unique<Source>();
    source->mapping = &whole.sources_[k]->toMerged;
    if (!source->reader.OpenAtBlock(whole.sources_[k]->reader, startOffsets[k])) {
      error_ = source->reader.error();
      failed_ = true;
      sources_.clear();
      return false;
    }
    sources_.push_back(std::move(source));
  }
  return StartHeap();
}

bool PhraseRunMerge::StartHeap() {
  for (size_t k = 0; k < sources_.size(); ++k) {
    // A run with no record in range stays out of the heap without being an error; failed_ tells
    // the two cases apart.
    if (Advance(k)) {
      heap_.push_back(k);
      std::push_heap(heap_.begin(), heap_.end(), [this](size_t a, size_t b) { return HeapLess(a, b); });
    } else if (failed_) {
      return false;
    }
  }
  return true;
}

bool PhraseRunMerge::Advance(size_t k) {
  Source& source = *sources_[k];
  for (;;) {
    if (!source.reader.Next(source.current)) {
      if (source.reader.failed()) {
        error_ = source.reader.error();
        failed_ = true;
      }
      return false;
    }
    // Ids become merged ones before any comparison, since a run's own ids mean nothing to the
    // bounds or to other runs.
    for (uint32_t& w : source.current.words) w = (*source.mapping)[w];
    // A slice's runs are read from a block that may begin before it, and
    // stop where the next slice begins.
    if (from_ && order().Compare(source.current.words, *from_) < 0) continue;
    // Reaching the upper bound ends the run just as its last record would, with failed_ left
    // unset.
    return !to_ || order().Compare(source.current.words, *to_) < 0;
  }
}

bool PhraseRunMerge::HeapLess(size_t a, size_t b) const {
  // std::push_heap keeps the greatest first: the smallest record is made
  // the greatest. Runs with equal records go by their number.
  int order = this->order().Compare(sources_[a]->current.words, sources_[b]->current.words);
  // With equal records in runs 0 and 2, HeapLess(2, 0) is true, so run 0 ranks higher and is taken
  // first.
  return order != 0 ? order > 0 : a > b;
}

// Expects the heap to be in order except at its root. If the records rank 7, 3, 5, the root swaps
// with 3, giving 3, 7, 5, and stops as it has no children left.
void PhraseRunMerge::SiftDownFirst() {
  const size_t n = heap_.size();
  size_t i = 0;
  for (;;) {
    size_t top = i, left = 2 * i + 1, right = left + 1;
    if (left < n && HeapLess(heap_[top], heap_[left])) top = left;
    if (right < n && HeapLess(heap_[top], heap_[right])) top = right;
    if (top == i) return;
    std::swap(heap_[i], heap_[top]);
    i = top;
  }
}

bool PhraseRunMerge::Next(RunRecord& record) {
  if (failed_ || heap_.empty()) return false;
  auto less = [this](size_t a, size_t b) { return HeapLess(a, b); };
  bool first = true;
  int64_t frequency = 0;
  do {
    // The smallest record is the heap's first; its run moves on in place.
    size_t k = heap_.front();
    RunRecord& current = sources_[k]->current;
    frequency += current.frequency;
    if (first) {
      // Swapping avoids a copy; what lands in current is stale, and Advance below replaces it
      // before the heap compares this run again.
      record.words.swap(current.words);
      record.files.swap(current.files);
      first = false;
    } else {
      // Both lists ascend by file number.
      joined_.clear();
      size_t i = 0, j = 0;
      while (i < record.files.size() || j < current.files.size()) {
        if (j == current.files.size() ||
            (i < record.files.size() && record.files[i].fileNumber < current.files[j].fileNumber)) {
          joined_.push_back(record.files[i++]);
        } else if (i == record.files.size() || current.files[j].fileNumber < record.files[i].fileNumber) {
          joined_.push_back(current.files[j++]);
        } else {
          // The file is in both lists: the counts are added in 64 bits and capped, and both sides
          // move on so it is listed once.
          joined_.push_back(
              {record.files[i].fileNumber,
               static_cast<int32_t>(std::min<int64_t>(
                   PhraseTable::kMaxPerFileCount, int64_t{record.files[i].count} + current.files[j].count))});
          ++i;
          ++j;
        }
      }
      record.files.swap(joined_);
    }
    if (Advance(k)) {
      SiftDownFirst();
    } else if (failed_) {
      // The record is only partly joined at this point, so the caller must not use it after false.
      return false;
    } else {
      std::pop_heap(heap_.begin(), heap_.end(), less);
      heap_.pop_back();
    }
  } while (!heap_.empty() && order().Compare(sources_[heap_.front()]->current.words, record.words) == 0);
  // The sum stays in 64 bits until all runs are in, so it is capped here instead of overflowing.
  record.frequency = static_cast<int32_t>(std::min<int64_t>(frequency, std::numeric_limits<int32_t>::max()));
  // The table stops taking files in when a phrase has its most: the last
  // file it took keeps the one occurrence that brought it in.
  if (record.files.size() >= static_cast<size_t>(PhraseTable::kMaxFilesPerPhrase)) {
    // The list ascends, so the files with the lowest numbers are the ones kept.
    record.files.resize(static_cast<size_t>(PhraseTable::kMaxFilesPerPhrase));
    record.files.back().count = 1;
  }
  return true;
}

}  // namespace quenlark
