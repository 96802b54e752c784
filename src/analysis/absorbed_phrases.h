// The phrases the subphrase rule dropped: every phrase that reached the
// minimum frequency but is not listed, because a longer listed phrase of the
// same frequency holds it, with that longer phrase. Listing them after the
// report leaves nothing the rule removed out of sight.
#pragma once

#include <cstdint>
#include <vector>

#include "base/text.h"
#include "engine/phrase_table.h"

namespace quenlark {

struct AbsorbedPhrase {
  Text phrase;
  int32_t frequency = 0;
  Text absorbedBy;  // the first listed phrase, in the table's order, that holds it
};

// In the table's order. `threshold` is the count's minimum frequency.
std::vector<AbsorbedPhrase> AbsorbedPhrases(const PhraseTable& table, int32_t threshold);

// The listing that follows the report: the line "Absorbed phrases:", then a
// line per phrase: the phrase, a tab, the frequency, a tab, the longer
// phrase. Lines end with `lineEnd`.
Text AbsorbedPhrasesListing(const std::vector<AbsorbedPhrase>& absorbed, TextView lineEnd);

}  // namespace quenlark
