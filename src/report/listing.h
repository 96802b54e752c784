// The listing of a count's results: the summary sentences, the listing
// driver that writes the report into the output box and, when one is named,
// into the output file, the overwrite question, the nothing-found messages
// and the common error report.
//
// A listing reads the finished count from the engine (its phrase table in
// the final orders, the result statistics) and never changes it, except for
// the file fractions that the files column stores. It can be run again at
// any time with other display settings (Relist) until the next count.
//
// How a count hands over: the completion's BuildSummary and ListWords hooks
// call the members of the same names. Before the count the caller fills
// `settings` and `folder`, and starts the filter (filter.StartCount) when
// the filter box holds text. The command line lists into an
// UnlimitedListingBox with lngOutputLimit lifted: the box then holds the
// whole text the window would show, without the window's limit.
//
// Line breaks in the box and in the file are CR LF.
#pragma once

#include <cstdint>
#include <memory>

#include "base/message_catalogue.h"
#include "base/text.h"
#include "engine/count_engine.h"
#include "report/input_box.h"
#include "report/line_layout.h"
#include "report/listed_entries.h"
#include "report/listing_chunks.h"
#include "report/listing_box.h"
#include "report/output_file_row.h"
#include "report/output_file_writer.h"
#include "report/result_filter.h"

namespace quenlark {

enum class ReportSource { kClipboard, kSingleFile, kFolder };

// The main window's controls that a listing reads.
struct ReportSettings {
  int cboDisplayFormat = 0;  // 0 to 12
  int cboWordOrder = 0;      // 0 by frequency, 1 alphabetical
  bool chkDisplayRelativeFrequency = false;
  Text txbFilterWords;       // the filter box's text
  FilterMode filterMode = FilterMode::kAllWords;
  ReportSource source = ReportSource::kSingleFile;
  Text txbInputFile;         // txbFile element 0
  Text txbFolder;
  bool chkIncludeSubfolders = false;
  OutputFileRow outputFile;
  bool chkWarnOnOverwrite = false;  // settings window: "Warn on overwrite of output file"
};

// What the folder walk of the count reports.
struct FolderFacts {
  int32_t lngNumFilesDone = 0;
  int32_t numFoldersVisited = 0;
};

class Listing {
 public:
  // Lists into `box`, or into the engine's output box when it is null.
  Listing(CountEngine& engine, const MessageCatalogue& catalogue, InputBox& inputBox,
          ListingBox* box = nullptr);
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;

  ReportSettings settings;
  FolderFacts folder;
  ResultFilter filter;
  LineLayout layout;

  // Summary sentences of the last count; put in front of every listing's
  // header.
  Text strHowManyPhrases;
  // Size limit of the window buffer; the command line lifts it.
  int64_t lngOutputLimit = OutputBox::lngOutputLimit;
  // The entries of a chunk of a long listing, whose lines are built on all
  // cores (see listing_chunks.h); a listing of fewer than two chunks, or one
  // that may leave entries out (a filter, a box with a limit), builds its
  // lines one by one.
  int32_t linesPerChunk = 2048;
  // When the output file cannot be written, the window's box is left empty
  // after the message; the command line sets this so that the box's listing
  // follows all the same (its standard output carries the report).
  bool listAfterFileFailure = false;
  // The listing now running goes to the file; the last listing wrote it
  // completely.
  bool blnOutputFile = false;
  bool blnOutputFileWritten = false;
  // The last listing was to write the output file and could not (opening,
  // writing or replacing it failed); its message has been shown.
  bool outputFileFailed = false;
  // Set while the report itself resets the display format.
  bool blnSuppressRelist = false;

  ListingBox& box() { return *box_; }

  // Builds the summary sentences from the finished count. With no phrase to
  // list they become the whole text of the output box; otherwise they wait
  // in strHowManyPhrases for the header.
  void BuildSummary();

  // Lists the results: first into the output file when one is named and
  // not disabled (after the overwrite question), then the same listing into
  // the output box.
  void ListWords();

  // Lists again after a display setting changed, when the results may be
  // listed; refuses a format that needs a folder source.
  void Relist();

  // The "Filter results" button: the results listed again, filtered.
  void FilterResults();

  // The "Disable" box of the output-file row was clicked; unticking it after
  // a completed count offers to list again so that the file is written.
  void DisableOutputToFileClicked(bool ticked);

  // False, after the "Unavailable display format" message and with format 0
  // selected, when the selected format needs a folder source and the source
  // is not a folder.
  bool CheckDisplayFormatAvailable();

  // The overwrite question for an existing output file; may turn file
  // output off (clears blnOutputFile and ticks "Disable") or change the path.
  void PrepareOutputFile();

  // The first lines of the output file, naming the source.
  Text SourceHeader() const;

  // The nothing-found message, appended to the output box.
  void ReportNoPhrases();

  // The common report of an unexpected error; number -7 reports a full
  // output box.
  void ErrorReport(int32_t number, const Text& description, const Text& procedure);

 private:
  void ListWordsAlphabetically() { RunListing(true); }
  void ListWordsByFrequency() { RunListing(false); }
  void RunListing(bool alphabetical);
  void DisplayNextLine(int32_t i);
  bool ListsInChunks(bool alphabetical) const;
  void ListInChunks(bool alphabetical);
  // `printed`: the chunk goes straight out through the box's printer.
  void EmitChunk(const ListingChunk& chunk, bool printed);
  // Reads the entry at position i into entry_ and fraction_: from the
  // entries the file's listing kept when it listed the same one, else from
  // the table. False when the filter refuses the phrase.
  bool ReadEntry(int32_t i, bool withFiles);
  // True when the window's box would drop the entry now listed and nothing
  // else depends on it: it is then not read at all (see RunListing).
  bool BoxDropsEntries() const;
  // Whether the position holds a listed phrase (the alphabetical listing).
  bool IsListed(int32_t i) const;
  // The next position in the frequency chain.
  int32_t NextListed(int32_t i);
  // The listing by frequency reads the chain by place: the place of the
  // entry now listed (-1 in table order), and whether position i is there.
  int32_t chainPlace_ = -1;
  bool InChainAtPlace(int32_t i) const;
  Text HeaderPreamble() const;
  void WriteToFile(TextView text);
  // Reports the file's failure and abandons the new file. False when the
  // listing ends there (the window's way), true when the box's listing is
  // to follow (listAfterFileFailure).
  bool ReportFileFailure();
  bool StopRequested();
  bool SourceIsFolder() const { return settings.source == ReportSource::kFolder; }

  CountEngine& engine_;
  const MessageCatalogue& catalogue_;
  InputBox& inputBox_;
  std::unique_ptr<ListingBox> ownBox_;
  ListingBox* box_;

  Text strOutput_;
  // Buffers of DisplayNextLine, kept from line to line.
  Text phrase_;
  Text line_;
  Text emitted_;
  EntryView entry_;
  float fraction_ = 0.0f;
  ListedEntries listed_;
  ListedEntries::Entry keeping_;
  bool keepPending_ = false;
  bool skipWhenBoxFull_ = false;
  OutputFileWriter file_;
  bool fileFailed_ = false;
  bool commaItemWritten_ = false;
};

}  // namespace quenlark
