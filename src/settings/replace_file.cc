/*
 * Puts new content in place by way of a temporary file beside the target. ReplaceFileWhole settles
 * the real target, creates the temporary, copies the old mode, writes through WriteAll, flushes,
 * closes and renames, in that order. The first error from the write onwards is the one reported.
 */
#include "settings/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace quenlark {
namespace {

FileWriteCall writeCall = nullptr;

Text ErrnoDescription(int error) { return DecodeUtf8(std::strerror(error)); }

// A write may take fewer bytes than asked, so the rest is offered again until nothing is left; on
// false, errno holds the reason.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = writeCall ? writeCall(fd, bytes.data(), bytes.size()) : ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

void SetReplaceFileWriteCall(FileWriteCall call) { writeCall = call; }

Text ReplaceFileWhole(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path target = path;
  std::error_code ec;
  if (std::filesystem::is_symlink(target, ec)) {
    // Renaming over the link itself would replace the link with a plain file.
    std::filesystem::path resolved = std::filesystem::canonical(target, ec);
    if (!ec) target = resolved;
  }
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";

  // A new name beside the target; O_EXCL makes sure it is ours alone.
  std::filesystem::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = folder / ("." + target.filename().string() + ".new" + std::to_string(::getpid()) + "-" +
                          std::to_string(attempt));
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return ErrnoDescription(errno);
  }
  if (fd < 0) return ErrnoDescription(EEXIST);

  struct stat old;
  // The mode given to open is cut by the umask, while fchmod's is not.
  if (::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

  int error = 0;
  if (!WriteAll(fd, bytes)) error = errno;
  // Flushed before the rename, so that the target's name does not come to point at content still
  // unwritten.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return ErrnoDescription(error);
  }
  return Text();
}

}  // namespace quenlark
