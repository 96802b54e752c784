/*
 * Runs posted jobs one by one on a single thread, with one mutex guarding the queue and both
 * flags.
 */
#include "app/window_worker.h"

namespace quenlark::app {

// The thread is the last member declared, so the rest exists before Run starts.
WindowWorker::WindowWorker() : thread_([this] { Run(); }) {}

WindowWorker::~WindowWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
    jobs_.clear();
  }
  wake_.notify_one();
  thread_.join();
}

void WindowWorker::Post(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void WindowWorker::WaitUntilIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return ending_ || (!busy_ && jobs_.empty()); });
}

void WindowWorker::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
      if (ending_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Set under the same lock that pops the job, so WaitUntilIdle cannot mistake the emptied
      // queue for idleness.
      busy_ = true;
    }
    job();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      busy_ = false;
    }
    idle_.notify_all();
  }
}

}  // namespace quenlark::app
