// Phrase assembly: the phrases that end with each word, the words-to-ignore
// modes and the phrase terminators.
#include "engine/character_rules.h"
#include "engine/count_engine.h"
#include "engine/word_lookup.h"

namespace quenlark {

namespace {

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

bool CountEngine::ClassifyWord(const Text& x) {
  auto cached = ignoreCache_.find(x);
  if (cached != ignoreCache_.end()) return cached->second;
  const IgnoreLists& lists = ignoreLists;
  bool flagged = false;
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
  if (wordState_.size() <= wordId) wordState_.resize(static_cast<size_t>(table.WordCount()), 0);
  uint8_t& known = wordState_[wordId];
  if (known == 0) known = IsWordToIgnore(table.WordText(wordId)) ? 2 : 1;
  return known == 2;
}

bool CountEngine::ClassifyPhraseWords(TextView phrase, bool stopAtFirst) {
  std::vector<Text> words = SplitAtPlus(phrase);
  wordFlags_.assign(words.size(), false);
  bool all = true;
  for (size_t i = 0; i < words.size(); ++i) {
    if (state.blnStop) return true;
    wordFlags_[i] = IsWordToIgnore(words[i]);
    if (wordFlags_[i] && stopAtFirst) return true;
    all = all && wordFlags_[i];
  }
  return all;
}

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

void CountEngine::ResetPhrases() { windowFill_ = 0; }

void CountEngine::GetWords2(const Text& word) {
  if (onWord) onWord(word);
  if (settings.chkOnly7bitASCII && !IsSevenBitText(word)) return;
  const int minimum = settings.intMinNumWordsInPhrase;
  const int windows = windowSize_;
  if (!state.blnStop && minimum <= windows) {
    uint32_t wordId = table.WordId(word);
    // Every window holds the last words received since the last reset; the
    // trie node of each suffix is the previous suffix one word longer.
    int fill = std::min(windowFill_ + 1, windows);
    std::vector<uint32_t>& hashes = windowHashes_;
    for (int length = 2; length <= fill; ++length) {
      uint32_t parent = suffixNodes_[static_cast<size_t>(length - 1)];
      hashes[length - 1] = PhraseTable::ChildHash(parent, wordId);
      table.PrefetchChild(parent, hashes[length - 1]);
    }
    for (int length = 2; length <= fill; ++length)
      table.PrefetchChildNode(suffixNodes_[static_cast<size_t>(length - 1)], hashes[length - 1]);
    nextSuffixNodes_[1] = table.WordNode(wordId);
    for (int length = 2; length <= fill; ++length) {
      uint32_t node = table.ChildNode(suffixNodes_[static_cast<size_t>(length - 1)], wordId,
                                      hashes[length - 1]);
      table.SetSuffixLink(node, nextSuffixNodes_[static_cast<size_t>(length - 1)]);
      nextSuffixNodes_[static_cast<size_t>(length)] = node;
    }
    suffixNodes_.swap(nextSuffixNodes_);
    // windowWords_[windows - k] is the k-th newest word (k from 1).
    for (int k = fill; k >= 2; --k) {
      windowWords_[static_cast<size_t>(windows - k)] = windowWords_[static_cast<size_t>(windows - k + 1)];
      windowIgnored_[static_cast<size_t>(windows - k)] = windowIgnored_[static_cast<size_t>(windows - k + 1)];
    }
    windowWords_[static_cast<size_t>(windows - 1)] = wordId;
    const bool checkWords = settings.blnThereAreWordsToIgnore && !settings.blnStripPhrases &&
                            (settings.blnExcludePhrasesContainingAWordToIgnore ||
                             settings.blnExcludePhrasesConsistingOnlyOfWordsToIgnore);
    windowIgnored_[static_cast<size_t>(windows - 1)] = checkWords && WordIdIgnored(wordId);
    windowFill_ = fill;

    int ignored = 0;
    for (int k = 1; k < minimum && k <= fill; ++k)
      ignored += windowIgnored_[static_cast<size_t>(windows - k)];
    for (int length = minimum; length <= windows; ++length) {
      if (state.blnStop) break;
      if (length > fill) break;
      ignored += windowIgnored_[static_cast<size_t>(windows - length)];
      bool counted = true;
      if (checkWords) {
        if (settings.blnExcludePhrasesContainingAWordToIgnore && ignored > 0) counted = false;
        if (settings.blnExcludePhrasesConsistingOnlyOfWordsToIgnore && ignored == length)
          counted = false;
      }
      if (counted) CountPhraseNode(suffixNodes_[static_cast<size_t>(length)]);
    }
  }
  if ((settings.chkTerminatePhraseAtPeriod && state.blnStoppedAtPeriod) ||
      (settings.chkTerminatePhraseAtDoubleQuote && state.blnStoppedAtDoubleQuote) ||
      (settings.chkTerminatePhraseAtTab && state.blnStoppedAtTab) ||
      (settings.chkTerminatePhraseAtComma && state.blnStoppedAtComma))
    ResetPhrases();
}

}  // namespace quenlark
