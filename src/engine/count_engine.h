// The counting engine: settings, run state, the phrase table and the output
// box of one main window, and the operations that turn text into counted
// phrases. Single-threaded; the long loops yield to the front end and then
// test `state.blnStop`.
//
// How a source feeds text (files and folders line by line, the clipboard as
// one text):
//   engine.BeginCount();               // once, after `settings` is filled
//   engine.ResetPhraseTable();         // a source resets the table
//   SetCommentMarkers(engine.state, kind) (or SetFileKind in the sources)
//   state.intWithinComment = -1;       // before the first line of a file
//   for each line: lower-case it unless case is significant (LowerCaseFull),
//     ResetPhrases() when "end of line" is ticked, then ScanText(line);
//   after the last line: CompleteCount (count_driver.h).
// Folder counts set `state.blnSourceIsFolder`, `state.lngCurrentFileNumber`
// = 0 before scanning and `state.strCurrentInputFile` before each file; the
// table then records the files each phrase occurs in.
//
// Reading a word list uses the same scanner: set `state.blnReadingWords`,
// SetCommentMarkers(state, "C"), settings.AllowedExtraChars =
// strAllPossibleExtraChars + "~?", ResetPhraseTable(), and ScanText() every
// lower-cased, trimmed line; the distinct words are then table.Phrase(1 ..
// table.size()) in ascending order.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/count_settings.h"
#include "engine/front_end.h"
#include "engine/ignore_lists.h"
#include "engine/output_box.h"
#include "engine/pattern_matcher.h"
#include "engine/phrase_spill.h"
#include "engine/phrase_table.h"
#include "engine/run_state.h"
#include "engine/scan_observer.h"
#include "engine/status_labels.h"

namespace quenlark {

class ParallelScan;
struct ScanBatch;

class CountEngine {
 public:
  explicit CountEngine(FrontEnd& frontEnd);
  ~CountEngine();
  CountEngine(const CountEngine&) = delete;
  CountEngine& operator=(const CountEngine&) = delete;

  FrontEnd& frontEnd() { return frontEnd_; }

  CountSettings settings;
  RunState state;
  // The words to ignore, filled by the word lists; empty lists when not set.
  IgnoreLists ignoreLists;
  PhraseTable table;
  // Writes the table to disk when a memory limit is set and the count's
  // phrases would pass it (off by default).
  PhraseSpill spill;
  FileNameList fileNameList;
  OutputBox output;
  StatusLabels labels;

  // --- Start of a count ------------------------------------------------
  // Derives AllowedExtraChars, blnThereAreWordsToIgnore and IgnoreMode from
  // the settings, clears blnReadingWords, blnCharacterEntitiesPossible,
  // blnListingAfterStop and lngTotalNumOccurrences, and sizes and empties
  // the phrase windows.
  void BeginCount();
  // Empties the phrase table and the file-name list (lngNumWords = 0).
  void ResetPhraseTable();

  // --- Scanning --------------------------------------------------------
  // strLine = text + one blank, then ScanLine().
  void ScanText(TextView text);
  // Scans `state.strLine` from its start, handing every word to GetWords2
  // (counting) or AddWordToList (reading a word list). Returns at the end of
  // the text or when a stop is requested.
  void ScanLine();
  // The word at lngLP, possibly empty; lngLP is advanced past it.
  Text ExtractWord();
  // Lines of a file scanned on all cores (parallel_scan.cc): while
  // QueuesLines() holds, a source hands each prepared line to QueueLine
  // instead of ScanText, with whether the phrases in progress end before
  // it. The lines are scanned in batches by helpers, and each batch's words
  // are noted in the table in text order, as ScanText would have noted
  // them. Anything that scans, resets or reads the table here first waits
  // for the lines queued (FinishQueuedLines), so that nothing else sees
  // the difference.
  bool QueuesLines() const;
  void QueueLine(Text&& line, bool phrasesEndBefore);
  void FinishQueuedLines();
  // How many characters of lines make a batch; 0 for the count's own
  // choice. The tests cut a text into many small batches.
  size_t queuedBatchCharacters = 0;
  // About how many characters of the file are still to be queued (0 when
  // not known): the last batches of a file are cut smaller, so that the
  // helpers end them soon after the file is read.
  int64_t charactersLeftToQueue = 0;
  // Room for the words of a text of about this many bytes, so that the
  // noted words are not moved again and again as they grow.
  void ReserveNotedWords(int64_t bytes);
  // Cleaning steps of the scanner, exposed for the sources and the tests.
  static Text PrepareLine(TextView text, bool counting);
  static Text ReplaceDoubleHyphens(TextView text);
  static Text DecodeCharacterEntities(TextView text);
  static int32_t EntityLength(TextView text);
  int16_t FindCommentStart() const;
  void SkipComment();

  // --- Phrase assembly -------------------------------------------------
  // Receives one word (non-empty) and counts the phrases that end with it.
  void GetWords2(const Text& word);
  // Ends the phrases in progress.
  void ResetPhrases();
  // Word-to-ignore tests on a phrase whose words are joined by "+".
  bool ClassifyPhraseWords(TextView phrase, bool stopAtFirst);
  Text StripPhrase(TextView phrase);
  bool PhraseAllowed(TextView phrase);
  bool AnyWordToIgnore(TextView phrase) { return ClassifyPhraseWords(phrase, true); }
  // One flag per word of the phrase last classified, true for a word to ignore.
  const std::vector<bool>& WordFlags() const { return wordFlags_; }
  // True when the (lower-cased) word is a word to ignore: in the lists or by
  // one of the ignore-word rules.
  bool IsWordToIgnore(TextView word);

  // --- Phrase table ----------------------------------------------------
  // Counts one phrase (words joined by blanks) or, when reading a word list,
  // one word; applies the 100-character limit and, in folder counts, notes
  // the current file.
  void AddWordToList(TextView phrase);
  // Starts a new file number when the current input file differs from the
  // last one noted (folder counts).
  void NoteCurrentFile();

  // --- Counting the noted words -----------------------------------------
  // The scanner only notes words; the phrase table counts them in one build
  // on all cores when it is next read, which takes seconds for a corpus of
  // millions of words and cannot yield. CountNotedWords runs that build on a
  // thread of its own and yields meanwhile, so that a stop request is heard
  // at once. True when the counts are made. False when a stop was requested
  // first: the build then goes on in the background, and every later use of
  // the table waits for it (FinishNotedWords; ResetPhraseTable, BeginCount
  // and the destructor call it). While it runs, `state.blnCountingNotedWords`
  // is set and nothing but this engine's own thread may yield.
  bool CountNotedWords();
  void FinishNotedWords();

  // --- A count under a memory limit --------------------------------------
  // What a count is doing, for a progress display: noting the words of the
  // source, writing its table to disk, merging what it wrote, or completing.
  enum class Phase : uint8_t { kNoting, kSpilling, kMerging, kCompleting };
  Phase phase() const { return phase_.load(std::memory_order_relaxed); }
  void SetPhase(Phase phase) { phase_.store(phase, std::memory_order_relaxed); }
  // After the noted words are counted: when the count wrote its table to
  // disk, writes the rest too, merges the runs and reads back the phrases
  // the completion can list (PhraseSpill::ReadBack), on a thread of its own
  // while this one yields. True when the table is ready (also when nothing
  // was written); false after a stop (the runs are kept for another try)
  // or a failure (SpillFailed).
  bool GatherSpilledPhrases();
  // A run could not be written or read back: the count was stopped, and
  // SpillError() says why.
  bool SpillFailed() const { return spillFailed_; }
  const Text& SpillError() const { return spillError_; }
  // The phrases counted but not held in the table: below the minimum
  // frequency of a count that wrote its table to disk, or of one whose
  // completion left them out (HoldOnlyListablePhrases).
  int64_t PhrasesNotHeld() const { return recordsNotHeld_ + table.RecordsLeftOut(); }
  // The completion's count of the noted words keeps only the phrases that
  // reach the minimum frequency, unless the table was written to disk,
  // where every phrase goes into the merge.
  void HoldOnlyListablePhrases();
  // A count that writes a partial count instead of completing holds every
  // phrase: under a memory limit it writes its table to disk as soon as all
  // of them would pass the limit.
  void HoldEveryPhrase() { holdEveryPhrase_ = true; }
  // A table read back from a partial count file that held more phrases.
  void NotePhrasesNotHeld(int64_t phrases) { recordsNotHeld_ = phrases; }

  // --- Completion ------------------------------------------------------
  void SortPhrasesByKey();
  void MarkListedPhrases();
  // Returns false when a stop was requested during the pass.
  bool ExcludeRedundantSubphrases();
  void ComputePhraseStatistics();
  void BuildFrequencyChain();

  // Observers for tests and diagnostics: every word the scanner hands to
  // phrase assembly, and every phrase counted, in order. Empty by default.
  std::function<void(const Text&)> onWord;
  std::function<void(const Text&)> onPhraseCounted;
  // A watcher of the count's lines, words and phrases (not of the reading of
  // a word list); null by default.
  void WatchScan(ScanObserver* observer) {
    scanObserver_ = observer;
    watchedLength_ = observer ? observer->WatchedPhraseLength() : 0;
  }
  ScanObserver* scanObserver() const { return scanObserver_; }
  // Off while a watcher reads a source again for itself: the phrases are
  // told to the watcher and not noted in the table.
  bool notePhrasesInTable = true;

  // Yields to the front end; a stop request there sets state.blnStop.
  // (Called several times per word: kept inline.)
  void YieldToWindowSystem() {
    frontEnd_.Yield();
    if (frontEnd_.StopRequested()) state.blnStop = true;
  }
  // Clears blnStop and tells the front end that the stop was handled.
  void ClearStop();

 private:
  friend class ParallelScan;
  bool ClassifyWord(const Text& lowered);
  // Word-character tests by byte code for the current extra characters.
  void RefreshWordTables();
  std::array<bool, 256> wordChar_{};
  std::array<bool, 256> wordStart_{};
  Text wordTablesFor_;
  bool wordTablesValid_ = false;
  bool WordIdIgnored(uint32_t wordId);
  void DeliverWord(const Text& word);
  void CountPhraseNode(uint32_t node);
  void ResetWordCaches();

  FrontEnd& frontEnd_;
  std::future<void> notedWordsBuild_;
  // Runs `work` on a thread of its own and yields until it ends. A stop is
  // heard, and told to the work through `cancelOnStop` when given; without
  // it the work runs to its end.
  void RunWhileYielding(const std::function<void()>& work, std::atomic<bool>* cancelOnStop = nullptr);
  // Writes the table to disk when it has grown past the memory limit.
  void SpillIfDue();
  uint32_t wordsSinceSpillCheck_ = 0;
  bool spillFailed_ = false;
  bool holdEveryPhrase_ = false;
  // About how many words the source holds, from its size (ReserveNotedWords).
  uint64_t expectedWords_ = 0;
  Text spillError_;
  int64_t recordsNotHeld_ = 0;
  std::atomic<Phase> phase_{Phase::kNoting};
  PatternMatcher matcher_;
  // The comment region being skipped was found at the scan position (not
  // carried over from the previous line).
  bool regionOpensHere_ = false;
  // A phrase was counted through AddWordToList rather than phrase assembly.
  bool countedOutsideAssembly_ = false;
  std::vector<bool> wordFlags_;
  // For the scan observer: where the word being delivered starts in the
  // line, and the line ends that cleaning the line turned into blanks.
  size_t deliveredWordStart_ = 0;
  ScanObserver* scanObserver_ = nullptr;
  int watchedLength_ = 0;  // the observer's one length of phrase, 0 for all
  std::vector<size_t> lineEnds_;

  // The phrase windows: the words received since the last reset, at most
  // intMaxNumWordsInPhrase of them.
  int windowSize_ = 0;
  int windowFill_ = 0;
  std::vector<uint32_t> windowWords_;   // the last words, newest last
  std::vector<uint8_t> windowIgnored_;  // flags of the words in windowWords_
  std::vector<uint32_t> windowChars_;   // their lengths in characters
  std::vector<uint8_t> wordState_;      // per word id: 0 unknown, 1 kept, 2 ignored
  // A phrase was counted since the table was emptied.
  bool phraseCounted_ = false;
  // The phrase of the last `length` words of the windows.
  Text WindowPhrase(int length) const;
  // Whether the mode counts phrases by the words to ignore they hold.
  bool ChecksWordsToIgnore() const;
  // Bit L set for every phrase of the newest L of `fill` words that the
  // settings count; chars[-k] and ignored[-k] belong to the k-th newest.
  uint32_t CountedLengths(const uint32_t* chars, const uint8_t* ignored, int fill) const;
  // Sizes and empties the phrase windows for the settings' longest phrase.
  void SizePhraseWindows();
  // Takes a word into the phrase windows.
  void EnterWindow(uint32_t wordId, uint32_t characters, bool ignored);
  // Notes the word in the table, writing the table to disk when due.
  void NoteWord(uint32_t wordId, uint32_t countedLengths);
  // The first phrase of a count shows the phrase counter.
  void NoteFirstPhrase();
  // The helpers of QueueLine and the batch being filled (parallel_scan.cc).
  std::unique_ptr<ParallelScan> parallelScan_;
  std::unique_ptr<ScanBatch> filling_;
  // Batches taken back, kept with their buffers' room for the next lines.
  std::vector<std::unique_ptr<ScanBatch>> spareBatches_;
  size_t batchesInFlight_ = 0;
  size_t charactersInFlight_ = 0;
  size_t BatchCharacters() const;
  // The word lists the helpers scan with, taken when the first line since
  // the last FinishQueuedLines is queued; a new generation each time.
  std::shared_ptr<const IgnoreLists> scanLists_;
  uint64_t scanGeneration_ = 0;
  bool joiningBatch_ = false;
  // The allocator handing back the scan's freed buffers.
  std::future<void> trimming_;
  // The hashes of a batch's new words, as they are interned.
  std::vector<uint32_t> newWordHashes_;
  // A batch's words in the count's ids, noted in one go.
  std::vector<uint32_t> notedIds_;
  bool LinesQueued() const;
  void SendFillingBatch();
  // Forgets the lines queued, as a new count does.
  void DropQueuedLines();
  // Notes the words of the oldest batch once it is scanned; with `wait`,
  // waits for it (yielding). False when no batch is queued.
  bool JoinOldestBatch(bool wait);
  void NoteBatchWords(const ScanBatch& batch);
  // A helper's side: takes the settings and state a batch was queued
  // with (and, for a new count, its word lists), then scans its lines into
  // its table, which keeps only the words from the batches before.
  void ScanBatchLines(ScanBatch& batch, bool newCount, bool forgetWords);
  // Words noted before the phrases in progress first ended (a helper's).
  size_t wordsBeforeFirstEnd_ = SIZE_MAX;
  // Whether a lower-cased word is a word to ignore, as first decided.
  std::unordered_map<Text, bool> ignoreCache_;
  // The entries of the words-to-ignore file that hold a wildcard.
  std::vector<Text> wildcardFileEntries_;
};

}  // namespace quenlark
