// Why a phrase is, or is not, in the list of the last count: how often it
// occurred, and what became of it — listed (with its rank), hidden by the
// filter words, below the minimum frequency, dropped as a part of longer
// listed phrases of the same frequency, or never formed, with the rule,
// the words-to-ignore entry or the terminator that prevented it.
#pragma once

#include <vector>

#include "analysis/phrase_occurrences.h"
#include "engine/count_engine.h"
#include "report/result_filter.h"

namespace quenlark {

enum class PhraseVerdict { kListed, kHiddenByFilter, kBelowMinimum, kAbsorbed, kNeverFormed };

// What the explanation looks at: the finished count's table, its source and
// settings as counted (for the rules and a scan of the text), and what the
// list shown was filtered by.
struct ExplanationInputs {
  const CountEngine& engine;
  const CountedSource& source;
  // The words-to-ignore file whose words are in force (empty when none), to
  // name the line of an entry.
  Text wordsToIgnoreFile;
  // The filter words of the list shown; null when it was not filtered.
  const ResultFilter* filter = nullptr;
  FilterMode filterMode = FilterMode::kAllWords;
};

struct PhraseExplanation {
  Text phrase;  // as the count writes its phrases
  PhraseVerdict verdict = PhraseVerdict::kNeverFormed;
  int64_t frequency = 0;  // in the table (0 when never formed)
  int32_t rank = 0;       // when listed
  std::vector<Text> absorbedBy;  // the longer listed phrases of the same frequency
  std::vector<Text> sentences;   // the answer in plain sentences
  bool stopped = false;          // a scan of the text was stopped: the answer may be incomplete
  Text Joined() const;           // the sentences, one a line
};

PhraseExplanation ExplainPhrase(const ExplanationInputs& inputs, TextView phrase, FrontEnd& frontEnd);

// The longer listed phrases of the same frequency that hold `phrase` (as
// characters, as the subphrase rule compares them): the phrases that
// absorbed it.
std::vector<Text> AbsorbingPhrases(const PhraseTable& table, TextView phrase, int32_t frequency);

}  // namespace quenlark
