#include "engine/large_array.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

namespace quenlark {

void MapLargeBuffersAlways() { ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMappedBytes)); }

std::future<void> MakePagesAside(const void* data, size_t bytes) {
  constexpr uintptr_t kPage = 4096;
  const uintptr_t first = reinterpret_cast<uintptr_t>(data) & ~(kPage - 1);
  const uintptr_t end = reinterpret_cast<uintptr_t>(data) + bytes;
  return std::async(std::launch::async, [first, end] {
#ifdef MADV_POPULATE_WRITE
    // Writing nothing: pages already there are left as they are. A system
    // without it makes the pages on first touch, as before.
    (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#endif
  });
}

}  // namespace quenlark
