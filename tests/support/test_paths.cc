/*
 * Supplies the folders the tests work in: two fixed by build-time macros, and a temporary one that
 * ScratchDir creates, fills through Write and deletes in its destructor.
 */
#include "support/test_paths.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace quenlark::testing {

std::filesystem::path SourceDir() { return QUENLARK_SOURCE_DIR; }
std::filesystem::path DataDir() { return QUENLARK_DATA_BUILD_DIR; }

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quenlark-test-XXXXXX").string();
  // mkdtemp overwrites the X's in place with a unique suffix, so pattern holds the real path only
  // after this call.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // Permission tests may leave folders without rights; give them back first.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // Symbolic links are skipped because permissions() follows them and would change a target
    // outside the folder.
    if (it->is_directory(ec) && !it->is_symlink(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
  }
  // The iterator visits only what is below path_, so the folder itself needs its own call.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path ScratchDir::Write(const std::string& relative, const std::string& bytes) const {
  std::filesystem::path file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  return file;
}

}  // namespace quenlark::testing
