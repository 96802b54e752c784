// Room for the records of a count read back from disk, kept in a file of
// the count's private folder and mapped into memory, so that the records of
// a corpus of any size fit under the count's memory limit. While the store
// lives, a watcher looks at the program's resident memory; when it nears
// the limit, the store's pages are handed back to the system. Their data
// stays in the file (and in the system's file cache while there is room),
// and a page read again is mapped again.
//
// The file has no name: it goes when the store goes, and after a crash.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace quenlark {

class MappedStore {
 public:
  // A store in `folder` whose pages are handed back when the program's
  // resident memory nears `ceiling` bytes; nullptr when no file can be made
  // there.
  static std::unique_ptr<MappedStore> Open(const std::filesystem::path& folder, uint64_t ceiling);
  MappedStore(const MappedStore&) = delete;
  MappedStore& operator=(const MappedStore&) = delete;
  ~MappedStore();

  // A zeroed region of at least `bytes`, mapped from the file; nullptr when
  // the disk (or the terabyte of addresses kept for the regions) has no
  // room for it.
  void* Map(size_t bytes);
  // Hands the mapped pages back to the system (their data stays in the
  // file). Safe while other threads read and write the regions.
  void Release();
  // Hands the pages back when the program's memory nears the ceiling. The
  // passes that read records on all cores call this every few hundred
  // records: they map pages faster than the watcher looks. Cheap: the
  // memory figures are read at most once a millisecond.
  void KeepUnderCeiling();
  uint64_t mappedBytes() const;
  // The program's resident memory besides mapped files (0 when it cannot
  // be read): what the store cannot hand back.
  uint64_t UnmappedResidentBytes() const;

 private:
  MappedStore(int fd, int statm, uint64_t ceiling);
  void Watch();
  // The program's resident memory and the part of it mapped from files.
  bool ReadResident(uint64_t& resident, uint64_t& mapped) const;
  uint64_t ResidentBytes() const;

  const int fd_;
  const int statm_;  // the program's memory figures, or -1
  const uint64_t ceiling_;
  // Pages are handed back a little below the ceiling, as memory grows
  // between two looks.
  const uint64_t trigger_;
  static constexpr std::chrono::steady_clock::duration kLookInterval = std::chrono::milliseconds(1);
  // The fewest mapped pages kept when the rest of the program's memory
  // already passes the ceiling.
  static constexpr uint64_t kMappedFloor = uint64_t{64} << 20;
  std::atomic<int64_t> nextLook_{0};
  std::atomic<bool> releasing_{false};
  std::mutex releaseMutex_;
  mutable std::mutex mutex_;
  off_t fileSize_ = 0;
  // The addresses kept for the regions (none are taken until mapped).
  static constexpr uint64_t kRangeBytes = uint64_t{1} << 40;
  char* range_ = nullptr;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread watcher_;
};

}  // namespace quenlark
