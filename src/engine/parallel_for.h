// Runs the steps of a large piece of work on all cores. The steps must be
// independent of one another; which thread runs which step, and in what
// order, never changes a result.
#pragma once

#include <algorithm>
#include <atomic>
#include <iterator>
#include <cstddef>
#include <functional>
#include <memory>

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

// Where the first `taken` elements of a stable merge of the sorted ranges
// [a, a + aSize) and [b, b + bSize) end in the first range: that many come
// from it and the rest from the second.
template <typename Iterator, typename Less>
size_t MergeSplit(Iterator a, size_t aSize, Iterator b, size_t bSize, size_t taken, Less& less) {
  size_t low = taken > bSize ? taken - bSize : 0, high = std::min(taken, aSize);
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    // The first range's element goes after the second's only when it is
    // greater: equal elements keep the first range's first.
    if (less(b[static_cast<std::ptrdiff_t>(taken - mid - 1)], a[static_cast<std::ptrdiff_t>(mid)])) high = mid;
    else low = mid + 1;
  }
  return low;
}

// Merges stretch `part` of `parts` of the output of std::merge of the sorted
// ranges [a, a + aSize) and [b, b + bSize) into `out`: the stretches can be
// merged side by side.
template <typename Iterator, typename Output, typename Less>
void MergeStretch(Iterator a, size_t aSize, Iterator b, size_t bSize, Output out, size_t part, size_t parts,
                  Less& less) {
  const size_t total = aSize + bSize;
  const size_t from = total * part / parts, to = total * (part + 1) / parts;
  const size_t aFrom = MergeSplit(a, aSize, b, bSize, from, less);
  const size_t aTo = MergeSplit(a, aSize, b, bSize, to, less);
  auto d = [](size_t k) { return static_cast<std::ptrdiff_t>(k); };
  std::merge(a + d(aFrom), a + d(aTo), b + d(from - aFrom), b + d(to - aTo), out + d(from), less);
}

// Sorts [first, last) by `less` on all cores: pieces sorted side by side,
// then merged pairwise, every merge cut into stretches so that all cores
// merge down to the last one. Elements that are equal by `less` may end in
// any order, as with std::sort, but always the same for the same input.
template <typename Iterator, typename Less = std::less<>>
void ParallelSort(Iterator first, Iterator last, Less less = Less()) {
  const size_t count = static_cast<size_t>(last - first);
  const size_t pieces = 16;
  if (count < (size_t{1} << 14)) {
    std::sort(first, last, less);
    return;
  }
  auto offset = [&](size_t piece) { return static_cast<std::ptrdiff_t>(count * piece / pieces); };
  ParallelFor(pieces, [&](size_t p) { std::sort(first + offset(p), first + offset(p + 1), less); });
  // The merges go back and forth between the range and a buffer.
  using Value = typename std::iterator_traits<Iterator>::value_type;
  std::unique_ptr<Value[]> buffer(new Value[count]);
  const size_t stretches = 4 * (WorkerCount() + 1);
  bool inBuffer = false;
  for (size_t width = 1; width < pieces; width *= 2, inBuffer = !inBuffer) {
    const size_t merges = pieces / (2 * width), parts = std::max<size_t>(1, stretches / merges);
    ParallelFor(merges * parts, [&](size_t t) {
      const size_t a = 2 * (t / parts) * width, b = a + width, end = b + width;
      const size_t aSize = static_cast<size_t>(offset(b) - offset(a));
      const size_t bSize = static_cast<size_t>(offset(end) - offset(b));
      if (inBuffer)
        MergeStretch(buffer.get() + offset(a), aSize, buffer.get() + offset(b), bSize, first + offset(a), t % parts,
                     parts, less);
      else
        MergeStretch(first + offset(a), aSize, first + offset(b), bSize, buffer.get() + offset(a), t % parts, parts,
                     less);
    });
  }
  if (inBuffer) std::copy(buffer.get(), buffer.get() + count, first);
}

}  // namespace quenlark
