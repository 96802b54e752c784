// Where tests find the repository's files and a scratch folder of their own.
#pragma once

#include <filesystem>
#include <string>

namespace quenlark::testing {

// The repository's root folder.
std::filesystem::path SourceDir();
// The build's folder of shipped data files (beside the executables).
std::filesystem::path DataDir();

// A fresh, empty folder under the system's temporary folder, removed when
// the object goes out of scope.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes bytes to a file below the folder (creating subfolders) and
  // returns its path.
  std::filesystem::path Write(const std::string& relative, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

}  // namespace quenlark::testing
