// Folding UTF-8 text, read one byte to a character, into single characters.
// "Code" here is a character's Windows-1252 byte, the byte it was read from.
#pragma once

#include "base/text.h"

namespace quenlark {

// Folds the two-byte encodings of the Latin-1 range: C2 80..9F are deleted,
// C2 A0..BF become the character A0..BF, C3 80..BF become C0..FF, and C4 8D
// (c with caron) becomes "c".
Text DecodeUtf8Letters(const Text& line);
void DecodeUtf8LettersInPlace(Text& line);

// Replaces the general-punctuation sequences E2 80 x by ASCII text: dashes,
// quotation marks, the bullet and the ellipsis. When the first such sequence
// in the line is not one of them (or is cut short by the end of the line),
// only that sequence is deleted.
Text NormalizeUtf8Punctuation(const Text& line);
void NormalizeUtf8PunctuationInPlace(Text& line);

}  // namespace quenlark
