/*
 * Keeps the paths in order and the selection as an index into them, with -1 for none. Every change
 * to the entries also sets the index, because inserting or erasing shifts the positions behind it.
 */
#include "wordlists/words_file_list.h"

#include <algorithm>

namespace quenlark {
namespace {

// Alphabetical order as the user reads the list; paths differing only in
// case stay apart, in code-point order, so the order is total.
bool ComesBefore(const Text& a, const Text& b) {
  Text lowerA = ToLower(a);
  Text lowerB = ToLower(b);
  if (lowerA != lowerB) return lowerA < lowerB;
  return a < b;
}

}  // namespace

Text WordsFileList::SelectedPath() const { return HasSelection() ? entries_[selected_] : Text(); }

void WordsFileList::Select(int index) { selected_ = (index >= 0 && index < size()) ? index : -1; }

int WordsFileList::FindInList(const Text& path) const {
  auto it = std::find(entries_.begin(), entries_.end(), path);
  return it == entries_.end() ? -1 : static_cast<int>(it - entries_.begin());
}

bool WordsFileList::AddToList(const Text& path, bool showMessage, FrontEnd& frontEnd) {
  if (path.empty()) return true;
  if (FindInList(path) >= 0) {
    if (showMessage) {
      frontEnd.ShowMessage(path + T("\r\nis already in this list. If the file has changed\r\n"
                                    "select it from the drop-down list and reload it."),
                           T("Already present"), MessageIcon::kInformation);
    }
    return false;
  }
  // The binary search relies on entries_ already being in ComesBefore order. A refused duplicate
  // returns before this point and leaves the selection as it was.
  auto place = std::upper_bound(entries_.begin(), entries_.end(), path, ComesBefore);
  // insert may move the storage, so the index is worked out from the iterator it returns.
  place = entries_.insert(place, path);
  selected_ = static_cast<int>(place - entries_.begin());
  return true;
}

void WordsFileList::RemoveSelectedItem() {
  if (!HasSelection()) return;
  entries_.erase(entries_.begin() + selected_);
  // The old index would now name the following entry, or lie past the end.
  selected_ = -1;
}

void WordsFileList::Clear() {
  entries_.clear();
  selected_ = -1;
}

void WordsFileList::Assign(std::vector<Text> paths, int selected) {
  entries_ = std::move(paths);
  // Select checks the index against size(), so the new paths must be in place first.
  Select(selected);
}

}  // namespace quenlark
