// The lines of a report. Every line exists in two forms: the window form for
// the output box (fixed-width columns padded with blanks) and the file form
// for the output file (the same fields separated by single tabs; the phrase
// field always ends with its own tab). A listing first sets the column
// widths for its results, then builds the header and one line per entry.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/text.h"
#include "engine/phrase_table.h"

namespace quenlark {

// The settings that shape the lines of one listing.
struct LayoutOptions {
  int displayFormat = 0;             // cboDisplayFormat position, 0 to 12
  bool relativeFrequency = false;    // chkDisplayRelativeFrequency
  bool sortByNumberOfFiles = false;  // chkSortByNumberOfFiles
  Text folderText;                   // txbFolder, for the phrase blocks
};

// The figures of the finished count that the columns depend on.
struct LayoutFacts {
  int32_t lngNumWordsIncluded = 0;
  int32_t lngMaxFrequency = 0;
  int32_t lngNumOccurrences = 0;
  int32_t lngNumFilesDone = 0;
  int intMaxWordLengthFound = 0;
};

// One entry of the phrase table as its line shows it.
struct EntryView {
  TextView phrase;
  int32_t frequency = 0;
  int32_t rank = 0;
  int32_t numFiles = 0;
  // Only read by the phrase blocks (formats 11 and 12).
  std::vector<FileCount> files;
  // Where the files field stores the file fraction it shows (may be null).
  float* fileFraction = nullptr;
};

// The path of a file number of the count.
using FileNameLookup = std::function<Text(int32_t fileNumber)>;

class LineLayout {
 public:
  // The narrowest padded column; a count starts with 8.
  int intMinWidth = 8;

  // Sets the widths of the rank, frequency and phrase columns for a
  // listing with these settings and figures.
  void ComputeColumnWidths(const LayoutOptions& options, const LayoutFacts& facts,
                           FileNameLookup fileNames);

  // The line of an entry, or of the header when `entry` is null, in the
  // chosen form, before the header's preamble and note. The files field
  // stores the file fraction it shows into the entry.
  Text BuildWindowLine(EntryView* entry);
  Text BuildFileLine(EntryView* entry);

  // The header line as a listing emits it: `preamble` (the summary sentences
  // and the filter notice) in front, and for the formats that name it the
  // length of the longest phrase behind; phrase blocks with frequencies are
  // sorted first.
  Text BuildHeaderLine(bool fileForm, TextView preamble);
  // The entry line as a listing emits it (phrase blocks with frequencies
  // sorted).
  Text BuildEntryLine(bool fileForm, EntryView& entry);
  // The same line appended to `out`: a listing builds every line into one
  // buffer that it reuses.
  void AppendEntryLine(bool fileForm, EntryView& entry, Text& out);

  // The length of an entry line of the window form with an empty phrase
  // (the phrase blocks without their files): how much more than its phrase
  // a line of this listing can take.
  size_t LineLengthWithoutPhrase();

  // Field builders; a null entry asks for the field's header word.
  Text RankField(const EntryView* entry) const;
  Text FrequencyField(const EntryView* entry) const;
  Text PhraseField(const EntryView* entry, bool fileForm);
  Text FilesField(EntryView* entry, bool fileForm) const;
  Text FileListField(const EntryView& entry, bool withFrequencies) const;
  Text FolderHeader() const;

  // Relative frequency of a count: "12.50%".
  Text RelativeFrequencyText(int32_t frequency) const;

  int intRankWidth() const { return intRankWidth_; }
  int intFreqWidth() const { return intFreqWidth_; }
  int intPhraseWidth() const { return intPhraseWidth_; }
  const LayoutOptions& options() const { return options_; }

 private:
  Text BuildLine(EntryView* entry, bool fileForm);
  void AppendLine(EntryView* entry, bool fileForm, Text& line);
  void AppendFrequency(const EntryView* entry, Text& line) const;
  Text SortPhraseBlock(TextView block) const;
  // The share of all occurrences that a count is, with two decimals
  // ("12.50"); kept by count for the listing, since the C library's
  // formatting costs more than the rest of a line. Valid until the next call.
  TextView ShareText(int32_t count) const;
  // The path a files list shows for a file number ("{Folder}/a.txt"), kept by
  // file number for the listing.
  const Text& FileLabel(int32_t fileNumber) const;

  int intRankWidth_ = 8;
  int intFreqWidth_ = 8;
  int intPhraseWidth_ = 8;
  LayoutOptions options_;
  LayoutFacts facts_;
  FileNameLookup fileNames_;
  mutable std::vector<Text> shareTexts_;
  mutable Text shareScratch_;
  mutable std::vector<Text> fileLabels_;
  mutable Text labelScratch_;
  mutable std::vector<uint8_t> fileLabelKnown_;
};

// The text right-aligned in `width` columns; a longer text is kept whole.
Text RightAligned(TextView text, int width);
Text LeftAligned(TextView text, int width);

}  // namespace quenlark
