// The lines of a long listing, built on all cores. The entries are cut into
// chunks: consecutive places of the frequency chain, or consecutive table
// positions in alphabetical order. Each chunk's lines are built from a copy
// of the listing's layout, which keeps caches of its own, and the listing
// emits the chunks in order, so the text is the one that building the lines
// one by one gives.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "engine/phrase_table.h"
#include "report/line_layout.h"
#include "report/listing_box.h"

namespace quenlark {

// Appends an entry's line as a listing emits it: without outer blanks in
// the phrase-only formats, then its separator. The window's comma list puts
// ", " after every item, the file's before every item but the first.
void AppendEmittedLine(TextView line, int format, bool fileForm, bool firstItem, Text& out);

struct ListingChunk {
  // The chunk's lines as emitted; in the file form, encoded for the output
  // file into `bytes` instead. For a box that prints as it grows, `bytes`
  // holds their printed form too.
  Text text;
  std::string bytes;
  // Whether it holds an entry at all (alphabetical chunks may not); the
  // file's comma list then puts ", " in front of it unless it comes first.
  bool anyItem = false;
  // The positions whose stored file fraction the files column changed.
  std::vector<std::pair<int32_t, float>> changedFractions;
};

struct ChunkedListing {
  const PhraseTable& table;
  const LineLayout& layout;
  bool fileForm = false;
  bool alphabetical = false;
  // The phrase-block formats read each entry's files.
  bool withFiles = false;
  // The box's encoder, when the lines are printed as they come.
  const ListingBox::PrintEncoder* printEncoder = nullptr;

  // Builds the chunk of the places [first, last) of the frequency chain, or
  // of the table positions [first, last) in alphabetical order. Only reads
  // the table, so chunks can be built side by side once its orders are
  // settled.
  void Build(int32_t first, int32_t last, ListingChunk& chunk) const;
};

}  // namespace quenlark
