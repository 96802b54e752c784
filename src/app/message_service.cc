/*
 * Shows messages and questions as modal Qt boxes or, while scripted, records them and answers at
 * once from a queue. Show and Ask look at the script flag first: when it is set they hand the
 * message to Record and return without building a box. Otherwise they translate icon, buttons and
 * answers to Qt's values, run the box and, for a question, translate the result back. Flag, queue,
 * record and hook form one state for the whole process, so they carry over from call to call until
 * changed.
 */
#include "app/message_service.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "app/qt_text.h"

namespace quenlark::app {
namespace {

struct ScriptState {
  bool scripted = false;
  std::deque<Answer> answers;
  std::vector<MessageService::Shown> shown;
  std::function<void(const MessageService::Shown&)> onShown;
};

ScriptState& Script() {
  static ScriptState state;
  return state;
}

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kInformation: return QMessageBox::Information;
    case MessageIcon::kExclamation: return QMessageBox::Warning;
    case MessageIcon::kCritical: return QMessageBox::Critical;
    case MessageIcon::kQuestion: return QMessageBox::Question;
    case MessageIcon::kNone: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ToQtButton(Answer answer) {
  switch (answer) {
    case Answer::kYes: return QMessageBox::Yes;
    case Answer::kNo: return QMessageBox::No;
    case Answer::kCancel: return QMessageBox::Cancel;
    case Answer::kOk: break;
  }
  return QMessageBox::Ok;
}

QMessageBox::StandardButtons ToQtButtons(QuestionButtons buttons) {
  switch (buttons) {
    case QuestionButtons::kYesNo: return QMessageBox::Yes | QMessageBox::No;
    case QuestionButtons::kYesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case QuestionButtons::kOkCancel: break;
  }
  return QMessageBox::Ok | QMessageBox::Cancel;
}

// The answer of a box closed without a button (Escape, the close box): the
// button that declines.
Answer EscapeAnswer(QuestionButtons buttons) {
  // A Yes/No box has no Cancel button, so declining it means kNo; the other two sets both hold
  // Cancel.
  return buttons == QuestionButtons::kYesNo ? Answer::kNo : Answer::kCancel;
}

void Record(const MessageService::Shown& shown) {
  ScriptState& state = Script();
  state.shown.push_back(shown);
  // The entry is in the list before the hook runs, so a hook that reads AllShown finds the current
  // message last.
  if (state.onShown) state.onShown(state.shown.back());
}

}  // namespace

void MessageService::Show(QWidget* parent, const Text& text, const Text& title, MessageIcon icon) {
  if (Script().scripted) {
    // With question false, the button set and the answer in this entry are only fillers.
    Record({text, title, icon, false, QuestionButtons::kYesNo, Answer::kOk, {}});
    return;
  }
  QMessageBox box(ToQtIcon(icon), ToQString(title), ToDisplayText(text), QMessageBox::Ok, parent);
  box.exec();
}

Answer MessageService::Ask(QWidget* parent, const Text& text, const Text& title, QuestionButtons buttons,
                           Answer defaultAnswer, MessageIcon icon, const std::vector<Text>& captions) {
  ScriptState& state = Script();
  if (state.scripted) {
    // The answer is settled before Record runs the hook: answers that the hook queues serve the
    // next question, not this one.
    Answer answer = defaultAnswer;
    if (!state.answers.empty()) {
      answer = state.answers.front();
      state.answers.pop_front();
    }
    Record({text, title, icon, true, buttons, defaultAnswer, captions});
    return answer;
  }
  QMessageBox box(ToQtIcon(icon), ToQString(title), ToDisplayText(text), ToQtButtons(buttons), parent);
  box.setDefaultButton(ToQtButton(defaultAnswer));
  const std::vector<Answer> order = buttons == QuestionButtons::kOkCancel
                                        ? std::vector<Answer>{Answer::kOk, Answer::kCancel}
                                        : std::vector<Answer>{Answer::kYes, Answer::kNo, Answer::kCancel};
  // Captions go by position, and box.button gives null for a button the box lacks: a third caption
  // on a Yes/No question is dropped.
  for (size_t k = 0; k < captions.size() && k < order.size(); ++k)
    if (QAbstractButton* button = box.button(ToQtButton(order[k]))) button->setText(ToQString(captions[k]));
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::kYes;
    case QMessageBox::No: return Answer::kNo;
    case QMessageBox::Ok: return Answer::kOk;
    case QMessageBox::Cancel: return Answer::kCancel;
    default: return EscapeAnswer(buttons);
  }
}

void MessageService::SetScripted(bool scripted) { Script().scripted = scripted; }
bool MessageService::Scripted() { return Script().scripted; }
void MessageService::SetNextAnswers(std::initializer_list<Answer> answers) {
  // Appends to what is still queued: a call with kYes and then one with kNo answer Yes first, then
  // No.
  Script().answers.insert(Script().answers.end(), answers);
}
void MessageService::ClearNextAnswers() { Script().answers.clear(); }
const std::vector<MessageService::Shown>& MessageService::AllShown() { return Script().shown; }
void MessageService::ClearShown() { Script().shown.clear(); }
std::function<void(const MessageService::Shown&)>& MessageService::OnShown() { return Script().onShown; }

}  // namespace quenlark::app
