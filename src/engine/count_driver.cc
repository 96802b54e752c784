/*
 * Starts a clipboard count, brings any count to its end and formats the progress shown meanwhile.
 * DoItFromClipboard resets the engine and scans the text; CompleteCount then counts the noted
 * words, sorts, excludes redundant subphrases, computes the figures and calls the report's hooks.
 * These steps share the engine's run state, and each relies on what the one before left there.
 * ElapsedTimeTick reads the same state while the engine yields, so the flags set around the long
 * steps decide what it shows.
 */
#include "engine/count_driver.h"

#include <cmath>

#include "base/number_format.h"
#include "engine/character_rules.h"
#include "engine/comment_markers.h"

namespace quenlark {

namespace {

constexpr size_t kClipboardCheckLength = 3000;

// A character that plain text does not hold: a control character by its
// code point, other than tab, line feed, form feed and carriage return.
// (Curly quotation marks and dashes are text, whatever their low byte.)
bool IsRefusedControlCharacter(char32_t c) {
  return c < 32 && c != U'\t' && c != U'\n' && c != U'\f' && c != U'\r';
}

// With an active filter the captions are blanked, since the figures describe the unfiltered list.
// After a stopped count the number of instances is not shown either.
void ShowResultLabels(CountEngine& engine, const CompletionHooks& hooks) {
  StatusLabels& labels = engine.labels;
  const RunState& st = engine.state;
  bool filterActive = hooks.FilterActive && hooks.FilterActive();
  labels.SetCaption(StatusLabel::kNumberOfWords,
                    filterActive ? Text() : T("Number of ") + WordsPhrases() + T(" in this list: ") +
                                                GroupedInteger(st.lngNumWordsIncluded));
  labels.SetVisible(StatusLabel::kNumWordsExcluded, true);
  labels.SetCaption(StatusLabel::kNumOccurrences, Text(), false);
  LabelState total = labels.Get(StatusLabel::kTotalNumOccurrences);
  total.caption.clear();
  total.alignment = LabelAlignment::kRight;
  labels.Set(StatusLabel::kTotalNumOccurrences, total);
  if (!st.blnListingAfterStop && st.lngNumOccurrences >= 1)
    labels.SetCaption(StatusLabel::kNumWordsExcluded,
                      filterActive ? Text()
                                   : T("No. of instances of ") + WordsPhrases() +
                                         T(" in this list: ") + GroupedInteger(st.lngNumOccurrences));
  labels.SetVisible(StatusLabel::kNumOccurrences, true);
  labels.SetVisible(StatusLabel::kTotalNumOccurrences, true);
  // From here on ElapsedTimeTick adds no more seconds and leaves the labels just set alone.
  engine.state.blnElapsedTimeRunning = false;
}

}  // namespace

Text WordsPhrases() { return T("phrases"); }

// The check comes before any reset, so a refused text leaves the previous output and phrase table
// as they were. Characters after the first 3000 are not examined.
bool DoItFromClipboard(CountEngine& engine, TextView text) {
  size_t checked = std::min(text.size(), kClipboardCheckLength);
  for (size_t i = 0; i < checked; ++i) {
    if (IsRefusedControlCharacter(text[i])) {
      engine.frontEnd().ShowMessage(
          T("The text on the clipboard does not consist\r\nsolely of natural language words."),
          T("Invalid input"), MessageIcon::kExclamation);
      return false;
    }
  }
  RunState& st = engine.state;
  // The empty kind has no markers, which removes those of a file read earlier.
  SetCommentMarkers(st, Text());
  engine.output.ClearOutputBox();
  st.blnWordsGot = false;
  engine.ResetPhraseTable();
  engine.ClearStop();
  st.blnReadingWords = false;
  st.blnSourceIsFolder = false;
  st.intWithinComment = -1;
  if (!text.empty()) {
    // About one word in six characters.
    engine.table.ReserveLog(text.size() / 6);
    st.lngLineNumber = 1;
    if (engine.scanObserver()) engine.scanObserver()->LineRead(Text(text));
    engine.ScanText(engine.settings.chkCaseSignificant ? Text(text) : LowerCaseFull(text));
  }
  return true;
}

// A run takes one of three ways: a failed spill ends it with a message, a stop leads to the
// question, and otherwise it goes straight on to the listing steps. A "Yes" to the question
// rejoins that last way with blnListingAfterStop set.
CompletionResult CompleteCount(CountEngine& engine, const CompletionHooks& hooks) {
  // The lines still being scanned are noted first.
  engine.FinishQueuedLines();
  RunState& st = engine.state;
  OutputBox& out = engine.output;
  auto enableAndRestore = [&] {
    if (hooks.EnableControlsAndRestoreCaption) hooks.EnableControlsAndRestoreCaption();
  };
  // Whether anything was found is known before the noted words are counted:
  // a stopped count asks first and counts them only to list them.
  const bool anyPhrase = engine.table.AnyPhraseNoted() || engine.spill.HasRuns();
  // The table may have let go of phrases below the threshold, so those are added back to give the
  // full number found.
  auto phrasesCounted = [&] {
    return engine.table.size() + static_cast<int32_t>(engine.PhrasesNotHeld());
  };
  // Has to precede CountNotedWords, which builds the table's counts. It does nothing once runs
  // have been spilled.
  engine.HoldOnlyListablePhrases();
  // GatherSpilledPhrases is reached only when the noted words were counted in full. Either call
  // returns false after a stop, and the second also after a disk failure; the two tests below tell
  // these apart.
  if (!st.blnStop && engine.CountNotedWords() && engine.GatherSpilledPhrases()) {
    st.lngNumWords = phrasesCounted();
    // The sort is skipped after a stop: a partial result stays in phrase order.
    if (st.lngNumWords >= 2) {
      if (st.lngNumWords > 1000) out.OutputToTxb(T("Now sorting ..."));
      engine.SortPhrasesByKey();
      engine.YieldToWindowSystem();
    }
  }
  // Tested ahead of blnStop because SpillIfDue sets both when a write fails. In the other order
  // the user would be asked about listing phrases that are already gone.
  if (engine.SpillFailed()) {
    // The phrases could not be written to disk (or read back): nothing is
    // listed, and the runs are gone.
    engine.ClearStop();
    if (!out.empty()) out.OutputToTxb(T("\r\n\r\n"));
    out.OutputToTxb(T("Stopped"));
    engine.frontEnd().ShowMessage(
        T("The count needs more memory than its limit, and the phrases counted so far could not be "
          "written to the temporary folder:\r\n") +
            engine.SpillError(),
        T("Counting stopped"), MessageIcon::kCritical);
    enableAndRestore();
    return CompletionResult::kStoppedNothing;
  }
  if (st.blnStop) {
    // The request is cleared before the question, as a stop still set could make the counting
    // after a "Yes" give up at once.
    engine.ClearStop();
    if (!out.empty()) out.OutputToTxb(T("\r\n\r\n"));
    out.OutputToTxb(T("Stopped"));
    if (!anyPhrase) {
      engine.spill.RemoveRuns();
      enableAndRestore();
      return CompletionResult::kStoppedNothing;
    }
    Answer answer = engine.frontEnd().Ask(
        T("The operation was stopped before all ") + WordsPhrases() + T(" were counted.") +
            T("\r\nDo you wish to list those which were were found?"),
        T("Counting interrupted"), QuestionButtons::kYesNo, Answer::kYes, MessageIcon::kQuestion);
    if (answer == Answer::kNo) {
      engine.spill.RemoveRuns();
      enableAndRestore();
      return CompletionResult::kStoppedNothing;
    }
    // This flag keeps blnWordsGot false below and leaves the instances caption out of the result
    // labels.
    st.blnListingAfterStop = true;
    // What was found is counted now; a second stop ends the count here.
    if (!engine.CountNotedWords() || !engine.GatherSpilledPhrases()) {
      engine.spill.RemoveRuns();
      if (engine.SpillFailed())
        engine.frontEnd().ShowMessage(engine.SpillError(), T("Counting stopped"), MessageIcon::kCritical);
      out.OutputToTxb(T("Counting of phrases was stopped."));
      engine.ClearStop();
      return CompletionResult::kStoppedInPass;
    }
    st.lngNumWords = phrasesCounted();
  }
  st.blnWordsGot = !st.blnListingAfterStop;
  if (st.blnSourceIsFolder && hooks.NoFilesScanned && hooks.NoFilesScanned())
    return CompletionResult::kNoFiles;

  out.OutputToTxb(T("Processing . . ."));
  engine.labels.SetCaption(StatusLabel::kNumWordsExcluded, Text(), false);
  if (hooks.ShowStopCaption) hooks.ShowStopCaption();

  // Marks the phrases that reach the threshold frequency, before the pass that excludes redundant
  // ones.
  engine.MarkListedPhrases();
  out.ClearOutputBox();
  out.OutputToTxb(T("Excluding redundant subphrases . . . "));
  // While this is set, ElapsedTimeTick adds dots to the output; its ticks can get through because
  // the pass yields to the window system.
  st.blnSubphrasePass = true;
  bool completed = engine.ExcludeRedundantSubphrases();
  st.blnSubphrasePass = false;
  if (!completed) {
    out.OutputToTxb(T("Counting of phrases was stopped."));
    engine.ClearStop();
    return CompletionResult::kStoppedInPass;
  }
  // The figures must come first: BuildFrequencyChain takes its number of progress dots from
  // lngNumWordsIncluded, and the result labels show it.
  engine.ComputePhraseStatistics();
  out.OutputToTxb(T("Now setting up frequency chain . . ."));
  engine.BuildFrequencyChain();
  out.ClearOutputBox();
  ShowResultLabels(engine, hooks);
  if (hooks.BuildSummary) hooks.BuildSummary();
  // The summary is built even when no phrase is included, but the listing is then left out.
  if (st.lngNumWordsIncluded > 0 && hooks.ListWords) hooks.ListWords();
  return CompletionResult::kListed;
}

// 61 seconds first give "0h 1m 1s", and the leading "0h " is cut to leave "1m 1s". 86401 seconds
// are 1440 minutes and 1 second, giving "1d 0h 0m 1s"; its "0h" stays because it is not at the
// start.
Text ElapsedTimeText(int32_t seconds) {
  if (seconds < 60) return IntegerText(seconds) + U's';
  int32_t minutes = seconds / 60;
  int32_t rest = seconds % 60;
  Text text;
  if (minutes >= 1440) {
    text = IntegerText(minutes / 1440) + U"d ";
    minutes %= 1440;
  }
  text += IntegerText(minutes / 60) + U"h " + IntegerText(minutes % 60) + U'm';
  if (rest > 0) text += U' ' + IntegerText(rest) + U's';
  if (text.rfind(U"0h ", 0) == 0) text.erase(0, 3);
  return text;
}

// While blnCountingNotedWords is set a worker thread is busy with the table, so the tick shows the
// last known number instead of asking the table for a new one.
void ElapsedTimeTick(CountEngine& engine, bool clipboardSource) {
  RunState& st = engine.state;
  if (st.blnElapsedTimeRunning) {
    ++st.lngSecondsElapsed;
    // The phrases of a running count are counted when it ends.
    if (!st.blnCountingNotedWords && engine.table.CountsPending())
      st.lngNumWords = engine.table.DistinctPhrasesSoFar();
    if (!clipboardSource)
      engine.labels.SetCaption(StatusLabel::kTimeElapsed,
                               T("Time elapsed: ") + ElapsedTimeText(st.lngSecondsElapsed));
    engine.labels.SetCaption(StatusLabel::kNumberOfWords,
                             T("Number of different phrases found so far: ") +
                                 GroupedInteger(st.lngNumWords),
                             false);
  }
  // The length test stops the dots once the output holds 3000 characters.
  if (st.blnSubphrasePass && engine.output.length() < 3000) engine.output.OutputToTxb(T(". "));
}

// With 50 of 200 characters read, n is 10, which gives 9 dashes, ">" and 30 spaces. Line end type
// 2 raises the same n to 12. The limit of 40 is needed because that factor can pass the width, and
// a negative number of spaces would turn into a huge size. An empty file gives 0, and values below
// 2 show only ">".
Text ProgressBarText(int lineEndType, int64_t charactersRead, int64_t fileLength) {
  double n = fileLength > 0 ? std::nearbyint(40.0 * static_cast<double>(charactersRead) /
                                             static_cast<double>(fileLength))
                            : 0.0;
  if (lineEndType == 2) n = std::nearbyint(n * 1.2);
  int bar = static_cast<int>(std::min(n, 40.0));
  if (bar >= 2)
    return U"[" + Text(static_cast<size_t>(bar - 1), U'-') + U">" +
           Text(static_cast<size_t>(intProgressBarWidth - bar), U' ') + U"]";
  return U"[>" + Text(static_cast<size_t>(intProgressBarWidth - 1), U' ') + U"]";
}

Text EmptyProgressBarText() {
  return U"[" + Text(static_cast<size_t>(intProgressBarWidth), U' ') + U"]";
}

// In a fixed-width font dashes and spaces are equally wide, so the closing bracket stays in place
// as the bar grows.
LabelState ProgressBarLabelState(const Text& caption) {
  LabelState s;
  s.caption = caption;
  s.visible = true;
  s.fontName = "Courier New";
  s.fontSize = 10;
  s.bold = true;
  return s;
}

// Starts from a fresh state, which drops the bar's caption and font.
LabelState ResetProgressBarLabelState() {
  LabelState s;
  s.visible = true;
  s.alignment = LabelAlignment::kRight;
  return s;
}

}  // namespace quenlark
