/*
 * Turns a finished count into text on standard output. The functions read the table, filter and
 * settings the count left in its session, so they run after it and before those are changed. Key
 * phrases need a second count, of the reference, which is compared with the session's engine. Two
 * of the functions return an exit status for the program to end with.
 */
#include "cli/count_analysis.h"

#include <clocale>
#include <cstdio>
#include <string>

#include "analysis/absorbed_phrases.h"
#include "analysis/phrase_explanation.h"
#include "analysis/reference_comparison.h"
#include "cli/reference_source.h"

namespace quenlark::cli {
namespace {

void Print(const Text& text) {
  const std::string bytes = EncodeUtf8(text);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

// The figures of the key phrases are printed with a decimal point whatever
// the user's locale, since the lines are for other programs to read.
class NumericCLocale {
 public:
  // The name is copied before the switch, because a later setlocale call may overwrite the string
  // the query returned.
  NumericCLocale() : previous_(std::setlocale(LC_NUMERIC, nullptr)) { std::setlocale(LC_NUMERIC, "C"); }
  ~NumericCLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
  NumericCLocale(const NumericCLocale&) = delete;
  NumericCLocale& operator=(const NumericCLocale&) = delete;

 private:
  std::string previous_;
};

}  // namespace

int PrintExplanation(const CliRequest& request, CountSession& session) {
  const CountedSource source = CountedSourceOf(session);
  // The count leaves the filter words parsed when it listed with them; the
  // explanation then tells a phrase the filter hid.
  const ResultFilter& filter = session.listing.filter;
  // A null filter tells the explanation that no filter words were in force.
  ExplanationInputs inputs{session.engine, source, session.wordsToIgnore.loadedWordsFile(),
                           filter.intNumFilterWords() > 0 ? &filter : nullptr, session.listing.settings.filterMode};
  const PhraseExplanation explanation = ExplainPhrase(inputs, DecodeUtf8(*request.explainPhrase), session.frontEnd());
  Print(explanation.Joined());
  return explanation.stopped ? kExitStopped : kExitCounted;
}

void PrintAbsorbedPhrases(const CountEngine& engine) {
  Print(AbsorbedPhrasesListing(AbsorbedPhrases(engine.table, engine.state.intThresholdFrequency), U"\n"));
}

int PrintKeyPhrases(const CliRequest& request, CountSession& session) {
  KeynessSettings settings;
  // An option not given leaves the default of KeynessSettings standing.
  if (request.keynessThreshold) settings.threshold = *request.keynessThreshold;
  if (request.keynessMinFrequency) settings.minimumFrequency = *request.keynessMinFrequency;
  const CountedSource reference = ReferenceSource(request, session);
  const ReferenceComparison comparison = CompareWithReference(session.engine, reference, session.frontEnd(), settings);
  // Tested before the word total, since a count stopped early may have no words yet and would be
  // reported as an empty reference.
  if (comparison.stopped) return kExitStopped;
  if (comparison.keyPhrases.referenceWords == 0) {
    const Text path = reference.boxes.source == SourceKind::kFile ? reference.boxes.inputFile : reference.boxes.folder;
    session.frontEnd().ShowMessage(path + U": no word was counted in it (it holds no text, or none that these "
                                          U"settings count)",
                                   U"Empty reference", MessageIcon::kExclamation);
    return kExitRefused;
  }
  // Must be alive while the figures are formatted: under a comma locale 3.84 could come out as
  // 3,84. The user's locale returns when the function ends.
  NumericCLocale pointForDecimals;
  Print(KeyPhrasesTsv(comparison.keyPhrases));
  return kExitCounted;
}

}  // namespace quenlark::cli
