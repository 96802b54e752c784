// Scanning a file's lines on all cores. The lines a source queues are cut
// into batches; helper threads, each with a counting engine of its own,
// scan a batch into a table that only notes words, and the count's own
// engine then notes each batch's words in text order.
//
// Why the result is the one scanning line by line gives: the words, their
// ids (interned in the order they first occur) and the phrases counted at
// each word depend only on the text, except for the phrases that reach
// back past the start of a batch. A helper starts its batch with empty
// phrase windows, so only the batch's first words before phrases first end
// in it can miss such phrases; the count's engine, whose windows hold the
// words that ended the batch before, works those words' phrases out again
// as it notes them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/text.h"
#include "engine/count_settings.h"
#include "engine/distinct_estimate.h"
#include "engine/ignore_lists.h"
#include "engine/phrase_table.h"
#include "engine/run_state.h"

namespace quenlark {

class CountEngine;

// Lines of one file queued together, and what a helper found in them.
struct ScanBatch {
  static constexpr size_t kNoEnd = SIZE_MAX;

  // As the count had them when the batch was begun.
  CountSettings settings;
  RunState state;
  std::shared_ptr<const IgnoreLists> ignoreLists;
  uint64_t countGeneration = 0;
  // The lines one after another; line k ends at lineEnds[k], and the
  // phrases in progress end before it when endsBefore[k] is set.
  Text text;
  size_t characters = 0;  // the text's, kept when it is emptied after the scan
  std::vector<size_t> lineEnds;
  std::vector<uint8_t> endsBefore;

  // The helper that scanned it. A helper keeps its words from batch to
  // batch of a count (up to a bound), so that only the words it had not
  // met before need looking up in the count's table.
  size_t helper = 0;
  bool helperWordsRestarted = false;
  // The words noted, by the helper's ids, with the phrase lengths counted
  // at each; the ids in the order they first occur in the batch; the words
  // the helper met first in this batch, which have the ids from
  // `firstNewWord` on, one after another (word k ends at newWordEnds[k]).
  NotedWords wordIds, lengths;
  std::vector<uint32_t> idsInOrder;
  Text newWordChars;
  std::vector<uint32_t> newWordEnds;
  uint32_t firstNewWord = 0;
  size_t NewWordCount() const { return newWordEnds.size(); }
  TextView NewWord(size_t k) const {
    const uint32_t start = k == 0 ? 0 : newWordEnds[k - 1];
    return TextView(newWordChars).substr(start, newWordEnds[k] - start);
  }
  // Empties the batch for other lines; its buffers keep their room.
  void Reuse();
  // How many words were noted before phrases first ended (kNoEnd when they
  // never did), and how many of the last words were in progress at the end.
  size_t wordsBeforeFirstEnd = kNoEnd;
  int wordsInProgress = 0;
  int32_t occurrences = 0;  // words the scanner found, dropped ones too
  // The different phrases counted at the noted words from `estimatedFrom`
  // on (those that cannot reach back into the batch before), for the
  // running figure of phrases found.
  DistinctEstimate phrases;
  int64_t phraseOccurrences = 0;
  size_t estimatedFrom = 0;
  bool outOfMemory = false;
};

class ParallelScan {
 public:
  // Starts `helpers` threads (at least one).
  explicit ParallelScan(size_t helpers);
  ~ParallelScan();
  ParallelScan(const ParallelScan&) = delete;
  ParallelScan& operator=(const ParallelScan&) = delete;

  size_t helpers() const { return helpers_.size(); }
  // By helper: the count's word id of each of the helper's ids, kNoWord
  // until known. Kept by the count's thread as it notes the batches.
  static constexpr uint32_t kNoWord = UINT32_MAX;
  std::vector<uint32_t>& CountIdsOf(size_t helper) { return countIds_[helper]; }
  // Once every batch is taken back: the helpers let go of the words they
  // kept, which are the count's words again, once per helper.
  void ReleaseHelperWords();
  void Send(std::unique_ptr<ScanBatch> batch);
  // The oldest batch sent, once it is scanned, waiting for it up to
  // `timeout`; null when it is not scanned by then or none was sent.
  std::unique_ptr<ScanBatch> TakeOldest(std::chrono::milliseconds timeout);

 private:
  struct Helper;
  void Serve(Helper& helper);

  std::vector<std::unique_ptr<Helper>> helpers_;
  std::vector<std::vector<uint32_t>> countIds_;
  mutable std::mutex mutex_;
  std::condition_variable work_, scanned_;
  bool stopping_ = false;
  // Sent and waiting for a helper, oldest first.
  std::deque<ScanBatch*> waiting_;
  // Every batch not yet taken back, in the order sent, with whether it is
  // scanned.
  std::deque<std::pair<std::unique_ptr<ScanBatch>, bool>> sent_;
};

}  // namespace quenlark
