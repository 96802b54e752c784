#include "engine/parallel_for.h"

#include <pthread.h>
#include <sched.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace quenlark {

namespace {

struct PoolState {
  std::mutex mutex;
  std::condition_variable wake, finished;
  std::vector<std::thread> threads;
  const std::function<void()>* job = nullptr;
  size_t tickets = 0;  // helpers still wanted for the current job
  size_t running = 0;  // helpers inside the current job
  std::atomic<bool> busy{false};

  void Serve() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return tickets > 0; });
      --tickets;
      ++running;
      const std::function<void()>* work = job;
      lock.unlock();
      (*work)();
      lock.lock();
      if (--running == 0) finished.notify_all();
    }
  }
};

// Made once and never destroyed: its threads wait for work until the
// program ends.
PoolState& State() {
  static PoolState* state = [] {
    auto* s = new PoolState;
    // The cores this process may run on (a container or taskset may allow
    // fewer than the machine has).
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) cores = std::max(1, CPU_COUNT(&allowed));
    for (unsigned t = 1; t < cores; ++t) {
      s->threads.emplace_back([s] {
        // Named so that a profile tells the helpers from the count's thread.
        pthread_setname_np(pthread_self(), "quenlark-pool");
        s->Serve();
      });
      s->threads.back().detach();
    }
    return s;
  }();
  return *state;
}

}  // namespace

size_t WorkerCount() { return State().threads.size(); }

void RunOnWorkers(size_t helpers, const std::function<void()>& work) {
  PoolState& s = State();
  if (s.busy.exchange(true)) {
    work();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.job = &work;
    s.tickets = std::min(helpers, s.threads.size());
  }
  s.wake.notify_all();
  work();
  {
    std::unique_lock<std::mutex> lock(s.mutex);
    s.tickets = 0;
    s.finished.wait(lock, [&] { return s.running == 0; });
    s.job = nullptr;
  }
  s.busy.store(false);
}

}  // namespace quenlark
