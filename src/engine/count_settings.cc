/*
 * Turns the tick boxes and mode flags of a count's settings into the character string and mode
 * number derived from them, and a mode number back into flags.
 */
#include "engine/count_settings.h"

namespace quenlark {

// Each ticked box appends its own characters, so hyphens and numerals together give "-0123456789",
// and no box gives an empty text.
Text BuildAllowedExtraChars(const CountSettings& s) {
  Text chars;
  if (s.chkAllowWordsWithHyphens) chars += U'-';
  if (s.chkAllowWordsWithApostrophes) chars += U"'\u2018";
  if (s.chkAllowWordsWithUnderscores) chars += U'_';
  if (s.chkAllowWordsWithColons) chars += U':';
  if (s.chkAllowWordsWithBackslashes) chars += U'\\';
  if (s.chkAllowWordsWithForwardslashes) chars += U'/';
  if (s.chkAllowWordsWithPeriods) chars += U'.';
  if (s.chkAllowWordsWithAtSigns) chars += U'@';
  if (s.chkAllowWordsWithNumerals) chars += U"0123456789";
  if (s.chkAllowWordsWithParentheses) chars += U"()";
  if (s.chkAllowWordsWithAmpersands) chars += U'&';
  if (s.chkAllowWordsWithCommas) chars += U',';
  return chars;
}

int16_t DeriveIgnoreMode(const CountSettings& s) {
  if (s.blnAllowPhrasesConsistingOnlyOfWordsToIgnore) return 1;
  if (s.blnExcludePhrasesConsistingOnlyOfWordsToIgnore) return 2;
  if (s.blnStripPhrases) return 3;
  if (s.blnExcludePhrasesContainingAWordToIgnore) return 4;
  return 1;
}

// A number outside 1 to 4 clears all four flags, which DeriveIgnoreMode then reads as mode 1.
void SetIgnoreMode(CountSettings& s, int mode) {
  s.blnAllowPhrasesConsistingOnlyOfWordsToIgnore = mode == 1;
  s.blnExcludePhrasesConsistingOnlyOfWordsToIgnore = mode == 2;
  s.blnStripPhrases = mode == 3;
  s.blnExcludePhrasesContainingAWordToIgnore = mode == 4;
}

}  // namespace quenlark
