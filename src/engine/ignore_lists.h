// The words to ignore that a count looks up. The word-list module fills
// this record (reading the words-to-ignore file, normalising the extra
// words); the engine only reads it. Both lists hold lower-case entries in
// ascending ordinal order; only the first `lngNumWordsToIgnore` and
// `intNumExtraWordsToIgnore` entries are in force (a count of 0 switches a
// list off without clearing it).
#pragma once

#include <cstdint>
#include <vector>

#include "base/text.h"

namespace quenlark {

struct IgnoreLists {
  std::vector<Text> WordsToIgnore;       // from the words-to-ignore file, unique
  int32_t lngNumWordsToIgnore = 0;
  bool blnWordsToIgnoreFileContainsWildcards = false;

  std::vector<Text> ExtraWordsToIgnore;  // typed in the settings window; duplicates kept
  int16_t intNumExtraWordsToIgnore = 0;

  // True when either list has entries in force.
  bool ThereAreWordsToIgnore() const {
    return lngNumWordsToIgnore > 0 || intNumExtraWordsToIgnore > 0;
  }
};

}  // namespace quenlark
