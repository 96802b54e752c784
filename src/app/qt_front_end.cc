#include "app/qt_front_end.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <thread>

#include "app/message_service.h"

namespace quenlark::app {
namespace {

// Copies of the output box go to the window at most this often while work
// runs; a copy is up to 65535 characters.
constexpr std::chrono::milliseconds kOutputCopyInterval{40};

// The answer that ends the work, for a question asked while the window
// closes: nothing more is listed, written or counted.
Answer EndingAnswer(QuestionButtons buttons) {
  return buttons == QuestionButtons::kOkCancel ? Answer::kCancel : Answer::kNo;
}

}  // namespace

QtFrontEnd::QtFrontEnd(QWidget* window) : window_(window) {}

QtFrontEnd::~QtFrontEnd() = default;

bool QtFrontEnd::OnWindowThread() const { return QThread::currentThread() == thread(); }

void QtFrontEnd::OnWindow(const std::function<void()>& call) {
  if (OnWindowThread()) {
    call();
    return;
  }
  QMetaObject::invokeMethod(this, [&call] { call(); }, Qt::BlockingQueuedConnection);
}

void QtFrontEnd::ShowMessage(const Text& text, const Text& title, MessageIcon icon) {
  if (Quitting()) return;
  OnWindow([&] { MessageService::Show(window_, text, title, icon); });
}

Answer QtFrontEnd::Ask(const Text& text, const Text& title, QuestionButtons buttons, Answer defaultAnswer,
                       MessageIcon icon) {
  if (Quitting()) return EndingAnswer(buttons);
  Answer answer = defaultAnswer;
  OnWindow([&] { answer = MessageService::Ask(window_, text, title, buttons, defaultAnswer, icon); });
  return answer;
}

void QtFrontEnd::Yield() {
  // Called several times per word: one relaxed load when nothing waits.
  if (pendingFlag_.load(std::memory_order_relaxed)) RunPending();
}

void QtFrontEnd::RunPending() {
  std::vector<std::function<void()>> actions;
  {
    std::lock_guard<std::mutex> lock(pendingMutex_);
    actions.swap(pending_);
    pendingFlag_.store(false, std::memory_order_relaxed);
  }
  for (auto& action : actions) action();
  if (outputDirty_.load(std::memory_order_relaxed)) TakeOutputCopy();
}

void QtFrontEnd::PostToCore(std::function<void()> action) {
  if (!running_) {
    action();
    return;
  }
  std::lock_guard<std::mutex> lock(pendingMutex_);
  pending_.push_back(std::move(action));
  pendingFlag_.store(true, std::memory_order_relaxed);
}

void QtFrontEnd::Hold() {
  if (!running_) return;
  {
    std::lock_guard<std::mutex> lock(holdMutex_);
    held_ = true;
  }
  PostToCore([this] {
    std::unique_lock<std::mutex> lock(holdMutex_);
    holdReleased_.wait(lock, [this] { return !held_; });
  });
}

void QtFrontEnd::Release() {
  {
    std::lock_guard<std::mutex> lock(holdMutex_);
    held_ = false;
  }
  holdReleased_.notify_all();
}

void QtFrontEnd::LabelChanged(StatusLabel label, const LabelState& state) {
  if (OnWindowThread()) {
    if (showLabel) showLabel(label, state);
    return;
  }
  QMetaObject::invokeMethod(
      this, [this, label, state] { if (showLabel) showLabel(label, state); }, Qt::QueuedConnection);
}

void QtFrontEnd::OutputChanged(bool repaint) {
  if (OnWindowThread()) {
    if (showOutput && outputText) showOutput(*outputText);
    return;
  }
  outputDirty_.store(true, std::memory_order_relaxed);
  if (repaint && std::chrono::steady_clock::now() - lastOutputCopy_ >= kOutputCopyInterval) TakeOutputCopy();
}

// Core's thread: the text is the core's own while it works.
void QtFrontEnd::TakeOutputCopy() {
  outputDirty_.store(false, std::memory_order_relaxed);
  lastOutputCopy_ = std::chrono::steady_clock::now();
  if (!outputText) return;
  Text copy = *outputText;
  QMetaObject::invokeMethod(
      this, [this, copy = std::move(copy)] { if (showOutput) showOutput(copy); }, Qt::QueuedConnection);
}

bool QtFrontEnd::Run(const std::function<void()>& work, bool userInput) {
  if (running_) return false;
  running_ = true;
  outputDirty_.store(false);

  // While the work runs the window asks for the output box now and then;
  // the core copies it at its next yield when it has changed.
  QTimer outputPoll;
  outputPoll.setInterval(50);
  connect(&outputPoll, &QTimer::timeout, this, [this] {
    if (outputDirty_.load(std::memory_order_relaxed)) PostToCore([] {});
  });
  outputPoll.start();

  // The longest stretch without events, for the benchmarks.
  QElapsedTimer sinceLastTick;
  qint64 longest = 0;
  QTimer gapProbe;
  gapProbe.setInterval(10);
  connect(&gapProbe, &QTimer::timeout, this, [&] {
    longest = std::max(longest, sinceLastTick.restart());
  });
  sinceLastTick.start();
  gapProbe.start();

  QEventLoop loop;
  std::thread core([&] {
    work();
    QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  loop.exec(userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
  core.join();
  longest = std::max(longest, sinceLastTick.elapsed());
  longestGap_ = std::chrono::milliseconds(longest);

  {
    std::lock_guard<std::mutex> lock(pendingMutex_);
    pending_.clear();
    pendingFlag_.store(false);
  }
  running_ = false;
  // Label changes posted by the work are delivered before this returns.
  QCoreApplication::sendPostedEvents(this);
  if (showOutput && outputText) showOutput(*outputText);
  return true;
}

}  // namespace quenlark::app
