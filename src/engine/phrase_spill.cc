#include "engine/phrase_spill.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "engine/parallel_for.h"
#include "engine/phrase_run_file.h"
#include "engine/phrase_run_merge.h"
#include "engine/phrase_run_slices.h"

namespace quenlark {

namespace fs = std::filesystem;

namespace {

// The program's resident memory, or 0 when the system does not say.
uint64_t ResidentBytes() {
  unsigned long long size = 0, pages = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  const bool read = std::fscanf(statm, "%llu %llu", &size, &pages) == 2;
  std::fclose(statm);
  return read ? pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace

uint32_t PhraseSpill::checkInterval() const {
  // About one look per 4 KB of the limit: a look costs far less than the
  // noting of the words between two looks.
  return static_cast<uint32_t>(std::clamp<uint64_t>(memoryLimit_ / 4096, 16, 65536));
}

bool PhraseSpill::Due(const PhraseTable& table, int32_t heldFrom, uint64_t expectedWords) const {
  if (!limited() || table.ApproximateBytes() < memoryLimit_) return false;
  // Once a run is written, every phrase goes into the merge.
  if (HasRuns()) return true;
  const size_t held = table.ApproximateBytesHoldingOnly(heldFrom);
  if (held >= memoryLimit_) return true;
  // Early on the text foretells more than it will hold (its phrases repeat
  // more as it goes on): only a count foretold well past the limit gives up.
  return expectedWords > table.NotedWordCount() &&
         table.ApproximateBytesHoldingOnly(heldFrom, static_cast<size_t>(expectedWords)) >= memoryLimit_ / 4 * 5;
}

bool PhraseSpill::WriteRuns(PhraseTable& table) {
  // A count that did not wait has noted about one run's words.
  if (HasRuns() || !table.HoldsOnlyNotedWords() || table.ApproximateBytes() < memoryLimit_ / 4 * 5)
    return WriteRun(table);
  // What the program holds now (the noted words, the words, the scan's
  // buffers) stays while the pieces are counted; each piece's estimate
  // counts the words again, which errs on the safe side.
  // (Their room made ahead, not yet used, is not all in memory.)
  const uint64_t resident = ResidentBytes();
  const uint64_t held = resident > 0 ? resident : table.NotedWordBytes();
  const size_t perPiece = (held * 4 <= memoryLimit_ * 3 ? memoryLimit_ - held : memoryLimit_ / 4) / 10 * 9;
  const PhraseTable::NotedLog log = table.TakeNotedLog();
  size_t from = log.counted;
  for (size_t end : table.NotedLogPieces(log, perPiece)) {
    table.NoteLogPiece(log, from, end);
    if (!WriteRun(table)) return false;
    from = end;
  }
  return true;
}

bool PhraseSpill::WriteRun(PhraseTable& table) {
  error_.clear();
  if (folder_.empty()) {
    if (makeFolder_) folder_ = makeFolder_();
    if (folder_.empty()) {
      error_ = T("Cannot create temporary folder.");
      return false;
    }
    // Another instance's clean-up of the temporary folders leaves a folder
    // alone while its lock file is held.
    inUse_ = ::open((folder_ / kInUseFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (inUse_ >= 0) ::flock(inUse_, LOCK_EX | LOCK_NB);
  }
  fs::path run = folder_ / ("run" + std::to_string(runs_.size() + 1) + ".qpc");
  const uint64_t records = static_cast<uint64_t>(table.size());
  RunFileError failure;
  std::vector<RunBlockStart> blocks;
  if (!WriteTableAsRun(table, run, {}, {}, failure, &blocks)) {
    error_ = failure.message;
    return false;
  }
  runs_.push_back(run);
  runRecords_.push_back(records);
  runBlocks_.push_back(std::move(blocks));
  table.ForgetPhrases();
  progress_.runsWritten.store(runs_.size());
  progress_.recordsToMerge.fetch_add(records);
  return true;
}

void PhraseSpill::RemoveRuns() {
  if (!folder_.empty()) {
    std::error_code ec;
    // Only the folder this count made, and only if it still is a folder of
    // its own: remove_all never follows a link out of it.
    if (fs::is_directory(fs::symlink_status(folder_, ec))) fs::remove_all(folder_, ec);
  }
  if (inUse_ >= 0) ::close(inUse_);
  inUse_ = -1;
  folder_.clear();
  runs_.clear();
  runRecords_.clear();
  runBlocks_.clear();
  progress_.runsWritten.store(0);
  progress_.recordsMerged.store(0);
  progress_.recordsToMerge.store(0);
}

bool PhraseSpill::MergeGroup(const std::vector<fs::path>& group,
                             const std::vector<std::vector<RunBlockStart>>& groupBlocks, const fs::path& out,
                             const std::atomic<bool>& cancel, uint64_t& records,
                             std::vector<RunBlockStart>& blocks) {
  // Every merged record is kept, so the slices merged ahead of the writer
  // hold the group's bytes in pieces: enough slices that those in memory
  // at once stay within a quarter of the limit.
  uint64_t groupBytes = 0;
  for (const fs::path& run : group) {
    std::error_code ec;
    const uintmax_t bytes = fs::file_size(run, ec);
    if (!ec) groupBytes += bytes;
  }
  const uint64_t inFlight = WorkerCount() + 2;
  const uint64_t room = std::max<uint64_t>(memoryLimit_ / 4, uint64_t{16} << 20);
  const size_t slices =
      static_cast<size_t>(std::max<uint64_t>(kSlicesPerCore * (WorkerCount() + 1), groupBytes * inFlight / room));
  progress_.recordsMerged.store(mergedBefore_);
  SlicedRunMerge merge;
  if (!merge.Open(group, groupBlocks, 1, slices, &cancel, &progress_.recordsMerged)) {
    error_ = merge.error().message;
    return false;
  }
  PhraseRunWriter writer;
  if (!writer.Open(out, merge.words())) {
    error_ = writer.error().message;
    return false;
  }
  if (!merge.WriteAll(writer, records)) {
    if (merge.cancelled()) return false;
    error_ = merge.failed() ? merge.error().message : writer.error().message;
    return false;
  }
  if (!writer.Finish()) {
    error_ = writer.error().message;
    return false;
  }
  blocks = writer.recordBlocks();
  return true;
}

namespace {

// The next group of runs to merge: as few as bring the number of runs
// down to `fanIn` (or `fanIn` of them), side by side, with the fewest
// records among such windows, so that each pass rewrites as little as it
// can. Returns the first run of the group and sets `size`.
size_t NextGroup(const std::vector<uint64_t>& records, size_t fanIn, size_t& size) {
  size = std::min(fanIn, records.size() - fanIn + 1);
  size_t best = 0;
  uint64_t bestRecords = UINT64_MAX, window = 0;
  for (size_t k = 0; k < records.size(); ++k) {
    window += records[k];
    if (k >= size) window -= records[k - size];
    if (k + 1 >= size && window < bestRecords) {
      bestRecords = window;
      best = k + 1 - size;
    }
  }
  return best;
}

}  // namespace

bool PhraseSpill::MergeDown(const std::atomic<bool>& cancel) {
  // Each open run holds its words and a block: merging at most kMaxFanIn at
  // once keeps that bounded whatever the number of runs. A merged run takes
  // its group's place, so the runs stay in the order they were written, and
  // the list still holds every phrase once after a stop or a failure.
  // The progress counts every record each pass reads (a merged run is
  // taken to hold all the records of its group).
  uint64_t work = 0;
  {
    std::vector<uint64_t> sizes = runRecords_;
    while (sizes.size() > kMaxFanIn) {
      size_t size = 0;
      const size_t first = NextGroup(sizes, kMaxFanIn, size);
      uint64_t group = 0;
      for (size_t k = first; k < first + size; ++k) group += sizes[k];
      work += group;
      sizes.erase(sizes.begin() + static_cast<std::ptrdiff_t>(first),
                  sizes.begin() + static_cast<std::ptrdiff_t>(first + size));
      sizes.insert(sizes.begin() + static_cast<std::ptrdiff_t>(first), group);
    }
    for (uint64_t size : sizes) work += size;
  }
  progress_.recordsToMerge.store(work);
  progress_.recordsMerged.store(0);
  while (runs_.size() > kMaxFanIn) {
    size_t size = 0;
    const size_t first = NextGroup(runRecords_, kMaxFanIn, size);
    const auto from = static_cast<std::ptrdiff_t>(first), to = static_cast<std::ptrdiff_t>(first + size);
    std::vector<fs::path> group(runs_.begin() + from, runs_.begin() + to);
    std::vector<std::vector<RunBlockStart>> groupBlocks(runBlocks_.begin() + from, runBlocks_.begin() + to);
    fs::path out = folder_ / ("merged" + std::to_string(++mergedRuns_) + ".qpc");
    uint64_t records = 0;
    std::vector<RunBlockStart> blocks;
    if (!MergeGroup(group, groupBlocks, out, cancel, records, blocks)) return false;
    std::error_code ec;
    for (const fs::path& run : group) fs::remove(run, ec);
    uint64_t groupRecords = 0;
    for (size_t k = first; k < first + size; ++k) groupRecords += runRecords_[k];
    runs_.erase(runs_.begin() + from, runs_.begin() + to);
    runRecords_.erase(runRecords_.begin() + from, runRecords_.begin() + to);
    runBlocks_.erase(runBlocks_.begin() + from, runBlocks_.begin() + to);
    runs_.insert(runs_.begin() + from, out);
    runRecords_.insert(runRecords_.begin() + from, records);
    runBlocks_.insert(runBlocks_.begin() + from, std::move(blocks));
    mergedBefore_ += groupRecords;
    progress_.recordsMerged.store(mergedBefore_);
  }
  return true;
}

bool PhraseSpill::ReadBack(PhraseTable& table, int32_t minFrequency, const std::atomic<bool>& cancel,
                           int64_t& recordsNotHeld) {
  error_.clear();
  recordsNotHeld = 0;
  mergedBefore_ = 0;
  if (!MergeDown(cancel)) return false;
  HeldRecords figures;
  RunFileError failure;
  const bool read = ReadTableForCompletion(
      table, minFrequency,
      [&](int32_t threshold, HeldRecords& held, RunFileError& error) {
        progress_.recordsMerged.store(mergedBefore_);
        // The runs are merged on all cores, a slice of their order on each.
        SlicedRunMerge merge;
        uint64_t records = 0;
        for (uint64_t r : runRecords_) records += r;
        const size_t slices = std::max<size_t>(kSlicesPerCore * (WorkerCount() + 1), records / kRecordsPerSlice);
        if (!merge.Open(runs_, runBlocks_, threshold, slices, &cancel,
                        &progress_.recordsMerged)) {
          error = merge.error();
          return false;
        }
        return ReadRecordsIntoTable(merge, table, threshold, held, error);
      },
      figures, failure, /*packedFirst=*/true);
  if (!read) {
    if (!figures.cancelled) error_ = failure.message;
    return false;
  }
  recordsNotHeld = figures.read - figures.held;
  return true;
}

bool PhraseSpill::WriteCountAsRun(PhraseTable& table, const fs::path& path, std::span<const int32_t> fileNumbers,
                                  std::string_view facts, RunFileError& error) {
  if (!HasRuns()) return WriteTableAsRun(table, path, fileNumbers, facts, error);
  // What the count noted since the last run is one run more, so that every
  // phrase is in the merge.
  const std::atomic<bool> never{false};
  if (!WriteRun(table) || !MergeDown(never)) {
    error = RunFileError{0, error_};
    RemoveRuns();
    return false;
  }
  PhraseRunMerge merge;
  PhraseRunWriter writer;
  bool written = merge.Open(runs_) && writer.Open(path, merge.words(), facts);
  RunRecord record;
  bool uncovered = false;
  while (written && merge.Next(record)) {
    if (!PutInPartFileNumbers(record, fileNumbers, uncovered) && !uncovered) continue;
    written = !uncovered && writer.Add(record);
  }
  if (written && !merge.failed()) written = writer.Finish();
  if (!written || merge.failed()) {
    error = uncovered ? RunFileError{0, FileNumberNotCovered()} : merge.failed() ? merge.error() : writer.error();
    writer.Abandon();
  }
  RemoveRuns();
  return written && !merge.failed();
}

uint64_t ParseMemoryLimit(TextView text) {
  if (text.empty()) return 0;
  uint64_t value = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] >= U'0' && text[i] <= U'9'; ++i) {
    if (value > (UINT64_MAX - 9) / 10) return 0;
    value = value * 10 + static_cast<uint64_t>(text[i] - U'0');
  }
  if (i == 0) return 0;
  int shift = 0;
  if (i < text.size()) {
    switch (text[i]) {
      case U'K': case U'k': shift = 10; break;
      case U'M': case U'm': shift = 20; break;
      case U'G': case U'g': shift = 30; break;
      case U'T': case U't': shift = 40; break;
      default: return 0;
    }
    ++i;
    // "2GB" and "2GiB" read as "2G".
    if (i < text.size() && text[i] == U'i') ++i;
    if (i < text.size() && (text[i] == U'B' || text[i] == U'b')) ++i;
  }
  if (i != text.size()) return 0;
  if (shift > 0 && value > (UINT64_MAX >> shift)) return 0;
  return value << shift;
}

uint64_t DefaultMemoryLimit() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return uint64_t{2} << 30;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) / 4;
}

}  // namespace quenlark
