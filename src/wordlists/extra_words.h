// The extra words to ignore typed in the settings window: how the box's text
// is normalised into the sorted list the count looks words up in, and the
// check that tells the user about characters no word can hold.
#pragma once

#include <vector>

#include "base/text.h"
#include "engine/count_settings.h"
#include "engine/front_end.h"

namespace quenlark {

// Characters stripped from both ends of every extra word.
inline constexpr char32_t kProhibitedInitialOrFinalChars[] = U"'.,()+-";
// Characters that no setting admits into a word: plus, semicolon, less-than,
// greater-than, asterisk, question mark, double quote, tilde, circumflex.
inline constexpr char32_t kNeverAllowedChars[] = U"+;<>*?\"~^";

// The extra words are counted in 16 bits.
inline constexpr size_t kMaxExtraWords = 32767;

// Normalises the extra-words box: trims it (the trimmed text is written back
// into `box`), lower-cases it, splits it at runs of blanks, strips the
// characters of kProhibitedInitialOrFinalChars from both ends of every word,
// drops words that this leaves empty and sorts the rest in ascending
// code-point order (duplicates stay). At most kMaxExtraWords words are kept. `words` receives the sorted words; the
// result is them joined by single blanks, for the caller to put in the box.
Text GetExtraWords(Text& box, std::vector<Text>& words);

// Looks through the box's text for a character that no word can hold under
// the current "Allow 'words' with" boxes (`allowedExtraChars`, to which the
// wildcards "~" and "?" are added); text between "<" and ">" is a regular
// expression and is not looked at. Reports the first such character in a
// "Character not allowed" message and returns false; true when there is
// none. The words stay as they are either way.
bool CheckAllowedExtraChars(const Text& box, const Text& allowedExtraChars, FrontEnd& frontEnd);
// The same with the allowed characters built from the count settings' boxes,
// as the count does before it starts.
bool CheckAllowedExtraChars(const Text& box, const CountSettings& settings, FrontEnd& frontEnd);

}  // namespace quenlark
