// How a phrase is spread over its source: per file its words, its
// occurrences and their rate, and the relative places of the occurrences,
// with Gries' deviation of proportions (DP) for the whole source.
#pragma once

#include <vector>

#include "analysis/phrase_occurrences.h"
#include "base/text.h"

namespace quenlark {

// One strip of the dispersion plot: a file of a folder, or the whole of a
// single text.
struct DispersionPart {
  Text label;           // the file's name; "Clipboard" for the clipboard's text
  Text path;            // the file's path; empty for the clipboard
  int64_t words = 0;    // words counted in the part
  int64_t occurrences = 0;
  double perThousandWords = 0;    // occurrences per 1000 words of the part
  std::vector<double> positions;  // each occurrence's place in its file, 0 (start) to 1 (end)
};

struct Dispersion {
  Text phrase;
  std::vector<DispersionPart> parts;
  int64_t totalWords = 0;
  int64_t totalOccurrences = 0;
  // DP: half the sum over the parts of |observed share of the occurrences -
  // expected share (the part's share of all words)|, the parts being the
  // files of a folder or, for a single text, its ten equal tenths by words;
  // 0 for an even spread, near 1 when the phrase is bunched in a small part.
  // 0 when nothing occurs.
  double dp = 0;
};

// The DP figure for observed counts and part sizes (words), as above.
double DeviationOfProportions(const std::vector<int64_t>& occurrences, const std::vector<int64_t>& sizes);

// The dispersion of the occurrences found: one part per file searched for a
// folder, one part for a single file or the clipboard.
Dispersion DispersionOf(const PhraseOccurrences& found, bool sourceIsFolder);

}  // namespace quenlark
