#include "app/reference_check.h"

#include <filesystem>
#include <fstream>

#include "sources/path_utilities.h"

namespace quenlark::app {
namespace {

Text FileProblem(const Text& path) {
  if (!FileExists(path)) return PathExists(path) ? U"It is not a regular file." : U"The file does not exist.";
  if (FileLength(path) == 0) return U"The file is empty.";
  // Only the file's status has been read so far; a file without read
  // permission would otherwise be a reference of no words.
  std::ifstream in(TextToPath(path), std::ios::binary);
  if (!in || in.get() == std::char_traits<char>::eof()) return U"The file cannot be read.";
  return Text();
}

Text FolderProblem(const Text& path, bool includeSubfolders) {
  if (!IsDirectory(path)) return U"The folder does not exist.";
  std::error_code error;
  std::filesystem::directory_iterator entries(TextToPath(path), error);
  if (error) return U"The folder cannot be read.";
  if (!includeSubfolders && CountFilesInFolder(path, U"*.*") == 0) return U"The folder contains no files.";
  return Text();
}

}  // namespace

Text ReferenceProblem(const SourceBoxes& boxes) {
  return boxes.source == SourceKind::kFolder ? FolderProblem(boxes.folder, boxes.includeSubfolders)
                                             : FileProblem(boxes.inputFile);
}

}  // namespace quenlark::app
