#include "engine/count_engine.h"

#include <algorithm>
#include <chrono>

#include <malloc.h>

#include "base/number_format.h"
#include "engine/character_rules.h"
#include "engine/parallel_scan.h"

namespace quenlark {

CountEngine::CountEngine(FrontEnd& frontEnd)
    : output(&frontEnd), labels(&frontEnd), frontEnd_(frontEnd) {
  BeginCount();
  state.blnListingAfterStop = false;
}

CountEngine::~CountEngine() {
  DropQueuedLines();
  FinishNotedWords();
  if (trimming_.valid()) trimming_.wait();
}

bool CountEngine::CountNotedWords() {
  using namespace std::chrono_literals;
  FinishQueuedLines();
  if (!notedWordsBuild_.valid()) {
    if (!table.CountsPending()) return true;
    state.blnCountingNotedWords = true;
    notedWordsBuild_ = std::async(std::launch::async, [this] { (void)table.size(); });
    // A stop requested as the last line was scanned is heard at once.
    YieldToWindowSystem();
    if (state.blnStop) return false;
  }
  // A build of a few hundred thousand words ends before the first yield.
  while (notedWordsBuild_.wait_for(20ms) != std::future_status::ready) {
    YieldToWindowSystem();
    if (state.blnStop) return false;
  }
  FinishNotedWords();
  return true;
}

void CountEngine::HoldOnlyListablePhrases() {
  if (spill.HasRuns() || spillFailed_) return;
  table.HoldOnlyPhrasesReaching(settings.intMFPThresholdFrequency);
}

void CountEngine::FinishNotedWords() {
  if (!notedWordsBuild_.valid()) return;
  notedWordsBuild_.get();
  state.blnCountingNotedWords = false;
}

void CountEngine::RunWhileYielding(const std::function<void()>& work, std::atomic<bool>* cancelOnStop) {
  using namespace std::chrono_literals;
  const bool wasCounting = state.blnCountingNotedWords;
  state.blnCountingNotedWords = true;
  std::future<void> done = std::async(std::launch::async, work);
  while (done.wait_for(20ms) != std::future_status::ready) {
    YieldToWindowSystem();
    if (state.blnStop && cancelOnStop) cancelOnStop->store(true);
  }
  done.get();
  state.blnCountingNotedWords = wasCounting;
}

void CountEngine::SpillIfDue() {
  wordsSinceSpillCheck_ = 0;
  const int32_t heldFrom = holdEveryPhrase_ ? 1 : settings.intMFPThresholdFrequency;
  if (spillFailed_ || !spill.Due(table, heldFrom, expectedWords_)) return;
  SetPhase(Phase::kSpilling);
  bool written = false;
  RunWhileYielding([&] { written = spill.WriteRuns(table); });
  SetPhase(Phase::kNoting);
  if (!written) {
    // Nothing more can be noted: the count ends with the reason.
    spillFailed_ = true;
    spillError_ = spill.error();
    spill.RemoveRuns();
    state.blnStop = true;
  }
}

bool CountEngine::GatherSpilledPhrases() {
  if (spillFailed_) return false;
  if (!spill.HasRuns()) {
    SetPhase(Phase::kCompleting);
    return true;
  }
  bool written = true;
  if (table.size() > 0) {
    SetPhase(Phase::kSpilling);
    RunWhileYielding([&] { written = spill.WriteRun(table); });
  }
  bool read = false;
  if (written) {
    SetPhase(Phase::kMerging);
    table.SetCompletionMemory(spill.memoryLimit(), spill.folder());
    std::atomic<bool> cancel{false};
    RunWhileYielding(
        [&] { read = spill.ReadBack(table, settings.intMFPThresholdFrequency, cancel, recordsNotHeld_); },
        &cancel);
    // Stopped: the runs stay for a listing of what was found.
    if (!read && cancel.load() && spill.error().empty()) return false;
  }
  SetPhase(Phase::kCompleting);
  if (!written || !read) {
    spillFailed_ = true;
    spillError_ = spill.error();
    spill.RemoveRuns();
    return false;
  }
  // The phrases are in the table now.
  spill.RemoveRuns();
  return true;
}

void CountEngine::ReserveNotedWords(int64_t bytes) {
  // About one word in six bytes, and a tenth more for a text of shorter
  // words (the Brown corpus has one in 5.9), as growing the room copies it.
  // The room counts towards a memory limit, so it takes at most a quarter
  // of one (12 bytes a word).
  uint64_t words = static_cast<uint64_t>(std::max<int64_t>(bytes, 0)) / 6;
  words += words / 10;
  expectedWords_ = words;
  if (spill.limited()) words = std::min<uint64_t>(words, spill.memoryLimit() / 48);
  table.ReserveLog(static_cast<size_t>(words));
}

void CountEngine::ClearStop() {
  state.blnStop = false;
  frontEnd_.StopHandled();
}

void CountEngine::ResetWordCaches() {
  wordState_.clear();
  ignoreCache_.clear();
  wildcardFileEntries_.clear();
  int32_t n = std::min<int32_t>(ignoreLists.lngNumWordsToIgnore,
                                static_cast<int32_t>(ignoreLists.WordsToIgnore.size()));
  for (int32_t i = 0; i < n; ++i) {
    const Text& entry = ignoreLists.WordsToIgnore[static_cast<size_t>(i)];
    if (entry.find_first_of(U"~?") != Text::npos) wildcardFileEntries_.push_back(entry);
  }
}

void CountEngine::BeginCount() {
  DropQueuedLines();
  FinishNotedWords();
  settings.AllowedExtraChars = BuildAllowedExtraChars(settings);
  settings.blnThereAreWordsToIgnore = ignoreLists.ThereAreWordsToIgnore();
  state.IgnoreMode = DeriveIgnoreMode(settings);
  state.blnReadingWords = false;
  state.blnCharacterEntitiesPossible = false;
  state.blnListingAfterStop = false;
  state.lngTotalNumOccurrences = 0;
  SizePhraseWindows();
  ResetWordCaches();
}

void CountEngine::SizePhraseWindows() {
  // Phrases are at most 25 words long; the table notes up to 31.
  windowSize_ = std::clamp<int>(settings.intMaxNumWordsInPhrase, 1, PhraseTable::kMaxLoggedLength);
  windowFill_ = 0;
  windowWords_.assign(static_cast<size_t>(windowSize_), 0);
  windowIgnored_.assign(static_cast<size_t>(windowSize_), 0);
  windowChars_.assign(static_cast<size_t>(windowSize_), 0);
}

void CountEngine::ResetPhraseTable() {
  DropQueuedLines();
  FinishNotedWords();
  table.Reset();
  spill.RemoveRuns();
  spillFailed_ = false;
  spillError_.clear();
  recordsNotHeld_ = 0;
  wordsSinceSpillCheck_ = 0;
  expectedWords_ = 0;
  SetPhase(Phase::kNoting);
  fileNameList.Clear();
  state.lngNumWords = 0;
  windowFill_ = 0;
  phraseCounted_ = false;
  countedOutsideAssembly_ = false;
  ResetWordCaches();
}

void CountEngine::NoteCurrentFile() {
  if (state.strCurrentInputFile != fileNameList.Path(state.lngCurrentFileNumber)) {
    ++state.lngCurrentFileNumber;
    fileNameList.Set(state.lngCurrentFileNumber, state.strCurrentInputFile);
  }
}

void CountEngine::CountPhraseNode(uint32_t node) {
  if (!state.blnReadingWords &&
      static_cast<int32_t>(table.NodeLength(node)) > intMaxPermittedWordLength)
    return;
  bool wasEmpty = table.size() == 0;
  bool isNew;
  if (state.blnReadingWords) {
    isNew = table.CountNode(node, nullptr);
  } else {
    if (state.blnSourceIsFolder) NoteCurrentFile();
    isNew = table.CountNode(node, &state.lngCurrentFileNumber);
  }
  state.lngNumWords = table.size();
  if (onPhraseCounted) onPhraseCounted(table.NodeText(node));
  if (wasEmpty) {
    labels.SetVisible(StatusLabel::kNumberOfWords, true);
    return;
  }
  if (!isNew) {
    YieldToWindowSystem();
    return;
  }
  if (state.blnReadingWords && state.lngNumWords % 10 == 0)
    labels.SetCaption(StatusLabel::kNumberOfWords,
                      T("Number of words read so far: ") + GroupedInteger(state.lngNumWords));
}

void CountEngine::AddWordToList(TextView phrase) {
  if (phrase.empty()) return;
  if (!state.blnReadingWords) countedOutsideAssembly_ = true;
  uint32_t node = PhraseTable::kRootNode;
  size_t from = 0;
  while (from <= phrase.size()) {
    size_t blank = phrase.find(U' ', from);
    if (blank == TextView::npos) blank = phrase.size();
    node = table.ChildNode(node, table.WordId(phrase.substr(from, blank - from)));
    from = blank + 1;
  }
  CountPhraseNode(node);
}

void CountEngine::SortPhrasesByKey() { table.SortPhrasesByKey(); }

void CountEngine::MarkListedPhrases() {
  state.intThresholdFrequency = settings.intMFPThresholdFrequency;
  table.MarkListedPhrases(state.intThresholdFrequency);
}

bool CountEngine::ExcludeRedundantSubphrases() {
  // Only the mode that excludes phrases consisting entirely of words to
  // ignore can count a phrase while leaving out a part of it.
  const CountSettings& s = settings;
  bool partExcluded = s.blnThereAreWordsToIgnore && !s.blnStripPhrases &&
                      s.blnExcludePhrasesConsistingOnlyOfWordsToIgnore &&
                      !s.blnExcludePhrasesContainingAWordToIgnore;
  table.SetPartsCountedAtLeastAsOften(!partExcluded && !countedOutsideAssembly_);
  return table.ExcludeRedundantSubphrases([this] {
    YieldToWindowSystem();
    return state.blnStop;
  });
}

void CountEngine::ComputePhraseStatistics() {
  PhraseTable::Statistics figures = table.ComputePhraseStatistics();
  RunState& st = state;
  st.lngNumWordsIncluded = figures.included;
  st.lngNumWordsExcluded = figures.excluded + static_cast<int32_t>(PhrasesNotHeld());
  st.lngNumOccurrences = figures.occurrences;
  st.lngMaxFrequency = figures.maxFrequency;
  st.lngMaxNumFiles = figures.maxNumFiles;
  st.intMaxWordLengthFound = static_cast<int16_t>(figures.maxLength);
  st.intNumWordsInLongestPhrase = static_cast<int16_t>(figures.maxWords);
  YieldToWindowSystem();
}

void CountEngine::BuildFrequencyChain() {
  state.lngFirstFreq = table.BuildFrequencyChain(settings.chkSortByNumberOfFiles);
  // The completion's working buffers, each too small to be mapped apart,
  // are free now: they go back to the system before the listing takes its
  // own, some ten megabytes of a count of millions of phrases.
  malloc_trim(0);
  if (state.lngFirstFreq == 0) return;
  // A progress dot for every thousand ranks linked.
  for (int32_t r = 1000; r < state.lngNumWordsIncluded; r += 1000) output.OutputToTxb(U" .");
  if (state.blnStartUpCompleted) YieldToWindowSystem();
}

}  // namespace quenlark
