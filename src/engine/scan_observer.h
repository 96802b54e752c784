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

// Two watchers of one scan, each told all it does: one reading of a source
// serves both. The length watched is the first's, or the second's when the
// first watches every length.
class ScanObserverPair : public ScanObserver {
 public:
  ScanObserverPair(ScanObserver& first, ScanObserver& second) : first_(first), second_(second) {}
  void LineRead(const Text& line) override {
    first_.LineRead(line);
    second_.LineRead(line);
  }
  void LineCleaned(const Text& line, const std::vector<size_t>& lineEnds) override {
    first_.LineCleaned(line, lineEnds);
    second_.LineCleaned(line, lineEnds);
  }
  void RegionSkipped(size_t begin, size_t end) override {
    first_.RegionSkipped(begin, end);
    second_.RegionSkipped(begin, end);
  }
  void LineScanned() override {
    first_.LineScanned();
    second_.LineScanned();
  }
  void WordScanned(const Text& word) override {
    first_.WordScanned(word);
    second_.WordScanned(word);
  }
  void WordEntered(const Text& word, uint32_t wordId, size_t start) override {
    first_.WordEntered(word, wordId, start);
    second_.WordEntered(word, wordId, start);
  }
  void PhraseCounted(int length) override {
    first_.PhraseCounted(length);
    second_.PhraseCounted(length);
  }
  int WatchedPhraseLength() const override {
    const int first = first_.WatchedPhraseLength();
    return first != 0 ? first : second_.WatchedPhraseLength();
  }

 private:
  ScanObserver& first_;
  ScanObserver& second_;
};

}  // namespace quenlark
