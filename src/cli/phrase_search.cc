/*
 * Searches the source for one phrase and prints the result as concordance lines or as a table of
 * its spread, with a plot on request. ReadySource runs first: it brings the model's settings into
 * the session and makes the refusals of a count. FindPhraseOccurrences then collects the
 * occurrences from that session, and they go either through ConcordanceTsv or through DispersionOf
 * and PrintDispersion. Results are written to standard output, while problems are told on the
 * session's front end.
 */
#include "cli/phrase_search.h"

#include <charconv>
#include <cstdio>

#include "analysis/concordance.h"
#include "analysis/phrase_occurrences.h"
#include "sources/path_utilities.h"
#include "wordlists/extra_words.h"

namespace quenlark::cli {
namespace {

// The checks a count makes before it scans, in its order, with its
// messages: a source the count would refuse is not searched either. What
// only concerns the report (its output file, its display format) is left
// out, since a search writes none.
bool ReadySource(const SettingsModel& model, CountSession& session, const Text& clipboardText) {
  FrontEnd& fe = session.frontEnd();
  TextSources& sources = session.sources;
  // The checks below read the session's boxes, patterns and settings, so the model has to be
  // applied to it before them.
  ApplySettingsToSession(model, session);
  // No report is written, so a source of many files need not name an output file. This has to be
  // set before CheckSourceReady is called.
  sources.boxes.requireOutputFileForManyFiles = false;
  if (!sources.CheckSourceReady(clipboardText)) return false;
  const CountSettings& settings = session.engine.settings;
  // Equal limits pass: 3 to 3 counts phrases of exactly three words, while a minimum of 4 with a
  // maximum of 3 is refused.
  if (settings.intMaxNumWordsInPhrase < settings.intMinNumWordsInPhrase) {
    fe.ShowMessage(T("The maximum number of words in each phrase") + kLineBreak +
                       T("must not be less than the minimum number."),
                   T("Invalid input"), MessageIcon::kExclamation);
    return false;
  }
  // Clipboard text has no file name to match, so patterns left over in the settings do not stop
  // its search.
  if (model.source != TextSource::kClipboard && !CheckPatternCharacters(sources.walk.patterns, fe)) return false;
  if (!CheckAllowedExtraChars(model.txbWordsToIgnoreOrCount, BuildAllowedExtraChars(settings), fe)) return false;
  switch (model.source) {
    case TextSource::kClipboard: return sources.GetClipboardText(clipboardText);
    case TextSource::kSingleFile: {
      const Text path = TrimBlanks(sources.boxes.inputFile);
      std::int16_t code = sources.CheckInputFileName(path);
      // Compared only when the name itself passed, so that the first problem found is the one
      // told. Blanks are trimmed on both sides, as they would make one path look like two.
      if (code == 0 && !sources.boxes.outputFile.empty() && SamePath(TrimBlanks(sources.boxes.outputFile), path))
        code = kFileIsOutputFile;
      if (code != 0) {
        sources.ReportInputFileProblem(code);
        return false;
      }
      return true;
    }
    case TextSource::kFolder: return true;
  }
  return true;
}

// Counts the places where a word starts, so leading, trailing and repeated spaces add nothing: "in
// the end" gives 3 and the empty text 0. Only the space separates words here; a tab would be part
// of one.
size_t WordsIn(const Text& phrase) {
  size_t words = 0;
  bool inWord = false;
  for (char32_t c : phrase) {
    if (c != U' ' && !inWord) ++words;
    inWord = c != U' ';
  }
  return words;
}

// Why nothing was found, with the hint that the phrase is longer or
// shorter than the phrases counted.
void TellNotFound(const PhraseOccurrences& found, const CountSettings& settings, FrontEnd& fe) {
  // With no file read the length of the phrase explains nothing, so the hint below is left out.
  if (found.files.empty()) {
    fe.ShowMessage(T("No text was read from the source, so \"") + found.phrase + T("\" was not found."),
                   T("Phrase not found"), MessageIcon::kInformation);
    return;
  }
  Text message = T("\"") + found.phrase + T("\" does not occur in the source.");
  const size_t words = WordsIn(found.phrase);
  // With limits of 2 to 5, a phrase of six words gets the hint; one of five does not, as its
  // length was counted.
  if (words < static_cast<size_t>(settings.intMinNumWordsInPhrase) ||
      words > static_cast<size_t>(settings.intMaxNumWordsInPhrase)) {
    message += T(" Only phrases of ") + IntegerText(settings.intMinNumWordsInPhrase) + T(" to ") +
               IntegerText(settings.intMaxNumWordsInPhrase) + T(" words are counted (--min, --max).");
  }
  fe.ShowMessage(message, T("Phrase not found"), MessageIcon::kInformation);
}

// A figure with three decimals and a point, whatever the locale.
std::string ThreeDecimals(double value) {
  char buffer[64];
  // to_chars writes no terminating zero, so the string has to end at result.ptr: 2.5 becomes
  // "2.500".
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  return std::string(buffer, result.ptr);
}

void Print(const std::string& bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

// A part without a path is named by its label. The last row, DP, has two columns instead of four,
// which a reader of the table has to allow for.
void PrintDispersion(const Dispersion& d) {
  std::string table = "File\tWords\tOccurrences\tPer 1000 words\n";
  for (const DispersionPart& part : d.parts) {
    table += EncodeUtf8(part.path.empty() ? part.label : part.path) + "\t" + std::to_string(part.words) + "\t" +
             std::to_string(part.occurrences) + "\t" + ThreeDecimals(part.perThousandWords) + "\n";
  }
  table += "DP\t" + ThreeDecimals(d.dp) + "\n";
  Print(table);
}

}  // namespace

int RunPhraseSearch(const CliRequest& request, const SettingsModel& model, CountSession& session,
                    const Text& clipboardText, const PlotWriter& writePlot) {
  FrontEnd& fe = session.frontEnd();
  if (!ReadySource(model, session, clipboardText)) return kExitRefused;

  const bool concordance = request.concordancePhrase.has_value();
  // The concordance wins if both phrases are set. The caller must have set at least one, since the
  // other branch reads dispersionPhrase unchecked.
  const std::string& phrase = concordance ? *request.concordancePhrase : *request.dispersionPhrase;
  const PhraseOccurrences found =
      FindPhraseOccurrences(CountedSourceOf(session), DecodeUtf8(phrase), fe,
                            request.contextCharacters.value_or(kDefaultContextCharacters));
  // A stopped search that found nothing proves nothing about the rest of the source, so it goes on
  // to print and ends as stopped.
  if (found.occurrences.empty() && !found.stopped) {
    TellNotFound(found, session.engine.settings, fe);
    return kExitRefused;
  }

  if (concordance) {
    Print(ConcordanceTsv(found, ConcordanceLines(found, ConcordanceOrder::kTextOrder), TextEncoding::kUtf8, false));
  } else {
    const Dispersion dispersion = DispersionOf(found, model.source == TextSource::kFolder);
    PrintDispersion(dispersion);
    // The table is already printed here, so a failed plot does not lose it. A stopped search gets
    // no plot, as its figures cover only what was read.
    if (!found.stopped && !request.plotFile.empty()) {
      // An empty std::function would throw when called, so a caller without a painter gets a
      // message instead.
      Text error = writePlot ? writePlot(dispersion, request.plotFile)
                             : T("This program cannot draw plots: ") + DecodeUtf8(request.plotFile) + T(" not written.");
      if (!error.empty()) {
        fe.ShowMessage(error, T("Plot not written"), MessageIcon::kExclamation);
        return kExitRefused;
      }
    }
  }
  std::fflush(stdout);
  return found.stopped ? kExitStopped : kExitCounted;
}

}  // namespace quenlark::cli
