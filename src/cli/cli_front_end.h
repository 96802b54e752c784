// The command line's front end: messages go to standard error as one line
// each, questions are answered with the answer that lets the count go on,
// progress is drawn on standard error when it is a terminal, and Ctrl-C is
// the stop request.
#pragma once

#include <string>
#include <vector>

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
  // `showProgress`: draw progress on standard error (a terminal).
  explicit CliFrontEnd(bool showProgress);
  ~CliFrontEnd() override;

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

  bool showProgress_;
  bool progressLineShown_ = false;
  int messagesShown_ = 0;
  mutable bool stopSeen_ = false;
};

// One line of standard error for a message: "title: text", line breaks
// turned into blanks.
std::string MessageLine(const Text& text, const Text& title);

}  // namespace quenlark::cli
