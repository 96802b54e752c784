/*
 * Links a counting engine to standard error and to Ctrl-C. The engine calls Yield often; a small
 * share of those calls goes on to LookAtCount, which starts or feeds the progress reckoning and
 * shows a line when it returns one. The signal handler only sets a flag, which StopRequested reads
 * and StopHandled clears. Terminal progress lives on one redrawn line, so it is cleared before a
 * message is printed and when the object ends.
 */
#include "cli/cli_front_end.h"

#include <csignal>
#include <cstdio>

namespace quenlark::cli {
namespace {

// This type may be written by a signal handler while the program reads it.
volatile std::sig_atomic_t gStopRequested = 0;

void OnInterrupt(int) { gStopRequested = 1; }

Text OneLine(const Text& text) {
  Text line;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U'\r' || c == U'\n') {
      if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      // A run of breaks leaves one blank and a break at the start leaves none: "a\r\n\r\nb"
      // becomes "a b".
      if (!line.empty() && line.back() != U' ') line.push_back(U' ');
      continue;
    }
    line.push_back(c);
  }
  while (!line.empty() && line.back() == U' ') line.pop_back();
  return line;
}

}  // namespace

const std::vector<QuestionAnswer>& AnsweredQuestions() {
  static const std::vector<QuestionAnswer> kAnswers = {
      {"Minimum number of occurrences", Answer::kNo,
       "a minimum frequency of 1 on a large input is kept, not reset"},
      {"Filter results?", Answer::kYes, "the filter words given are kept"},
      {"Large input file", Answer::kNo, "a large file is counted without asking for an output file"},
      {"Big file", Answer::kYes, "a large .docx document is scanned"},
      {"Multiple files/folders", Answer::kYes, "a folder is counted without an output file"},
      {"The output file exists", Answer::kOk, "an existing output file is replaced"},
      {"Counting interrupted", Answer::kYes, "after Ctrl-C the phrases found so far are listed"},
      {"Load common words file", Answer::kYes, "--common-words loads the language's common-word file"},
  };
  return kAnswers;
}

std::string MessageLine(const Text& text, const Text& title) {
  Text line = OneLine(title);
  Text body = OneLine(text);
  if (!line.empty() && !body.empty()) line += U": ";
  line += body;
  return EncodeUtf8(line);
}

CliFrontEnd::CliFrontEnd(ProgressDisplay display) : display_(display), progress_(display) {}

CliFrontEnd::~CliFrontEnd() { ClearProgressLine(); }

void CliFrontEnd::InstallStopHandler() {
  // The flags stay zero, so the handler remains installed after a signal, and a blocking system
  // call that it interrupts may fail with EINTR.
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

void CliFrontEnd::ShowMessage(const Text& text, const Text& title, MessageIcon icon) {
  ClearProgressLine();
  std::fprintf(stderr, "%s\n", MessageLine(text, title).c_str());
  ++messagesShown_;
}

Answer CliFrontEnd::Ask(const Text& text, const Text& title, QuestionButtons buttons,
                        Answer defaultAnswer, MessageIcon icon) {
  std::string asked = EncodeUtf8(title);
  for (const QuestionAnswer& known : AnsweredQuestions()) {
    // Searching from position 0 alone makes this a prefix test, so a title may go on after the
    // known part. The first match wins, whatever buttons were offered.
    if (asked.rfind(known.title, 0) == 0) return known.answer;
  }
  // A question not in the table: take the answer that goes on.
  switch (buttons) {
    case QuestionButtons::kOkCancel: return Answer::kOk;
    case QuestionButtons::kYesNo:
    case QuestionButtons::kYesNoCancel: return Answer::kYes;
  }
  return defaultAnswer;
}

void CliFrontEnd::Yield() {
  if (watched_ == nullptr || display_ == ProgressDisplay::kNone) return;
  // The counter starts at the limit, so the very first call looks at once.
  if (++yieldsSinceLook_ < kYieldsBetweenLooks && !watched_->state.blnCountingNotedWords &&
      watched_->phase() == lookedAtPhase_)
    return;
  yieldsSinceLook_ = 0;
  lookedAtPhase_ = watched_->phase();
  LookAtCount();
}

void CliFrontEnd::LookAtCount() {
  // A count runs from its start to its listing; the reading of a word list
  // is no count.
  const RunState& state = watched_->state;
  if (!state.blnElapsedTimeRunning || state.blnReadingWords) {
    // Cleared so that the next count starts its progress afresh.
    countRunning_ = false;
    return;
  }
  const CountProgress::Clock::time_point now = CountProgress::Clock::now();
  if (!countRunning_) {
    countRunning_ = true;
    progress_.Start(now);
  }
  if (std::optional<std::string> line = progress_.Look(TakeSnapshot(*watched_), now)) ShowProgressLine(*line);
}

void CliFrontEnd::ShowProgressLine(const std::string& line) {
  if (display_ == ProgressDisplay::kLog) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    return;
  }
  // \r returns to the start of the current row and ESC[K erases the rest. The cut at 78 bytes
  // keeps the text on one row of an 80-column terminal, since \r could not go back to an earlier
  // row.
  std::fprintf(stderr, "\r\033[K%s", line.substr(0, 78).c_str());
  std::fflush(stderr);
  progressLineShown_ = true;
}

bool CliFrontEnd::StopRequested() const {
  if (gStopRequested == 0) return false;
  // Noted here and not in the handler, so that only a stop the engine has learned of counts as
  // seen.
  stopSeen_ = true;
  return true;
}

void CliFrontEnd::StopHandled() { gStopRequested = 0; }

void CliFrontEnd::LabelChanged(StatusLabel label, const LabelState& state) {
  if (display_ != ProgressDisplay::kTerminal) return;
  // While a count runs, its phase is shown instead.
  if (watched_ != nullptr && watched_->state.blnElapsedTimeRunning) return;
  bool progress = label == StatusLabel::kNumberOfWords || label == StatusLabel::kTotalNumOccurrences ||
                  label == StatusLabel::kNumOccurrences;
  if (!progress || !state.visible || state.caption.empty()) return;
  ShowProgressLine(EncodeUtf8(OneLine(state.caption)));
}

void CliFrontEnd::ClearProgressLine() {
  // The flag is set only on the terminal path, so a log receives no escape codes.
  if (!progressLineShown_) return;
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
  progressLineShown_ = false;
}

}  // namespace quenlark::cli
