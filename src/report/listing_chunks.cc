/*
 * Turns a run of entries into the text a listing emits, or into bytes ready for the file or a
 * printing box. Build lays out each entry's line and AppendEmittedLine adds its separator. Results
 * and fraction changes go into the caller's chunk, which is reset first and so can be reused.
 */
#include "report/listing_chunks.h"

#include "report/display_format.h"

namespace quenlark {

void AppendEmittedLine(TextView line, int format, bool fileForm, bool firstItem, Text& out) {
  const bool commaList = format == kCommaListFormat;
  const TextView shown = (format == 8 || commaList) ? TrimmedBlanksView(line) : line;
  if (fileForm && commaList && !firstItem) out += U", ";
  out += shown;
  if (fileForm) {
    if (!commaList) out += kLineBreak;
  } else {
    out += commaList ? TextView(U", ") : TextView(kLineBreak);
  }
}

void ChunkedListing::Build(int32_t first, int32_t last, ListingChunk& chunk) const {
  chunk.text.clear();
  chunk.bytes.clear();
  chunk.anyItem = false;
  chunk.changedFractions.clear();
  LineLayout lines = layout;
  const int format = lines.options().displayFormat;
  Text phrase, line;
  EntryView entry;
  for (int32_t k = first; k < last; ++k) {
    int32_t position = k;
    if (alphabetical) {
      if (!table.Listed(position)) continue;
      table.PhraseInto(position, phrase);
      entry.frequency = table.Frequency(position);
      entry.rank = table.FrequencyRank(position);
      entry.numFiles = table.NumberOfFiles(position);
    } else {
      position = table.ChainPosition(k);
      table.ChainPhraseInto(k, phrase);
      entry.frequency = table.ChainFrequency(k);
      entry.rank = k + 1;
      entry.numFiles = table.ChainNumberOfFiles(k);
    }
    entry.phrase = phrase;
    if (withFiles) entry.files = table.Files(position);
    // The layout gets a local copy to change, so the table keeps its value; a change is recorded
    // by table position, not chain place.
    const float stored = table.FileFraction(position);
    float fraction = stored;
    entry.fileFraction = &fraction;
    line.clear();
    lines.AppendEntryLine(fileForm, entry, line);
    if (fraction != stored) chunk.changedFractions.emplace_back(position, fraction);
    // Skipped positions do not count as the first item: A and B give "A, B" in the file form, "A,
    // B, " in the window.
    AppendEmittedLine(line, format, fileForm, !chunk.anyItem, chunk.text);
    chunk.anyItem = true;
  }
  if (fileForm) {
    chunk.bytes = EncodeWindows1252(chunk.text);
    // The swap frees the text's memory, which clear() would keep.
    Text().swap(chunk.text);
  } else if (printEncoder != nullptr) {
    chunk.bytes = (*printEncoder)(chunk.text);
  }
}

}  // namespace quenlark
