// A front end for runs that nobody watches (benchmarks, fuzzing): it shows
// nothing, takes every question's default answer, never asks for a stop,
// and counts what it was given.
#pragma once

#include "engine/front_end.h"

namespace quenlark {

class SilentFrontEnd : public FrontEnd {
 public:
  void ShowMessage(const Text&, const Text&, MessageIcon) override { ++messages; }
  Answer Ask(const Text&, const Text&, QuestionButtons, Answer defaultAnswer, MessageIcon) override {
    ++questions;
    return defaultAnswer;
  }
  void Yield() override {}
  bool StopRequested() const override { return false; }
  void LabelChanged(StatusLabel, const LabelState&) override {}
  void OutputChanged(bool) override {}

  int messages = 0;
  int questions = 0;
};

}  // namespace quenlark
