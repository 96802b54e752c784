#include "engine/parallel_scan.h"

#include <algorithm>
#include <new>

#include <malloc.h>
#include <pthread.h>

#include "engine/count_engine.h"
#include "engine/parallel_for.h"
#include "engine/silent_front_end.h"

namespace quenlark {

namespace {

// Half a megabyte of text a batch: enough words that a batch's start costs
// little, few enough that a file of a few megabytes gives every helper
// several, so that the last batches end soon after the file is read.
constexpr size_t kBatchCharacters = size_t{1} << 17;
// A line this long (a piece of a longer one, most likely) is scanned on the
// count's thread: its copies on other cores would take more memory than
// the scan saves time.
constexpr size_t kLineScannedHere = size_t{1} << 18;
// The smallest batch the end of a file is cut into.
constexpr int64_t kLeastTailBatch = int64_t{1} << 14;
constexpr size_t kMaxScanHelpers = 16;
constexpr size_t kMaxCharactersInFlight = size_t{1} << 22;
// The helpers' words are forgotten past about this many in all (some
// 120 MB), so that a text of millions of different words is not held once
// per helper.
constexpr size_t kMaxHelpersWords = size_t{1} << 20;

}  // namespace

struct ParallelScan::Helper {
  size_t number = 0;
  SilentFrontEnd frontEnd;
  // Made afresh once a count's scan is over: its table keeps the room of
  // the words and noted words it held, tens of megabytes over all helpers.
  std::unique_ptr<CountEngine> engine = std::make_unique<CountEngine>(frontEnd);
  uint64_t countGeneration = 0;
  // By the helper's word id: the last batch the word occurred in.
  std::vector<uint32_t> lastBatch;
  uint32_t batchesScanned = 0;
  std::thread thread;
};

ParallelScan::ParallelScan(size_t helpers) {
  helpers = std::max<size_t>(helpers, 1);
  countIds_.resize(helpers);
  for (size_t k = 0; k < helpers; ++k) {
    helpers_.push_back(std::make_unique<Helper>());
    Helper& helper = *helpers_.back();
    helper.number = k;
    helper.thread = std::thread([this, &helper] {
      pthread_setname_np(pthread_self(), "quenlark-scan");
      Serve(helper);
    });
  }
}

ParallelScan::~ParallelScan() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (auto& helper : helpers_) helper->thread.join();
}

void ParallelScan::Send(std::unique_ptr<ScanBatch> batch) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.push_back(batch.get());
    sent_.emplace_back(std::move(batch), false);
  }
  work_.notify_one();
}

std::unique_ptr<ScanBatch> ParallelScan::TakeOldest(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto oldestScanned = [&] { return !sent_.empty() && sent_.front().second; };
  // Asking without waiting must not go through the condition's wait, which
  // costs a trip through the kernel even when it returns at once.
  if (timeout.count() == 0 ? !oldestScanned() : !scanned_.wait_for(lock, timeout, oldestScanned)) return nullptr;
  std::unique_ptr<ScanBatch> batch = std::move(sent_.front().first);
  sent_.pop_front();
  return batch;
}

void ParallelScan::ReleaseHelperWords() {
  // The helpers wait for work: nothing of theirs is in use.
  // Each helper's words are hundreds of thousands of small pieces, freed
  // on all cores.
  std::lock_guard<std::mutex> lock(mutex_);
  ParallelFor(helpers_.size(), [&](size_t h) {
    Helper& helper = *helpers_[h];
    helper.engine = std::make_unique<CountEngine>(helper.frontEnd);
    helper.lastBatch = std::vector<uint32_t>();
    helper.countGeneration = 0;
    countIds_[h] = std::vector<uint32_t>();
  });
}

void ParallelScan::Serve(Helper& helper) {
  for (;;) {
    ScanBatch* batch = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      work_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      batch = waiting_.front();
      waiting_.pop_front();
    }
    const bool newCount = batch->countGeneration != helper.countGeneration;
    helper.countGeneration = batch->countGeneration;
    try {
      CountEngine& engine = *helper.engine;
      batch->helper = helper.number;
      const size_t maxWords = std::max<size_t>(size_t{1} << 16, kMaxHelpersWords / helpers_.size());
      batch->helperWordsRestarted = newCount || static_cast<size_t>(engine.table.WordCount()) > maxWords;
      if (batch->helperWordsRestarted) {
        helper.lastBatch.clear();
        helper.batchesScanned = 0;
      }
      batch->firstNewWord = batch->helperWordsRestarted ? 0 : static_cast<uint32_t>(engine.table.WordCount());
      engine.ScanBatchLines(*batch, newCount, batch->helperWordsRestarted);
      // The words in the order they first occur in the batch, and the
      // texts of those the helper met first.
      const uint32_t stamp = ++helper.batchesScanned;
      helper.lastBatch.resize(static_cast<size_t>(engine.table.WordCount()), 0);
      for (uint32_t id : batch->wordIds) {
        if (helper.lastBatch[id] == stamp) continue;
        helper.lastBatch[id] = stamp;
        batch->idsInOrder.push_back(id);
      }
      for (uint32_t id = batch->firstNewWord; id < static_cast<uint32_t>(engine.table.WordCount()); ++id) {
        batch->newWordChars += engine.table.WordText(id);
        batch->newWordEnds.push_back(static_cast<uint32_t>(batch->newWordChars.size()));
      }
    } catch (const std::bad_alloc&) {
      batch->outOfMemory = true;
      helper.countGeneration = 0;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto& [sent, scanned] : sent_)
        if (sent.get() == batch) scanned = true;
    }
    scanned_.notify_all();
  }
}

void ScanBatch::Reuse() {
  ScanBatch emptied;
  auto keepRoom = [](auto& from, auto& to) {
    from.clear();
    to.swap(from);
  };
  keepRoom(text, emptied.text);
  keepRoom(lineEnds, emptied.lineEnds);
  keepRoom(endsBefore, emptied.endsBefore);
  keepRoom(wordIds, emptied.wordIds);
  keepRoom(lengths, emptied.lengths);
  keepRoom(idsInOrder, emptied.idsInOrder);
  keepRoom(newWordChars, emptied.newWordChars);
  keepRoom(newWordEnds, emptied.newWordEnds);
  *this = std::move(emptied);
}

// --- The count's side -----------------------------------------------------

bool CountEngine::QueuesLines() const {
  return !state.blnReadingWords && !state.blnStop && scanObserver_ == nullptr && !onWord && !onPhraseCounted &&
         notePhrasesInTable && state.intNumCommentMarkers == 0 && !state.blnCommentsPossible && WorkerCount() > 0;
}

void CountEngine::QueueLine(Text&& line, bool phrasesEndBefore) {
  if (line.size() >= kLineScannedHere) {
    // After the lines before it.
    if (phrasesEndBefore) ResetPhrases();
    ScanText(line);
    return;
  }
  if (filling_ && filling_->state.strCurrentInputFile != state.strCurrentInputFile) SendFillingBatch();
  if (!filling_) {
    if (!parallelScan_) parallelScan_ = std::make_unique<ParallelScan>(std::min(WorkerCount(), kMaxScanHelpers));
    if (!scanLists_) {
      // The first batch since the lines were last finished: the count's
      // word lists and settings are taken as they stand, and the helpers
      // start their words again.
      scanLists_ = std::make_shared<const IgnoreLists>(ignoreLists);
      ++scanGeneration_;
    }
    if (spareBatches_.empty()) {
      filling_ = std::make_unique<ScanBatch>();
    } else {
      filling_ = std::move(spareBatches_.back());
      spareBatches_.pop_back();
    }
    filling_->settings = settings;
    filling_->state = state;
    filling_->ignoreLists = scanLists_;
    filling_->countGeneration = scanGeneration_;
  }
  if (filling_->text.empty()) filling_->text.reserve(BatchCharacters() + 4096);
  filling_->text += line;
  filling_->lineEnds.push_back(filling_->text.size());
  filling_->endsBefore.push_back(phrasesEndBefore ? 1 : 0);
  if (filling_->text.size() >= BatchCharacters()) SendFillingBatch();
}

size_t CountEngine::BatchCharacters() const {
  if (queuedBatchCharacters > 0) return queuedBatchCharacters;
  // Near the end of a file, a share of what is left for each helper.
  size_t size = kBatchCharacters;
  if (charactersLeftToQueue > 0 && parallelScan_)
    size = static_cast<size_t>(std::clamp<int64_t>(
        charactersLeftToQueue / static_cast<int64_t>(parallelScan_->helpers() + 1), kLeastTailBatch,
        static_cast<int64_t>(kBatchCharacters)));
  // Whether the table is due to be written to disk is asked after each
  // batch, so under a small memory limit the batches are small: a
  // character of text adds at most about 72 bytes of phrases, and a batch
  // may pass the limit by an eighth of it.
  if (!spill.limited()) return size;
  return static_cast<size_t>(std::clamp<uint64_t>(spill.memoryLimit() / 576, 64, size));
}

bool CountEngine::LinesQueued() const { return filling_ != nullptr || batchesInFlight_ > 0; }

void CountEngine::SendFillingBatch() {
  filling_->state.strLine.clear();
  charactersInFlight_ += filling_->text.size();
  parallelScan_->Send(std::move(filling_));
  ++batchesInFlight_;
  while (JoinOldestBatch(false)) {
  }
  // A few batches ahead of the helpers, so that none waits for text; and
  // no more text waiting than a few batches' worth, as the pieces of a
  // long line may each be far longer than a batch.
  while (batchesInFlight_ > 0 && (batchesInFlight_ >= parallelScan_->helpers() + 2 ||
                                  charactersInFlight_ > kMaxCharactersInFlight))
    JoinOldestBatch(true);
}

void CountEngine::FinishQueuedLines() {
  if (joiningBatch_) return;
  if (filling_) SendFillingBatch();
  while (JoinOldestBatch(true)) {
  }
  spareBatches_.clear();
  if (scanLists_) {
    parallelScan_->ReleaseHelperWords();
    // The batches' text and words were many buffers of under a megabyte,
    // which the allocator keeps once freed; the table's build that follows
    // takes its memory afresh from the system. Handing them back takes a
    // while, so it runs beside the build.
    if (trimming_.valid()) trimming_.wait();
    trimming_ = std::async(std::launch::async, [] { malloc_trim(0); });
  }
  scanLists_.reset();
}

void CountEngine::DropQueuedLines() {
  filling_.reset();
  while (batchesInFlight_ > 0) {
    if (parallelScan_->TakeOldest(std::chrono::milliseconds(20))) --batchesInFlight_;
  }
  charactersInFlight_ = 0;
  scanLists_.reset();
}

bool CountEngine::JoinOldestBatch(bool wait) {
  if (batchesInFlight_ == 0) return false;
  std::unique_ptr<ScanBatch> batch;
  for (;;) {
    // The front end is heard before each batch waited for, as it is
    // between the lines scanned here.
    if (wait) YieldToWindowSystem();
    batch = parallelScan_->TakeOldest(std::chrono::milliseconds(wait ? 20 : 0));
    if (batch || !wait) break;
  }
  if (!batch) return false;
  --batchesInFlight_;
  charactersInFlight_ -= batch->characters;
  if (batch->outOfMemory) {
    DropQueuedLines();
    throw std::bad_alloc();
  }
  joiningBatch_ = true;
  NoteBatchWords(*batch);
  joiningBatch_ = false;
  // Making and freeing a batch's buffers for every batch, on two threads,
  // cost the count's thread more than noting its words.
  if (spareBatches_.size() < parallelScan_->helpers() + 4) {
    batch->Reuse();
    spareBatches_.push_back(std::move(batch));
  }
  return true;
}

void CountEngine::NoteBatchWords(const ScanBatch& batch) {
  // The count's ids of the helper's words: the words new to the count are
  // interned in the order they first occur, as scanning line by line does.
  std::vector<uint32_t>& ids = parallelScan_->CountIdsOf(batch.helper);
  if (batch.helperWordsRestarted) ids.clear();
  ids.resize(batch.firstNewWord + batch.NewWordCount(), ParallelScan::kNoWord);
  // The new words are looked up in the order they have their ids, which
  // lie all over the table's index: each is asked of the memory a few
  // words ahead, its slot first and then the word found there.
  const size_t fresh = batch.NewWordCount();
  newWordHashes_.resize(fresh);
  for (size_t k = 0; k < fresh; ++k) newWordHashes_[k] = PhraseTable::WordHash(batch.NewWord(k));
  constexpr size_t kSlotAhead = 16, kWordAhead = 8;
  for (size_t k = 0; k < std::min(fresh, kSlotAhead); ++k) table.FetchWordSlot(newWordHashes_[k]);
  for (uint32_t id : batch.idsInOrder) {
    if (ids[id] != ParallelScan::kNoWord) continue;
    const size_t k = id - batch.firstNewWord;
    if (k + kSlotAhead < fresh) table.FetchWordSlot(newWordHashes_[k + kSlotAhead]);
    if (k + kWordAhead < fresh) table.FetchWordAtSlot(newWordHashes_[k + kWordAhead]);
    ids[id] = table.WordId(batch.NewWord(k), newWordHashes_[k]);
  }
  const bool checkWords = ChecksWordsToIgnore();
  auto enter = [&](size_t k) {
    uint32_t id = ids[batch.wordIds[k]];
    EnterWindow(id, static_cast<uint32_t>(table.WordText(id).size()), checkWords && WordIdIgnored(id));
  };
  const size_t count = batch.wordIds.size();
  const size_t windows = static_cast<size_t>(windowSize_);
  // The words before phrases first end in the batch, while their windows
  // are not full: their phrases may begin in the batch before.
  const size_t reachingBack =
      windowFill_ > 0 ? std::min({batch.wordsBeforeFirstEnd, count, windows > 0 ? windows - 1 : 0}) : 0;
  const Text file = state.strCurrentInputFile;
  state.strCurrentInputFile = batch.state.strCurrentInputFile;
  const size_t end = windows;
  const PhraseTable::LogMark batchStart = table.NextLogMark();
  bool fileNoted = false;
  size_t k = 0;
  // Word by word while phrases may reach back and until the file is noted;
  // the rest in one go.
  for (; k < count && (k < reachingBack || !fileNoted); ++k) {
    uint32_t counted = batch.lengths[k];
    if (k < reachingBack) {
      enter(k);
      counted = CountedLengths(windowChars_.data() + end, windowIgnored_.data() + end, windowFill_);
    }
    if (counted != 0 && !fileNoted) {
      // The batch's file is noted at its first phrase, once.
      NoteFirstPhrase();
      if (state.blnSourceIsFolder) NoteCurrentFile();
      fileNoted = true;
    }
    table.LogWord(ids[batch.wordIds[k]], counted, state.lngCurrentFileNumber);
  }
  if (k < count) {
    notedIds_.resize(count - k);
    for (size_t j = k; j < count; ++j) notedIds_[j - k] = ids[batch.wordIds[j]];
    table.LogWords(notedIds_, std::span<const uint32_t>(batch.lengths).subspan(k), state.lngCurrentFileNumber);
  }
  state.strCurrentInputFile = file;
  table.TakeEstimate({batchStart.position + batch.estimatedFrom, batchStart.restarts}, batch.phrases,
                     batch.phraseOccurrences);
  // The windows as the batch left them.
  if (batch.wordsBeforeFirstEnd == ScanBatch::kNoEnd) {
    for (size_t k = std::max(reachingBack, count > windows ? count - windows : 0); k < count; ++k) enter(k);
  } else {
    windowFill_ = 0;
    for (size_t k = count - static_cast<size_t>(batch.wordsInProgress); k < count; ++k) enter(k);
  }
  state.lngTotalNumOccurrences += batch.occurrences;
  // Whether the table is due to be written to disk is asked once a batch.
  wordsSinceSpillCheck_ += static_cast<uint32_t>(std::min<size_t>(count, UINT32_MAX));
  if (spill.limited() && wordsSinceSpillCheck_ >= spill.checkInterval()) SpillIfDue();
}

// --- A helper's side -------------------------------------------------------

void CountEngine::ScanBatchLines(ScanBatch& batch, bool newCount, bool forgetWords) {
  settings = batch.settings;
  state = batch.state;
  // The count's engine notes the files and hears the stops.
  state.blnStop = false;
  state.blnSourceIsFolder = false;
  state.lngCurrentFileNumber = 0;
  state.lngTotalNumOccurrences = 0;
  if (newCount) {
    ignoreLists = *batch.ignoreLists;
    ResetWordCaches();
  }
  SizePhraseWindows();
  // The count's engine shows the first phrase found; here it would count
  // the words noted so far, and they must stay noted.
  phraseCounted_ = true;
  if (forgetWords) {
    wordState_.clear();
    table.Reset();
    table.KeepNotedWords();
  }
  wordsBeforeFirstEnd_ = ScanBatch::kNoEnd;
  batch.characters = batch.text.size();
  size_t start = 0;
  for (size_t k = 0; k < batch.lineEnds.size(); ++k) {
    if (batch.endsBefore[k]) ResetPhrases();
    ScanText(TextView(batch.text).substr(start, batch.lineEnds[k] - start));
    start = batch.lineEnds[k];
  }
  batch.wordsBeforeFirstEnd = wordsBeforeFirstEnd_;
  batch.wordsInProgress = windowFill_;
  batch.occurrences = state.lngTotalNumOccurrences;
  batch.estimatedFrom = std::min({batch.wordsBeforeFirstEnd, static_cast<size_t>(windowSize_ - 1), table.NotedWordCount()});
  table.EstimateNotedPhrases(batch.estimatedFrom, batch.phrases, batch.phraseOccurrences);
  table.TakeNotedWords(batch.wordIds, batch.lengths);
  batch.text.clear();
  state.strLine = Text();
}

}  // namespace quenlark
