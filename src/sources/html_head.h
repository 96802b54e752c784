// Skipping the head of an HTML document, whose title and meta data are not
// prose, while noticing a UTF-8 charset declared in it.
#pragma once

#include "base/text.h"
#include "sources/text_file.h"

namespace quenlark {

// Called on the first line of an HTML file that holds both "<!DOCTYPE" and
// "HTML" (in any case). Reads on from `file`'s line source of type
// `lineEndType` up to the line holding "</HEAD>" and returns what follows
// that tag there; returns an empty line when the lines end first. Sets `utf8`
// when a line on the way declares charset=UTF-8.
Text SkipHtmlHead(const Text& line, TextFile& file, int lineEndType, bool& utf8);

}  // namespace quenlark
