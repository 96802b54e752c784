// A thread of a window's own for its long work (finding a phrase's
// occurrences, sorting many lines, explaining a phrase, counting a
// reference), so that the window's thread only ever
// processes events. Jobs run one after another in the order posted; a job
// hands its result back to the window with a queued call.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/front_end.h"

namespace quenlark::app {

class WindowWorker {
 public:
  WindowWorker();
  // Drops the jobs not yet started and waits for the running one: a job
  // that can take long must watch a stop flag its owner sets first.
  ~WindowWorker();
  WindowWorker(const WindowWorker&) = delete;
  WindowWorker& operator=(const WindowWorker&) = delete;

  void Post(std::function<void()> job);

  // Returns once every job posted so far has returned. A job that can take
  // long must have been told to stop first: the caller's thread waits.
  void WaitUntilIdle();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;  // a job is running
  bool ending_ = false;
  std::thread thread_;
};

// The front end of core work run by a worker: it shows and asks nothing
// (a question gets its default answer), and its stop request is a flag the
// window sets from its own thread.
class WorkerFrontEnd : public FrontEnd {
 public:
  void ShowMessage(const Text&, const Text&, MessageIcon) override {}
  Answer Ask(const Text&, const Text&, QuestionButtons, Answer defaultAnswer, MessageIcon) override {
    return defaultAnswer;
  }
  void Yield() override {}
  bool StopRequested() const override { return stop_.load(std::memory_order_relaxed); }
  // A stop stays asked for: the work is abandoned, not resumed.
  void StopHandled() override {}
  void LabelChanged(StatusLabel, const LabelState&) override {}
  void OutputChanged(bool) override {}

  void RequestStop() { stop_.store(true, std::memory_order_relaxed); }

 private:
  std::atomic<bool> stop_{false};
};

}  // namespace quenlark::app
