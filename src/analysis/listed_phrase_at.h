// Which listed phrase a line of the output box shows, so that a click on a
// report line leads to that phrase. The report's window lines put their
// fields apart by runs of two or more blanks, and a phrase's words are
// joined by single blanks; the comma-separated list of display format 9
// holds every phrase on one line, items apart by ", " (a comma never ends a
// word).
#pragma once

#include <cstddef>

#include "base/text.h"

namespace quenlark {

class PhraseTable;

// The listed phrase of `line` (one line of the box, without its line end),
// whatever the display format: the field of the line that is a phrase the
// table lists, or in a comma-separated list the item at `column` (the
// caret's place in the line, in characters; at a ", " it is the item the
// comma ends). Empty for lines that show no listed phrase: the summary and
// the header, rank or frequency alone, the file lines of the phrase blocks.
Text ListedPhraseAt(TextView line, size_t column, const PhraseTable& table);

}  // namespace quenlark
