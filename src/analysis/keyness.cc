/*
 * Scores phrases by their counts in two texts of different sizes and writes the ranking as a
 * table. RankKeyPhrases gets each reference count through a callback, drops weak scores and sorts
 * by the signed score, so phrases overused in the target lead and underused ones end the list. The
 * two scoring functions take the same four numbers: both counts, then both word totals.
 */
#include "analysis/keyness.h"

#include <algorithm>
#include <cmath>
#include <charconv>

namespace quenlark {

namespace {

// x ln(x / expected), 0 when x is 0.
double Term(double x, double expected) { return x > 0 ? x * std::log(x / expected) : 0.0; }

// Three decimals after a point, whatever the locale says.
Text Decimals3(double value) {
  char buffer[64];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  Text text = T(std::string_view(buffer, static_cast<size_t>(written.ptr - buffer)));
  // A value such as -0.0004 rounds to a zero with a minus sign, which is removed here.
  return text == U"-0.000" ? Text(U"0.000") : text;
}

}  // namespace

double LogLikelihood(int64_t a, int64_t b, int64_t c, int64_t d) {
  if (c <= 0 || d <= 0 || a + b == 0) return 0;
  const double total = static_cast<double>(c) + static_cast<double>(d);
  // The expected counts share out all occurrences by text size. For 30 and 10 occurrences in 1000
  // words each, both are 20, and G2 comes to about 10.46.
  const double e1 = static_cast<double>(c) * static_cast<double>(a + b) / total;
  const double e2 = static_cast<double>(d) * static_cast<double>(a + b) / total;
  const double g2 = 2 * (Term(static_cast<double>(a), e1) + Term(static_cast<double>(b), e2));
  // The sum alone does not show which side is higher, so the relative frequencies decide the sign.
  const bool lessInTarget = static_cast<double>(a) / static_cast<double>(c) <
                            static_cast<double>(b) / static_cast<double>(d);
  return lessInTarget ? -g2 : g2;
}

double LogRatio(int64_t a, int64_t b, int64_t c, int64_t d) {
  if (c <= 0 || d <= 0) return 0;
  // For 8 against 0 occurrences in 1000 words each, the ratio is 8 / 0.5 = 16 and the result 4.
  const double target = (a == 0 ? 0.5 : static_cast<double>(a)) / static_cast<double>(c);
  const double reference = (b == 0 ? 0.5 : static_cast<double>(b)) / static_cast<double>(d);
  return std::log2(target / reference);
}

KeyPhraseList RankKeyPhrases(const std::vector<std::pair<Text, int64_t>>& phrases, int64_t targetWords,
                             int64_t referenceWords, const std::function<int64_t(const Text&)>& referenceFrequency,
                             const KeynessSettings& settings) {
  KeyPhraseList list;
  list.targetWords = targetWords;
  list.referenceWords = referenceWords;
  for (const auto& [phrase, frequency] : phrases) {
    if (frequency < settings.minimumFrequency) continue;
    KeyPhrase key;
    key.phrase = phrase;
    key.target = frequency;
    // The minimum is tested first, so the callback runs only for phrases that can still be listed.
    key.reference = referenceFrequency(phrase);
    key.g2 = LogLikelihood(key.target, key.reference, targetWords, referenceWords);
    // The absolute value also keeps phrases that are markedly rarer in the target.
    if (std::fabs(key.g2) < settings.threshold) continue;
    key.logRatio = LogRatio(key.target, key.reference, targetWords, referenceWords);
    list.phrases.push_back(std::move(key));
  }
  std::sort(list.phrases.begin(), list.phrases.end(), [](const KeyPhrase& x, const KeyPhrase& y) {
    if (x.g2 != y.g2) return x.g2 > y.g2;
    // Ties fall back on the text, so the order does not depend on the order of the input.
    return x.phrase < y.phrase;
  });
  return list;
}

Text KeyPhrasesTsv(const KeyPhraseList& list) {
  Text out = U"# words\t" + T(std::to_string(list.targetWords)) + U"\t" + T(std::to_string(list.referenceWords)) +
             U"\n" + U"phrase\ttarget\treference\tG2\tlog_ratio\n";
  for (const KeyPhrase& key : list.phrases) {
    out += key.phrase + U"\t" + T(std::to_string(key.target)) + U"\t" + T(std::to_string(key.reference)) + U"\t" +
           Decimals3(key.g2) + U"\t" + Decimals3(key.logRatio) + U"\n";
  }
  return out;
}

}  // namespace quenlark
