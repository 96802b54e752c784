/*
 * Records what one listing read and hands it back in the same order to the next. The entries hold
 * offsets into two shared stores, one for phrases and one for file counts. StartRecording comes
 * first, then Keep and KeepNext for an entry; after StartReplay, Replay and ReplayNext follow the
 * same pattern.
 */
#include "report/listed_entries.h"

#include <algorithm>

namespace quenlark {
namespace {

// Bounds of a recording: a count with millions of listed phrases lists them
// from the table a second time rather than hold them all twice.
constexpr size_t kMaxEntries = size_t{1} << 20;
constexpr size_t kMaxCharacters = size_t{8} << 20;
constexpr size_t kMaxFileEntries = size_t{4} << 20;
constexpr size_t kBlockCharacters = size_t{1} << 16;

}  // namespace

void ListedEntries::StartRecording(size_t expectedEntries) {
  Clear();
  entries_.reserve(std::min(expectedEntries, kMaxEntries));
  recording_ = true;
  complete_ = true;
  replaying_ = false;
  replayAt_ = 0;
}

void ListedEntries::StartReplay() {
  recording_ = false;
  replaying_ = !entries_.empty();
  replayAt_ = 0;
}

// Swapping with an empty vector gives the memory back, which clear() would not do.
void ListedEntries::Clear() {
  std::vector<Entry>().swap(entries_);
  std::vector<Text>().swap(blocks_);
  characters_ = 0;
  shownEntries_ = 0;
  shownCharacters_ = 0;
  std::vector<FileCount>().swap(files_);
  recording_ = false;
  complete_ = false;
  replaying_ = false;
  replayAt_ = 0;
}

void ListedEntries::Keep(const Entry& entry, TextView phrase, const std::vector<FileCount>* files) {
  if (!recording_) return;
  const size_t fileEntries = files ? files->size() : 0;
  // The first entry over a bound ends the recording for good, even if later ones would fit. What
  // is kept is thus an unbroken beginning that can still be replayed.
  if (entries_.size() >= kMaxEntries || characters_ + phrase.size() > kMaxCharacters ||
      files_.size() + fileEntries > kMaxFileEntries) {
    recording_ = false;
    complete_ = false;
    return;
  }
  // A block is never filled beyond its capacity, so its text does not move. A phrase of 70000
  // characters gets a block reserved for its full length.
  if (blocks_.empty() || blocks_.back().size() + phrase.size() > blocks_.back().capacity()) {
    blocks_.emplace_back().reserve(std::max(kBlockCharacters, phrase.size()));
  }
  Text& block = blocks_.back();
  Entry& kept = entries_.emplace_back(entry);
  kept.textBlock = static_cast<uint32_t>(blocks_.size() - 1);
  kept.textStart = static_cast<uint32_t>(block.size());
  kept.textLength = static_cast<uint32_t>(phrase.size());
  block += phrase;
  characters_ += phrase.size();
  // Both -1 and 1 count as shown; only a refused entry, 0, does not.
  if (entry.verdict != 0) {
    ++shownEntries_;
    shownCharacters_ += phrase.size();
  }
  kept.withFiles = files != nullptr;
  kept.filesStart = static_cast<uint32_t>(files_.size());
  kept.filesCount = static_cast<uint32_t>(fileEntries);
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
  // Before the first entry is replayed there is no last one to look at. On false, `next` is left
  // untouched.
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
