#include "report/output_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace quenlark {
namespace {

constexpr size_t kBufferSize = 1 << 16;
constexpr uint64_t kWriteBackStep = uint64_t{8} << 20;

OutputWriteCall writeCall = nullptr;

FileError MakeError(int err) {
  FileError error;
  error.number = (err == EACCES || err == EPERM) ? kPermissionDeniedError : err;
  error.description = DecodeUtf8(std::strerror(err));
  return error;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// The file a path names, through any symbolic links.
std::filesystem::path ResolveTarget(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_symlink(path, ec)) {
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
    if (!ec) return resolved;
  }
  return path;
}

// Whether a new file can be created in the folder, tried for real: the
// permission bits alone do not tell (the superuser, read-only mounts,
// file systems with rules of their own). The probe file is removed at once.
int FolderWritableError(const std::filesystem::path& folder) {
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  std::string pattern = (folder / ".quenlark-probe.XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return errno;
  ::close(fd);
  ::unlink(name.data());
  return 0;
}

}  // namespace

void SetOutputFileWriteCall(OutputWriteCall call) { writeCall = call; }

OutputFileWriter::~OutputFileWriter() { Abandon(); }

bool OutputFileWriter::Fail(int err) {
  if (!failed_) error_ = MakeError(err);
  failed_ = true;
  return false;
}

bool OutputFileWriter::Open(const std::filesystem::path& path) {
  Abandon();
  failed_ = false;
  error_ = FileError{};
  target_ = ResolveTarget(path);

  mode_t mode = 0666;
  struct stat st;
  if (::stat(target_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Fail(EISDIR);
    if (::access(target_.c_str(), W_OK) != 0) return Fail(errno);
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return Fail(errno);
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }

  std::string pattern = (FolderOf(target_) / ("." + target_.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) return Fail(errno);
  temporary_ = name.data();
  if (::fchmod(fd_, mode) != 0) {
    int err = errno;
    Abandon();
    return Fail(err);
  }
  buffer_.clear();
  pending_.clear();
  pending_.reserve(kBufferSize + 1024);
  written_ = writtenBack_ = 0;
  return true;
}

bool OutputFileWriter::Write(TextView text) {
  if (fd_ < 0 || failed_) return false;
  // A listing writes a few short pieces per line: they are gathered and
  // encoded a block at a time.
  pending_ += text;
  if (pending_.size() >= kBufferSize) return Flush();
  return true;
}

bool OutputFileWriter::WriteEncoded(std::string_view bytes) {
  if (fd_ < 0 || failed_) return false;
  if (!pending_.empty() && !Flush()) return false;
  return WriteAll(bytes.data(), bytes.size());
}

bool OutputFileWriter::Flush() {
  // One character is one byte of the code page.
  buffer_ = EncodeWindows1252(pending_);
  pending_.clear();
  bool written = WriteAll(buffer_.data(), buffer_.size());
  buffer_.clear();
  return written;
}

bool OutputFileWriter::WriteAll(const char* bytes, size_t count) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = writeCall ? writeCall(fd_, bytes + done, count - done) : ::write(fd_, bytes + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    done += static_cast<size_t>(n);
  }
  // The disk starts on what is written while the rest is still being
  // listed, so that the flush before the rename waits only for the tail.
  written_ += count;
  if (written_ - writtenBack_ >= kWriteBackStep) {
    ::sync_file_range(fd_, static_cast<off_t>(writtenBack_), static_cast<off_t>(written_ - writtenBack_),
                      SYNC_FILE_RANGE_WRITE);
    writtenBack_ = written_;
  }
  return true;
}

bool OutputFileWriter::Commit() {
  if (fd_ < 0) return false;
  if (failed_ || !Flush() || ::fsync(fd_) != 0) {
    if (!failed_) Fail(errno);
    Abandon();
    return false;
  }
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temporary_.c_str());
    temporary_.clear();
    return Fail(err);
  }
  // The file replaced goes with its last link, unless something still
  // holds it: a handle that opens nothing keeps it until it is closed.
  const int replaced = ::open(target_.c_str(), O_PATH | O_CLOEXEC);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    int err = errno;
    if (replaced >= 0) ::close(replaced);
    ::unlink(temporary_.c_str());
    temporary_.clear();
    return Fail(err);
  }
  temporary_.clear();
  if (replaced >= 0) {
    try {
      replacedFileRelease_ = std::async(std::launch::async, [replaced] { ::close(replaced); });
    } catch (const std::system_error&) {
      ::close(replaced);
    }
  }
  return true;
}

void OutputFileWriter::Abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
  buffer_.clear();
  pending_.clear();
}

bool TestOutputFileWritable(const std::filesystem::path& path, FileError& error) {
  std::filesystem::path target = ResolveTarget(path);
  struct stat st;
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      error = MakeError(EISDIR);
      return false;
    }
    // Appending opens the file for writing without emptying it.
    int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
      error = MakeError(errno);
      return false;
    }
    ::close(fd);
  } else if (errno != ENOENT) {
    error = MakeError(errno);
    return false;
  }
  if (int err = FolderWritableError(FolderOf(target))) {
    error = MakeError(err);
    return false;
  }
  return true;
}

Text OutputFileTestFailureText(const FileError& error) {
  return T("Error: ") + error.description + T("\r\n\r\nIf the output file is open in Excel then it must first be closed\r\n") +
         T("or a different file should be specified as the output file.");
}

}  // namespace quenlark
