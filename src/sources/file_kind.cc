#include "sources/file_kind.h"

#include "engine/comment_markers.h"

namespace quenlark {

Text SetFileKind(RunState& state, const Text& extension) {
  state.blnCharacterEntitiesPossible = false;
  Text kind = U"None";
  if (extension == U"php") {
    kind = U"PHP";
    state.blnCharacterEntitiesPossible = true;
  } else if (extension == U"xml") {
    kind = U"XML";
    state.blnCharacterEntitiesPossible = true;
  } else if (extension.find(U"htm") != Text::npos) {
    kind = U"HTML";
    state.blnCharacterEntitiesPossible = true;
  } else if (extension == U"cpp" || extension == U"c") {
    kind = U"C";
  }
  SetCommentMarkers(state, kind);
  return kind;
}

}  // namespace quenlark
