/*
 * Gets a text from the user through a modal Qt dialog, or from one script shared by the whole
 * process when scripted; a call from another thread is first carried over to the parent's thread.
 */
#include "app/text_input_service.h"

#include <QInputDialog>
#include <QThread>

#include "app/qt_text.h"

namespace quenlark::app {
namespace {

struct ScriptState {
  bool scripted = false;
  std::deque<Text> texts;
  std::deque<Text> prompts;
};

ScriptState& Script() {
  static ScriptState state;
  return state;
}

}  // namespace

Text TextInputService::AskForText(const Text& prompt, const Text& title, const Text& proposed) {
  // The listing asks from the core's thread; the box is the window's, shown
  // on the window's thread while the core waits for the answer.
  if (parent_ && QThread::currentThread() != parent_->thread()) {
    Text answer;
    // The blocking call keeps the captured references valid until the answer is written; the
    // nested call runs on the parent's thread, so it passes this branch.
    QMetaObject::invokeMethod(
        parent_, [&] { answer = AskForText(prompt, title, proposed); }, Qt::BlockingQueuedConnection);
    return answer;
  }
  ScriptState& state = Script();
  if (state.scripted) {
    state.prompts.push_back(prompt);
    if (state.texts.empty()) return proposed;
    Text text = state.texts.front();
    state.texts.pop_front();
    return text;
  }
  bool ok = false;
  QString text = QInputDialog::getText(parent_, ToQString(title), ToDisplayText(prompt), QLineEdit::Normal,
                                       ToQString(proposed), &ok);
  // Cancel and an accepted empty box both give an empty text.
  return ok ? FromQString(text) : Text();
}

void TextInputService::SetScripted(bool scripted) { Script().scripted = scripted; }
void TextInputService::SetNextTexts(std::initializer_list<Text> texts) {
  // Appends: with one text still waiting, the new ones come after it.
  Script().texts.insert(Script().texts.end(), texts);
}
void TextInputService::ClearNextTexts() { Script().texts.clear(); }
const std::deque<Text>& TextInputService::PromptsShown() { return Script().prompts; }
void TextInputService::ClearPromptsShown() { Script().prompts.clear(); }

}  // namespace quenlark::app
