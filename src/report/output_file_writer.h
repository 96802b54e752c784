// Writing the output file. The file is replaced whole: the text goes to a
// new file in the same folder, which is renamed over the old file only once
// every byte has been written and flushed. A failure at any point (no room
// on the disk, a write error, no permission) leaves the earlier file exactly
// as it was and removes the half-written new one.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <future>
#include <string>
#include <string_view>

#include "base/text.h"

namespace quenlark {

// The error number the listing reports for a file it may not write.
inline constexpr int kPermissionDeniedError = 70;

// A failed file operation: the error number (kPermissionDeniedError when
// access was refused, otherwise the system's error number) and the system's
// description of it.
struct FileError {
  int number = 0;
  Text description;
};

class OutputFileWriter {
 public:
  OutputFileWriter() = default;
  OutputFileWriter(const OutputFileWriter&) = delete;
  OutputFileWriter& operator=(const OutputFileWriter&) = delete;
  // An uncommitted file is abandoned.
  ~OutputFileWriter();

  // Starts a new file that will replace `path` (a symbolic link is followed,
  // so the file it points to is replaced). An existing file that may not be
  // written is refused, as opening it for writing would be. Returns false
  // with error() set on failure.
  bool Open(const std::filesystem::path& path);

  // Appends text in the Windows-1252 code page ("?" for a character it
  // lacks). Line ends are the caller's (CR LF). After a failure further
  // writes do nothing and Commit() fails.
  bool Write(TextView text);
  // Appends bytes already in the code page, after what was written before
  // (a listing encodes its lines on other cores).
  bool WriteEncoded(std::string_view bytes);

  // Flushes the new file to the disk and renames it over the old one.
  bool Commit();

  // Removes the new file; the old one stays as it was.
  void Abandon();

  bool is_open() const { return fd_ >= 0; }
  const FileError& error() const { return error_; }

 private:
  bool Flush();
  bool WriteAll(const char* bytes, size_t count);
  bool Fail(int err);

  int fd_ = -1;
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  Text pending_;        // written, not yet encoded
  std::string buffer_;  // encoded, being written
  uint64_t written_ = 0, writtenBack_ = 0;  // bytes written, and handed to the disk
  bool failed_ = false;
  FileError error_;
  // The replaced file, let go of beside what follows the listing: freeing
  // the blocks of a file of megabytes takes milliseconds.
  std::future<void> replacedFileRelease_;
};

// The call that writes the new file's bytes: ::write, unless a test puts a
// stand-in here to act out a full disk or a failing device (same contract as
// ::write: the bytes written, or -1 with errno set). nullptr restores ::write.
using OutputWriteCall = ssize_t (*)(int fd, const void* bytes, size_t count);
void SetOutputFileWriteCall(OutputWriteCall call);

// Tests, without changing it, that the output file can be written: an
// existing file is opened for appending (which leaves its content alone) and
// its folder must let a replacement be created; a new file needs an existing
// folder that can be written. Returns false with `error` set otherwise.
bool TestOutputFileWritable(const std::filesystem::path& path, FileError& error);

// What the output box says when the output file failed that test before a
// count (the count then does not run).
Text OutputFileTestFailureText(const FileError& error);

}  // namespace quenlark
