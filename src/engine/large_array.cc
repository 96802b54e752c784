#include "engine/large_array.h"

#include <malloc.h>

namespace quenlark {

void MapLargeBuffersAlways() { ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMappedBytes)); }

}  // namespace quenlark
