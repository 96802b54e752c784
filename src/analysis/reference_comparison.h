// Comparing a finished count with a reference source counted with the same
// settings: the key phrases of the count (keyness.h).
#pragma once

#include "analysis/keyness.h"
#include "analysis/phrase_occurrences.h"
#include "engine/count_engine.h"

namespace quenlark {

struct ReferenceComparison {
  KeyPhraseList keyPhrases;
  bool stopped = false;  // the reference's count was stopped: nothing is ranked
};

// Counts `reference` (the count's settings and words to ignore with another
// source) and ranks the listed phrases of `target` by keyness against it.
// The sizes are the words each count counted.
ReferenceComparison CompareWithReference(const CountEngine& target, const CountedSource& reference,
                                         FrontEnd& frontEnd, const KeynessSettings& settings = {});

}  // namespace quenlark
