// The settings window's list of words-to-ignore files: at most 99 paths in
// alphabetical order, no two equal, with one selected entry or none. Paths are
// kept exactly as the user chose them and compared exactly, since two paths
// that differ only in case name two different files here.
#pragma once

#include <vector>

#include "base/text.h"
#include "engine/front_end.h"

namespace quenlark {

inline constexpr int kMaxWordsFiles = 99;

class WordsFileList {
 public:
  const std::vector<Text>& entries() const { return entries_; }
  int size() const { return static_cast<int>(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  bool full() const { return size() >= kMaxWordsFiles; }

  // Index (0-based) of the selected entry, or -1 when none is selected.
  int selectedIndex() const { return selected_; }
  bool HasSelection() const { return selected_ >= 0; }
  // The selected path; empty when none is selected.
  Text SelectedPath() const;

  // Selects entry `index`; -1 (or any index outside the list) clears the
  // selection.
  void Select(int index);
  void ClearSelection() { selected_ = -1; }

  // The index of the entry equal to `path`, or -1.
  int FindInList(const Text& path) const;

  // Adds `path` in its alphabetical place and selects it. An empty path does
  // nothing and counts as success. A path already in the list is refused:
  // with `showMessage` the "Already present" message is shown first. The
  // 99-entry limit is the caller's to check (it has its own message).
  bool AddToList(const Text& path, bool showMessage, FrontEnd& frontEnd);

  // Removes the selected entry, if any; afterwards nothing is selected.
  void RemoveSelectedItem();

  // Empties the list.
  void Clear();

  // Replaces the whole list with paths restored from a saved state, as they
  // were stored (duplicates and order included), and selects `selected`
  // (-1 for none).
  void Assign(std::vector<Text> paths, int selected);

 private:
  std::vector<Text> entries_;
  int selected_ = -1;
};

}  // namespace quenlark
