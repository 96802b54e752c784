// A front end for the word-list tests: answers questions from a script, in
// order, and records every message, question and label it was shown.
#pragma once

#include <deque>
#include <map>
#include <stdexcept>
#include <vector>

#include "engine/front_end.h"

namespace quenlark::testing {

class RecordingFrontEnd : public FrontEnd {
 public:
  struct Shown {
    Text text;
    Text title;
    MessageIcon icon;
    bool question = false;
  };

  // Answers for the next questions, in order. A question without a scripted
  // answer fails the test.
  void Script(std::initializer_list<Answer> answers) {
    answers_.insert(answers_.end(), answers.begin(), answers.end());
  }

  void ShowMessage(const Text& text, const Text& title, MessageIcon icon) override {
    shown.push_back({text, title, icon, false});
  }
  Answer Ask(const Text& text, const Text& title, QuestionButtons, Answer, MessageIcon icon) override {
    shown.push_back({text, title, icon, true});
    if (answers_.empty()) throw std::logic_error("unscripted question");
    Answer a = answers_.front();
    answers_.pop_front();
    return a;
  }
  void Yield() override {
    ++yields;
    if (stopAfterYields > 0 && yields >= stopAfterYields) stop = true;
  }
  bool StopRequested() const override { return stop; }
  void LabelChanged(StatusLabel label, const LabelState& state) override { labels[label] = state; }
  void OutputChanged(bool) override {}

  bool AllAnswersUsed() const { return answers_.empty(); }

  std::vector<Shown> shown;
  std::map<StatusLabel, LabelState> labels;
  int yields = 0;
  int stopAfterYields = 0;  // 0: never asks for a stop
  bool stop = false;

 private:
  std::deque<Answer> answers_;
};

}  // namespace quenlark::testing
