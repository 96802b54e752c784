// The front end of the benchmarks: answers every question with its default,
// never stops, shows nothing and counts the messages it was given.
#pragma once

#include "engine/front_end.h"

namespace quenlark::bench {

class QuietFrontEnd : public FrontEnd {
 public:
  void ShowMessage(const Text&, const Text&, MessageIcon) override { ++messages; }
  Answer Ask(const Text&, const Text&, QuestionButtons, Answer defaultAnswer, MessageIcon) override {
    return defaultAnswer;
  }
  void Yield() override {}
  bool StopRequested() const override { return false; }
  void LabelChanged(StatusLabel, const LabelState&) override {}
  void OutputChanged(bool) override {}
  int messages = 0;
};

}  // namespace quenlark::bench
