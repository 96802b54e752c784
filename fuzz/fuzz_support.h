// What every fuzz target shares besides the silent front end: a scratch
// folder of the process for the files a reader needs on disk, and a reader
// of the input's leading bytes as choices.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/silent_front_end.h"

namespace quenlark::fuzz {

// A folder of this process under the system's temporary folder (TMPDIR), made
// on first use; files written there are replaced by the next input.
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "quenlark-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

// Writes `bytes` to the file `name` of the scratch folder and returns its path.
inline std::filesystem::path WriteScratchFile(const std::string& name, std::string_view bytes) {
  std::filesystem::path path = ScratchFolder() / name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
  return path;
}

// Takes choices from the front of the input; the rest is the payload.
class Choices {
 public:
  Choices(const uint8_t* data, size_t size) : bytes_(reinterpret_cast<const char*>(data), size) {}
  // The next byte (0 when the input is used up).
  uint8_t Byte() {
    if (bytes_.empty()) return 0;
    uint8_t b = static_cast<uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return b;
  }
  // Eight flags from one byte.
  struct Flags {
    uint8_t bits;
    bool operator[](int i) const { return (bits >> i) & 1; }
  };
  Flags FlagByte() { return Flags{Byte()}; }
  // The text up to the next NUL byte (or the end), which is consumed.
  std::string_view Field() {
    size_t end = bytes_.find('\0');
    std::string_view field = bytes_.substr(0, end);
    bytes_.remove_prefix(end == std::string_view::npos ? bytes_.size() : end + 1);
    return field;
  }
  std::string_view Rest() const { return bytes_; }

 private:
  std::string_view bytes_;
};

}  // namespace quenlark::fuzz
