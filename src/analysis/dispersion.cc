/*
 * Turns a list of found occurrences into figures per file and one deviation figure for the whole
 * source. DispersionOf first makes a part for each file, then adds the occurrences to their parts,
 * and only then derives rates and the deviation, which need finished counts. A lone text that is
 * not a folder is cut into tenths, since a single part would have nothing to differ from.
 */
#include "analysis/dispersion.h"

#include <algorithm>
#include <cmath>

namespace quenlark {
namespace {

constexpr int kTenths = 10;

// The part of a path after its last "/".
Text FileNameOf(const Text& path) {
  size_t slash = path.rfind(U'/');
  return slash == Text::npos ? path : path.substr(slash + 1);
}

// The occurrences of a single text in its ten tenths by words: tenth k
// holds the words [k*W/10, (k+1)*W/10), so that the sizes add up to W.
double DeviationOverTenths(const std::vector<Occurrence>& occurrences, int64_t words) {
  // There is one boundary more than there are tenths, and the last equals the word total. With 25
  // words the starts run 0, 2, 5, 7, 10 and so on to 25, so the sizes alternate between 2 and 3.
  std::vector<int64_t> starts(kTenths + 1);
  for (int k = 0; k <= kTenths; ++k) starts[static_cast<size_t>(k)] = k * words / kTenths;
  std::vector<int64_t> sizes(kTenths), counts(kTenths);
  for (int k = 0; k < kTenths; ++k)
    sizes[static_cast<size_t>(k)] = starts[static_cast<size_t>(k) + 1] - starts[static_cast<size_t>(k)];
  for (const Occurrence& o : occurrences) {
    // The last tenth whose first word is at or before the occurrence's.
    auto after = std::upper_bound(starts.begin(), starts.end() - 1, o.wordIndex);
    // With starts 0, 2, 5 the word index 4 finds the boundary 5, and one step back gives tenth 1.
    // In a text of under ten words some starts coincide, and the step back passes over the empty
    // tenths.
    size_t k = static_cast<size_t>(std::max<std::ptrdiff_t>(after - starts.begin() - 1, 0));
    ++counts[std::min<size_t>(k, kTenths - 1)];
  }
  return DeviationOfProportions(counts, sizes);
}

}  // namespace

double DeviationOfProportions(const std::vector<int64_t>& occurrences, const std::vector<int64_t>& sizes) {
  int64_t allOccurrences = 0, allWords = 0;
  for (int64_t v : occurrences) allOccurrences += v;
  for (int64_t s : sizes) allWords += s;
  // Both totals are divisors below.
  if (allOccurrences <= 0 || allWords <= 0) return 0;
  double sum = 0;
  for (size_t i = 0; i < std::min(occurrences.size(), sizes.size()); ++i)
    sum += std::abs(static_cast<double>(occurrences[i]) / static_cast<double>(allOccurrences) -
                    static_cast<double>(sizes[i]) / static_cast<double>(allWords));
  // A surplus in one part is a shortfall in others, so the sum holds each difference twice. Counts
  // 3 and 1 over equal sizes give 0.25 + 0.25, halved to 0.25.
  return sum / 2;
}

Dispersion DispersionOf(const PhraseOccurrences& found, bool sourceIsFolder) {
  Dispersion d;
  d.phrase = found.phrase;
  d.totalWords = found.totalWords;
  d.totalOccurrences = static_cast<int64_t>(found.occurrences.size());
  d.parts.resize(found.files.size());
  for (size_t i = 0; i < found.files.size(); ++i) {
    DispersionPart& part = d.parts[i];
    part.path = found.files[i].path;
    part.label = part.path.empty() ? Text(U"Clipboard") : FileNameOf(part.path);
    part.words = found.files[i].words;
  }
  for (const Occurrence& o : found.occurrences) {
    if (o.file >= d.parts.size()) continue;
    DispersionPart& part = d.parts[o.file];
    ++part.occurrences;
    part.positions.push_back(
        part.words > 0 ? std::clamp(static_cast<double>(o.wordIndex) / static_cast<double>(part.words), 0.0, 1.0)
                       : 0.0);
  }
  std::vector<int64_t> counts, sizes;
  for (DispersionPart& part : d.parts) {
    if (part.words > 0)
      part.perThousandWords = 1000.0 * static_cast<double>(part.occurrences) / static_cast<double>(part.words);
    counts.push_back(part.occurrences);
    sizes.push_back(part.words);
  }
  if (sourceIsFolder || d.parts.size() != 1)
    d.dp = DeviationOfProportions(counts, sizes);
  else
    d.dp = DeviationOverTenths(found.occurrences, d.parts[0].words);
  return d;
}

}  // namespace quenlark
