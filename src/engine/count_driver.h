// The count driver's part that belongs to the engine: counting a clipboard
// text, the completion of a count (sorting, the stop question, the
// completion steps with their progress texts, the result labels), the
// elapsed-time text and the within-file progress bar.
#pragma once

#include <cstdint>
#include <functional>

#include "base/text.h"
#include "engine/count_engine.h"

namespace quenlark {

// What the completion asks of the rest of the program. Every hook may be
// empty.
struct CompletionHooks {
  // The report's summary sentences and listing.
  std::function<void()> BuildSummary;
  std::function<void()> ListWords;
  // Main-window operations: enable the controls and restore the idle caption
  // of the count button (a count that ends here without a listing).
  std::function<void()> EnableControlsAndRestoreCaption;
  // Before "Processing . . .": the caption shows the stop text again and the
  // frames and display controls are disabled.
  std::function<void()> ShowStopCaption;
  // The folder count scanned no file: the driver's "No scanable files"
  // message is the caller's; returning true stops the completion.
  std::function<bool()> NoFilesScanned;
  // The result filter is active: the result labels then show no counts.
  std::function<bool()> FilterActive;
};

enum class CompletionResult {
  kListed,          // completed and handed to the report
  kStoppedNothing,  // stopped with no phrase found, or the user chose not to list
  kStoppedInPass,   // stopped while redundant subphrases were excluded
  kNoFiles,         // NoFilesScanned answered true
};

// Steps from the sort to the hand-over to the report, after the source has
// delivered its last line. Asks "Counting interrupted" through the front end
// when a stop was requested and phrases were found.
CompletionResult CompleteCount(CountEngine& engine, const CompletionHooks& hooks);

// Counts a clipboard text as one text; the caller has run BeginCount and
// runs CompleteCount afterwards. Returns false (after the "Invalid
// input" message) when one of the first 3000 characters is a control
// character other than tab, line feed, form feed and carriage return.
bool DoItFromClipboard(CountEngine& engine, TextView text);

// "0s", "59s", "1m 1s", "1h 0m", "1d 0h 0m 1s".
Text ElapsedTimeText(int32_t seconds);

// One tick of the one-second elapsed-time timer: the time label (unless
// `clipboardSource`), the running phrase count, and the progress dots of the
// subphrase pass.
void ElapsedTimeTick(CountEngine& engine, bool clipboardSource);

// The within-file progress bar, 40 characters between brackets:
// "[" + (n-1) "-" + ">" + spaces + "]".
inline constexpr int intProgressBarWidth = 40;
Text ProgressBarText(int lineEndType, int64_t charactersRead, int64_t fileLength);
// The empty bar shown at the start, and the label states of the bar and of
// the label afterwards.
Text EmptyProgressBarText();
LabelState ProgressBarLabelState(const Text& caption);
LabelState ResetProgressBarLabelState();

// Texts of the driver.
Text WordsPhrases();  // "phrases"

}  // namespace quenlark
