// The options that govern one count, captured once when the count starts.
// The front ends (desktop window, command line) fill this record from their
// controls; the engine reads it and never changes it during a count, except
// the two values derived at count start (`AllowedExtraChars`,
// `blnThereAreWordsToIgnore`, see BuildAllowedExtraChars and
// CountEngine::BeginCount). The initialisers are the start-up defaults.
#pragma once

#include <cstdint>

#include "base/text.h"

namespace quenlark {

// A phrase whose text (words joined by single blanks) is longer than this is
// not counted; not applied while a word list is read.
inline constexpr int intMaxPermittedWordLength = 100;

// Bounds of the phrase-length and minimum-frequency lists.
inline constexpr int kMinPhraseLength = 2;
inline constexpr int kMaxPhraseLength = 25;
inline constexpr int kMinThresholdFrequency = 1;
inline constexpr int kMaxThresholdFrequency = 20;

struct CountSettings {
  // Phrase shape and threshold (main window).
  int16_t intMinNumWordsInPhrase = 4;    // 2..25
  int16_t intMaxNumWordsInPhrase = 6;    // 2..25, not less than the minimum
  int16_t intMFPThresholdFrequency = 2;  // 1..20

  // Words-to-ignore mode: exactly one is set.
  bool blnAllowPhrasesConsistingOnlyOfWordsToIgnore = false;
  bool blnExcludePhrasesConsistingOnlyOfWordsToIgnore = true;
  bool blnExcludePhrasesContainingAWordToIgnore = false;
  bool blnStripPhrases = false;  // remove words to ignore from phrases

  // "Enable pattern matching" for the words-to-ignore file.
  bool chkPatternMatchingInWordsToIgnoreFile = false;

  // "Allow 'words' with": the extra characters allowed inside words.
  bool chkAllowWordsWithHyphens = true;
  bool chkAllowWordsWithApostrophes = false;
  bool chkAllowWordsWithUnderscores = false;
  bool chkAllowWordsWithColons = false;
  bool chkAllowWordsWithBackslashes = false;
  bool chkAllowWordsWithForwardslashes = false;
  bool chkAllowWordsWithPeriods = false;
  bool chkAllowWordsWithAtSigns = false;
  bool chkAllowWordsWithNumerals = false;
  bool chkAllowWordsWithParentheses = false;
  bool chkAllowWordsWithAmpersands = false;
  bool chkAllowWordsWithCommas = false;

  bool chkCaseSignificant = false;  // "Upper/lower case significant"
  bool chkOnly7bitASCII = false;    // "Allow only 7-bit ASCII characters"

  // "Ignore words:" rules. The sizes are the numbers shown in the lists
  // (cboShortWordSize: 2..20, cboLongWordSize: 20, 30, ... 80).
  bool chkIgnoreShortWords = true;
  int16_t intShortWordSize = 3;  // "with fewer than" N "characters"
  int16_t intLongWordSize = 40;  // "with more than" N "characters", always in force
  bool chkIgnoreNoLetter = true;
  bool chkIgnoreRepetitions = true;

  // "A phrase must not go beyond:"
  bool chkTerminatePhraseAtEndOfLine = false;
  bool chkTerminatePhraseAtPeriod = true;
  bool chkTerminatePhraseAtDoubleQuote = true;
  bool chkTerminatePhraseAtTab = true;
  bool chkTerminatePhraseAtComma = false;

  // "Sort by number of files instead of frequency": orders the frequency
  // chain by number of files, then frequency, then key order.
  bool chkSortByNumberOfFiles = false;

  // Derived when a count starts (CountEngine::BeginCount); while a word
  // list is read `AllowedExtraChars` is every possible extra character
  // followed by the two wildcards.
  Text AllowedExtraChars = T("-");
  bool blnThereAreWordsToIgnore = false;
};

// The allowed extra characters of the ticked boxes, in the fixed order
// "-", "'" with U+2018, "_", ":", "\", "/", ".", "@", digits, "()", "&", ",".
Text BuildAllowedExtraChars(const CountSettings& settings);

// The words-to-ignore mode as a number: 1 allow, 2 exclude phrases consisting
// entirely of words to ignore, 3 remove words to ignore, 4 exclude phrases
// containing a word to ignore; the first flag set in that order wins, 1 when
// none is set.
int16_t DeriveIgnoreMode(const CountSettings& settings);

// Selects mode `mode` (same numbering) and clears the other three buttons.
void SetIgnoreMode(CountSettings& settings, int mode);

}  // namespace quenlark
