// The entries of one listing as it read them from the phrase table, kept so
// that the listing that follows it over the same results (the window's,
// right after the file's) need not read the table again: reading a phrase
// and its figures from the table is most of what a listing costs.
//
// A recording keeps the entries in the order they were listed, up to a
// bound on their number, their characters and their files. A replay hands
// an entry back only while it is the next one kept and at the position
// asked for; from the first entry that differs (or after the last one kept)
// the listing reads the table as before, so a replay can never show another
// phrase than the table holds at that position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/text.h"
#include "engine/phrase_table.h"

namespace quenlark {

class ListedEntries {
 public:
  // What the listing read for one position. `verdict` is the filter's
  // answer: -1 when no filter was active, 0 refused, 1 accepted (a refused
  // entry keeps only its phrase).
  struct Entry {
    int32_t position = 0;
    int32_t next = -1;  // the next position in the frequency chain, -1 until known
    int32_t frequency = 0;
    int32_t rank = 0;
    int32_t numFiles = 0;
    float fileFraction = 0.0f;
    int8_t verdict = -1;
    bool withFiles = false;
    uint32_t textBlock = 0;
    uint32_t textStart = 0;
    uint32_t textLength = 0;
    uint32_t filesStart = 0;
    uint32_t filesCount = 0;
  };

  // Forgets every entry and keeps what the listing now starting reads,
  // about `expectedEntries` of them.
  void StartRecording(size_t expectedEntries);
  // The entries kept are handed back, in their order, to the listing now
  // starting.
  void StartReplay();
  // Forgets every entry and frees their room; neither records nor replays.
  void Clear();

  // Recording: keeps `entry` (its position, figures and verdict) with its
  // phrase and, when given, its files; nothing once a bound is reached.
  void Keep(const Entry& entry, TextView phrase, const std::vector<FileCount>* files);
  // Recording: the next position of the entry kept last, when it is at
  // `position`.
  void KeepNext(int32_t position, int32_t next);

  // Replay: the next kept entry when it is at `position`; null otherwise,
  // and the replay ends.
  const Entry* Replay(int32_t position);
  // Replay: the next position of the entry replayed last, when it is at
  // `position` and the next is known.
  bool ReplayNext(int32_t position, int32_t& next) const;
  // Ends the replay; the rest is read from the table.
  void EndReplay() { replaying_ = false; }
  bool replaying() const { return replaying_; }
  // Replay of a listing in table order: whether `position` is listed, known
  // without the table while the recording kept every listed entry up to the
  // end and the replay has not ended. False when the table must be asked.
  bool ReplayKnowsListed(int32_t position, bool& listed) const {
    if (!replaying_ || !complete_) return false;
    listed = replayAt_ < entries_.size() && entries_[replayAt_].position == position;
    return true;
  }

  TextView Phrase(const Entry& entry) const {
    return TextView(blocks_[entry.textBlock].data() + entry.textStart, entry.textLength);
  }
  void FilesInto(const Entry& entry, std::vector<FileCount>& files) const;

  // The entries kept, and of those the filter did not refuse, their number
  // and the characters of their phrases.
  size_t size() const { return entries_.size(); }
  size_t shownEntries() const { return shownEntries_; }
  size_t shownCharacters() const { return shownCharacters_; }

 private:
  std::vector<Entry> entries_;
  // The phrases, in blocks that are never moved once made: a phrase lies
  // whole in one block.
  std::vector<Text> blocks_;
  size_t characters_ = 0;
  size_t shownEntries_ = 0;
  size_t shownCharacters_ = 0;
  std::vector<FileCount> files_;
  bool recording_ = false;
  bool complete_ = false;  // no entry was left out for a bound
  bool replaying_ = false;
  size_t replayAt_ = 0;
};

}  // namespace quenlark
