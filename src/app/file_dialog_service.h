// The file-open, file-save and folder dialogs of the windows. A test gives
// the next chosen paths in advance; no real dialog then appears.
#pragma once

#include <deque>
#include <vector>

#include "base/text.h"

class QWidget;

namespace quenlark::app {

class FileDialogService {
 public:
  // A file that exists; `filterDescription` names what may be chosen, and
  // `filterPattern` (all files when empty) which names the dialog offers
  // first. The dialog opens in `startFolder` when it is given. Empty when the
  // dialog was cancelled.
  static Text OpenFile(QWidget* parent, const Text& title, const Text& filterDescription,
                       const Text& startFolder = Text(), const Text& filterPattern = Text());
  // A file to write; `proposed` is the name the dialog starts with.
  static Text SaveFile(QWidget* parent, const Text& title, const Text& proposed);
  // A file to write of one of the types `filters` offers (each as
  // "PNG image (*.png)"); `chosenFilter` is set to the position of the type
  // chosen when the dialog closed.
  static Text SaveFile(QWidget* parent, const Text& title, const Text& proposed, const std::vector<Text>& filters,
                       int& chosenFilter);
  // An existing folder.
  static Text ChooseFolder(QWidget* parent, const Text& title);

  // --- Test hooks ---------------------------------------------------------
  // While scripted, each dialog returns the next scripted path (the empty
  // text is a cancel) and records its title; with the script run out it is
  // cancelled.
  static void SetScripted(bool scripted);
  static void SetNextPaths(std::initializer_list<Text> paths);
  static void ClearNextPaths();
  // The type the next typed save dialogs choose, in order; with these run
  // out, the first type.
  static void SetNextFilters(std::initializer_list<int> filters);
  static const std::deque<Text>& TitlesShown();
  // The folder each open dialog was to open in (empty: the default), in
  // the order of TitlesShown's open dialogs.
  static const std::deque<Text>& StartFoldersShown();
  static void ClearTitlesShown();
};

}  // namespace quenlark::app
