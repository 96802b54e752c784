// What a watcher of a count sees: the lines as the scanner cleans them, the
// comment and mark-up regions it skips, the words that enter phrase assembly
// and the phrases counted. Finding where a phrase occurs watches a count of
// the same source with the same settings, so that it finds exactly the
// occurrences the count counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/text.h"

namespace quenlark {

class ScanObserver {
 public:
  virtual ~ScanObserver() = default;
  // The line as read, before a count that ignores case lowers it.
  virtual void LineRead(const Text& line) {}
  // The line about to be scanned, cleaned (line ends, double hyphens and
  // entities done); positions below are positions in it. `lineEnds` holds
  // the positions where a line end of a multi-line text became a blank.
  virtual void LineCleaned(const Text& line, const std::vector<size_t>& lineEnds) = 0;
  // The characters [begin, end) of the line were skipped as a comment or
  // mark-up region; regions are reported in line order.
  virtual void RegionSkipped(size_t begin, size_t end) = 0;
  // The scanner is done with the line.
  virtual void LineScanned() = 0;
  // The scanner found a word, before any words-to-ignore or 7-bit rule;
  // the run state's stopped-at flags tell what follows it.
  virtual void WordScanned(const Text& word) {}
  // A word entered the phrase windows; it starts at `start` in the line.
  // `wordId` names the word for the whole count: equal words, equal ids.
  virtual void WordEntered(const Text& word, uint32_t wordId, size_t start) = 0;
  // The phrase of the newest `length` words of the windows was counted.
  virtual void PhraseCounted(int length) = 0;
  // The one length of phrase the watcher wants to hear of, 0 for every
  // length: phrase assembly tells it only of those.
  virtual int WatchedPhraseLength() const { return 0; }
};

}  // namespace quenlark
