// What a word is: the character classes, the case conversions and the
// accent folding of the sorting key, and the word-level predicates of the
// ignore-word rules. Pure functions; the word lists, the pattern matcher,
// the filter and the report use them too. The word-character and 7-bit tests
// look at a character's byte code (the low eight bits of its code point).
#pragma once

#include <cstdint>

#include "base/text.h"

namespace quenlark {

// Every extra character that any setting can allow; used for word lists.
extern const Text strAllPossibleExtraChars;        // "'0123456789-_@:/.\,()&"
// Characters that may not begin a word and are trimmed from its end.
extern const Text strProhibitedInitialOrFinalChars;  // "'.,()+-"
// Whether `c` is one of strProhibitedInitialOrFinalChars, without a search:
// the scanner asks it at the end of every word.
constexpr bool IsProhibitedInitialOrFinalChar(char32_t c) {
  switch (c) {
    case U'\'': case U'.': case U',': case U'(': case U')': case U'+': case U'-': return true;
    default: return false;
  }
}
extern const Text kUpperAlphabet;  // letters tested for repetition
extern const Text kFullAlphabet;   // upper alphabet followed by the small letters

// True when `c` may stand in a word: ASCII letters, the Latin-1 accented
// letters (not × and ÷), digits when `allowDigits`, or a character whose
// Windows-1252 form (by byte code) occurs in `extraChars`.
bool IsWordCharacter(char32_t c, bool allowDigits, TextView extraChars);

// The result of NumAlpha2: the length of the run of word characters (at
// most 65000) and which character follows it.
struct WordRun {
  int32_t length = 0;
  bool stoppedAtSemicolon = false;
  bool stoppedAtPeriod = false;
  bool stoppedAtDoubleQuote = false;
  bool stoppedAtTab = false;
  bool stoppedAtComma = false;
};
inline constexpr int32_t kMaxWordRun = 65000;
// `start` is 1-based.
WordRun NumAlpha2(TextView text, int32_t start, bool allowDigits, TextView extraChars);

// `text` without its run of trailing characters that occur in `set`.
Text StripTrailingChars(TextView text, TextView set);

// True when the lower-cased word is one of the contraction stems (aren,
// couldn, didn, doesn, hadn, hasn, isn, shouldn, wasn, weren, wouldn).
bool IsContractionStem(TextView word);
// Whether the word could be a contraction stem at all: 3 to 7 letters ending
// in "n". Cheap; the scanner asks it before IsContractionStem.
inline bool MayBeContractionStem(TextView word) {
  return word.size() >= 3 && word.size() <= 7 && (word.back() == U'n' || word.back() == U'N');
}

// Case conversion: the accented capitals and small letters of the program's
// tables, the platform's simple case mapping for the rest.
Text LowerCaseFull(TextView text);
Text UpperCaseFull(TextView text);
char32_t LowerCaseFullChar(char32_t c);

// The word is not empty and every character has a byte code below 128.
bool IsSevenBitText(TextView word);
// The word is empty or holds no character of the full alphabet.
bool LacksLetter(TextView word);
// The word holds four identical consecutive letters of the upper alphabet
// (compared after UpperCaseFull).
bool HasFourRepeatedLetters(TextView word);

// Ligatures expanded and accents removed (Œ to Oe, ä to ae, ß to ss, é to
// e, ...). The phrase table's sorting key is LowerCaseFull(FoldForSorting()).
Text FoldForSorting(TextView text);
Text SortKeyOf(TextView phrase);

}  // namespace quenlark
