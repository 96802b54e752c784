/*
 * Finds the folder of the program's data files by asking Linux for the running executable's path
 * and testing two places for the catalogue.
 */
#include "base/program_folder.h"

#include "base/message_catalogue.h"

namespace quenlark {

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // When the link can't be read, the current directory stands in.
  if (ec) return std::filesystem::current_path(ec);
  return exe.parent_path();
}

std::filesystem::path ProgramFolder() {
  std::filesystem::path folder = ExecutableFolder();
  std::error_code ec;
  if (std::filesystem::exists(folder / kProgramTextFileName, ec)) return folder;
  // An executable in /opt/bin leads to /opt/share/quenlark.
  std::filesystem::path installed = folder.parent_path() / "share" / "quenlark";
  if (std::filesystem::exists(installed / kProgramTextFileName, ec)) return installed;
  return folder;
}

}  // namespace quenlark
