// Finds every occurrence of frequent phrases in a corpus file, as the
// concordance does after a count of that file, and prints wall time, the
// occurrences and words found and peak memory of each search; then how soon
// a search ends after a stop is asked for. Every run happens in a child
// process of its own so that its peak memory is its own.
//
// Usage: occurrences_bench [CORPUS [PHRASE...]]   (default: bench/corpus/brown.txt, made by
// bench/prepare_brown_corpus.sh, and the phrases "of the", "in the", "one of the"; a text of 10 million
// words is made by bench/prepare_markov_corpus.sh)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "analysis/phrase_occurrences.h"
#include "engine/silent_front_end.h"

namespace {

using namespace quenlark;
using Clock = std::chrono::steady_clock;

// The count the search follows: phrases of 2 to 6 words of one file, the
// other settings as they start.
CountedSource SourceOf(const std::string& corpus) {
  CountedSource source;
  source.settings.intMinNumWordsInPhrase = 2;
  source.settings.intMaxNumWordsInPhrase = 6;
  source.boxes.source = SourceKind::kFile;
  source.boxes.inputFile = DecodeUtf8(corpus);
  return source;
}

double PeakMegabytes() {
  struct rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void FindOne(const std::string& corpus, const std::string& phrase) {
  SilentFrontEnd fe;
  const CountedSource source = SourceOf(corpus);
  auto start = Clock::now();
  PhraseOccurrences found = FindPhraseOccurrences(source, DecodeUtf8(phrase), fe);
  auto done = Clock::now();
  std::printf("%-14s %7.3f s  occurrences %8zu  words %10lld  peak %6.1f MB\n", ("\"" + phrase + "\"").c_str(),
              Seconds(start, done), found.occurrences.size(), static_cast<long long>(found.totalWords),
              PeakMegabytes());
  std::fflush(stdout);
}

// Asks for a stop once `after` has passed since the search began.
class StopAfter : public SilentFrontEnd {
 public:
  explicit StopAfter(Clock::duration after) : at_(Clock::now() + after) {}
  bool StopRequested() const override {
    if (Clock::now() < at_) return false;
    if (!asked_) {
      asked_ = true;
      askedAt_ = Clock::now();
    }
    return true;
  }
  Clock::time_point askedAt() const { return askedAt_; }

 private:
  Clock::time_point at_;
  mutable bool asked_ = false;
  mutable Clock::time_point askedAt_;
};

void StopOne(const std::string& corpus, const std::string& phrase) {
  StopAfter fe(std::chrono::milliseconds(200));
  PhraseOccurrences found = FindPhraseOccurrences(SourceOf(corpus), DecodeUtf8(phrase), fe);
  auto done = Clock::now();
  if (!found.stopped) {
    std::printf("stop after 0.2 s: the search ended first (%zu occurrences)\n", found.occurrences.size());
  } else {
    std::printf("stop after 0.2 s: ended %.1f ms after the stop was asked, %zu occurrences so far\n",
                1000 * Seconds(fe.askedAt(), done), found.occurrences.size());
  }
  std::fflush(stdout);
}

template <typename Run>
void InChild(Run run) {
  pid_t child = fork();
  if (child == 0) {
    run();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
  std::string corpus = argc > 1 ? argv[1] : "bench/corpus/brown.txt";
  if (!std::ifstream(corpus)) {
    std::cerr << "No corpus at " << corpus << "; run bench/prepare_brown_corpus.sh first\n";
    return 1;
  }
  std::vector<std::string> phrases(argv + std::min(argc, 2), argv + argc);
  if (phrases.empty()) phrases = {"of the", "in the", "one of the"};
  for (const std::string& phrase : phrases) InChild([&] { FindOne(corpus, phrase); });
  InChild([&] { StopOne(corpus, phrases.front()); });
  return 0;
}
