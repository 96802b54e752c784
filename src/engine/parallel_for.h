// Runs the steps of a large piece of work on all cores. The steps must be
// independent of one another; which thread runs which step, and in what
// order, never changes a result.
#pragma once

#include <algorithm>
#include <atomic>
#include <iterator>
#include <cstddef>
#include <functional>

namespace quenlark {

// Threads kept for the whole run, so that each piece of work costs a wake-up
// rather than starting threads. RunOnWorkers calls `work` on up to `helpers`
// of them and on the calling thread, and returns when every call has
// returned; calls not yet begun when the caller's own call returns are not
// made. While one piece of work runs, another (from inside it, or from
// another thread) gets no helpers.
size_t WorkerCount();
void RunOnWorkers(size_t helpers, const std::function<void()>& work);

// Calls step(i) once for every i in [0, count). Steps are handed out one at a
// time, so a few large steps do not hold the others up; below `serialBelow`
// steps the work is done on the calling thread alone.
template <typename Step>
void ParallelFor(size_t count, Step step, size_t serialBelow = 2) {
  size_t helpers = std::min(count, WorkerCount() + 1) - (count > 0 ? 1 : 0);
  if (count < serialBelow || helpers == 0) {
    for (size_t i = 0; i < count; ++i) step(i);
    return;
  }
  std::atomic<size_t> next{0};
  RunOnWorkers(helpers, [&] {
    for (size_t i = next.fetch_add(1, std::memory_order_relaxed); i < count;
         i = next.fetch_add(1, std::memory_order_relaxed))
      step(i);
  });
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

// Sorts [first, last) by `less` on all cores: pieces sorted side by side,
// then merged pairwise. Elements that are equal by `less` may end in any
// order, as with std::sort.
template <typename Iterator, typename Less = std::less<>>
void ParallelSort(Iterator first, Iterator last, Less less = Less()) {
  const size_t count = static_cast<size_t>(last - first);
  const size_t pieces = 16;
  if (count < (size_t{1} << 14)) {
    std::sort(first, last, less);
    return;
  }
  auto at = [&](size_t piece) { return first + static_cast<std::ptrdiff_t>(count * piece / pieces); };
  ParallelFor(pieces, [&](size_t p) { std::sort(at(p), at(p + 1), less); });
  for (size_t width = 1; width < pieces; width *= 2)
    ParallelFor(pieces / (2 * width), [&](size_t k) {
      size_t a = 2 * k * width;
      std::inplace_merge(at(a), at(a + width), at(a + 2 * width), less);
    });
}

}  // namespace quenlark
