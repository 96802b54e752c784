// Counts a real corpus through the engine, as the clipboard path does (one
// text) and as a file is read (line by line), and prints wall time, phrases
// found, phrases listed and peak memory of each run. Every run happens in a
// child process of its own so that its peak memory is its own.
//
// Usage: engine_bench [CORPUS [RUN]]   (RUN: index of a single run; default: bench/corpus/brown.txt, made by
// bench/prepare_brown_corpus.sh)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/character_rules.h"
#include "engine/comment_markers.h"
#include "engine/count_driver.h"
#include "engine/count_engine.h"
#include "engine/silent_front_end.h"

namespace {

using namespace quenlark;

struct Run {
  const char* name;
  bool lineByLine;
  int minFrequency;
  int repeat;
};

void RunOne(const std::string& corpusPath, const Run& run) {
  std::ifstream in(corpusPath, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string bytes = buffer.str();
  std::string all;
  for (int k = 0; k < run.repeat; ++k) all += bytes;
  bytes.clear();
  bytes.shrink_to_fit();

  SilentFrontEnd fe;
  CountEngine engine(fe);
  engine.settings.intMinNumWordsInPhrase = 2;
  engine.settings.intMaxNumWordsInPhrase = 6;
  engine.settings.intMFPThresholdFrequency = static_cast<int16_t>(run.minFrequency);
  auto start = std::chrono::steady_clock::now();
  engine.BeginCount();
  if (!run.lineByLine) {
    Text text = DecodeUtf8(all);
    all.clear();
    all.shrink_to_fit();
    DoItFromClipboard(engine, text);
  } else {
    engine.ResetPhraseTable();
    SetCommentMarkers(engine.state, T("None"));
    engine.state.intWithinComment = -1;
    size_t from = 0;
    while (from < all.size()) {
      size_t end = all.find('\n', from);
      if (end == std::string::npos) end = all.size();
      Text line = DecodeUtf8(std::string_view(all).substr(from, end - from));
      from = end + 1;
      engine.ScanText(LowerCaseFull(line));
    }
  }
  auto counted = std::chrono::steady_clock::now();
  if (getenv("ENGINE_BENCH_COUNT_ONLY") != nullptr) {
    std::printf("count %.3f s\n", std::chrono::duration<double>(counted - start).count());
    return;
  }
  if (getenv("ENGINE_BENCH_STEPS") != nullptr) {  // the completion step by step
    auto t0 = std::chrono::steady_clock::now();
    engine.SortPhrasesByKey();
    auto t1 = std::chrono::steady_clock::now();
    engine.MarkListedPhrases();
    engine.ExcludeRedundantSubphrases();
    auto t2 = std::chrono::steady_clock::now();
    engine.ComputePhraseStatistics();
    engine.BuildFrequencyChain();
    auto t3 = std::chrono::steady_clock::now();
    auto ms = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
    std::printf("sort %.3f  mark+exclude %.3f  statistics+chain %.3f\n", ms(t0, t1), ms(t1, t2), ms(t2, t3));
  } else {
    CompleteCount(engine, {});
  }
  auto done = std::chrono::steady_clock::now();
  // The listing reads every listed phrase's text.
  size_t characters = 0;
  for (int32_t i = engine.state.lngFirstFreq; i != 0; i = engine.table.NextInChain(i))
    characters += engine.table.Phrase(i).size();
  auto listed = std::chrono::steady_clock::now();
  struct rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
  double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  std::printf("%-32s %7.3f s wall, %7.3f s cpu (count %.3f, completion %.3f, phrase texts %.3f)  found %8d  listed %8d  peak %6.1f MB\n",
              run.name, seconds(start, listed), cpu, seconds(start, counted), seconds(counted, done),
              seconds(done, listed), engine.state.lngNumWords, engine.state.lngNumWordsIncluded,
              static_cast<double>(usage.ru_maxrss) / 1024.0);
  std::fflush(stdout);
  (void)characters;
}

}  // namespace

int main(int argc, char** argv) {
  std::string corpus = argc > 1 ? argv[1] : "bench/corpus/brown.txt";
  if (!std::ifstream(corpus)) {
    std::cerr << "No corpus at " << corpus << "; run bench/prepare_brown_corpus.sh first\n";
    return 1;
  }
  const Run runs[] = {
      {"one text, min. frequency 2", false, 2, 1},
      {"line by line, min. frequency 2", true, 2, 1},
      {"one text, min. frequency 1", false, 1, 1},
      {"line by line, min. frequency 1", true, 1, 1},
      {"one text x4, min. frequency 2", false, 2, 4},
  };
  if (argc > 2) {  // one run in this process, for profiling
    RunOne(corpus, runs[std::stoi(argv[2]) % 5]);
    return 0;
  }
  for (const Run& run : runs) {
    pid_t child = fork();
    if (child == 0) {
      RunOne(corpus, run);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
  }
  return 0;
}
