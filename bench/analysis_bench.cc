// Times the explanations of a count: explaining phrases of each verdict
// after a count of a corpus file, listing the phrases the subphrase rule
// dropped, and comparing the first half of the corpus with the second as
// its reference (both counts included).
//
// Usage: analysis_bench [CORPUS]   (default: bench/corpus/brown.txt, made by
// bench/prepare_brown_corpus.sh)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "analysis/absorbed_phrases.h"
#include "analysis/phrase_explanation.h"
#include "analysis/reference_comparison.h"
#include "base/program_folder.h"
#include "count/count_command.h"
#include "engine/silent_front_end.h"
#include "sources/path_utilities.h"

namespace {

using namespace quenlark;
using Clock = std::chrono::steady_clock;

class AcceptingInputBox : public InputBox {
 public:
  // Echoing the proposed text answers a prompt as if its default had been accepted, so the
  // benchmark runs without a user.
  Text AskForText(const Text&, const Text&, const Text& proposed) override { return proposed; }
};

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double PeakMegabytes() {
  struct rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in kilobytes, so 204800 becomes 200.0. It is the high-water mark of the
  // whole process and does not fall when memory is released.
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Count fills the session, which is null until then. The session is declared last and so destroyed
// first, before the three objects it was constructed with; keep that order.
struct Counted {
  SilentFrontEnd frontEnd;
  MessageCatalogue catalogue;
  AcceptingInputBox inputBox;
  std::unique_ptr<CountSession> session;
};

// A count of phrases of 2 to 6 words, minimum frequency 2, of one file; the
// report goes nowhere.
void Count(Counted& c, const std::filesystem::path& file) {
  c.session = std::make_unique<CountSession>(c.frontEnd, c.catalogue, c.inputBox, ProgramFolder());
  c.session->engine.state.blnStartUpCompleted = true;
  SettingsModel model = StartUpSettings();
  model.count.intMinNumWordsInPhrase = 2;
  model.count.intMaxNumWordsInPhrase = 6;
  model.txbInputFile = PathToText(file);
  model.txbOutputFile = PathToText(std::filesystem::temp_directory_path() / "analysis_bench_report.txt");
  model.chkDisableOutputToFile = true;
  RunCountCommand(*c.session, model, Text());
}

void SplitInHalves(const std::filesystem::path& corpus, const std::filesystem::path& first,
                   const std::filesystem::path& second) {
  std::ifstream in(corpus, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::ofstream a(first, std::ios::binary), b(second, std::ios::binary);
  for (size_t k = 0; k < lines.size(); ++k) (k < lines.size() / 2 ? a : b) << lines[k] << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path corpus = argc > 1 ? argv[1] : "bench/corpus/brown.txt";
  if (!std::ifstream(corpus)) {
    std::cerr << "No corpus at " << corpus << "; run bench/prepare_brown_corpus.sh first\n";
    return 1;
  }
  Counted whole;
  auto start = Clock::now();
  Count(whole, corpus);
  // Refers into the session owned by `whole`, which must therefore stay alive and not be counted
  // again while the explanations below use this engine.
  const CountEngine& engine = whole.session->engine;
  std::printf("count: %.3f s, %d phrases listed, %lld words\n", Seconds(start, Clock::now()),
              engine.state.lngNumWordsIncluded, static_cast<long long>(engine.state.lngTotalNumOccurrences));

  start = Clock::now();
  std::vector<AbsorbedPhrase> absorbed = AbsorbedPhrases(engine.table, engine.state.intThresholdFrequency);
  std::printf("absorbed phrases: %.3f s, %zu phrases\n", Seconds(start, Clock::now()), absorbed.size());

  const CountedSource source = CountedSourceOf(*whole.session);
  std::vector<Text> phrases = {U"of the", U"the united states", U"jury the said"};
  // Calling front() on an empty vector is undefined, so a corpus with no absorbed phrase simply
  // contributes none here.
  if (!absorbed.empty()) phrases.push_back(absorbed.front().phrase);
  // Table entries are numbered from 1 to size() inclusive. The search takes the first three-word
  // phrase with frequency 1: its length lies within the counted 2 to 6 words, but its frequency is
  // below the minimum of 2. If there is none, the list stays as it is.
  for (int32_t i = 1; i <= engine.table.size(); ++i) {
    if (engine.table.Frequency(i) == 1 && engine.table.NumberOfWordsIn(i) == 3) {
      phrases.push_back(engine.table.Phrase(i));
      break;
    }
  }
  for (const Text& phrase : phrases) {
    ExplanationInputs inputs{engine, source, Text()};
    start = Clock::now();
    PhraseExplanation e = ExplainPhrase(inputs, phrase, whole.frontEnd);
    std::printf("explain %-28s %.3f s  %s\n", ("\"" + EncodeUtf8(phrase) + "\"").c_str(), Seconds(start, Clock::now()),
                EncodeUtf8(e.sentences.back()).c_str());
  }

  const std::filesystem::path first = std::filesystem::temp_directory_path() / "analysis_bench_first.txt";
  const std::filesystem::path second = std::filesystem::temp_directory_path() / "analysis_bench_second.txt";
  SplitInHalves(corpus, first, second);
  // Restarted after the split, so writing the two halves is left out, while the count of the first
  // half and the comparison are both timed.
  start = Clock::now();
  Counted half;
  Count(half, first);
  CountedSource reference = CountedSourceOf(*half.session);
  // Only the input file changes; the rest of the description still comes from the first half's
  // session, so both halves are counted under the same settings.
  reference.boxes.inputFile = PathToText(second);
  ReferenceComparison comparison = CompareWithReference(half.session->engine, reference, half.frontEnd);
  std::printf("compare halves: %.3f s (both counts), %zu key phrases, target %lld words, reference %lld words\n",
              Seconds(start, Clock::now()), comparison.keyPhrases.phrases.size(),
              static_cast<long long>(comparison.keyPhrases.targetWords),
              static_cast<long long>(comparison.keyPhrases.referenceWords));
  // Read while `whole` and `half` are both still alive, so the peak covers the full count as well
  // as the comparison.
  std::printf("peak memory: %.1f MB\n", PeakMegabytes());
  std::filesystem::remove(first);
  std::filesystem::remove(second);
  return 0;
}
