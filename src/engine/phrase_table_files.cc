// The file figures of the trie's nodes: kept per node for a count of
// several files, and worked out from the frequencies while every phrase
// was found in one.
#include <algorithm>

#include "engine/parallel_for.h"
#include "engine/phrase_table.h"

namespace quenlark {

PhraseTable::NodeFiles PhraseTable::FilesOf(uint32_t node) const {
  switch (fileFigures_) {
    case FileFigures::kPerNode:
      if (node < nodeFiles_.size()) return nodeFiles_[node];
      break;
    case FileFigures::kOneFile:
      if (const int32_t frequency = nodes_[node].frequency; frequency > 0)
        return {onlyFile_, static_cast<uint32_t>(std::min(frequency, kMaxPerFileCount)), 1};
      break;
    case FileFigures::kNone:
      break;
  }
  return kNoFiles;
}

PhraseTable::NodeFiles& PhraseTable::KeptFilesOf(uint32_t node) {
  // Nodes made since the figures were last written have none yet.
  if (node >= nodeFiles_.size()) nodeFiles_.resize(nodes_.size(), kNoFiles);
  return nodeFiles_[node];
}

void PhraseTable::KeepFilesPerNode() {
  if (fileFigures_ == FileFigures::kPerNode) return;
  LargeArray<NodeFiles> kept(nodes_.size());
  ParallelRanges(kept.size(), 64, size_t{1} << 16, [&](size_t first, size_t last) {
    for (size_t v = first; v < last; ++v) kept[v] = FilesOf(static_cast<uint32_t>(v));
  });
  nodeFiles_.swap(kept);
  fileFigures_ = FileFigures::kPerNode;
}

void PhraseTable::BeforeOccurrenceIn(const int32_t* fileNumber) {
  switch (fileFigures_) {
    case FileFigures::kPerNode:
      return;
    case FileFigures::kOneFile:
      if (fileNumber == nullptr || *fileNumber != onlyFile_) KeepFilesPerNode();
      return;
    case FileFigures::kNone:
      if (fileNumber == nullptr) return;
      // Phrases counted without a file have no entry.
      if (!recordNodes_.empty()) {
        KeepFilesPerNode();
        return;
      }
      fileFigures_ = FileFigures::kOneFile;
      onlyFile_ = *fileNumber;
      return;
  }
}

void PhraseTable::BeforeEntries(int32_t frequency, std::span<const FileCount> files) {
  if (files.empty()) {
    BeforeOccurrenceIn(nullptr);
  } else if (files.size() == 1 && static_cast<int32_t>(files[0].count) == std::min(frequency, kMaxPerFileCount)) {
    BeforeOccurrenceIn(&files[0].fileNumber);
  } else {
    KeepFilesPerNode();
  }
}

void PhraseTable::AddFileOccurrence(uint32_t node, int32_t fileNumber) {
  FileCount earlier;
  if (AddFileOccurrence(KeptFilesOf(node), fileNumber, earlier)) moreFiles_.Add(node, earlier);
}

bool PhraseTable::AddFileOccurrence(NodeFiles& files, int32_t fileNumber, FileCount& earlier) {
  if (files.numFiles >= kMaxFilesPerPhrase) return false;
  bool keepEarlier = false;
  // File numbers are compared as their five-digit texts.
  if (files.numFiles == 0 || files.lastFile % 100000 != fileNumber % 100000) {
    if (files.numFiles > 0) {
      earlier = {files.lastFile, static_cast<int32_t>(files.lastCount)};
      keepEarlier = true;
    }
    files.lastFile = fileNumber;
    files.lastCount = 0;
    ++files.numFiles;
  }
  if (static_cast<int32_t>(files.lastCount) < kMaxPerFileCount) ++files.lastCount;
  return keepEarlier;
}

}  // namespace quenlark
