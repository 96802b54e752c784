// The output-file row of the main window as state: the path box, and the
// "Disable" box that turns file output off while keeping the path. The
// "Disable" box can be used only while a path is named.
#pragma once

#include "base/text.h"

namespace quenlark {

struct OutputFileRow {
  Text path;                            // txbFile element 1
  bool chkDisableOutputToFile = false;  // ticked: no output to the file
  bool disableBoxEnabled = false;

  // A path chosen in the file dialog (`chosen` not empty). Returns the
  // refusal message (information icon, title kInvalidOutputFileTitle) when
  // the file would lie in the folder being counted or one of its
  // subfolders; the path box is then emptied. Otherwise the path is taken
  // and the "Disable" box unticked and enabled.
  Text ChooseOutputFile(const Text& chosen, bool sourceIsFolder, const Text& folder);

  // The "Clear" button: no path, and the "Disable" box unticked and disabled.
  void ClearOutputFile();

  // The path box lost the focus: blanks trimmed, then UpdateDisableBox.
  void OutputFileLostFocus();

  // Without a path the "Disable" box is unticked and disabled.
  void UpdateDisableBox();

  // Whether a listing writes the file.
  bool FileOutputOn() const { return !path.empty() && !chkDisableOutputToFile; }
};

inline const Text kInvalidOutputFileTitle = U"Invalid output file";

// True when `path` lies in `folder` or below it (compared exactly, path
// component by component).
bool PathIsInFolder(const Text& path, const Text& folder);

}  // namespace quenlark
