// Choosing, from a file's extension, the comment and mark-up regions the line
// scanner skips and whether character entities are decoded.
#pragma once

#include "base/text.h"
#include "engine/run_state.h"

namespace quenlark {

// "php": PHP; "xml": XML; any extension holding "htm": HTML (these three
// also decode character entities); "c" or "cpp": C; anything else: none.
// Returns the kind chosen.
Text SetFileKind(RunState& state, const Text& lowerCaseExtension);

}  // namespace quenlark
