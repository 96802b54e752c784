// Writes a file whole without ever leaving it half written: the content goes
// to a new file in the same folder, which then takes the old one's place in
// one rename. A failure on the way (disk full, no permission) leaves any
// earlier file exactly as it was.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

#include "base/text.h"

namespace quenlark {

// Replaces the file at `path` with `bytes`. An existing file keeps its
// permissions; a new one gets the usual permissions of a new file. When
// `path` is a symbolic link, the file it points to is replaced.
// Returns the empty text on success, else the description of the error
// ("No such file or directory", "Permission denied", ...).
Text ReplaceFileWhole(const std::filesystem::path& path, std::string_view bytes);

// The call that writes the new file's bytes: ::write, unless a test puts a
// stand-in here to act out a full disk or a failing device (same contract as
// ::write: the bytes written, or -1 with errno set). nullptr restores ::write.
using FileWriteCall = ssize_t (*)(int fd, const void* bytes, size_t count);
void SetReplaceFileWriteCall(FileWriteCall call);

}  // namespace quenlark
