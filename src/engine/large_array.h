// Storage for the phrase table's big arrays (millions of elements). They
// are mapped straight from the system, in pages of its own choosing, and
// elements are left uninitialised on growth, so that the threads that fill
// an array are the ones that touch its memory. (Asking for huge pages made
// a first touch some ten times slower in a virtual machine whose host hands
// out memory page by page: a count's arrays are touched once, fresh.)
#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <future>
#include <new>
#include <type_traits>
#include <vector>

#include "engine/parallel_for.h"

namespace quenlark {

// Arrays and buffers of this size or more are mapped straight from the
// system and given back to it when freed.
inline constexpr size_t kMappedBytes = size_t{4} << 20;

// Makes the allocator map every buffer of kMappedBytes or more, as the
// arrays here are. By default it raises that threshold after the first such
// buffer is freed and keeps later ones in the arena of the thread that made
// them: the many-megabyte buffers of the passes on all cores then stay with
// the allocator, a fifth of the peak memory of a count with millions of
// listed phrases. A program calls this before its first count.
void MapLargeBuffersAlways();

// Has the system give [data, data + bytes) its pages now, on a thread of
// its own, so that the thread that fills the memory later finds them there:
// a first touch of fresh memory costs far more than writing it, and an
// array that one thread fills in order would otherwise pay it on that
// thread alone. Harmless for memory freed meanwhile. The future is ready
// once the pages are there.
std::future<void> MakePagesAside(const void* data, size_t bytes);

template <typename T>
class LargeArrayAllocator {
 public:
  using value_type = T;
  LargeArrayAllocator() = default;
  template <typename U>
  LargeArrayAllocator(const LargeArrayAllocator<U>&) {}

  T* allocate(size_t n) {
    size_t bytes = n * sizeof(T);
    if (bytes < kMappedBytes) return static_cast<T*>(::operator new(bytes));
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) {
    size_t bytes = n * sizeof(T);
    if (bytes < kMappedBytes) {
      ::operator delete(p);
      return;
    }
    munmap(p, bytes);
  }
  // Growth leaves new elements as they are (default-initialised).
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <typename U>
  bool operator==(const LargeArrayAllocator<U>&) const {
    return true;
  }
};

template <typename T>
using LargeArray = std::vector<T, LargeArrayAllocator<T>>;

// Makes `array` hold `count` copies of `value`, written on all cores.
template <typename T>
void FillLarge(LargeArray<T>& array, size_t count, const T& value) {
  // Growth would otherwise construct every element on this thread first.
  static_assert(std::is_trivially_default_constructible_v<T>, "elements left as they are on growth");
  array.clear();
  array.resize(count);
  ParallelRanges(count, 64, size_t{1} << 16, [&](size_t first, size_t last) {
    std::fill(array.begin() + static_cast<std::ptrdiff_t>(first),
              array.begin() + static_cast<std::ptrdiff_t>(last), value);
  });
}

// Makes room for `count` elements of `array` in huge pages where the system
// gives them. For an index of hundreds of megabytes read at random, where
// 4 KB pages would make nearly every lookup miss the processor's cache of
// addresses too; its slower first touch is paid once, not at each lookup.
template <typename T>
void ReserveInHugePages(LargeArray<T>& array, size_t count) {
  array.reserve(count);
  const size_t bytes = array.capacity() * sizeof(T);
  if (bytes >= kMappedBytes) (void)madvise(array.data(), bytes, MADV_HUGEPAGE);
}

}  // namespace quenlark
