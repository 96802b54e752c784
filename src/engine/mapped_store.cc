#include "engine/mapped_store.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace quenlark {
namespace {

// The program's resident memory in bytes, or 0 when it cannot be read.
uint64_t ResidentBytes(int statm) {
  char text[128];
  const ssize_t n = ::pread(statm, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  text[n] = 0;
  unsigned long long size = 0, resident = 0;
  if (std::sscanf(text, "%llu %llu", &size, &resident) != 2) return 0;
  return resident * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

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
  return std::unique_ptr<MappedStore>(new MappedStore(fd, ceiling));
}

MappedStore::MappedStore(int fd, uint64_t ceiling) : fd_(fd), ceiling_(ceiling) {
  if (ceiling_ > 0) watcher_ = std::thread([this] { Watch(); });
}

MappedStore::~MappedStore() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (watcher_.joinable()) watcher_.join();
  for (const auto& [start, bytes] : regions_) ::munmap(start, bytes);
  ::close(fd_);
}

void* MappedStore::Map(size_t bytes) {
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  bytes = (bytes + page - 1) / page * page;
  std::lock_guard<std::mutex> lock(mutex_);
  // The blocks are taken from the disk before the pages are mapped: a page
  // written with no block behind it would end the program.
  if (::posix_fallocate(fd_, fileSize_, static_cast<off_t>(bytes)) != 0) return nullptr;
  void* start = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, fileSize_);
  if (start == MAP_FAILED) return nullptr;
  fileSize_ += static_cast<off_t>(bytes);
  regions_.emplace_back(start, bytes);
  return start;
}

void MappedStore::Release() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Written pages stay in the file: handing back a shared mapping's page
  // drops the mapping, not the data.
  for (const auto& [start, bytes] : regions_) ::madvise(start, bytes, MADV_DONTNEED);
  releases_.fetch_add(1, std::memory_order_relaxed);
}

uint64_t MappedStore::mappedBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<uint64_t>(fileSize_);
}

void MappedStore::Watch() {
  const int statm = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (statm < 0) return;
  // Pages are handed back a little below the ceiling, as memory grows
  // between two looks; and only when memory has grown since they were last
  // handed back, so that a program whose other memory passes the ceiling
  // does not hand them back over and over.
  const uint64_t trigger = ceiling_ - ceiling_ / 32;
  const uint64_t leastGrowth = std::max<uint64_t>(ceiling_ / 64, uint64_t{4} << 20);
  uint64_t afterRelease = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    lock.unlock();
    const uint64_t resident = ResidentBytes(statm);
    if (resident >= trigger && resident >= afterRelease + leastGrowth) {
      Release();
      afterRelease = ResidentBytes(statm);
    }
    const bool near = resident >= trigger / 2;
    lock.lock();
    // Often while memory is near the ceiling, seldom while it is far.
    wake_.wait_for(lock, near ? std::chrono::milliseconds(5) : std::chrono::milliseconds(50),
                   [this] { return stopping_; });
  }
  lock.unlock();
  ::close(statm);
}

}  // namespace quenlark
