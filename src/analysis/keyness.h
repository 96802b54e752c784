// Key phrases: the listed phrases of a target count ranked by how much more
// (or less) often they occur in it than in a reference count made with the
// same settings. Significance is the log-likelihood G2 (Rayson and
// Garside's form for two corpora); effect size is Log Ratio, the binary log
// of the ratio of the relative frequencies.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/text.h"

namespace quenlark {

inline constexpr double kDefaultKeynessThreshold = 3.84;  // p < 0.05 with one degree of freedom

// G2 of a phrase occurring `a` times in a target of `c` words and `b` times
// in a reference of `d` words, signed: positive when the phrase is
// relatively more frequent in the target, negative when less.
double LogLikelihood(int64_t a, int64_t b, int64_t c, int64_t d);

// Log Ratio of the same counts; a frequency of 0 counts as 0.5, so that a
// phrase absent from one side still has a finite figure.
double LogRatio(int64_t a, int64_t b, int64_t c, int64_t d);

struct KeyPhrase {
  Text phrase;
  int64_t target = 0;     // its frequency in the target
  int64_t reference = 0;  // in the reference (0 when the reference never counted it)
  double g2 = 0;          // signed, as LogLikelihood
  double logRatio = 0;
};

struct KeyPhraseList {
  int64_t targetWords = 0;
  int64_t referenceWords = 0;
  std::vector<KeyPhrase> phrases;  // by G2 from the highest
};

struct KeynessSettings {
  double threshold = kDefaultKeynessThreshold;  // on |G2|
  int64_t minimumFrequency = 1;                 // in the target
};

// Ranks `phrases` (the target's listed phrases with their frequencies) by
// keyness: those whose |G2| reaches the threshold and whose target
// frequency the minimum, by signed G2 from the highest, ties by phrase.
// `referenceFrequency` gives a phrase's frequency in the reference.
KeyPhraseList RankKeyPhrases(const std::vector<std::pair<Text, int64_t>>& phrases, int64_t targetWords,
                             int64_t referenceWords, const std::function<int64_t(const Text&)>& referenceFrequency,
                             const KeynessSettings& settings = {});

// The command line's listing: a line "# words", the target's and the
// reference's word counts; the header "phrase", "target", "reference",
// "G2", "log_ratio"; then a line per key phrase, the figures to three
// decimals; fields apart by tabs, lines ended by "\n".
Text KeyPhrasesTsv(const KeyPhraseList& list);

}  // namespace quenlark
