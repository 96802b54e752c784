/*
 * Turns a finished count into a report, written to an output file, to the output box, or to both
 * one after the other. ListWords drives it: it settles whether a file is wanted, runs RunListing
 * once for the file and once for the box, and blnOutputFile tells the shared code which target is
 * current. RunListing emits the header and then the entries, either line by line through ReadEntry
 * and DisplayNextLine or in chunks built in parallel. The file pass records what it reads in
 * listed_, so that the box pass can replay it instead of asking the table again. File failures
 * collect in fileFailed_, and a stop request is looked for between entries or batches.
 */
#include "report/listing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/parallel_for.h"
#include "report/display_format.h"
#include "report/summary_sentences.h"

namespace quenlark {
namespace {

namespace fs = std::filesystem;

const Text kComma = U", ";
// The window buffer is handed to the box in pieces of a little over this
// size, so that the box is not redrawn for every line.
constexpr size_t kWindowBufferFlush = 2048;

fs::path PathOf(const Text& text) { return fs::path(EncodeUtf8(text)); }


bool EndsWith(const Text& text, const Text& tail) {
  // The size test comes first because the subtraction would wrap round for a text shorter than the
  // tail. For "a, " and ", " the comparison starts at position 1.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

Text NoFilterMatchInFile(FilterMode mode) {
  switch (mode) {
    case FilterMode::kAllWords: return T("No phrase containing all filter words found.");
    case FilterMode::kSameOrder: return T("No phrase containing all filter words in same order found.");
    case FilterMode::kSubphrase: break;
  }
  return T("No phrase containing all filter words as subphrase found.");
}

// The window's wording differs from the file's only for the subphrase mode ("as a subphrase"), so
// the other modes share the file's texts.
Text NoFilterMatchInWindow(FilterMode mode) {
  if (mode == FilterMode::kSubphrase) return T("No phrase containing all filter words as a subphrase found.");
  return NoFilterMatchInFile(mode);
}

}  // namespace

Listing::Listing(CountEngine& engine, const MessageCatalogue& catalogue, InputBox& inputBox,
                 ListingBox* box)
    : engine_(engine), catalogue_(catalogue), inputBox_(inputBox), box_(box) {
  // box_ is what the rest of the class uses; ownBox_ only keeps the fallback box alive. A box
  // passed in stays the caller's and must outlive the listing.
  if (!box_) {
    ownBox_ = std::make_unique<WindowListingBox>(engine_.output);
    box_ = ownBox_.get();
  }
}

// The flag is read after the yield, so a stop set while window events are handled ends the running
// loop at once and not one entry later.
bool Listing::StopRequested() {
  engine_.YieldToWindowSystem();
  return engine_.state.blnStop;
}

void Listing::BuildSummary() {
  const RunState& run = engine_.state;
  const CountSettings& count = engine_.settings;
  SummaryFacts facts;
  facts.lngNumWordsIncluded = run.lngNumWordsIncluded;
  facts.intMinNumWordsInPhrase = count.intMinNumWordsInPhrase;
  facts.intMaxNumWordsInPhrase = count.intMaxNumWordsInPhrase;
  facts.intMFPThresholdFrequency = count.intMFPThresholdFrequency;
  facts.intNumWordsInLongestPhrase = run.intNumWordsInLongestPhrase;
  facts.blnThereAreWordsToIgnore = count.blnThereAreWordsToIgnore;
  facts.blnStripPhrases = count.blnStripPhrases;
  facts.blnExcludePhrasesContainingAWordToIgnore = count.blnExcludePhrasesContainingAWordToIgnore;
  facts.blnExcludePhrasesConsistingOnlyOfWordsToIgnore =
      count.blnExcludePhrasesConsistingOnlyOfWordsToIgnore;
  // The qualified name is needed: inside the class, BuildSummary alone would find the member and
  // not the free function.
  Text summary = quenlark::BuildSummary(facts);
  if (run.lngNumWordsIncluded == 0) {
    engine_.labels.SetCaption(StatusLabel::kNumberOfWords, Text(), false);
    // Cleared so that the sentences of an earlier count cannot turn up in a later header.
    strHowManyPhrases.clear();
    box_->SetText(summary);
  } else {
    strHowManyPhrases = summary;
  }
}

void Listing::ReportNoPhrases() {
  const CountSettings& count = engine_.settings;
  box_->OutputToTxb(NoPhrasesText(count.chkIgnoreShortWords, count.intShortWordSize));
}

// Without summary sentences the preamble is empty even when a filter is active, as the filter note
// is only ever added behind them.
Text Listing::HeaderPreamble() const {
  if (strHowManyPhrases.empty()) return Text();
  Text preamble = strHowManyPhrases;
  if (filter.blnFilterActive) {
    preamble += T("Phrase filtering (") + FilterModeText(settings.filterMode) + T(") has been applied.") +
                kLineBreak + T("Filter words: ") + settings.txbFilterWords + kLineBreak + kLineBreak;
  }
  return preamble;
}

// The first failure sticks: later writes are skipped, and the listing loops test fileFailed_ to
// end early. ListWords resets it before and after the file pass.
void Listing::WriteToFile(TextView text) {
  if (!fileFailed_ && !file_.Write(text)) fileFailed_ = true;
}

// Position 0 stands for the header; entries have positions from 1. The finished line goes to the
// file at once, or into the window buffer, which is passed on in pieces.
void Listing::DisplayNextLine(int32_t i) {
  const int format = layout.options().displayFormat;
  // The line is built into line_, which every line reuses.
  line_.clear();
  if (i == 0) {
    line_ = layout.BuildHeaderLine(blnOutputFile, HeaderPreamble());
    // The comma list has no header and no preamble.
    if (format == kCommaListFormat) return;
  } else {
    if (BoxDropsEntries()) return;
    const bool withFiles = format == kPhraseBlockFormat || format == kPhraseBlockWithFrequenciesFormat;
    if (!ReadEntry(i, withFiles)) return;
    // The layout gets a pointer to a local copy of the fraction and may change it; comparing with
    // the stored value shows whether the table needs updating. The pointer in entry_ is good only
    // until this call returns.
    const float stored = fraction_;
    float fraction = stored;
    entry_.fileFraction = &fraction;
    // Built even when the window buffer is full: the files column stores
    // the fraction it shows.
    layout.AppendEntryLine(blnOutputFile, entry_, line_);
    if (fraction != stored) engine_.table.SetFileFraction(i, fraction);
    // ReadEntry leaves the keeping to this point for entries it took from the table, so that the
    // record holds the fraction as the layout left it and a replay shows the same figure.
    if (keepPending_) {
      keeping_.frequency = entry_.frequency;
      keeping_.rank = entry_.rank;
      keeping_.numFiles = entry_.numFiles;
      keeping_.fileFraction = fraction;
      listed_.Keep(keeping_, phrase_, withFiles ? &entry_.files : nullptr);
      keepPending_ = false;
    }
  }

  if (blnOutputFile) {
    // The file's ", " stands only between the items actually written.
    emitted_.clear();
    AppendEmittedLine(line_, format, true, !commaItemWritten_, emitted_);
    WriteToFile(emitted_);
    commaItemWritten_ = true;
    return;
  }

  // The limit is tested before the line is added, so the last line may run past it: with a limit
  // of 100, a buffer of 90 and a line of 20 give 110, and the box is then marked full. A full box
  // gets no more pieces from here, so the buffer grows until the limit stops it.
  if (static_cast<int64_t>(strOutput_.size()) < lngOutputLimit) AppendEmittedLine(line_, format, false, true, strOutput_);
  if (static_cast<int64_t>(strOutput_.size()) >= lngOutputLimit) box_->SetOutputWindowFull(true);
  if (strOutput_.size() > kWindowBufferFlush && !box_->OutputWindowFull()) {
    box_->AppendText(strOutput_);
    strOutput_.clear();
  }
}

// With an active filter, entries must still be read until one matches, even if the box is full,
// because blnFilterWordFound decides whether the "no phrase" message appears.
bool Listing::BoxDropsEntries() const {
  return skipWhenBoxFull_ && (!filter.blnFilterActive || filter.blnFilterWordFound) && box_->TakesNoMore();
}

bool Listing::ReadEntry(int32_t i, bool withFiles) {
  if (const ListedEntries::Entry* kept = listed_.Replay(i)) {
    // A kept entry serves only if it was recorded under the same conditions. Verdict 1 means
    // accepted by the filter, 0 refused, and a negative one counts as recorded without a filter. A
    // refused entry shows nothing, so whether its files were kept does not matter.
    const bool sameQuestions = (kept->verdict >= 0) == filter.blnFilterActive &&
                               (kept->verdict == 0 || kept->withFiles == withFiles);
    if (sameQuestions) {
      if (kept->verdict == 0) return false;
      if (kept->verdict == 1) filter.blnFilterWordFound = true;
      entry_.phrase = listed_.Phrase(*kept);
      entry_.frequency = kept->frequency;
      entry_.rank = kept->rank;
      entry_.numFiles = kept->numFiles;
      if (withFiles) listed_.FilesInto(*kept, entry_.files);
      fraction_ = kept->fileFraction;
      return true;
    }
    // One mismatch ends the replay for good; this entry and the following ones are read from the
    // table.
    listed_.EndReplay();
  }

  const PhraseTable& table = engine_.table;
  // In the listing by frequency the phrase and its figures are read by chain place, otherwise by
  // table position. Both ways must yield the same entry, which InChainAtPlace checks first.
  const bool byPlace = InChainAtPlace(i);
  if (byPlace) {
    table.ChainPhraseInto(chainPlace_, phrase_);
  } else {
    table.PhraseInto(i, phrase_);
  }
  keeping_ = ListedEntries::Entry{};
  keeping_.position = i;
  if (filter.blnFilterActive) {
    const bool accepted = filter.FilterAccepts(phrase_, settings.filterMode);
    keeping_.verdict = accepted ? 1 : 0;
    if (!accepted) {
      // A refused phrase is kept here because DisplayNextLine returns before its own keeping step.
      // The replay can then skip the phrase without running the filter again.
      listed_.Keep(keeping_, phrase_, nullptr);
      return false;
    }
    filter.blnFilterWordFound = true;
  }
  entry_.phrase = phrase_;
  entry_.frequency = byPlace ? table.ChainFrequency(chainPlace_) : table.Frequency(i);
  // Places count from 0 and ranks from 1, so the entry at place 0 has rank 1.
  entry_.rank = byPlace ? chainPlace_ + 1 : table.FrequencyRank(i);
  entry_.numFiles = byPlace ? table.ChainNumberOfFiles(chainPlace_) : table.NumberOfFiles(i);
  if (withFiles) entry_.files = table.Files(i);
  fraction_ = table.FileFraction(i);
  keepPending_ = true;
  return true;
}

bool Listing::IsListed(int32_t i) const {
  bool listed = false;
  if (listed_.ReplayKnowsListed(i, listed)) return listed;
  return engine_.table.Listed(i);
}

// The place is trusted only when the table confirms that it holds position i; otherwise the
// callers fall back to reading by position.
bool Listing::InChainAtPlace(int32_t i) const {
  return chainPlace_ >= 0 && engine_.table.ChainPosition(chainPlace_) == i;
}

// Must be called while chainPlace_ still names the place of i, since the successor is looked up at
// the next place. The answer is recorded so that the box pass can follow the chain without the
// table.
int32_t Listing::NextListed(int32_t i) {
  int32_t next = 0;
  if (listed_.ReplayNext(i, next)) return next;
  next = InChainAtPlace(i) ? engine_.table.ChainPosition(chainPlace_ + 1) : engine_.table.NextInChain(i);
  listed_.KeepNext(i, next);
  return next;
}

// Runs one pass to the target chosen by blnOutputFile, which must be set beforehand. The window
// buffer and the full mark start afresh, so nothing of an earlier pass leaks into this one.
void Listing::RunListing(bool alphabetical) {
  const RunState& run = engine_.state;
  box_->ClearOutputBox();
  strOutput_.clear();
  box_->SetOutputWindowFull(false);

  if (SourceIsFolder())
    strOutput_ = FilesScannedSummary(folder.lngNumFilesDone, folder.numFoldersVisited, run.blnListingAfterStop);

  LayoutOptions options;
  options.displayFormat = settings.cboDisplayFormat;
  options.relativeFrequency = settings.chkDisplayRelativeFrequency;
  options.sortByNumberOfFiles = engine_.settings.chkSortByNumberOfFiles;
  options.folderText = settings.txbFolder;
  LayoutFacts facts;
  facts.lngNumWordsIncluded = run.lngNumWordsIncluded;
  facts.lngMaxFrequency = run.lngMaxFrequency;
  facts.lngNumOccurrences = run.lngNumOccurrences;
  facts.lngNumFilesDone = folder.lngNumFilesDone;
  facts.intMaxWordLengthFound = run.intMaxWordLengthFound;
  const FileNameList& names = engine_.fileNameList;
  // The widths must be settled before the header, as the header and all entry lines are laid out
  // with them.
  layout.ComputeColumnWidths(options, facts, [&names](int32_t n) { return names.Path(n); });
  commaItemWritten_ = false;
  // Once the window's box takes no more, the window's entries show nothing,
  // except in two cases: the files column stores the file fraction it
  // shows, and an alphabetical comma list ends according to where its last
  // item stands in the window buffer.
  skipWhenBoxFull_ = !blnOutputFile && !(options.displayFormat == kFileListFormat && options.sortByNumberOfFiles) &&
                     !(alphabetical && options.displayFormat == kCommaListFormat);
  DisplayNextLine(0);

  // SetText replaces the whole content, so the box starts with the folder sentence, if there is
  // one, and the window's header; the entries are appended from here on.
  box_->SetText(strOutput_);
  strOutput_.clear();
  // Replaying the file's listing, the room the lines take in the box is
  // known closely: no line is longer than its fields' widths and its phrase.
  if (!blnOutputFile && listed_.shownEntries() > 0) {
    box_->Reserve(box_->text().size() + listed_.shownCharacters() +
                  listed_.shownEntries() * (layout.LineLengthWithoutPhrase() + kLineBreak.size()));
  }

  const PhraseTable& table = engine_.table;
  if (ListsInChunks(alphabetical)) {
    ListInChunks(alphabetical);
  } else if (alphabetical) {
    // Table positions run from 1 up to and including the size. Positions without a listed phrase
    // are passed over, but a stop is still looked for at each of them.
    for (int32_t i = 1; i <= table.size() && !fileFailed_; ++i) {
      if (!BoxDropsEntries() && IsListed(i)) DisplayNextLine(i);
      if (StopRequested()) break;
    }
  } else {
    int32_t i = run.lngFirstFreq;
    // Two bounds end the walk: the number of included phrases, and a position of 0 or less, which
    // marks the end of the chain.
    for (int32_t n = 0; n < run.lngNumWordsIncluded && i > 0 && !fileFailed_; ++n) {
      // The n-th phrase of the chain is read by its place.
      chainPlace_ = n;
      DisplayNextLine(i);
      i = NextListed(i);
      if (StopRequested()) break;
    }
    // Back to -1, or later reads in table order could be taken for reads by chain place.
    chainPlace_ = -1;
  }
  // After a write failure the closing steps are left out; ListWords reports the failure and
  // decides whether the box is still listed.
  if (fileFailed_) return;

  // An alphabetical comma list ends with a line break, wherever the window
  // buffer was last handed to the box.
  if (alphabetical && !blnOutputFile) {
    // The last separator is either still in the buffer or, if the buffer was just emptied, at the
    // end of the box, so both places are looked at.
    if (EndsWith(strOutput_, kComma)) {
      strOutput_.resize(strOutput_.size() - kComma.size());
      strOutput_ += kLineBreak;
    } else if (strOutput_.empty() && EndsWith(box_->text(), kComma)) {
      box_->Truncate(box_->text().size() - kComma.size());
      box_->AppendText(kLineBreak);
    }
  }

  if (!filter.blnFilterWordFound && filter.blnFilterActive) {
    if (alphabetical) {
      if (blnOutputFile) WriteToFile(kLineBreak + NoFilterMatchInFile(settings.filterMode) + kLineBreak);
      else strOutput_ += kLineBreak + NoFilterMatchInWindow(settings.filterMode);
    } else if (!settings.txbFilterWords.empty()) {
      strOutput_ += kLineBreak + T("No phrase containing filter word(s) found.");
    }
  }

  if (!strOutput_.empty()) {
    box_->AppendText(strOutput_);
    strOutput_.clear();
  }
  engine_.frontEnd().OutputChanged(true);
  // Reported after the buffer has been handed over and emptied, so ErrorReport works on the text
  // in the box.
  if (box_->OutputWindowFull()) ErrorReport(-7, T("Insufficient memory"), Text());
}

bool Listing::ListsInChunks(bool alphabetical) const {
  // Chunks apply no filter and take nothing from the kept entries, so either case needs the
  // line-by-line way.
  if (filter.blnFilterActive || linesPerChunk <= 0 || listed_.replaying()) return false;
  // Chunks do not watch the box's limit, so the window's listing uses them only when neither the
  // box nor lngOutputLimit sets one.
  if (!blnOutputFile && !(box_->HoldsAnyAmount() && lngOutputLimit == INT64_MAX)) return false;
  const PhraseTable& table = engine_.table;
  const RunState& run = engine_.state;
  const int64_t entries = alphabetical ? table.size() : run.lngNumWordsIncluded;
  // With 2048 lines per chunk, chunks start at 4096 entries. The product is formed in 64 bits so
  // that a large setting cannot overflow.
  if (entries < 2 * int64_t{linesPerChunk}) return false;
  // By frequency the chunks read the chain by place, which needs its texts.
  return alphabetical ||
         (table.ChainPosition(0) == run.lngFirstFreq && table.ChainPosition(run.lngNumWordsIncluded - 1) > 0);
}

void Listing::ListInChunks(bool alphabetical) {
  const PhraseTable& table = engine_.table;
  const int format = layout.options().displayFormat;
  // The box's lines may be printed as they come, but for the last chunk's:
  // the listing's end reads and cuts back the last characters (after its
  // last item, a comma list's last chunks may be empty, so it keeps all).
  const ListingBox::PrintEncoder* printEncoder =
      blnOutputFile || format == kCommaListFormat ? nullptr : box_->Encoder();
  const ChunkedListing lines{table, layout, blnOutputFile, alphabetical,
                             format == kPhraseBlockFormat || format == kPhraseBlockWithFrequenciesFormat,
                             printEncoder};
  // Alphabetically the chunks run over the table's positions, by frequency
  // over the chain's places.
  const int64_t first = alphabetical ? 1 : 0;
  // The end is exclusive: a table of 5000 positions gives the range 1 to 5001, and 5000 chain
  // places give 0 to 5000.
  const int64_t end = alphabetical ? int64_t{table.size()} + 1 : int64_t{engine_.state.lngNumWordsIncluded};
  const int64_t perChunk = linesPerChunk;
  // Rounds up so that a partly filled last chunk counts. For 5000 positions and 2048 per chunk,
  // 7047 / 2048 gives 3 chunks, starting at 1, 2049 and 4097.
  const size_t chunks = static_cast<size_t>((end - first + perChunk - 1) / perChunk);
  // A chunk per core and a few more at a time: a chunk's lines wait in
  // memory until it is emitted.
  const size_t batch = std::min(chunks, WorkerCount() + 3);
  std::vector<ListingChunk> built(batch);
  // The table settles its orders on the first read; the chunks only read.
  (void)table.FileFraction(alphabetical ? 1 : table.ChainPosition(0));
  for (size_t c = 0; c < chunks && !fileFailed_; c += batch) {
    const size_t count = std::min(batch, chunks - c);
    // Each task writes only to its own element of built, so the tasks need no lock. Emission waits
    // until the whole batch is done.
    ParallelFor(count, [&](size_t k) {
      const int64_t from = first + static_cast<int64_t>(c + k) * perChunk;
      lines.Build(static_cast<int32_t>(from), static_cast<int32_t>(std::min(end, from + perChunk)), built[k]);
    });
    // Chunks are emitted in order on this thread, which keeps the report's order and changes the
    // table only while no task reads it. The last chunk is never printed directly, and a stop
    // takes effect only between batches.
    for (size_t k = 0; k < count && !fileFailed_; ++k) EmitChunk(built[k], printEncoder && c + k + 1 < chunks);
    if (StopRequested()) break;
  }
}

void Listing::EmitChunk(const ListingChunk& chunk, bool printed) {
  for (const auto& [position, fraction] : chunk.changedFractions) engine_.table.SetFileFraction(position, fraction);
  if (blnOutputFile) {
    // The separator between two chunks is written here, as a chunk cannot know whether an earlier
    // one held an item. Empty chunks add none, so no ", " is doubled.
    if (layout.options().displayFormat == kCommaListFormat && commaItemWritten_ && chunk.anyItem) WriteToFile(kComma);
    if (!fileFailed_ && !file_.WriteEncoded(chunk.bytes)) fileFailed_ = true;
    commaItemWritten_ = commaItemWritten_ || chunk.anyItem;
    return;
  }
  if (!strOutput_.empty()) {
    box_->AppendText(strOutput_);
    strOutput_.clear();
  }
  if (printed) box_->PrintEncoded(chunk.bytes);
  else box_->AppendText(chunk.text);
}

// The error is read and shown before Abandon gives up the new file. Clearing blnOutputFile directs
// any listing that follows to the box.
bool Listing::ReportFileFailure() {
  outputFileFailed = true;
  const FileError& error = file_.error();
  if (error.number == kPermissionDeniedError) {
    engine_.frontEnd().ShowMessage(T("Perhaps the output file") + kLineBreak + T("is in use by another application."),
                                   T("Permission denied"), MessageIcon::kInformation);
  } else {
    ErrorReport(error.number, error.description, T("ListWords"));
  }
  file_.Abandon();
  box_->ClearOutputBox();
  blnOutputFile = false;
  return listAfterFileFailure;
}

void Listing::ListWords() {
  // A stopped count may still be counting its noted words.
  engine_.FinishNotedWords();
  // What the file's listing reads from the table serves the window's listing
  // that follows; nothing is kept beyond this call.
  struct ForgetListedEntries {
    ListedEntries& entries;
    // Running in a destructor, the clearing happens on every way out of ListWords, the early
    // returns included.
    ~ForgetListedEntries() { entries.Clear(); }
  } forget{listed_};
  blnOutputFileWritten = false;
  outputFileFailed = false;
  if (engine_.state.lngNumWordsIncluded == 0) {
    box_->ClearOutputBox();
    ReportNoPhrases();
    return;
  }

  const bool alphabetical = settings.cboWordOrder == kOrderAlphabetical;
  blnOutputFile = settings.outputFile.FileOutputOn();
  if (blnOutputFile) PrepareOutputFile();

  // Tested again because PrepareOutputFile may have turned file output off.
  if (blnOutputFile) {
    box_->SetText(T("Now writing to output file . . ."));
    fileFailed_ = false;
    bool failed = !file_.Open(PathOf(settings.outputFile.path));
    if (!failed) {
      WriteToFile(SourceHeader());
      // Recording must start before the file pass. The max keeps a negative count from turning
      // into a huge size.
      listed_.StartRecording(static_cast<size_t>(std::max(engine_.state.lngNumWordsIncluded, 0)));
      RunListing(alphabetical);
      // The window closed during the listing: the earlier file stays as it was.
      if (engine_.state.blnStop && engine_.frontEnd().Quitting()) {
        file_.Abandon();
        blnOutputFile = false;
        return;
      }
      // A failed write skips Commit altogether. The flag is then reset because the box pass tests
      // it too and would otherwise end before its first entry.
      failed = fileFailed_ || !file_.Commit();
      fileFailed_ = false;
    }
    if (failed) {
      if (!ReportFileFailure()) return;
    } else {
      blnOutputFileWritten = true;
    }
  }

  // A stop during the file pass also cancels the box pass. The note appears only if a file was
  // being written.
  if (engine_.state.blnStop) {
    if (blnOutputFile) box_->OutputToTxb(kLineBreak + T("Output to file was terminated."));
    blnOutputFile = false;
    return;
  }

  // From here on the same code writes to the box, served by the entries the file pass recorded.
  blnOutputFile = false;
  listed_.StartReplay();
  RunListing(alphabetical);

  if (engine_.state.blnStop) {
    box_->OutputToTxb(kLineBreak + T("Listing stopped.") + kLineBreak);
    return;
  }
  const Text& text = box_->text();
  // The listing by frequency leaves its last ", " in place, so it is cut here; an alphabetical
  // list has already had it replaced by a line break.
  if (text.size() > 2 && settings.cboDisplayFormat == kCommaListFormat && EndsWith(text, kComma))
    box_->Truncate(text.size() - kComma.size());
  if (static_cast<int64_t>(box_->text().size()) > lngOutputLimit) ErrorReport(-7, Text(), Text());
}

void Listing::PrepareOutputFile() {
  std::error_code ec;
  // With the error code overload a path that cannot be examined throws nothing and counts as no
  // existing file, so no question is asked.
  if (!settings.chkWarnOnOverwrite || !fs::is_regular_file(PathOf(settings.outputFile.path), ec)) return;
  const Text prompt = T("To overwrite the current output file click on 'OK'.") + kLineBreak +
                      T("To write to a different file edit the filepath below.") + kLineBreak +
                      T("To disable file output click on 'Cancel'.");
  Text answer = TrimBlanks(inputBox_.AskForText(prompt, T("The output file exists."), settings.outputFile.path));
  // An answer of blanks only is empty after trimming and turns file output off for later listings
  // too, since the "Disable" setting is ticked.
  if (answer.empty()) {
    settings.outputFile.chkDisableOutputToFile = true;
    blnOutputFile = false;
    return;
  }
  // A bare file name lies in the current folder.
  fs::path folderPart = PathOf(answer).parent_path();
  // Needed because an empty path is not a directory: "report.txt" would otherwise be refused with
  // the folder message.
  if (folderPart.empty()) folderPart = ".";
  if (!fs::is_directory(folderPart, ec)) {
    engine_.frontEnd().ShowMessage(T("Folder does not exist."), T("Error"), MessageIcon::kExclamation);
    settings.outputFile.chkDisableOutputToFile = true;
    blnOutputFile = false;
    return;
  }
  settings.outputFile.path = answer;
}

// Clipboard text has no name to show, so its file starts directly with the listing's header.
Text Listing::SourceHeader() const {
  switch (settings.source) {
    case ReportSource::kClipboard: return Text();
    case ReportSource::kSingleFile: return T("File: ") + settings.txbInputFile + kLineBreak;
    case ReportSource::kFolder: break;
  }
  Text header = T("Folder: ") + settings.txbFolder;
  if (settings.chkIncludeSubfolders) header += T(" plus any subfolders");
  header += kLineBreak;
  header += TrimBlanks(FilesScannedSummary(folder.lngNumFilesDone, folder.numFoldersVisited,
                                           engine_.state.blnListingAfterStop));
  return header;
}

bool Listing::CheckDisplayFormatAvailable() {
  Text message = UnavailableFormatMessage(catalogue_, settings.cboDisplayFormat, SourceIsFolder());
  if (message.empty()) return true;
  engine_.frontEnd().ShowMessage(message, kUnavailableFormatTitle, MessageIcon::kInformation);
  // Relist returns at once while this flag is set, so a relist set off by the reset of the format
  // does nothing.
  blnSuppressRelist = true;
  settings.cboDisplayFormat = 0;
  blnSuppressRelist = false;
  return false;
}

void Listing::Relist() {
  const RunState& run = engine_.state;
  if (!run.blnStartUpCompleted || blnSuppressRelist) return;
  if (!CheckDisplayFormatAvailable()) return;
  // The results are listed before the message about the stopped count is shown, so they are
  // already in the box behind it.
  if (run.blnWordsGot || run.blnListingAfterStop) ListWords();
  if (run.blnListingAfterStop)
    engine_.frontEnd().ShowMessage(catalogue_.Get(22), catalogue_.Get(23), MessageIcon::kInformation);
}

void Listing::FilterResults() {
  if (!engine_.state.blnStartUpCompleted || TrimBlanks(settings.txbFilterWords).empty() ||
      !engine_.state.blnWordsGot)
    return;
  // Reset first, because reading entries only ever sets this flag. It is not reset between the
  // file pass and the box pass, so a match in the first counts for both. The filter is active for
  // this one call only.
  filter.blnFilterWordFound = false;
  filter.blnFilterActive = true;
  ListWords();
  filter.blnFilterActive = false;
}

void Listing::DisableOutputToFileClicked(bool ticked) {
  settings.outputFile.chkDisableOutputToFile = ticked;
  // The tick is stored in any case; the question comes only when file output was switched on, a
  // path is given and there are results to list.
  if (ticked || settings.outputFile.path.empty() || !engine_.state.blnWordsGot) return;
  Answer answer = engine_.frontEnd().Ask(T("Relist words (so as to write to file)?"), T("Relist?"),
                                         QuestionButtons::kYesNo, Answer::kYes, MessageIcon::kQuestion);
  if (answer == Answer::kYes) ListWords();
}

void Listing::ErrorReport(int32_t number, const Text& description, const Text& procedure) {
  engine_.state.blnElapsedTimeRunning = false;
  engine_.labels.SetCaption(StatusLabel::kTwirler, Text(), false);

  Text message;
  if (number != -7) {
    message = T("At ") + procedure + T(" error #") + IntegerText(number) + T(".") + kLineBreak +
              T("Description: ") + description;
    if (blnOutputFileWritten) message += kLineBreak + catalogue_.Get(96);
  } else {
    // If the box holds almost nothing while text still waits in the buffer, up to 4096 characters
    // of it are shown, so that the user sees at least the start of the report.
    if (box_->text().size() < 256 && !strOutput_.empty()) {
      message = catalogue_.Get(92) + T("  ");
      box_->AppendText(TextView(strOutput_).substr(0, 4096));
    } else {
      message = catalogue_.Get(93) + T("  ");
    }
    if (settings.outputFile.path.empty()) message += catalogue_.Get(94);
    else if (settings.outputFile.chkDisableOutputToFile) message += catalogue_.Get(95);
    else if (blnOutputFileWritten) message += kLineBreak + catalogue_.Get(96);

    // Makes room for the closing notice and ends the text on a whole line: 2000 characters are cut
    // to 1968 and then back to the last line break. Without a break the cut stays at 1968.
    if (box_->text().size() > 1024) {
      box_->Truncate(box_->text().size() - 32);
      size_t lastBreak = box_->text().rfind(kLineBreak);
      if (lastBreak != Text::npos) box_->Truncate(lastBreak);
      box_->AppendText(kLineBreak + kLineBreak + catalogue_.Get(93));
    }
    box_->SetOutputWindowFull(true);
  }
  // The title depends on the full mark, which was set just above for number -7; another error gets
  // that title too if the box was already full.
  engine_.frontEnd().ShowMessage(message, box_->OutputWindowFull() ? catalogue_.Get(93) : catalogue_.Get(97),
                                 MessageIcon::kExclamation);
}

}  // namespace quenlark
