// A full disk for the command line's tests, loaded into quenlark-cli with
// LD_PRELOAD: every write to a file inside the folder named by
// QUENLARK_FULL_DISK_FOLDER (an absolute path without symbolic links) fails
// with "No space left on device", as the hardening tests' stand-in for the
// write call does inside the test process. Creating, renaming and removing
// files there still work, as they do on a real full disk; writes elsewhere
// (standard output, standard error) are left alone.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using WriteCall = ssize_t (*)(int, const void*, size_t);

bool InFullFolder(int fd) {
  const char* folder = std::getenv("QUENLARK_FULL_DISK_FOLDER");
  if (!folder || !*folder) return false;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[PATH_MAX];
  ssize_t length = ::readlink(link, target, sizeof target - 1);
  if (length <= 0) return false;
  target[length] = '\0';
  size_t prefix = std::strlen(folder);
  return std::strncmp(target, folder, prefix) == 0 && target[prefix] == '/';
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
  static WriteCall next = reinterpret_cast<WriteCall>(::dlsym(RTLD_NEXT, "write"));
  if (InFullFolder(fd)) {
    errno = ENOSPC;
    return -1;
  }
  return next(fd, bytes, count);
}
