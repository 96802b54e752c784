// The command line's front end: messages go to standard error as one line
// each, questions are answered with the answer that lets the count go on,
// the progress of a count (its phase and the time left) is drawn on
// standard error when it is a terminal, or printed there as plain lines
// with --progress, and Ctrl-C is the stop request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/count_progress.h"
#include "engine/front_end.h"

namespace quenlark::cli {

// A question the count may ask, told apart by its title, and the answer the
// command line gives it.
struct QuestionAnswer {
  const char* title;
  Answer answer;
  const char* why;
};

// Every question the command line answers by itself, for --help.
const std::vector<QuestionAnswer>& AnsweredQuestions();

class CliFrontEnd : public FrontEnd {
 public:
  // How progress is shown on standard error: on one line redrawn (a
  // terminal), as plain lines (a log), or not at all.
  explicit CliFrontEnd(ProgressDisplay display);
  ~CliFrontEnd() override;

  // Shows the progress of the counts this engine runs.
  void WatchCount(const CountEngine& engine) { watched_ = &engine; }
  // Clears the progress line, before the report goes to standard output.
  void EndProgress() { ClearProgressLine(); }

  void ShowMessage(const Text& text, const Text& title, MessageIcon icon) override;
  Answer Ask(const Text& text, const Text& title, QuestionButtons buttons, Answer defaultAnswer,
             MessageIcon icon) override;
  void Yield() override;
  bool StopRequested() const override;
  // A second Ctrl-C stops again (the listing of what was found).
  void StopHandled() override;
  void LabelChanged(StatusLabel label, const LabelState& state) override;
  void OutputChanged(bool repaint) override {}

  // Installs the Ctrl-C handler that requests a stop.
  static void InstallStopHandler();

  int messagesShown() const { return messagesShown_; }
  // True once the core has taken a Ctrl-C as a stop (StopRequested answered
  // true): what it then lists is partial. A Ctrl-C it never asked about
  // stopped nothing.
  bool stopSeen() const { return stopSeen_; }

 private:
  void ClearProgressLine();
  void LookAtCount();
  void ShowProgressLine(const std::string& line);

  // Yield comes several times a word: the count is looked at once in this
  // many calls, at every call while the engine waits for work on a thread of
  // its own (it then yields every 20 ms), and when its phase has changed.
  static constexpr uint32_t kYieldsBetweenLooks = 4096;

  ProgressDisplay display_;
  const CountEngine* watched_ = nullptr;
  CountProgress progress_;
  uint32_t yieldsSinceLook_ = kYieldsBetweenLooks;
  CountEngine::Phase lookedAtPhase_ = CountEngine::Phase::kNoting;
  bool countRunning_ = false;
  bool progressLineShown_ = false;
  int messagesShown_ = 0;
  mutable bool stopSeen_ = false;
};

// One line of standard error for a message: "title: text", line breaks
// turned into blanks.
std::string MessageLine(const Text& text, const Text& title);

}  // namespace quenlark::cli
