// The desktop front end of the core. The long work of the core (a count, a
// relisting, the files listing) runs on a thread of its own, so that the
// window's thread only ever processes events: the window never freezes, in
// no phase of a count. Everything the core shows or asks is carried to the
// window's thread and, for questions, back; the window reaches the core
// during such work only through PostToCore, which the core runs at its next
// yield. Between pieces of work the core belongs to the window's thread.
#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/front_end.h"

class QWidget;

namespace quenlark::app {

class QtFrontEnd : public QObject, public FrontEnd {
  Q_OBJECT

 public:
  // `window` parents the message boxes and owns the window's thread.
  explicit QtFrontEnd(QWidget* window);
  ~QtFrontEnd() override;

  // --- What the core calls ----------------------------------------------
  void ShowMessage(const Text& text, const Text& title, MessageIcon icon) override;
  Answer Ask(const Text& text, const Text& title, QuestionButtons buttons, Answer defaultAnswer,
             MessageIcon icon) override;
  void Yield() override;
  bool StopRequested() const override { return stopRequested_.load(std::memory_order_relaxed); }
  void StopHandled() override { stopRequested_.store(false, std::memory_order_relaxed); }
  void LabelChanged(StatusLabel label, const LabelState& state) override;
  void OutputChanged(bool repaint) override;

  // --- What the window sets up ------------------------------------------
  // Shows a label's state (window's thread).
  std::function<void(StatusLabel, const LabelState&)> showLabel;
  // Shows the output box's text (window's thread). `text` is the core's box
  // while no work runs, else a copy taken on the core's thread.
  std::function<void(const Text& text)> showOutput;
  // The core's output box text, read for those copies.
  const Text* outputText = nullptr;

  // --- Running core work -------------------------------------------------
  // Runs `work` on the core's thread and processes the window's events until
  // it has returned. `userInput`: whether the user may act meanwhile (a count
  // can be stopped; a relisting only keeps the window painted). Returns
  // false, without running it, while other work runs.
  bool Run(const std::function<void()>& work, bool userInput);
  bool Running() const { return running_; }
  // True on the window's thread.
  bool OnWindowThread() const;
  // Runs `call` on the window's thread and waits for it to return.
  void OnWindow(const std::function<void()>& call);
  // Runs `action` on the core: now when no work runs, else at the core's
  // next yield (dropped if the work ends first).
  void PostToCore(std::function<void()> action);

  // While the window asks the user something of its own during the work
  // (whether to stop), the core waits at its next yield, as it would for a
  // question of its own. Release must follow every Hold.
  void Hold();
  void Release();

  // The user confirmed a stop of the running work.
  void RequestStop() { stopRequested_.store(true, std::memory_order_relaxed); }
  // The window is closing: messages are no longer shown, and questions get
  // the answer that ends the work.
  void SetQuitting() { quitting_.store(true); }
  bool Quitting() const override { return quitting_.load(); }

  // The longest time the window's thread went without processing events
  // during the last Run, measured by a 10 ms timer.
  std::chrono::milliseconds LongestEventGap() const { return longestGap_; }

 private:
  void RunPending();
  void TakeOutputCopy();

  QWidget* window_;
  bool running_ = false;
  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> quitting_{false};
  std::atomic<bool> pendingFlag_{false};
  std::mutex pendingMutex_;
  std::vector<std::function<void()>> pending_;
  std::mutex holdMutex_;
  std::condition_variable holdReleased_;
  bool held_ = false;
  std::atomic<bool> outputDirty_{false};
  std::chrono::steady_clock::time_point lastOutputCopy_{};
  std::chrono::milliseconds longestGap_{0};
};

}  // namespace quenlark::app
