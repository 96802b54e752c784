// Shared helpers of the engine's tests: a front end whose stop request is
// cleared when the engine handles it, and short ways to run the scanner and
// a whole count on a text.
#pragma once

#include <string>
#include <vector>

#include "base/text.h"
#include "engine/comment_markers.h"
#include "engine/count_driver.h"
#include "engine/count_engine.h"
#include "support/scripted_front_end.h"

namespace quenlark::testing {

class EngineFrontEnd : public ScriptedFrontEnd {
 public:
  void StopHandled() override {
    stopRequested = false;
    stopAfterYields = 0;
  }
};

inline std::string U8(TextView text) { return EncodeUtf8(text); }

inline std::vector<std::string> U8(const std::vector<Text>& texts) {
  std::vector<std::string> out;
  for (const Text& t : texts) out.push_back(U8(t));
  return out;
}

// The words the scanner hands to phrase assembly for the given lines,
// scanned as lines of a file of the given kind ("" for none).
inline std::vector<std::string> ScannedWords(CountEngine& engine, const std::vector<std::string>& lines,
                                             const char* kind = "") {
  std::vector<std::string> words;
  engine.onWord = [&](const Text& w) { words.push_back(U8(w)); };
  engine.BeginCount();
  engine.ResetPhraseTable();
  SetCommentMarkers(engine.state, T(kind));
  std::string k(kind);
  engine.state.blnCharacterEntitiesPossible = k == "HTML" || k == "XML" || k == "PHP";
  engine.state.intWithinComment = -1;
  for (const std::string& line : lines) engine.ScanText(T(line));
  engine.onWord = nullptr;
  return words;
}

// The phrases counted for a text scanned as one (clipboard) text, in the
// order they were counted.
inline std::vector<std::string> CountedPhrases(CountEngine& engine, const std::string& text) {
  std::vector<std::string> phrases;
  engine.onPhraseCounted = [&](const Text& p) { phrases.push_back(U8(p)); };
  engine.BeginCount();
  DoItFromClipboard(engine, T(text));
  engine.onPhraseCounted = nullptr;
  return phrases;
}

struct ListedPhrase {
  std::string phrase;
  int frequency;
  bool operator==(const ListedPhrase&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const ListedPhrase& p) {
  return os << "{" << p.phrase << ", " << p.frequency << "}";
}

// Runs a whole count of a text and returns the listed phrases in chain order.
inline std::vector<ListedPhrase> CountAndList(CountEngine& engine, const std::string& text) {
  engine.BeginCount();
  DoItFromClipboard(engine, T(text));
  CompleteCount(engine, {});
  std::vector<ListedPhrase> listed;
  for (int32_t i = engine.state.lngFirstFreq; i != 0; i = engine.table.NextInChain(i))
    listed.push_back({U8(engine.table.Phrase(i)), engine.table.Frequency(i)});
  return listed;
}

// The phrases of the table in its current order.
inline std::vector<std::string> TableOrder(const CountEngine& engine) {
  std::vector<std::string> phrases;
  for (int32_t i = 1; i <= engine.table.size(); ++i) phrases.push_back(U8(engine.table.Phrase(i)));
  return phrases;
}

}  // namespace quenlark::testing
