// The comment and mark-up regions that the line scanner skips, by file
// kind: "C", "XML", "HTML", "PHP"; any other kind (also "None" and the empty
// text) has none. The file classifier and the word-list reader choose the
// kind; the scanner reads the markers from the run state.
#pragma once

#include "base/text.h"
#include "engine/run_state.h"

namespace quenlark {

// Fills CommentStartMarkers, CommentEndMarkers and intNumCommentMarkers.
void SetCommentMarkers(RunState& state, TextView kind);

}  // namespace quenlark
