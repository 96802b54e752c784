#include "engine/mapped_store.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace quenlark {

bool MappedStore::ReadResident(uint64_t& resident, uint64_t& mapped) const {
  if (statm_ < 0) return false;
  char text[128];
  const ssize_t n = ::pread(statm_, text, sizeof text - 1, 0);
  if (n <= 0) return false;
  text[n] = 0;
  unsigned long long size = 0, pages = 0, shared = 0;
  if (std::sscanf(text, "%llu %llu %llu", &size, &pages, &shared) != 3) return false;
  const uint64_t page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
  resident = pages * page;
  mapped = shared * page;
  return true;
}

uint64_t MappedStore::ResidentBytes() const {
  uint64_t resident = 0, mapped = 0;
  return ReadResident(resident, mapped) ? resident : 0;
}

uint64_t MappedStore::UnmappedResidentBytes() const {
  uint64_t resident = 0, mapped = 0;
  return ReadResident(resident, mapped) && resident > mapped ? resident - mapped : 0;
}

namespace {

int OpenUnnamedFile(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // A file system without unnamed files: a named one, unlinked at once.
  std::string name = (folder / "records-XXXXXX").string();
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(name.c_str());
  return fd;
}

}  // namespace

std::unique_ptr<MappedStore> MappedStore::Open(const std::filesystem::path& folder, uint64_t ceiling) {
  if (folder.empty()) return nullptr;
  const int fd = OpenUnnamedFile(folder);
  if (fd < 0) return nullptr;
  const int statm = ceiling > 0 ? ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC) : -1;
  return std::unique_ptr<MappedStore>(new MappedStore(fd, statm, ceiling));
}

MappedStore::MappedStore(int fd, int statm, uint64_t ceiling)
    : fd_(fd),
      statm_(statm),
      ceiling_(ceiling),
      trigger_(ceiling - ceiling / 8) {
  if (statm_ >= 0) watcher_ = std::thread([this] { Watch(); });
}

MappedStore::~MappedStore() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (watcher_.joinable()) watcher_.join();
  if (range_) ::munmap(range_, kRangeBytes);
  ::close(fd_);
  if (statm_ >= 0) ::close(statm_);
}

void* MappedStore::Map(size_t bytes) {
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  bytes = (bytes + page - 1) / page * page;
  std::lock_guard<std::mutex> lock(mutex_);
  // The regions follow one another in a range of addresses kept for them,
  // so that the pages are handed back with one call: one call for each of
  // thousands of regions takes long enough for the passes to map many
  // pages again meanwhile.
  if (!range_) {
    void* range = ::mmap(nullptr, kRangeBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (range == MAP_FAILED) return nullptr;
    range_ = static_cast<char*>(range);
  }
  if (static_cast<uint64_t>(fileSize_) + bytes > kRangeBytes) return nullptr;
  // The blocks are taken from the disk before the pages are mapped: a page
  // written with no block behind it would end the program.
  if (::posix_fallocate(fd_, fileSize_, static_cast<off_t>(bytes)) != 0) return nullptr;
  void* start = ::mmap(range_ + fileSize_, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd_, fileSize_);
  if (start == MAP_FAILED) return nullptr;
  // Each page is mapped when it is touched, not sixteen at a time, so that
  // the program's memory grows no faster than its work reads.
  ::madvise(start, bytes, MADV_RANDOM);
  fileSize_ += static_cast<off_t>(bytes);
  return start;
}

void MappedStore::Release() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Written pages stay in the file: handing back a shared mapping's page
  // drops the mapping, not the data.
  if (range_) ::madvise(range_, static_cast<size_t>(fileSize_), MADV_DONTNEED);
}

uint64_t MappedStore::mappedBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<uint64_t>(fileSize_);
}

void MappedStore::KeepUnderCeiling() {
  // A thread that comes while the pages are handed back waits for it, so
  // that it does not map them again meanwhile.
  if (releasing_.load(std::memory_order_relaxed)) std::lock_guard<std::mutex> wait(releaseMutex_);
  // One look at a time, at most one per kLookInterval: reading the
  // program's memory figures takes a lock in the system.
  const int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
  int64_t next = nextLook_.load(std::memory_order_relaxed);
  if (now < next || !nextLook_.compare_exchange_strong(next, now + kLookInterval.count())) return;
  // Due near the ceiling, when the program's other memory leaves room for
  // at least a quarter of it in mapped pages. With less, the ceiling cannot
  // be kept, and handing back the few pages there are over and over would
  // only make every pass read them again: the mapped pages are then held
  // to that quarter (kMappedFloor at least), so that they do not grow with
  // the count.
  uint64_t resident = 0, mapped = 0;
  if (!ReadResident(resident, mapped) || resident < trigger_) return;
  const uint64_t other = resident > mapped ? resident - mapped : 0;
  const uint64_t quarter = 2 * (ceiling_ - trigger_);
  if (other + quarter > ceiling_ && mapped < std::max(quarter, kMappedFloor)) return;
  std::lock_guard<std::mutex> lock(releaseMutex_);
  releasing_.store(true, std::memory_order_relaxed);
  Release();
  releasing_.store(false, std::memory_order_relaxed);
}

void MappedStore::Watch() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    lock.unlock();
    KeepUnderCeiling();
    const bool near = ResidentBytes() >= trigger_ / 2;
    lock.lock();
    // Often while memory is near the ceiling, seldom while it is far.
    wake_.wait_for(lock, near ? std::chrono::milliseconds(2) : std::chrono::milliseconds(50),
                   [this] { return stopping_; });
  }
}

}  // namespace quenlark
