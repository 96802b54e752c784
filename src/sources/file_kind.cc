/*
 * Maps an extension to a kind by exact comparison, or by substring for "htm", and stores that
 * kind's entity switch and comment markers in the run state; the extension must already be
 * lower-case.
 */
#include "sources/file_kind.h"

#include "engine/comment_markers.h"

namespace quenlark {

Text FileKindOf(const Text& extension) {
  if (extension == U"php") return U"PHP";
  if (extension == U"xml") return U"XML";
  if (extension.find(U"htm") != Text::npos) return U"HTML";
  if (extension == U"cpp" || extension == U"c") return U"C";
  return U"None";
}

bool IsMarkupKind(const Text& kind) { return kind == U"PHP" || kind == U"XML" || kind == U"HTML"; }

Text SetFileKind(RunState& state, const Text& extension) {
  const Text kind = FileKindOf(extension);
  state.blnCharacterEntitiesPossible = IsMarkupKind(kind);
  SetCommentMarkers(state, kind);
  return kind;
}

}  // namespace quenlark
