/*
 * Updates the row's state as a path is chosen, cleared or edited, and refuses a chosen file inside
 * the counted folder.
 */
#include "report/output_file_row.h"

namespace quenlark {

bool PathIsInFolder(const Text& path, const Text& folder) {
  Text base = folder;
  while (base.size() > 1 && base.back() == U'/') base.pop_back();
  // For folder /a/b/ the base is /a/b: /a/b/c passes, /a/bc fails the slash test below, and /a/b
  // itself is too short.
  if (base.empty() || path.size() <= base.size() || path.compare(0, base.size(), base) != 0) return false;
  return base == U"/" || path[base.size()] == U'/';
}

Text OutputFileRow::ChooseOutputFile(const Text& chosen, bool sourceIsFolder, const Text& folder) {
  path = chosen;
  if (sourceIsFolder && !folder.empty() && PathIsInFolder(chosen, folder)) {
    path.clear();
    return T("The output file cannot be in the folder or a subfolder");
  }
  if (!path.empty()) {
    chkDisableOutputToFile = false;
    disableBoxEnabled = true;
  }
  return Text();
}

void OutputFileRow::ClearOutputFile() {
  path.clear();
  chkDisableOutputToFile = false;
  disableBoxEnabled = false;
}

void OutputFileRow::OutputFileLostFocus() {
  // Trimmed first, so that a path of blanks alone counts as empty.
  path = TrimBlanks(path);
  UpdateDisableBox();
}

void OutputFileRow::UpdateDisableBox() {
  if (path.empty()) {
    chkDisableOutputToFile = false;
    disableBoxEnabled = false;
  }
}

}  // namespace quenlark
