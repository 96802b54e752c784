// Choosing, from a file's extension, the comment and mark-up regions the line
// scanner skips and whether character entities are decoded.
#pragma once

#include "base/text.h"
#include "engine/run_state.h"

namespace quenlark {

// "php": PHP; "xml": XML; any extension holding "htm": HTML (these three
// are mark-up); "c" or "cpp": C; anything else: "None".
Text FileKindOf(const Text& lowerCaseExtension);
bool IsMarkupKind(const Text& kind);

// Sets the kind of FileKindOf: its comment markers, and for mark-up the
// decoding of character entities. Returns the kind chosen.
Text SetFileKind(RunState& state, const Text& lowerCaseExtension);

}  // namespace quenlark
