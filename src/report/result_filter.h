// The result filter: narrows a listing to the phrases that hold given filter
// words. It never changes the phrase table; the line builder asks it, entry
// by entry, whether a line is shown.
#pragma once

#include <vector>

#include "base/text.h"

namespace quenlark {

// The three option buttons of the "Filter results" frame.
enum class FilterMode {
  kAllWords,   // optIncludeAllWords: every filter word occurs as a whole word
  kSameOrder,  // optIncludeAllWordsInSameOrder: and in the typed order
  kSubphrase,  // optIncludeAllWordsAsSubphrase: the words as one run of whole words
};

class ResultFilter {
 public:
  // What the filter-words box does when it loses the focus: the text is
  // trimmed and lower-cased into strFilterText() and split into words at
  // every character outside the filter alphabet. Returns the box's new text,
  // the words joined by single blanks. An empty (or all-blank) box is
  // returned unchanged and leaves the filter words as they were.
  Text NormalizeFilterWords(TextView boxText);

  // True when the phrase passes the filter in `mode`. Letter case is not
  // significant; leading and trailing characters of code 32 or less are
  // ignored. Without any filter word every phrase passes.
  bool FilterAccepts(TextView phrase, FilterMode mode) const;

  const std::vector<Text>& FilterWords() const { return FilterWords_; }
  int intNumFilterWords() const { return static_cast<int>(FilterWords_.size()); }
  // The box's text trimmed and lower-cased, as last normalized.
  const Text& strFilterText() const { return strFilterText_; }
  // The filter words joined by single blanks: what the subphrase mode looks for.
  const Text& NormalizedText() const { return normalizedText_; }

  // The words forgotten, as when a count finds the box empty.
  void ClearFilterWords();

  // A count filters the listing that follows it when the filter box holds
  // text as the count starts; the filter is off again when the count ends.
  void StartCount(bool filterBoxNotEmpty) {
    blnFilterActive = filterBoxNotEmpty;
    blnFilterWordFound = false;
  }
  void EndCount() { blnFilterActive = false; }

  // The filtered listing now running, and whether any entry passed.
  bool blnFilterActive = false;
  bool blnFilterWordFound = false;

 private:
  std::vector<Text> FilterWords_;
  Text strFilterText_;
  Text normalizedText_;
  mutable Text lowered_;
};

// The text of a filter mode as the listing's header names it.
Text FilterModeText(FilterMode mode);

// Whether the filter box and button may be used: only while the
// words-to-ignore mode chosen now is the one the shown results were counted
// with (1 to 4; the count's mode is 0 before the first count).
bool FilterControlsEnabled(int intCurrentIgnoreMode, int IgnoreMode);

// The filter controls after a words-to-ignore option button was clicked:
// enabled, the box shows the last normalized filter text; disabled, it is
// emptied.
struct FilterControls {
  bool enabled = false;
  Text boxText;
};
FilterControls SetFilterControls(const ResultFilter& filter, int intCurrentIgnoreMode, int IgnoreMode);

}  // namespace quenlark
