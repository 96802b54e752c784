#include "engine/mapped_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "support/test_paths.h"

namespace quenlark {
namespace {

// The program's resident pages mapped from files (its libraries' too).
uint64_t ResidentMappedBytes() {
  unsigned long long size = 0, resident = 0, shared = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  const int read = std::fscanf(statm, "%llu %llu %llu", &size, &resident, &shared);
  std::fclose(statm);
  return read == 3 ? shared * 4096 : 0;
}

TEST(MappedStore, PagesWrittenPastTheCeilingAreHandedBackAndKeepTheirData) {
  constexpr uint64_t kMB = uint64_t{1} << 20;
  struct Case {
    const char* name;
    // The ceiling, from the program's memory besides mapped files.
    std::function<uint64_t(uint64_t)> ceiling;
    uint64_t mappedAtMost;  // resident from the store, besides the libraries
  };
  const Case cases[] = {
      // Room for the store's pages up to the ceiling.
      {"ceiling above the rest of memory", [](uint64_t other) { return other + 80 * kMB; }, 90 * kMB},
      // The rest of memory passes the ceiling: the mapped pages are still
      // held to a bound.
      {"ceiling below the rest of memory", [](uint64_t) { return uint64_t{1}; }, 80 * kMB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchDir folder;
    std::unique_ptr<MappedStore> probe = MappedStore::Open(folder.path(), 0);
    ASSERT_TRUE(probe);
    const uint64_t other = probe->UnmappedResidentBytes();
    probe.reset();
    const uint64_t libraries = ResidentMappedBytes();
    std::unique_ptr<MappedStore> store = MappedStore::Open(folder.path(), c.ceiling(other));
    ASSERT_TRUE(store);
    const size_t bytes = 160 * kMB;
    auto* region = static_cast<unsigned char*>(store->Map(bytes));
    ASSERT_NE(region, nullptr);
    uint64_t most = 0;
    for (size_t k = 0; k < bytes; k += 4096) {
      region[k] = static_cast<unsigned char>(k / 4096 % 251);
      if (k % kMB == 0) {
        store->KeepUnderCeiling();
        const uint64_t mapped = ResidentMappedBytes();
        most = std::max(most, mapped > libraries ? mapped - libraries : 0);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    }
    EXPECT_LT(most, c.mappedAtMost);
    for (size_t k = 0; k < bytes; k += 4096)
      ASSERT_EQ(region[k], static_cast<unsigned char>(k / 4096 % 251)) << k;
  }
}

}  // namespace
}  // namespace quenlark
