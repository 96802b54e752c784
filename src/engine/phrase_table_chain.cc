// The figures of the listed phrases and the frequency chain, with what the
// chain keeps by position for the listing.
#include <algorithm>

#include "engine/packed_records.h"
#include "engine/phrase_table.h"
#include "engine/phrase_table_internal.h"

namespace quenlark {

// Const, so the fields it empties are caches that can change behind a const table. The empty
// chainTextStart_ left here is what ChainPosition and ChainIndex read as no chain being kept.
void PhraseTable::ClearPositionFields() const {
  fileFraction_.clear();
  listedAt_.Clear();
  rankByListedPlace_.clear();
  listedFlagsKept_ = false;
  chainTextStart_.clear();
  chainText_.clear();
  chainFrequency_.clear();
  chainFiles_.clear();
  chainPositions_.clear();
}

// Takes a place counted from 0 and returns a table position counted from 1, which leaves 0 free to
// mean no such place.
int32_t PhraseTable::ChainPosition(int32_t place) const {
  if (packed_)
    return place >= 0 && static_cast<size_t>(place) < packed_->ChainSize()
               ? packed_->ChainPosition(static_cast<size_t>(place))
               : 0;
  EnsureOrder();
  if (place < 0 || chainTextStart_.empty() || static_cast<size_t>(place) >= chainPositions_.size())
    return 0;
  return chainPositions_[static_cast<size_t>(place)];
}

// The place is not checked here, so the caller must pass one inside the chain. The packed branch
// takes 1 off because ChainPosition counts from 1 and the records from 0.
void PhraseTable::ChainPhraseInto(int32_t place, Text& out) const {
  size_t k = static_cast<size_t>(place);
  if (packed_) {
    PackedPhraseInto(static_cast<size_t>(packed_->ChainPosition(k) - 1), out);
    return;
  }
  UnpackText(chainText_.data() + chainTextStart_[k], chainText_.data() + chainTextStart_[k + 1], out);
}

int32_t PhraseTable::ChainFrequency(int32_t place) const {
  const size_t k = static_cast<size_t>(place);
  return packed_ ? packed_->Frequency(static_cast<size_t>(packed_->ChainPosition(k) - 1)) : chainFrequency_[k];
}

int32_t PhraseTable::ChainNumberOfFiles(int32_t place) const {
  const size_t k = static_cast<size_t>(place);
  return packed_ ? packed_->NumberOfFiles(static_cast<size_t>(packed_->ChainPosition(k) - 1)) : chainFiles_[k];
}

// The rank counts from 1, and 0 means that the record is not listed or that listedAt_ does not
// span the present order.
int32_t PhraseTable::RankAt(size_t p) const {
  if (!listedAt_.Covers(order_.size()) || !listedAt_.Contains(p)) return 0;
  return rankByListedPlace_[listedAt_.PlaceOf(p)];
}

// Turns a table position counted from 1 into a chain place counted from 0. With i = 5 and rank 3
// at p = 4 the result is 2; an unlisted record has rank 0 and so gives -1.
int32_t PhraseTable::ChainIndex(int32_t i) const {
  EnsureOrder();
  if (chainTextStart_.empty() || i < 1) return -1;
  return RankAt(static_cast<size_t>(i - 1)) - 1;
}

void PhraseTable::WriteChainTexts(const std::vector<uint32_t>& chainNodes) {
  // Lengths, then each text at its place, on all cores.
  const size_t count = chainNodes.size();
  std::vector<uint32_t> wordBytes(words_.size());
  OnAllCores(words_.size(), [&](size_t first, size_t last) {
    for (size_t w = first; w < last; ++w) wordBytes[w] = static_cast<uint32_t>(PackedLength(words_[w]));
  });
  // The extra entry closes the last text, and it is there even for no phrases, so a chain built
  // empty still differs from one that was cleared.
  chainTextStart_.assign(count + 1, 0);
  chainFrequency_.resize(count);
  chainFiles_.resize(count);
  OnAllCores(count, [&](size_t first, size_t last) {
    for (size_t k = first; k < last; ++k) {
      const Node& node = nodes_[chainNodes[k]];
      size_t bytes = 0;  // the words, each with a blank before it but the first
      // Every word counts one blank too many for the first. Words of 3 and 2 bytes add up to 4 + 3
      // = 7, and the text takes 6. A root node would leave 0 here and wrap below.
      for (uint32_t v = chainNodes[k]; v != kRootNode; v = nodes_[v].parent) bytes += wordBytes[nodes_[v].word] + 1;
      chainTextStart_[k + 1] = bytes - 1;
      chainFrequency_[k] = node.frequency;
      chainFiles_[k] = static_cast<int32_t>(FilesOf(chainNodes[k]).numFiles);
    }
  });
  // Each length was stored one slot ahead, so the running sum turns lengths into starts: 6 and 4
  // become 0, 6, 10.
  for (size_t k = 0; k < count; ++k) chainTextStart_[k + 1] += chainTextStart_[k];
  chainText_.resize(chainTextStart_[count]);
  OnAllCores(count, [&](size_t first, size_t last) {
    for (size_t k = first; k < last; ++k) {
      // The parent links lead from the last word to the first, so the text is filled from its end
      // backwards.
      size_t end = chainTextStart_[k + 1];
      for (uint32_t v = chainNodes[k]; v != kRootNode; v = nodes_[v].parent) {
        const uint32_t word = nodes_[v].word;
        end -= wordBytes[word];
        PackText(words_[word], chainText_.data() + end);
        // The first word ends exactly at the start of the text and gets no blank; one there would
        // overwrite the byte before it.
        if (end > chainTextStart_[k]) chainText_[--end] = ' ';
      }
    }
  });
}

PhraseTable::Statistics PhraseTable::ComputePhraseStatistics() const {
  Settle();
  if (packed_) return PackedStatistics();
  return GatherStatistics(recordNodes_.size(), [&](size_t k, Statistics& st) {
    uint32_t v = recordNodes_[k];
    const Node& n = nodes_[v];
    // Unlisted records add to the excluded count alone and never touch the maxima.
    if (!n.listed) {
      ++st.excluded;
      return;
    }
    ++st.included;
    st.occurrences += n.frequency;
    st.maxFrequency = std::max(st.maxFrequency, n.frequency);
    st.maxNumFiles = std::max(st.maxNumFiles, static_cast<int32_t>(FilesOf(v).numFiles));
    st.maxLength = std::max(st.maxLength, static_cast<int32_t>(LengthOf(v)));
    st.maxWords = std::max(st.maxWords, static_cast<int32_t>(n.words));
  });
}

int32_t PhraseTable::BuildFrequencyChain(bool byNumberOfFiles) {
  if (packed_) return BuildPackedChain(byNumberOfFiles);
  EnsureOrder();
  // The listed records, in table order.
  struct Entry {
    int32_t position, frequency, files;
    uint32_t listedPlace;
  };
  const size_t pieces = 64;
  std::vector<std::vector<Entry>> parts(pieces);
  ParallelFor(pieces, [&](size_t piece) {
    // The pieces are adjoining ranges, so joining them in piece order keeps table order. Of 100
    // records, piece 1 takes p = 1 and 2.
    for (size_t p = order_.size() * piece / pieces; p < order_.size() * (piece + 1) / pieces; ++p) {
      const Node& n = nodes_[order_[p]];
      if (n.listed)
        parts[piece].push_back({static_cast<int32_t>(p), n.frequency, static_cast<int32_t>(FilesOf(order_[p]).numFiles), 0});
    }
  }, order_.size() < (1u << 16) ? SIZE_MAX : 2);
  std::vector<Entry> entries;
  for (const std::vector<Entry>& part : parts) entries.insert(entries.end(), part.begin(), part.end());
  std::vector<int32_t> listedPositions(entries.size());
  for (size_t k = 0; k < entries.size(); ++k) {
    // Noted before the sort, which would otherwise lose the place in table order.
    entries[k].listedPlace = static_cast<uint32_t>(k);
    listedPositions[k] = entries[k].position;
  }
  listedAt_.Assign(order_.size(), listedPositions);
  listedFlagsKept_ = true;
  // Ties in table order: the positions make every entry's place its own,
  // so the sort may run on all cores.
  ParallelSort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    if (byNumberOfFiles && a.files != b.files) return a.files > b.files;
    if (a.frequency != b.frequency) return a.frequency > b.frequency;
    return a.position < b.position;
  });
  rankByListedPlace_.resize(entries.size());
  std::vector<uint32_t> chainNodes(entries.size());
  chainPositions_.resize(entries.size());
  OnAllCores(entries.size(), [&](size_t first, size_t last) {
    for (size_t k = first; k < last; ++k) {
      size_t p = static_cast<size_t>(entries[k].position);
      // The listed places are distinct, so the cores never write the same slot. The third listed
      // record (place 2) sorted to the front gets rank 1 in slot 2.
      rankByListedPlace_[entries[k].listedPlace] = static_cast<int32_t>(k + 1);
      chainNodes[k] = order_[p];
      chainPositions_[k] = static_cast<int32_t>(p + 1);
    }
  });
  // The listing reads every listed phrase, in chain order.
  WriteChainTexts(chainNodes);
  // The head of the chain as a position counted from 1, or 0 when nothing is listed.
  return entries.empty() ? 0 : entries[0].position + 1;
}

}  // namespace quenlark
