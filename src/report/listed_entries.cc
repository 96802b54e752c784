#include "report/listed_entries.h"

namespace quenlark {
namespace {

// Bounds of a recording: a count with millions of listed phrases lists them
// from the table a second time rather than hold them all twice.
constexpr size_t kMaxEntries = size_t{1} << 20;
constexpr size_t kMaxCharacters = size_t{8} << 20;
constexpr size_t kMaxFileEntries = size_t{4} << 20;

}  // namespace

void ListedEntries::StartRecording() {
  entries_.clear();
  chars_.clear();
  files_.clear();
  recording_ = true;
  replaying_ = false;
  replayAt_ = 0;
}

void ListedEntries::StartReplay() {
  recording_ = false;
  replaying_ = !entries_.empty();
  replayAt_ = 0;
}

void ListedEntries::Clear() {
  std::vector<Entry>().swap(entries_);
  Text().swap(chars_);
  std::vector<FileCount>().swap(files_);
  recording_ = false;
  replaying_ = false;
  replayAt_ = 0;
}

void ListedEntries::Keep(const Entry& entry, TextView phrase, const std::vector<FileCount>* files) {
  if (!recording_) return;
  const size_t fileEntries = files ? files->size() : 0;
  if (entries_.size() >= kMaxEntries || chars_.size() + phrase.size() > kMaxCharacters ||
      files_.size() + fileEntries > kMaxFileEntries) {
    recording_ = false;
    return;
  }
  Entry& kept = entries_.emplace_back(entry);
  kept.textStart = chars_.size();
  kept.textLength = phrase.size();
  chars_ += phrase;
  kept.withFiles = files != nullptr;
  kept.filesStart = files_.size();
  kept.filesCount = fileEntries;
  if (files) files_.insert(files_.end(), files->begin(), files->end());
}

void ListedEntries::KeepNext(int32_t position, int32_t next) {
  if (recording_ && !entries_.empty() && entries_.back().position == position) entries_.back().next = next;
}

const ListedEntries::Entry* ListedEntries::Replay(int32_t position) {
  if (!replaying_) return nullptr;
  if (replayAt_ >= entries_.size() || entries_[replayAt_].position != position) {
    replaying_ = false;
    return nullptr;
  }
  return &entries_[replayAt_++];
}

bool ListedEntries::ReplayNext(int32_t position, int32_t& next) const {
  if (!replaying_ || replayAt_ == 0) return false;
  const Entry& last = entries_[replayAt_ - 1];
  if (last.position != position || last.next < 0) return false;
  next = last.next;
  return true;
}

void ListedEntries::FilesInto(const Entry& entry, std::vector<FileCount>& files) const {
  const auto first = files_.begin() + static_cast<std::ptrdiff_t>(entry.filesStart);
  files.assign(first, first + static_cast<std::ptrdiff_t>(entry.filesCount));
}

}  // namespace quenlark
