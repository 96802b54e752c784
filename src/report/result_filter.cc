#include "report/result_filter.h"

namespace quenlark {
namespace {

// The characters a filter word may hold; every other character separates
// filter words. Capitals never reach the test: the text is lower-cased first.
bool IsFilterWordCharacter(char32_t c) {
  static const Text kAlphabet =
      T("01234567890'-abcdefghijklmnopqrstuvwxyz"
        "šœÿàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþß");
  return kAlphabet.find(c) != Text::npos;
}

// Leading and trailing characters of code 32 or less removed.
TextView StripControlsAndBlanks(TextView text) {
  size_t start = 0;
  while (start < text.size() && text[start] <= U' ') ++start;
  size_t end = text.size();
  while (end > start && text[end - 1] <= U' ') --end;
  return text.substr(start, end - start);
}

// True when `word` stands at `pos` of `phrase` as a whole word: blanks or
// the ends of the phrase on both sides.
bool IsWholeWordAt(TextView phrase, TextView word, size_t pos) {
  size_t end = pos + word.size();
  bool before = pos == 0 || phrase[pos - 1] == U' ';
  bool after = end == phrase.size() || phrase[end] == U' ';
  return before && after;
}

bool OccursAsWholeWord(TextView phrase, TextView word) {
  for (size_t pos = phrase.find(word); pos != TextView::npos;
       pos = phrase.find(word, pos + 1)) {
    if (IsWholeWordAt(phrase, word, pos)) return true;
  }
  return false;
}

}  // namespace

Text ResultFilter::NormalizeFilterWords(TextView boxText) {
  strFilterText_ = ToLower(TrimBlanks(boxText));
  if (strFilterText_.empty()) return Text(boxText);

  FilterWords_.clear();
  Text word;
  for (char32_t c : strFilterText_) {
    if (IsFilterWordCharacter(c)) {
      word.push_back(c);
    } else if (!word.empty()) {
      FilterWords_.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) FilterWords_.push_back(std::move(word));

  normalizedText_.clear();
  for (const Text& w : FilterWords_) {
    if (!normalizedText_.empty()) normalizedText_.push_back(U' ');
    normalizedText_ += w;
  }
  return normalizedText_;
}

void ResultFilter::ClearFilterWords() {
  FilterWords_.clear();
  normalizedText_.clear();
}

bool ResultFilter::FilterAccepts(TextView phrase, FilterMode mode) const {
  if (FilterWords_.empty()) return true;
  // Lower-cased into a buffer kept from phrase to phrase: a filtered listing
  // asks for every listed phrase.
  Text& p = lowered_;
  const TextView stripped = StripControlsAndBlanks(phrase);
  p.resize(stripped.size());
  for (size_t k = 0; k < stripped.size(); ++k) p[k] = ToLowerChar(stripped[k]);

  if (mode == FilterMode::kSubphrase) return OccursAsWholeWord(p, normalizedText_);

  for (const Text& w : FilterWords_) {
    if (!OccursAsWholeWord(p, w)) return false;
  }
  if (mode == FilterMode::kAllWords) return true;

  // The order test looks at plain occurrences: each word is looked for from
  // the first character after the previous word's occurrence.
  size_t start = 0;
  for (size_t j = 0; j + 1 < FilterWords_.size(); ++j) {
    size_t pos = p.find(FilterWords_[j], start);
    if (pos == Text::npos) return false;
    size_t next = p.find(FilterWords_[j + 1], pos + FilterWords_[j].size());
    if (next == Text::npos) return false;
    start = next;
  }
  return true;
}

Text FilterModeText(FilterMode mode) {
  switch (mode) {
    case FilterMode::kAllWords: return T("all filter words");
    case FilterMode::kSameOrder: return T("all filter words in same order");
    case FilterMode::kSubphrase: break;
  }
  return T("all filter words as a subphrase");
}

bool FilterControlsEnabled(int intCurrentIgnoreMode, int IgnoreMode) {
  return intCurrentIgnoreMode == IgnoreMode;
}

FilterControls SetFilterControls(const ResultFilter& filter, int intCurrentIgnoreMode, int IgnoreMode) {
  FilterControls controls;
  controls.enabled = FilterControlsEnabled(intCurrentIgnoreMode, IgnoreMode);
  if (controls.enabled) controls.boxText = filter.strFilterText();
  return controls;
}

}  // namespace quenlark
