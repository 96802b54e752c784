// Runs the steps of a large piece of work on all cores. The steps must be
// independent of one another; which thread runs which step, and in what
// order, never changes a result.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace quenlark {

// Calls step(i) once for every i in [0, count). Steps are handed out one at a
// time, so a few large steps do not hold the others up; below `serialBelow`
// steps the work is done on the calling thread alone.
template <typename Step>
void ParallelFor(size_t count, Step step, size_t serialBelow = 2) {
  size_t threads = std::min<size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
  if (count < serialBelow || threads <= 1) {
    for (size_t i = 0; i < count; ++i) step(i);
    return;
  }
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next.fetch_add(1, std::memory_order_relaxed); i < count;
         i = next.fetch_add(1, std::memory_order_relaxed))
      step(i);
  };
  std::vector<std::thread> pool;
  pool.reserve(threads - 1);
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
}

// Splits [0, count) into about `pieces` ranges and calls range(first, last)
// for each, in parallel; below `serialBelow` elements, as one range on the
// calling thread.
template <typename Range>
void ParallelRanges(size_t count, size_t pieces, size_t serialBelow, Range range) {
  if (count < serialBelow) {
    range(size_t{0}, count);
    return;
  }
  pieces = std::max<size_t>(1, std::min(pieces, count));
  ParallelFor(pieces, [&](size_t p) { range(count * p / pieces, count * (p + 1) / pieces); });
}

}  // namespace quenlark
