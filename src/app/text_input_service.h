// The input box the report uses to ask for a text (the output file's path
// when the file exists): a Qt input dialog, or a scripted answer in tests.
#pragma once

#include <deque>

#include "report/input_box.h"

class QWidget;

namespace quenlark::app {

class TextInputService : public InputBox {
 public:
  explicit TextInputService(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  Text AskForText(const Text& prompt, const Text& title, const Text& proposed) override;

  // --- Test hooks ---------------------------------------------------------
  // While scripted, each question takes the next scripted text (the empty
  // text is a Cancel), or the proposed text when the script has run out.
  static void SetScripted(bool scripted);
  static void SetNextTexts(std::initializer_list<Text> texts);
  static void ClearNextTexts();
  static const std::deque<Text>& PromptsShown();
  static void ClearPromptsShown();

 private:
  QWidget* parent_;
};

}  // namespace quenlark::app
