// A front end for tests: answers questions from a script, records every
// message, question and label change, and can request a stop after a given
// number of yields.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/front_end.h"

namespace quenlark::testing {

class ScriptedFrontEnd : public FrontEnd {
 public:
  struct Message {
    Text text, title;
    MessageIcon icon;
  };
  struct Question {
    Text text, title;
    QuestionButtons buttons;
    Answer defaultAnswer;
  };

  // Answers for the coming questions, in order; an unscripted question gets
  // its default answer.
  void Script(std::initializer_list<Answer> answers) { answers_.insert(answers_.end(), answers); }

  void ShowMessage(const Text& text, const Text& title, MessageIcon icon) override {
    messages.push_back({text, title, icon});
  }
  Answer Ask(const Text& text, const Text& title, QuestionButtons buttons, Answer defaultAnswer,
             MessageIcon icon) override {
    questions.push_back({text, title, buttons, defaultAnswer});
    if (answers_.empty()) return defaultAnswer;
    Answer a = answers_.front();
    answers_.pop_front();
    return a;
  }
  void Yield() override {
    ++yields;
    if (stopAfterYields > 0 && yields >= stopAfterYields) stopRequested = true;
    if (onYield) onYield();
  }
  bool StopRequested() const override { return stopRequested; }
  void LabelChanged(StatusLabel label, const LabelState& state) override {
    labels[static_cast<size_t>(label)] = state;
    labelHistory.push_back({label, state});
  }
  void OutputChanged(bool repaint) override { ++outputChanges; }

  const LabelState& Label(StatusLabel label) const { return labels[static_cast<size_t>(label)]; }
  // Every caption a label has shown, in order.
  std::vector<Text> Captions(StatusLabel label) const {
    std::vector<Text> captions;
    for (const auto& [l, state] : labelHistory)
      if (l == label) captions.push_back(state.caption);
    return captions;
  }
  // The titles of the messages shown, in order.
  std::vector<Text> MessageTitles() const {
    std::vector<Text> titles;
    for (const Message& m : messages) titles.push_back(m.title);
    return titles;
  }

  std::vector<Message> messages;
  std::vector<Question> questions;
  std::array<LabelState, kStatusLabelCount> labels{};
  std::vector<std::pair<StatusLabel, LabelState>> labelHistory;
  int yields = 0;
  int outputChanges = 0;
  int stopAfterYields = 0;  // 0: never
  bool stopRequested = false;
  std::function<void()> onYield;

 private:
  std::deque<Answer> answers_;
};

}  // namespace quenlark::testing
