// quenlark-cli: the phrase counter without windows. It fills the same
// settings the two windows hold (from a settings file and the options),
// runs the same count command, and prints what the main window's output box
// would hold at the end, without the box's size limit; or, asked about one
// phrase, prints where it occurs or how it is spread; or, after the count,
// prints what the count made of a phrase or the key phrases against a
// reference instead of the report, or the absorbed phrases after it.
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "base/message_catalogue.h"
#include "base/program_folder.h"
#include "cli/cli_front_end.h"
#include "cli/cli_options.h"
#include "cli/count_analysis.h"
#include "cli/partial_counts.h"
#include "cli/phrase_search.h"
#include "cli/reference_source.h"
#ifdef QUENLARK_CLI_PLOTS
#include "cli/plot_writer.h"
#endif
#include "count/count_command.h"
#include "count/count_session.h"
#include "engine/large_array.h"
#include "engine/parallel_for.h"
#include "settings/settings_commands.h"
#include "sources/path_utilities.h"

namespace quenlark::cli {
namespace {

// The overwrite question of an existing output file is answered OK: the
// proposed path stands.
class AcceptingInputBox : public InputBox {
 public:
  Text AskForText(const Text& prompt, const Text& title, const Text& proposed) override { return proposed; }
};

bool ReadClipboardInput(const ClipboardInput& input, Text& text) {
  std::string bytes;
  if (input.path == "-") {
    bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::ifstream in(input.path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return false;
    bytes = content.str();
  }
  text = DecodeUtf8(bytes);
  return true;
}

// The output box's text as standard output gets it: UTF-8, its CR LF line
// breaks as "\n". A CR LF is the bytes 0D 0A in UTF-8 too, and no other
// character's bytes hold either, so the pairs are taken out of the bytes.
std::string PrintedForm(TextView text) {
  std::string bytes = EncodeUtf8(text);
  size_t kept = 0;
  for (size_t k = 0; k < bytes.size(); ++k) {
    if (bytes[k] == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n') continue;
    bytes[kept++] = bytes[k];
  }
  bytes.resize(kept);
  return bytes;
}

// Writes the output box's text to standard output. The box of a large count
// hands over millions of characters at a time: they are encoded a block at
// a time, the blocks on all cores.
void PrintBox(TextView box) {
  constexpr size_t kBlock = size_t{1} << 16;
  std::vector<size_t> starts;
  for (size_t start = 0; start < box.size();) {
    starts.push_back(start);
    size_t end = std::min(box.size(), start + kBlock);
    // A CR LF is never split between two blocks.
    while (end < box.size() && box[end - 1] == U'\r') ++end;
    start = end;
  }
  starts.push_back(box.size());
  std::vector<std::string> blocks(starts.size() - 1);
  ParallelFor(blocks.size(), [&](size_t b) { blocks[b] = PrintedForm(box.substr(starts[b], starts[b + 1] - starts[b])); });
  for (const std::string& bytes : blocks) std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

// The words-to-ignore file list and the extra words of the settings take
// effect, as when the settings window has been used: the selected file (or
// the one named by --words-file, or the language's common-word file) is
// read, and the extra-words box is normalised.
void ApplyWordsToIgnore(const CliRequest& request, SettingsModel& model, CountSession& session) {
  WordsToIgnoreSettings& words = session.wordsToIgnore;
  session.engine.state.blnStartUpCompleted = true;
  words.wordsFileList().Assign(model.wordsFiles, model.selectedWordsFile);
  words.SetLanguageIndex(model.cboCommonWordsLanguages);
  if (request.wordsFile) {
    Text path = DecodeUtf8(*request.wordsFile);
    WordsFileList& list = words.wordsFileList();
    int index = list.FindInList(path);
    if (index < 0 && !list.full() && list.AddToList(path, false, session.frontEnd()))
      index = list.FindInList(path);
    list.Select(index);
  }
  if (request.language) {
    words.ChooseLanguage(*request.language);
  } else if (words.wordsFileList().HasSelection()) {
    words.AttemptToReadWords();
    words.SyncLanguageWithWordsFile();
  }
  if (auto mode = words.TakeRequestedMode(); mode && !request.ignoreMode) SetIgnoreMode(model.count, *mode);
  model.wordsFiles = words.wordsFileList().entries();
  model.selectedWordsFile = static_cast<int16_t>(words.wordsFileList().selectedIndex());
  model.cboCommonWordsLanguages = static_cast<int16_t>(words.languageIndex());

  // The extra-words box loses the focus: its words take effect. A character
  // that is not allowed is reported by the count's own check, which then
  // refuses the count.
  words.ExtraWordsLostFocus(model.txbWordsToIgnoreOrCount, model.count.chkCaseSignificant,
                            BuildAllowedExtraChars(model.count), false);
  words.SetWordsToIgnoreNotice();
}

int Run(int argc, char** argv) {
  CliRequest request;
  if (std::optional<int> exit = ParseCommandLine(argc, argv, request)) return *exit;

  CliFrontEnd frontEnd(isatty(STDERR_FILENO) != 0 ? ProgressDisplay::kTerminal
                       : request.progress              ? ProgressDisplay::kLog
                                                       : ProgressDisplay::kNone);
  CliFrontEnd::InstallStopHandler();

  MessageCatalogue catalogue;
  Text failure;
  if (!LoadProgramText(catalogue, ProgramFolder(), failure)) {
    frontEnd.ShowMessage(failure, Text(), MessageIcon::kCritical);
    return kExitRefused;
  }

  SettingsModel model = StartUpSettings();
  if (!request.settingsFile.empty()) {
    int16_t code = LoadSettingsFromFile(DecodeUtf8(request.settingsFile), model, frontEnd);
    if (code == kRestoreFileNotFound || code == kRestoredListWithoutSelection || code == kRestoreFailed)
      return kExitRefused;
  }
  ApplyOverrides(request, model);

  AcceptingInputBox inputBox;
  UnlimitedListingBox listingBox(&frontEnd);
  CountSession session(frontEnd, catalogue, inputBox, ProgramFolder(), &listingBox);
  session.listing.lngOutputLimit = INT64_MAX;
  session.listing.listAfterFileFailure = true;
  session.engine.spill.SetMemoryLimit(request.memory ? request.memoryLimit : DefaultMemoryLimit());
  frontEnd.WatchCount(session.engine);
  ApplyWordsToIgnore(request, model, session);

  if (!request.saveSettingsFile.empty() &&
      !SaveSettingsToFile(DecodeUtf8(request.saveSettingsFile), model, frontEnd))
    return kExitRefused;

  Text clipboardText;
  if (request.clipboard && !ReadClipboardInput(*request.clipboard, clipboardText)) {
    frontEnd.ShowMessage(T("Cannot read ") + DecodeUtf8(request.clipboard->path), T("Invalid input"),
                         MessageIcon::kExclamation);
    return kExitRefused;
  }

  if (!request.mergeCounts.empty()) return RunMergeCounts(request, frontEnd);
  if (request.listFiles) return ListFolderFiles(model, session);
  if (request.partialCountsOut) return RunPartialCount(request, model, session);

  if (request.concordancePhrase || request.dispersionPhrase) {
    PlotWriter writePlot;
#ifdef QUENLARK_CLI_PLOTS
    writePlot = WriteDispersionPlot;
#endif
    return RunPhraseSearch(request, model, session, clipboardText, writePlot);
  }
  // A reference that cannot be read ends the run before the source is
  // counted for nothing.
  const bool reference = request.referenceFile || request.referenceFolder;
  if (reference && !CheckReference(request, model, frontEnd)) return kExitRefused;

  const bool insteadOfReport = request.explainPhrase || reference;
  // A report of millions of lines goes out as it grows, not held to the end.
  if (!insteadOfReport) {
    listingBox.PrintOlderText([](TextView older) { PrintBox(older); });
    // The listing's lines are encoded where they are made, on all cores.
    listingBox.PrintEncodedText(PrintedForm,
                                [](std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); });
  }

  CountWindowHooks hooks;
  hooks.afterSettingsApplied = [&session] { session.sources.boxes.requireOutputFileForManyFiles = false; };
  CountOutcome outcome = request.completeIn ? RunCompletion(request, model, session, hooks)
                                            : RunCountCommand(session, model, clipboardText, hooks);
  frontEnd.EndProgress();
  if (outcome == CountOutcome::kRefused || outcome == CountOutcome::kDeclined ||
      outcome == CountOutcome::kNoFiles) {
    // The refusal's message is on standard error (a folder without a file
    // to scan too); what the box holds then (the output-file test's
    // explanation, for one) follows on standard output.
    PrintBox(session.engine.output.text());
    return kExitRefused;
  }
  const Text& shown =
      listingBox.text().empty() && !listingBox.printedAny() ? session.engine.output.text() : listingBox.text();
  if (!insteadOfReport) PrintBox(shown);
  // A stop is told first: a stopped count's file, when written at all,
  // holds a partial list too. What is printed about a count is only
  // printed about a whole one.
  if (frontEnd.stopSeen()) return kExitStopped;
  int status = kExitCounted;
  if (request.explainPhrase) {
    status = PrintExplanation(request, session);
  } else if (reference) {
    status = PrintKeyPhrases(request, session);
  } else if (request.showAbsorbed) {
    // The listing starts on a line of its own, the report's bytes as they are.
    if (!shown.empty() && shown.back() != U'\n') std::fputs("\n", stdout);
    PrintAbsorbedPhrases(session.engine);
  }
  if (status != kExitCounted) return status;
  if (session.listing.outputFileFailed) return kExitRefused;
  // The count is done and written: its tables go back to the system with
  // the process, at once, instead of piece by piece (a folder's file lists
  // alone are millions of pieces, a tenth of a second to free).
  session.engine.spill.RemoveRuns();
  std::fflush(nullptr);
  std::_Exit(kExitCounted);
}

}  // namespace
}  // namespace quenlark::cli

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  quenlark::MapLargeBuffersAlways();
  return quenlark::cli::Run(argc, argv);
}
