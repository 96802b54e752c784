/*
 * Carries one count from its checks to the finished listing. Click applies the settings, checks
 * them and asks the user's questions; Wrapper tests the output file and disables the controls for
 * as long as the count runs; Driver reads the source and lets CompleteCount finish the count
 * through hooks into the listing. The three share the session's engine, sources and listing, and
 * each hands its CountOutcome to its caller. An early return in Driver therefore still passes
 * through the clean-up of Wrapper and Click.
 */
#include "count/count_command.h"

#include "engine/comment_markers.h"
#include "engine/count_driver.h"
#include "report/output_file_writer.h"
#include "sources/file_size.h"
#include "sources/path_utilities.h"
#include "wordlists/extra_words.h"

namespace quenlark {
namespace {

// A file of more than 50.5 Kb (the size in Kb rounded) makes the question
// about a minimum frequency of 1 worth asking.
constexpr int32_t kLargeFileForFrequencyOneKb = 51;

// Holds references only, so the session, the model, the clipboard text and the hooks must outlive
// it. RunCountCommand makes one for a single Click.
class CountRun {
 public:
  CountRun(CountSession& session, const SettingsModel& model, const Text& clipboardText,
           const CountWindowHooks& hooks)
      : s_(session), model_(model), clipboardText_(clipboardText), hooks_(hooks),
        fe_(session.frontEnd()) {}

  CountOutcome Click();

 private:
  CountOutcome Wrapper();
  CountOutcome Driver();
  Text Catalogue(int n) const { return s_.catalogue().Get(n); }
  // The caption hook may be left unset, so it is tested before the call.
  void SetCaption(int n) {
    if (hooks_.setCountButtonCaption) hooks_.setCountButtonCaption(Catalogue(n));
  }
  // Empties the engine's output box and the listing's own, and takes back the mark that words were
  // got, so that no result of an earlier count stands beside the new one.
  void ClearTextbox() {
    s_.engine.output.ClearOutputBox();
    s_.listing.box().ClearOutputBox();
    s_.engine.state.blnWordsGot = false;
  }

  CountSession& s_;
  const SettingsModel& model_;
  const Text& clipboardText_;
  const CountWindowHooks& hooks_;
  FrontEnd& fe_;
};

CountOutcome CountRun::Click() {
  // Comes first because the checks below read the session's settings, not the model's.
  ApplySettingsToSession(model_, s_);
  hooks_.Call(hooks_.afterSettingsApplied);
  CountEngine& engine = s_.engine;
  if (!s_.sources.CheckSourceReady(clipboardText_)) return CountOutcome::kRefused;

  hooks_.Call(hooks_.startElapsedTimer);
  SetCaption(21);

  const CountSettings& settings = engine.settings;
  if (settings.intMaxNumWordsInPhrase < settings.intMinNumWordsInPhrase) {
    fe_.ShowMessage(T("The maximum number of words in each phrase") + kLineBreak +
                        T("must not be less than the minimum number."),
                    T("Invalid input"), MessageIcon::kExclamation);
    return CountOutcome::kRefused;
  }
  // The question depends on the size of the source: a folder is asked about whatever it holds, a
  // single file from 51 Kb on (50 is not), the clipboard never.
  if (settings.intMFPThresholdFrequency == 1 && model_.cboWordOrder == 0) {
    bool ask = model_.source == TextSource::kFolder ||
               (model_.source == TextSource::kSingleFile &&
                FileSizeInUnits(TrimBlanks(model_.txbInputFile), true) >= kLargeFileForFrequencyOneKb);
    if (ask) {
      Answer answer = fe_.Ask(
          T("If you are just interested in the most frequently occurring phrases then the minimum "
            "number of occurrences should be set to at least 2, otherwise processing will take longer.") +
              kLineBreak + kLineBreak + T("Do you wish to reset it?"),
          T("Minimum number of occurrences"), QuestionButtons::kYesNo, Answer::kYes, MessageIcon::kQuestion);
      // Yes gives up this count so that the number can be changed first; No goes on with a minimum
      // of 1.
      if (answer == Answer::kYes) return CountOutcome::kDeclined;
    }
  }
  // A box holding only blanks counts as no filter, both here and after the count.
  Text filterWords = TrimBlanks(model_.txbFilterWords);
  if (!filterWords.empty()) {
    Answer answer = fe_.Ask(T("Do you wish to keep the filter settings?"), T("Filter results?"),
                            QuestionButtons::kYesNo, Answer::kYes, MessageIcon::kQuestion);
    // The answers work the other way round from the question above: here No gives up the count and
    // Yes goes on.
    if (answer == Answer::kNo) return CountOutcome::kDeclined;
  }
  // The filter words took effect when their box lost the focus; a count
  // with words in the box lists only the phrases that hold them.
  ResultFilter& filter = s_.listing.filter;
  if (!filterWords.empty()) s_.listing.settings.txbFilterWords = filter.NormalizeFilterWords(filterWords);
  filter.StartCount(!filterWords.empty());
  // Done only after the questions, so that declining one of them does not clear the earlier
  // results.
  ClearTextbox();

  CountOutcome outcome = Wrapper();

  // After the count: the filter words are parsed for the filter button.
  filter.EndCount();
  // Empties the caption but passes the label's present visibility back in, so that it stays shown
  // or hidden as it was.
  engine.labels.SetCaption(StatusLabel::kNumOccurrences, Text(), engine.labels.Get(StatusLabel::kNumOccurrences).visible);
  engine.state.blnElapsedTimeRunning = false;
  if (filterWords.empty()) {
    filter.ClearFilterWords();
  } else {
    // Called for its effect on the filter; the text it returns is not needed here.
    filter.NormalizeFilterWords(filterWords);
  }
  return outcome;
}

// Brackets Driver, whose many early returns all come back here, so the timer is stopped and the
// controls are enabled again whatever the outcome.
CountOutcome CountRun::Wrapper() {
  CountEngine& engine = s_.engine;
  RunState& state = engine.state;
  const OutputFileRow& outputFile = s_.listing.settings.outputFile;
  if (outputFile.FileOutputOn()) {
    // The file is only checked here, never emptied: it is replaced when the
    // listing writes it, after the overwrite question.
    FileError error;
    // Tested before the controls are disabled, so this return has nothing to enable again. The
    // failure is told in the output box, not as a message.
    if (!TestOutputFileWritable(TextToPath(outputFile.path), error)) {
      engine.output.OutputToTxb(OutputFileTestFailureText(error));
      state.blnStop = false;
      return CountOutcome::kRefused;
    }
  }
  hooks_.Call(hooks_.disableControls);
  // Cleared right before the count, or a stop left over from earlier could end it at once.
  state.blnStop = false;

  CountOutcome outcome = Driver();

  hooks_.Call(hooks_.stopElapsedTimer);
  state.blnElapsedTimeRunning = false;
  // A count of 2 seconds hides its time, one of 3 keeps it on show.
  if (state.lngSecondsElapsed < 3) engine.labels.SetCaption(StatusLabel::kTimeElapsed, Text(), false);
  if (model_.source == TextSource::kFolder && !state.blnStop) hooks_.Call(hooks_.hideSingleFileBox);
  hooks_.Call(hooks_.enableControls);
  // Cleared only now because the folder line above still has to know whether the count was
  // stopped.
  state.blnStop = false;
  return outcome;
}

CountOutcome CountRun::Driver() {
  CountEngine& engine = s_.engine;
  RunState& state = engine.state;
  Listing& listing = s_.listing;
  // Reset before the first check, so that a refused count does not keep the mark of a file written
  // by an earlier one.
  listing.blnOutputFileWritten = false;
  listing.layout.intMinWidth = 8;

  // This check and the two after it stand before BeginCount, so that a refusal by them does not
  // start a new count in the engine.
  if (!listing.CheckDisplayFormatAvailable()) return CountOutcome::kRefused;
  if (model_.source != TextSource::kClipboard &&
      !CheckPatternCharacters(s_.sources.walk.patterns, fe_))
    return CountOutcome::kRefused;
  if (!CheckAllowedExtraChars(model_.txbWordsToIgnoreOrCount, BuildAllowedExtraChars(engine.settings), fe_)) {
    hooks_.Call(hooks_.showSettingsWindow);
    return CountOutcome::kRefused;
  }

  SetCaption(25);
  engine.BeginCount();
  engine.output.blnOutputWindowFull = false;
  // Starts from zero before the clock is marked as running, since Wrapper decides by these seconds
  // whether the time stays on show.
  state.lngSecondsElapsed = 0;
  engine.labels.SetCaption(StatusLabel::kTimeElapsed, T("Time elapsed: 0s"));
  state.blnElapsedTimeRunning = true;

  switch (model_.source) {
    case TextSource::kClipboard:
      // A clipboard count shows no running time, so the caption set above is emptied again.
      engine.labels.SetCaption(StatusLabel::kTimeElapsed, Text());
      if (!s_.sources.GetClipboardText(clipboardText_)) {
        hooks_.Call(hooks_.selectSingleFileSource);
        return CountOutcome::kRefused;
      }
      if (!DoItFromClipboard(engine, s_.sources.boxes.storedClipboardText)) return CountOutcome::kRefused;
      break;
    case TextSource::kSingleFile: {
      Text path = TrimBlanks(model_.txbInputFile);
      engine.output.OutputToTxb(T("Now counting phrases in") + kLineBreak + path + kLineBreak + kLineBreak);
      int16_t code = s_.sources.DoItFromFile();
      // Reset before the code is looked at, so that the label is put back after a failure too.
      engine.labels.Set(StatusLabel::kTotalNumOccurrences, ResetProgressBarLabelState());
      if (IsInputFileProblem(code)) {
        s_.sources.ReportInputFileProblem(code);
        // The box already says "Now counting phrases in", which would be untrue for an empty file,
        // so its text is replaced.
        if (code == kFileEmpty) {
          if (!path.empty()) engine.output.SetText(T("Input file is zero length!"));
          else engine.output.ClearOutputBox();
        } else if (code == kFileNotRegular) {
          // Nothing was counted from it: the box does not name it as counted.
          engine.output.ClearOutputBox();
        }
        return CountOutcome::kRefused;
      }
      // What is left above 4 also ends the count, as stopped if a stop was requested and otherwise
      // as refused. Codes up to 4 that are no input file problem go on to the completion.
      if (code > 4) return state.blnStop ? CountOutcome::kStopped : CountOutcome::kRefused;
      break;
    }
    case TextSource::kFolder:
      if (!s_.sources.DoItFromFolder()) return state.blnStop ? CountOutcome::kStopped : CountOutcome::kRefused;
      break;
  }

  // The lambdas refer to the listing and to this run, which both outlive the CompleteCount call
  // below.
  CompletionHooks completion;
  completion.BuildSummary = [&listing] { listing.BuildSummary(); };
  completion.ListWords = [&listing] { listing.ListWords(); };
  completion.ShowStopCaption = [this] { SetCaption(25); };
  completion.EnableControlsAndRestoreCaption = [this] {
    hooks_.Call(hooks_.enableControls);
    SetCaption(21);
  };
  completion.FilterActive = [&listing] { return listing.filter.blnFilterActive; };
  // Answers and tells in one: with a file done it returns false silently, with none it shows the
  // message and returns true. The words "as specified" are added if a file pattern or an excluded
  // fragment was set.
  completion.NoFilesScanned = [this] {
    if (s_.sources.walk.lngNumFilesDone > 0) return false;
    const FilePatterns& patterns = s_.sources.walk.patterns;
    bool specified = !patterns.filePatterns.empty() || !patterns.excludedFragments.empty();
    fe_.ShowMessage(T("No scanable files ") + (specified ? T("as specified ") : Text()) +
                        T("were found in this folder") +
                        (model_.chkIncludeSubfolders ? T(" or in its subfolders") : Text()) + T("."),
                    T("No files found"), MessageIcon::kInformation);
    return true;
  };
  // The listing keeps its own copy of the walk's figures, which must be filled in before
  // CompleteCount can call BuildSummary.
  listing.folder.lngNumFilesDone = s_.sources.walk.lngNumFilesDone;
  listing.folder.numFoldersVisited = s_.sources.walk.intNumFolders;

  // Both kinds of stop, with nothing to list or within a pass, are one outcome to the caller.
  switch (CompleteCount(engine, completion)) {
    case CompletionResult::kListed: return CountOutcome::kCompleted;
    case CompletionResult::kNoFiles: return CountOutcome::kNoFiles;
    case CompletionResult::kStoppedNothing:
    case CompletionResult::kStoppedInPass: return CountOutcome::kStopped;
  }
  return CountOutcome::kCompleted;
}

}  // namespace

CountOutcome RunCountCommand(CountSession& session, const SettingsModel& model, const Text& clipboardText,
                             const CountWindowHooks& hooks) {
  CountRun run(session, model, clipboardText, hooks);
  return run.Click();
}

}  // namespace quenlark
