// Phrase assembly: the phrases that end with each word, the words-to-ignore
// modes and the phrase terminators.
#include <bit>

#include "engine/character_rules.h"
#include "engine/count_engine.h"
#include "engine/word_lookup.h"

namespace quenlark {

namespace {

// The result holds at least one word, and a plus at either end or next to another gives an empty
// one: "a++b" becomes "a", "" and "b".
std::vector<Text> SplitAtPlus(TextView phrase) {
  std::vector<Text> words(1);
  for (char32_t c : phrase) {
    if (c == U'+') {
      words.emplace_back();
    } else {
      words.back() += c;
    }
  }
  return words;
}

}  // namespace

// Expects lower-cased text. The first answer for a word is kept, so a later change of lists or
// settings does not reach it while its cache entry stands.
bool CountEngine::ClassifyWord(const Text& x) {
  auto cached = ignoreCache_.find(x);
  if (cached != ignoreCache_.end()) return cached->second;
  const IgnoreLists& lists = ignoreLists;
  bool flagged = false;
  // The list from the file is consulted only when the extra words give no match.
  if (lists.intNumExtraWordsToIgnore > 0 &&
      matcher_.MatchAnyPattern(x, lists.ExtraWordsToIgnore, 1, lists.intNumExtraWordsToIgnore)) {
    flagged = true;
  } else if (lists.lngNumWordsToIgnore > 0) {
    if (settings.chkPatternMatchingInWordsToIgnoreFile) {
      // File entries hold no "<" and no "+": an entry without wildcards
      // matches exactly its own word, so the sorted search settles those and
      // only the entries with wildcards are tried as patterns.
      flagged = BinarySearchWord(x, lists.WordsToIgnore, lists.lngNumWordsToIgnore, 1).found ||
                matcher_.MatchAnyPattern(x, wildcardFileEntries_, 1,
                                         static_cast<int32_t>(wildcardFileEntries_.size()));
    } else {
      flagged = BinarySearchWord(x, lists.WordsToIgnore, lists.lngNumWordsToIgnore, 1).found;
    }
  }
  // With intShortWordSize 3 and intLongWordSize 20, lengths 3 to 20 pass, 21 is flagged whatever
  // the options, and 1 and 2 only with chkIgnoreShortWords.
  if (!flagged) {
    int32_t length = static_cast<int32_t>(x.size());
    flagged = (settings.chkIgnoreShortWords && length < settings.intShortWordSize) ||
              length > settings.intLongWordSize ||
              (settings.chkIgnoreRepetitions && HasFourRepeatedLetters(x)) ||
              (settings.chkIgnoreNoLetter && LacksLetter(x));
  }
  ignoreCache_.emplace(x, flagged);
  return flagged;
}

bool CountEngine::IsWordToIgnore(TextView word) { return ClassifyWord(LowerCaseFull(word)); }

bool CountEngine::WordIdIgnored(uint32_t wordId) {
  // 0 means not asked yet, 1 counted, 2 ignored. The vector grows to the table's word count, so
  // wordId must be an id the table has given out.
  if (wordState_.size() <= wordId) wordState_.resize(static_cast<size_t>(table.WordCount()), 0);
  uint8_t& known = wordState_[wordId];
  if (known == 0) known = IsWordToIgnore(table.WordText(wordId)) ? 2 : 1;
  return known == 2;
}

// Leaves one flag per word in wordFlags_ and tells whether all are set. With stopAtFirst the
// answer becomes "is any set", and the flags after the first hit stay false.
bool CountEngine::ClassifyPhraseWords(TextView phrase, bool stopAtFirst) {
  std::vector<Text> words = SplitAtPlus(phrase);
  wordFlags_.assign(words.size(), false);
  bool all = true;
  for (size_t i = 0; i < words.size(); ++i) {
    // A stop reads as "ignored", so StripPhrase then returns an empty text.
    if (state.blnStop) return true;
    wordFlags_[i] = IsWordToIgnore(words[i]);
    if (wordFlags_[i] && stopAtFirst) return true;
    all = all && wordFlags_[i];
  }
  return all;
}

// Splits the phrase again so that its words line up with wordFlags_. Pluses go in and blanks come
// out: "the+old+house" with "the" ignored gives "old house".
Text CountEngine::StripPhrase(TextView phrase) {
  if (ClassifyPhraseWords(phrase, false)) return Text();
  std::vector<Text> words = SplitAtPlus(phrase);
  Text kept;
  for (size_t i = 0; i < words.size(); ++i) {
    if (wordFlags_[i]) continue;
    if (!kept.empty()) kept += U' ';
    kept += words[i];
  }
  return kept;
}

bool CountEngine::PhraseAllowed(TextView phrase) {
  if (settings.blnExcludePhrasesContainingAWordToIgnore && AnyWordToIgnore(phrase)) return false;
  if (settings.blnExcludePhrasesConsistingOnlyOfWordsToIgnore &&
      ClassifyPhraseWords(phrase, false))
    return false;
  return true;
}

// The noted-word count is recorded at the first reset only, while the field still holds SIZE_MAX.
// Zeroing the fill is enough to empty the window: the old slots are no longer read.
void CountEngine::ResetPhrases() {
  if (LinesQueued()) FinishQueuedLines();
  if (wordsBeforeFirstEnd_ == SIZE_MAX) wordsBeforeFirstEnd_ = table.NotedWordCount();
  windowFill_ = 0;
}

// Reads from the oldest word to the newest: with a window of 5, length 2 takes slots 3 and 4. The
// length must not pass windowFill_, as older slots hold leftovers.
Text CountEngine::WindowPhrase(int length) const {
  Text phrase;
  for (int k = length; k >= 1; --k) {
    if (!phrase.empty()) phrase += U' ';
    phrase += table.WordText(windowWords_[static_cast<size_t>(windowSize_ - k)]);
  }
  return phrase;
}

bool CountEngine::ChecksWordsToIgnore() const {
  return settings.blnThereAreWordsToIgnore && !settings.blnStripPhrases &&
         (settings.blnExcludePhrasesContainingAWordToIgnore ||
          settings.blnExcludePhrasesConsistingOnlyOfWordsToIgnore);
}

// Bit n of the result stands for the phrase made of the n newest words. Running sums spare a
// second look at the words for each longer phrase.
uint32_t CountEngine::CountedLengths(const uint32_t* chars, const uint8_t* ignored, int fill) const {
  // chars[-k] and ignored[-k] are the k-th newest word's (k from 1).
  const int minimum = settings.intMinNumWordsInPhrase;
  const bool checkWords = ChecksWordsToIgnore();
  int ignoredWords = 0;
  uint32_t characters = 0;
  // Words below the minimum length only feed the sums, each with one blank. For "old house" and
  // minimum 2, "house" gives 5 + 1, then "old" adds 3, which makes 9.
  for (int k = 1; k < minimum && k <= fill; ++k) {
    ignoredWords += ignored[-k];
    characters += chars[-k] + 1;
  }
  uint32_t counted = 0;
  for (int length = std::max(minimum, 1); length <= fill; ++length) {
    ignoredWords += ignored[-length];
    characters += chars[-length];
    const uint32_t phraseLength = characters;
    characters += 1;
    if (checkWords) {
      if (settings.blnExcludePhrasesContainingAWordToIgnore && ignoredWords > 0) continue;
      // A longer phrase may still pass, so the loop goes on: after "house of the", with the last
      // two ignored, lengths 1 and 2 are skipped and 3 counts.
      if (settings.blnExcludePhrasesConsistingOnlyOfWordsToIgnore && ignoredWords == length) continue;
    }
    if (phraseLength > static_cast<uint32_t>(intMaxPermittedWordLength)) continue;
    // The mask has 32 bits, so lengths must stay below 32.
    counted |= 1u << length;
  }
  return counted;
}

// Words sit at the right end of the arrays. Moving the oldest first copies each slot before it is
// overwritten, and a full window drops its oldest word.
void CountEngine::EnterWindow(uint32_t wordId, uint32_t characters, bool ignored) {
  const int windows = windowSize_;
  int fill = std::min(windowFill_ + 1, windows);
  // windowWords_[windows - k] is the k-th newest word (k from 1).
  for (int k = fill; k >= 2; --k) {
    size_t to = static_cast<size_t>(windows - k);
    windowWords_[to] = windowWords_[to + 1];
    windowIgnored_[to] = windowIgnored_[to + 1];
    windowChars_[to] = windowChars_[to + 1];
  }
  const size_t newest = static_cast<size_t>(windows - 1);
  windowWords_[newest] = wordId;
  windowChars_[newest] = characters;
  windowIgnored_[newest] = ignored ? 1 : 0;
  windowFill_ = fill;
}

void CountEngine::NoteFirstPhrase() {
  if (phraseCounted_) return;
  phraseCounted_ = true;
  // (Asking the table's size would count the words noted so far, and the
  // count of a long text then loses the room made for its words.)
  if (!table.AnyPhraseNoted()) labels.SetVisible(StatusLabel::kNumberOfWords, true);
}

// onWord hears of the word before the 7-bit test. A word that fails the test never enters the
// window, so its neighbours can meet in one phrase.
void CountEngine::GetWords2(const Text& word) {
  if (onWord) onWord(word);
  if (settings.chkOnly7bitASCII && !IsSevenBitText(word)) return;
  const int windows = windowSize_;
  if (!state.blnStop && settings.intMinNumWordsInPhrase <= windows) {
    uint32_t wordId = table.WordId(word);
    EnterWindow(wordId, static_cast<uint32_t>(word.size()), ChecksWordsToIgnore() && WordIdIgnored(wordId));
    if (scanObserver_) scanObserver_->WordEntered(word, wordId, deliveredWordStart_);

    const size_t end = static_cast<size_t>(windows);
    uint32_t countedLengths = CountedLengths(windowChars_.data() + end, windowIgnored_.data() + end, windowFill_);
    // Clearing the lowest set bit visits the lengths in ascending order: 0b1100 gives 2, then 3.
    for (uint32_t rest = countedLengths; rest != 0; rest &= rest - 1) {
      const int length = std::countr_zero(rest);
      // Keeps just the lengths already announced: with 2, 3 and 4 set and a stop seen at 3,
      // 0b11100 & 0b111 leaves 0b100, so the table agrees with the callbacks.
      if (state.blnStop) {
        // A stop requested after a phrase ends the count before the next.
        countedLengths &= (1u << length) - 1;
        break;
      }
      NoteFirstPhrase();
      if (onPhraseCounted) onPhraseCounted(WindowPhrase(length));
      if (scanObserver_ && (watchedLength_ == 0 || watchedLength_ == length)) scanObserver_->PhraseCounted(length);
      YieldToWindowSystem();
    }
    if (countedLengths != 0 && state.blnSourceIsFolder) NoteCurrentFile();
    // The word is noted even when no phrase ends with it, since a phrase ending at a later word
    // may reach back over it.
    if (notePhrasesInTable) NoteWord(wordId, countedLengths);
  }
  // Tested after counting, so the word before a terminator still ends its phrases: in "red house,
  // big", "red house" counts and "big" starts in an empty window.
  if ((settings.chkTerminatePhraseAtPeriod && state.blnStoppedAtPeriod) ||
      (settings.chkTerminatePhraseAtDoubleQuote && state.blnStoppedAtDoubleQuote) ||
      (settings.chkTerminatePhraseAtTab && state.blnStoppedAtTab) ||
      (settings.chkTerminatePhraseAtComma && state.blnStoppedAtComma))
    ResetPhrases();
}

// The spill test runs only once checkInterval() words have gone by, and the counter does not move
// without a limit.
void CountEngine::NoteWord(uint32_t wordId, uint32_t countedLengths) {
  table.LogWord(wordId, countedLengths, state.lngCurrentFileNumber);
  if (spill.limited() && ++wordsSinceSpillCheck_ >= spill.checkInterval()) SpillIfDue();
}

}  // namespace quenlark
