// Every message box and question of the windows goes through this service,
// so that a test can answer questions in advance and no test ever waits on a
// real modal dialog.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "engine/front_end.h"

class QWidget;

namespace quenlark::app {

class MessageService {
 public:
  // A modal message box with the text, title and icon.
  static void Show(QWidget* parent, const Text& text, const Text& title, MessageIcon icon);
  // A modal question; Enter presses `defaultAnswer`. `captions`, when
  // given, name the buttons in place of Yes, No and Cancel (or OK and
  // Cancel), in that order, for a question that is a choice.
  static Answer Ask(QWidget* parent, const Text& text, const Text& title, QuestionButtons buttons,
                    Answer defaultAnswer, MessageIcon icon, const std::vector<Text>& captions = {});

  // --- Test hooks ---------------------------------------------------------
  struct Shown {
    Text text, title;
    MessageIcon icon = MessageIcon::kNone;
    bool question = false;
    QuestionButtons buttons = QuestionButtons::kYesNo;
    Answer defaultAnswer = Answer::kOk;
    std::vector<Text> captions;  // the buttons' own captions, when the question names them
  };
  // While scripted, no box appears: messages are only recorded, and each
  // question takes the next scripted answer, or its default answer when the
  // script has run out.
  static void SetScripted(bool scripted);
  static bool Scripted();
  static void SetNextAnswers(std::initializer_list<Answer> answers);
  static void ClearNextAnswers();
  // Every message and question since the last ClearShown, in order.
  static const std::vector<Shown>& AllShown();
  static void ClearShown();
  // Called for each message or question shown while scripted, after it is
  // recorded (a test may act in the middle of a count here).
  static std::function<void(const Shown&)>& OnShown();
};

}  // namespace quenlark::app
