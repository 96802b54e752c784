// A count under a memory limit: when the phrases noted so far would pass
// the limit, the phrase table is written to disk as a run (a partial count
// file, sorted) and emptied, and the count goes on. At the end the runs are
// merged and the phrases the completion can list are read back into the
// table, so that the report is the one an unlimited count gives.
//
// The runs live in a private folder made for the count (by the front end's
// folder maker, ZOVA and three digits in the temporary folder) and are
// removed when they have been read back, when a new count starts, after a
// stop or a failure, and when the engine goes.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "engine/phrase_run_file.h"
#include "engine/phrase_table.h"

namespace quenlark {

// The file a count keeps locked in its runs' folder while it uses them.
inline constexpr const char* kInUseFileName = "in-use";

class PhraseSpill {
 public:
  PhraseSpill() = default;
  PhraseSpill(const PhraseSpill&) = delete;
  PhraseSpill& operator=(const PhraseSpill&) = delete;
  ~PhraseSpill() { RemoveRuns(); }

  // 0: no limit (the table stays in memory).
  void SetMemoryLimit(uint64_t bytes) { memoryLimit_ = bytes; }
  uint64_t memoryLimit() const { return memoryLimit_; }
  bool limited() const { return memoryLimit_ > 0; }
  // Makes a new private folder for the runs and returns its path, or an
  // empty path when it cannot.
  using FolderMaker = std::function<std::filesystem::path()>;
  void SetFolderMaker(FolderMaker maker) { makeFolder_ = std::move(maker); }

  // How many noted words pass between two looks at the table's size: a
  // smaller limit looks more often, so that a small one is kept too.
  uint32_t checkInterval() const;
  // Whether the table should be written out now. A count whose completion
  // will hold only the phrases that reach `heldFrom` (its minimum frequency;
  // 1 when it holds every phrase) waits while those would fit: most of the
  // phrases of a natural text occur once, so it may need no run at all.
  // `expectedWords`, when known (0 when not), is about how many words the
  // whole source holds: a count whose held phrases, growing with its words,
  // would pass the limit before its end does not wait.
  bool Due(const PhraseTable& table, int32_t heldFrom = 1, uint64_t expectedWords = 0) const;
  // Writes the table's phrases as the next run and empties the table of
  // them (ForgetPhrases). Returns false with error() set when the folder
  // cannot be made or the run cannot be written (a full disk); the run
  // is then removed and the table left as it was.
  bool WriteRun(PhraseTable& table);
  // The same for a table of noted words whose trie would pass the limit
  // (a count that waited, see Due): one run for each piece of them, counted
  // in turn. On a failure the table is left without its noted words.
  bool WriteRuns(PhraseTable& table);
  bool HasRuns() const { return !runs_.empty(); }
  const std::vector<std::filesystem::path>& runs() const { return runs_; }
  const std::filesystem::path& folder() const { return folder_; }
  // Deletes the runs and their folder.
  void RemoveRuns();
  const Text& error() const { return error_; }

  // Reads the runs back into the (emptied) table: the phrases that reach
  // `minFrequency`, or all of them when two of those share a sort key.
  // `cancel` is looked at between records; a cancelled or failed read
  // empties the table of phrases again (error() set on failure) and
  // returns false. `recordsNotHeld` is the number of phrases counted but
  // left on disk.
  bool ReadBack(PhraseTable& table, int32_t minFrequency, const std::atomic<bool>& cancel,
                int64_t& recordsNotHeld);

  // Writes the whole count as one run at `path`, as WriteTableAsRun writes
  // a table (`fileNumbers` and `facts` as there): the table and the runs
  // written before it, merged. The runs are removed. Returns false with
  // `error` set.
  bool WriteCountAsRun(PhraseTable& table, const std::filesystem::path& path, std::span<const int32_t> fileNumbers,
                       std::string_view facts, RunFileError& error);

  // What the spilling has done, for a progress display (read from the
  // count's thread while a run is written or read on another).
  struct Progress {
    std::atomic<uint64_t> runsWritten{0};
    std::atomic<uint64_t> recordsMerged{0};
    std::atomic<uint64_t> recordsToMerge{0};
  };
  const Progress& progress() const { return progress_; }

 private:
  // Merges the runs a group at a time until at most kMaxFanIn are left.
  bool MergeDown(const std::atomic<bool>& cancel);
  // Merges a group of runs, with their blocks of records, into the run
  // `out`, on all cores.
  bool MergeGroup(const std::vector<std::filesystem::path>& group,
                  const std::vector<std::vector<RunBlockStart>>& groupBlocks, const std::filesystem::path& out,
                  const std::atomic<bool>& cancel, uint64_t& records, std::vector<RunBlockStart>& blocks);
  static constexpr size_t kMaxFanIn = 32;
  // Slices enough that a few slow ones leave no core idle for long.
  static constexpr size_t kSlicesPerCore = 8;
  // ... and small enough that the slices merged ahead of the table hold a
  // few megabytes each, whatever the size of the count.
  static constexpr uint64_t kRecordsPerSlice = uint64_t{1} << 22;
  uint64_t mergedRuns_ = 0;
  int inUse_ = -1;  // the folder's locked file
  uint64_t memoryLimit_ = 0;
  FolderMaker makeFolder_;
  std::filesystem::path folder_;
  std::vector<std::filesystem::path> runs_;
  std::vector<uint64_t> runRecords_;  // the records of each run
  std::vector<std::vector<RunBlockStart>> runBlocks_;  // the blocks of records of each run
  uint64_t mergedBefore_ = 0;         // records read by the passes done
  Text error_;
  Progress progress_;
};

// A memory limit as the user writes it: a whole number of bytes, or with
// K, M, G or T (binary multiples, "2G" or "512M"); 0 when the text is not
// one (or is 0).
uint64_t ParseMemoryLimit(TextView text);
// A quarter of the machine's memory.
uint64_t DefaultMemoryLimit();

}  // namespace quenlark
