// Whether a reference chosen for "Compare with reference..." can be read as
// a count reads its source, checked before anything is counted, so that a
// reference that is missing or unreadable gets its own message instead of
// a comparison with no words.
#pragma once

#include "base/text.h"
#include "sources/text_sources.h"

namespace quenlark::app {

// The problem with the reference in `boxes` (a file: exists, is a regular
// file, is not empty and can be read; a folder: exists, can be read and,
// without subfolders, holds a file), as a sentence; empty when there is
// none.
Text ReferenceProblem(const SourceBoxes& boxes);

}  // namespace quenlark::app
