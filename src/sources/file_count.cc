// Counting one file: DoItFromFile and the input-file checks and labels.
#include <cerrno>
#include <cstring>
#include <new>

#include "base/number_format.h"
#include "base/scope_exit.h"
#include "engine/character_rules.h"
#include "engine/count_driver.h"
#include "engine/parallel_for.h"
#include "sources/file_kind.h"
#include "sources/file_size.h"
#include "sources/html_head.h"
#include "sources/path_utilities.h"
#include "sources/progress_bar_step.h"
#include "sources/text_classification.h"
#include "sources/text_file.h"
#include "sources/text_sources.h"
#include "sources/utf8_folding.h"

namespace quenlark {
namespace {

// The error numbers of unexpected failures while a file is read.
constexpr int kErrorOutOfMemory = 7;
// Returned when the file reports a failure once the reading loop has ended; the lines read before
// the failure have by then gone to the scanner.
constexpr int kErrorDeviceIo = 57;

// The error number of a file that cannot be opened: "File not found",
// "Permission denied" or "Path/File access error". These numbers lie above
// every result code, so a caller never mistakes one for another.
int OpenErrorNumber(int systemError) {
  if (systemError == ENOENT) return 53;
  if (systemError == EACCES) return 70;
  // Other causes end up here, such as too many open files.
  return 75;
}

// The window's hooks are optional, and calling an empty std::function would throw
// std::bad_function_call.
void Run(const std::function<void()>& hook) {
  if (hook) hook();
}

// char32_t is unsigned, so this covers 0 to 32: tabs, line ends and the blank. A no-break space
// (160) is kept.
bool IsBlankOrControl(char32_t c) { return c <= U' '; }

// Removes the blanks and control characters at both ends of the line.
void TrimControls(Text& line) {
  // The line kept is [start, end). For two blanks, "ab", a blank and a tab, start stops at 2 and
  // end at 4. On a line of blanks start reaches the size, and the whole line is erased.
  size_t start = 0, end = line.size();
  while (start < end && IsBlankOrControl(line[start])) ++start;
  while (end > start && IsBlankOrControl(line[end - 1])) --end;
  // The tail goes first, while end still counts from the old beginning of the line.
  line.resize(end);
  if (start > 0) line.erase(0, start);
}

// Whether `text` holds `upperNeedle` once upper-cased (the platform's
// conversion, as ToUpper), without making the upper-case copy.
bool ContainsIgnoringCase(const Text& text, TextView upperNeedle) {
  // Just the text side is converted, so the needle has to be upper case already.
  if (text.size() < upperNeedle.size()) return false;
  // Written as a sum because text.size() - p - upperNeedle.size() could wrap around below zero in
  // unsigned arithmetic.
  for (size_t p = 0; p + upperNeedle.size() <= text.size(); ++p) {
    size_t k = 0;
    while (k < upperNeedle.size() && ToUpperChar(text[p + k]) == upperNeedle[k]) ++k;
    if (k == upperNeedle.size()) return true;
  }
  return false;
}

// The engine's lower-casing, with a fast path for the ASCII letters that make
// up most lines (the accented capitals it also lowers are all beyond ASCII).
void LowerLine(Text& line) {
  char32_t* const text = line.data();
  const size_t n = line.size();
  // Blocks of ASCII characters are lowered by a loop over a fixed block,
  // which the compiler turns into vector code; the rest a character at a
  // time.
  constexpr size_t kBlock = 8;
  size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    char32_t any = 0;
    for (size_t k = 0; k < kBlock; ++k) any |= text[i + k];
    // The OR of eight characters is 128 or more exactly when one of them is. The break leaves i at
    // the start of that block, so the loop below takes over from there to the end of the line.
    if (any >= 128) break;
    // One unsigned comparison tests both ends of the range: "Z" gives 25 and is raised by 32, "["
    // gives 26, and "@" wraps around to a huge number.
    for (size_t k = 0; k < kBlock; ++k) text[i + k] += (text[i + k] - U'A' < 26u) ? 32 : 0;
  }
  for (; i < n; ++i) {
    char32_t& c = text[i];
    if (c < 128) {
      if (c >= U'A' && c <= U'Z') c += 32;
    } else {
      c = LowerCaseFullChar(c);
    }
  }
}

}  // namespace

TextSources::TextSources(CountEngine& engine, const MessageCatalogue* catalogue)
    : engine_(engine), catalogue_(catalogue) {}

// The catalogue may be null; captions taken from it are then empty.
Text TextSources::Catalogue(int n) const { return catalogue_ ? catalogue_->Get(n) : Text(); }

void TextSources::ReportError(int number, const Text& description) {
  // A window that supplies its own error report replaces the message box altogether.
  if (window.errorReport) {
    window.errorReport(number, description, U"DoItFromFile");
    return;
  }
  engine_.frontEnd().ShowMessage(U"At DoItFromFile error #" + IntegerText(number) + U"." + kLineBreak +
                                     U"Description: " + description,
                                 Catalogue(97), MessageIcon::kExclamation);
}

// The label kTotalNumOccurrences doubles as the progress bar within a file, so it has to be put
// back once the bar is no longer wanted.
void TextSources::EndWithinFileProgress() {
  engine_.labels.Set(StatusLabel::kTotalNumOccurrences, ResetProgressBarLabelState());
}

void TextSources::ShowFileSize() {
  // Measures the file named in the box, not the argument given to CheckInputFileName. A negative
  // length means it could not be measured, and the label is emptied.
  std::int64_t length = FileLength(TrimBlanks(boxes.inputFile));
  engine_.labels.SetCaption(StatusLabel::kFilesize, length < 0 ? Text() : FileSizeCaption(length));
}

void TextSources::ShowTextSize(std::int32_t characters) {
  engine_.labels.SetCaption(StatusLabel::kXmlSize, TextSizeCaption(characters));
}

// Returns 0 for a file that can be read, otherwise a result code above 0. The tests run from the
// name to the disk to the length, so the first problem found decides the code.
std::int16_t TextSources::CheckInputFileName(const Text& input) {
  Text path = TrimBlanks(input);
  std::int16_t result = 0;
  if (!path.empty() && path.back() == U'/') {
    result = kFileInvalidName;
    // Before start-up is complete, a folder name left in the input box is removed from it.
    if (!engine_.state.blnStartUpCompleted) boxes.inputFile.clear();
  } else if (!FileExists(path)) {
    // A folder, a device or a pipe is there but holds no text to read.
    result = PathExists(path) ? kFileNotRegular : kFileNotFound;
  } else if (FileLength(path) == 0) {
    // An empty file meets neither condition below, so both size labels stay as they were.
    result = kFileEmpty;
  }
  // A pass that merely lists files leaves the size label alone, unless it is counting them as
  // well.
  if (result == 0 && (!walk.blnListingFilesOnly || walk.blnCountingFiles)) {
    ShowFileSize();
  } else if (result == kFileInvalidName || result == kFileNotFound || result == kFileNotRegular) {
    engine_.labels.SetCaption(StatusLabel::kFilesize, Text(), false);
    engine_.labels.SetCaption(StatusLabel::kXmlSize, Text(), false);
  }
  return result;
}

// Results without a case here show nothing. Among them are kFileNotText and kFileDocxFailed, for
// which DoItFromFile has its own messages.
void TextSources::ReportInputFileProblem(std::int16_t code) {
  FrontEnd& fe = engine_.frontEnd();
  switch (code) {
    case kFileInvalidName:
      fe.ShowMessage(U"Invalid input file specification.", U"Invalid input", MessageIcon::kExclamation);
      break;
    case kFileNotFound:
      fe.ShowMessage(U"Input file does not exist.", U"File not found", MessageIcon::kExclamation);
      break;
    case kFileEmpty:
      // DoItFromFile gives kFileEmpty for a blank box too, so the box is looked at again to tell a
      // missing name from a zero-length file.
      fe.ShowMessage(TrimBlanks(boxes.inputFile).empty() ? U"Input file not specified." : U"Input file is zero-length.",
                     U"Error", MessageIcon::kExclamation);
      break;
    case kFileIsOutputFile:
      fe.ShowMessage(U"The output file cannot be the same as the input file.", U"Error",
                     MessageIcon::kExclamation);
      break;
    case kFileNotRegular:
      fe.ShowMessage(U"Not a regular file: " + TrimBlanks(boxes.inputFile), U"Invalid input",
                     MessageIcon::kExclamation);
      break;
    default: break;
  }
}

void TextSources::ClassifyAhead(const std::vector<Text>& paths) {
  // Sized beforehand so that each parallel call writes to its own element k and needs no lock. The
  // shared map is filled afterwards, on the calling thread.
  std::vector<Classified> found(paths.size());
  ParallelFor(paths.size(), [&](size_t k) {
    Classified& c = found[k];
    c.code = ClassifyTextFile(paths[k], kExaminedBytesLimit, c.firstAnomalousByte, c.position, 1.0, c.percentage,
                              c.utf8, true);
  });
  // Results of the previous call are dropped, so the map covers just the paths given last.
  classifiedAhead_.clear();
  for (size_t k = 0; k < paths.size(); ++k) classifiedAhead_.emplace(paths[k], found[k]);
}

std::int16_t TextSources::ClassifyFile(const Text& path, unsigned char& firstAnomalousByte, std::int32_t& position,
                                       double& percentage, bool& utf8) {
  // A folder's files were classified as the walk came to the folder.
  auto known = classifiedAhead_.find(path);
  if (known != classifiedAhead_.end()) {
    const Classified& c = known->second;
    firstAnomalousByte = c.firstAnomalousByte;
    position = c.position;
    percentage = c.percentage;
    // Joined with OR, so that a true handed in by the caller is not lost.
    utf8 = utf8 || c.utf8;
    return c.code;
  }
  // The limit and the 1.0 are the same as in ClassifyAhead, so a file gets the same verdict
  // whether or not it was classified beforehand.
  return ClassifyTextFile(path, kExaminedBytesLimit, firstAnomalousByte, position, 1.0, percentage, utf8, true);
}

// Takes the file in the input box through the numbered steps and returns kFileDone, another result
// code or an error number from ReadFileLines. In folder mode the walk's flags decide how far it
// goes: listing and counting passes end after step 13, and the scanning pass goes on to
// ReadFileLines.
std::int16_t TextSources::DoItFromFile() {
  RunState& state = engine_.state;
  StatusLabels& labels = engine_.labels;
  FrontEnd& fe = engine_.frontEnd();
  const bool fileMode = boxes.source == SourceKind::kFile;
  const bool folderMode = boxes.source == SourceKind::kFolder;

  // 1-3: the name, the file, the output file.
  boxes.inputFile = TrimBlanks(boxes.inputFile);
  // A copy, because CheckInputFileName may clear the box.
  const Text path = boxes.inputFile;
  if (path.empty()) return kFileEmpty;
  if (std::int16_t code = CheckInputFileName(path); code > 0) {
    // These three clear the stop flag, while an empty file leaves it unchanged.
    if (code == kFileInvalidName || code == kFileNotFound || code == kFileNotRegular) state.blnStop = false;
    return code;
  }
  if (!boxes.outputFile.empty() && SamePath(TrimBlanks(boxes.outputFile), path)) {
    // Going on would put the report into the very file being counted, so the run is stopped as
    // well.
    state.blnStop = true;
    return kFileIsOutputFile;
  }
  // While blnReadingWords is set, a .docx gets no special treatment and is classified like other
  // files.
  const bool isDocx = !state.blnReadingWords && IsDocxFile(path);

  // 5: the large-input question.
  if (fileMode && boxes.outputFile.empty() && FileLength(path) > kLargeInputFileSize) {
    Answer answer = fe.Ask(U"The input file is quite large.  It is advisable to specify an output file "
                           U"before continuing, in case the text window will not hold the result. "
                           U"Do you wish to specify an output file?",
                           U"Large input file", QuestionButtons::kYesNoCancel, Answer::kYes,
                           MessageIcon::kQuestion);
    // Cancel gives up the count, Yes lets the user choose a file first, and No goes on without
    // one.
    if (answer == Answer::kCancel) return kFileCancelled;
    if (answer == Answer::kYes) Run(window.chooseOutputFile);
  }

  // 6: from here on a single-file count always ends with blnScanningFiles clear.
  ScopeExit clearScanning([&] {
    if (fileMode) walk.blnScanningFiles = false;
  });
  if (fileMode) {
    walk.blnScanningFiles = true;
    Run(window.hideStatusLabels);
    if (window.setCountButtonCaption) window.setCountButtonCaption(Catalogue(25));
    Run(window.refreshWindow);
  }

  // 7-8: trial preparation of a document, or classification of a text file.
  std::int16_t lineEndType = kLineEndCrLf;
  bool utf8 = false;
  if (isDocx) {
    // The trial shows whether the document can be unpacked before the phrase table is reset. Its
    // folder is deleted at once, and ReadFileLines prepares the document again when its text is
    // needed.
    std::int32_t prepared = PrepareDocx(path, kDocxTempPrefix, true, docx, fe);
    // Copied before DeleteTempFolder is given the state that holds it.
    Text failure = docx.unzipFailure;
    DeleteTempFolder(docx);
    if (prepared < 0) {
      // kPrepareDeclined gets no message here, because the user has just refused the document, but
      // the labels and the output box are cleared for it too.
      if (prepared == kPrepareNoTempFolder) {
        fe.ShowMessage(U"Unable to create temporary folder.", Catalogue(34), MessageIcon::kExclamation);
      } else if (prepared == kPrepareTooBig) {
        fe.ShowMessage(path + kLineBreak + U"is too large (more than 20 Mb) to be scanned directly." + kLineBreak +
                           kLineBreak + U"You might be able to save it as a text file" + kLineBreak +
                           U"and apply this program to that file.",
                       U"File too big", MessageIcon::kInformation);
      } else if (prepared == kPrepareUnzipFailed) {
        fe.ShowMessage(path + kLineBreak + U"cannot be read as a .docx document: " + failure + U".", U"Error",
                       MessageIcon::kExclamation);
      }
      Run(window.stopElapsedTimer);
      labels.SetCaption(StatusLabel::kFilesize, Text(), false);
      labels.SetCaption(StatusLabel::kXmlSize, Text(), false);
      engine_.output.ClearOutputBox();
      return kFileDocxFailed;
    }
  } else {
    labels.SetCaption(StatusLabel::kXmlSize, Text(), false);
    unsigned char firstByte = 32;
    std::int32_t position = 0;
    double percentage = 0;
    std::int16_t code = ClassifyFile(path, firstByte, position, percentage, utf8);
    if (code == kNotTextFile) {
      // In a folder a file that is not text is passed over without a message. This return comes
      // before lngNumFilesDone is raised, so such files are left out of both the counting and the
      // scanning pass.
      if (folderMode) {
        state.blnStop = false;
        return kFileDone;
      }
      Text message = path + U" is not a text file." + kLineBreak + kLineBreak;
      // The byte and its position are described above 1 percent; at or below that the message goes
      // straight to the advice.
      if (percentage > 1.0) {
        message += U"This file contains a byte" + SignedWithSpace(firstByte) + U" at position" +
                   SignedWithSpace(position) + U", " + U"indicating that it does not consist solely of text.  " +
                   U"The percentage of such anomalous bytes in the first" + SignedWithSpace(kExaminedBytesLimit) +
                   U" bytes is " + FixedDecimals(percentage, 2, false) + U"%." + kLineBreak + kLineBreak;
      }
      message += PasteAdvice(path, percentage);
      fe.ShowMessage(message, U"Not a text file", MessageIcon::kInformation);
      engine_.output.ClearOutputBox();
      return kFileNotText;
    }
    if (code == kEncodingPermissionDenied) {
      // In a folder the result code alone tells the caller; a message would hold up the walk.
      if (fileMode) fe.ShowMessage(U"This file cannot be opened.", U"Invalid input file", MessageIcon::kInformation);
      return kFileCannotOpen;
    }
    // ClassifyFile answers two questions with one number: with both refusals dealt with, what is
    // left is the type of line end.
    lineEndType = code;
  }

  // 9: a UTF-8 file is read with every character allowed; the box is put
  // back whatever the exit path.
  const bool saved7bit = engine_.settings.chkOnly7bitASCII;
  bool changed7bit = false;
  ScopeExit restore7bit([&] {
    if (changed7bit) engine_.settings.chkOnly7bitASCII = saved7bit;
  });
  // Listing and counting passes read no text, so they leave the setting alone.
  if (utf8 && !walk.blnListingFilesOnly && !walk.blnCountingFiles) {
    engine_.settings.chkOnly7bitASCII = false;
    changed7bit = true;
    labels.SetCaption(StatusLabel::kTotalNumOccurrences, U"This is a UTF8 file.", true);
  }

  // 10-13: the folder passes.
  const std::int64_t length = FileLength(path);
  // A stop left over from earlier would end the reading loop before its first line.
  state.blnStop = false;
  if (folderMode) {
    // Names are shown while listing or scanning, but not in a pass that merely counts the files.
    if (walk.blnListingFilesOnly || (walk.blnScanningFiles && !walk.blnCountingFiles)) {
      engine_.output.OutputToTxb(ShownPath(path) + U" [" + FormatFileSize(path, 2) + U"]" + kLineBreak);
      // A full box ends a listing; a count goes on, its files are simply no
      // longer shown (its report goes to the output file).
      if (engine_.output.blnOutputWindowFull && walk.blnListingFilesOnly) {
        state.blnStop = true;
        return kFileOutputBoxFull;
      }
    }
    // Raised before the file is read, which is why ReadFileLines subtracts 1 when it works out the
    // fraction done.
    ++walk.lngNumFilesDone;
    if (walk.blnCountingFiles && !isDocx && !IsMarkupKind(FileKindOf(GetFileExtension(path, true))))
      walk.lngPlainTextBytes += std::max<std::int64_t>(length, 0);
    // The caption changes for files 1 to 9 and then for 10, 15, 20 and so on, which keeps a large
    // folder from redrawing it for each file.
    if (walk.blnCountingFiles && !walk.blnListingFilesOnly &&
        (walk.lngNumFilesDone % 5 == 0 || walk.lngNumFilesDone < 10))
      engine_.output.SetText(U"Counting files . . . " + IntegerText(walk.lngNumFilesDone));
    engine_.YieldToWindowSystem();
    if (walk.blnScanningFiles) {
      // Starts from the label's present state, so that nothing but the caption changes.
      LabelState bar = labels.Get(StatusLabel::kNumOccurrences);
      bar.caption = FolderProgressBarText(walk.lngNumFilesDone, walk.lngTotalNumFiles);
      labels.Set(StatusLabel::kNumOccurrences, bar);
    }
  }
  // Nothing below runs in a listing or counting pass.
  if (walk.blnListingFilesOnly || walk.blnCountingFiles) return kFileDone;

  // 14-15: prepare the scan.
  boxes.storedClipboardText.clear();
  if (fileMode) {
    // A single file starts with an empty table. In a folder it is not reset here, so that the
    // files add up.
    engine_.ResetPhraseTable();
    state.blnSourceIsFolder = false;
    state.blnStop = false;
    state.fractionRead = 0;
  }
  if (folderMode) state.strCurrentInputFile = path;
  const Text extension = GetFileExtension(path, true);
  // Has to come before ReadFileLines, since the scanner relies on these markers. "docx" gives the
  // kind "None", so extracted text is scanned without mark-up regions.
  SetFileKind(state, extension);
  Run(window.hideInformationLabels);
  // For a document lineEndType is still the initial value at this point and says nothing about its
  // text.
  if (!isDocx) {
    Text caption;
    // The line end comes first: a UTF-8 file with Unix line ends gets the Unix caption, and the
    // UTF-8 one appears with CR LF.
    if (lineEndType == kLineEndLf) caption = U"This is a Unix-type file.";
    else if (lineEndType == kLineEndCr) caption = U"This is a Macintosh-type file.";
    else if (lineEndType == kLineEndCrLf && utf8) caption = U"This is a UTF-8 text file.";
    labels.SetCaption(StatusLabel::kNumWordsExcluded, caption, true);
  }

  std::int16_t result = ReadFileLines(path, lineEndType, utf8, length, isDocx, extension);
  // The two scope guards put back the 7-bit setting and blnScanningFiles on this path.
  if (result != kFileDone) return result;

  // 21.
  if (changed7bit) engine_.settings.chkOnly7bitASCII = saved7bit;
  // Tells the guard that the setting has already been put back.
  changed7bit = false;
  labels.Set(StatusLabel::kTotalNumOccurrences, labels.Get(StatusLabel::kTotalNumOccurrences));
  if (fileMode) {
    labels.SetCaption(StatusLabel::kNumberOfWords, Text(), true);
    walk.blnScanningFiles = false;
  }
  labels.SetCaption(StatusLabel::kTwirler, U" ", true);
  return kFileDone;
}

// Steps 16 to 20: extracting a document's text, then reading the lines into
// the scanner. Unexpected errors end the file in order and give their number.
std::int16_t TextSources::ReadFileLines(const Text& inputPath, std::int16_t lineEndType, bool& utf8,
                                        std::int64_t length, bool isDocx, const Text& extension) {
  RunState& state = engine_.state;
  StatusLabels& labels = engine_.labels;
  FrontEnd& fe = engine_.frontEnd();
  TextFile file;
  // Declared after `file`, so it runs while `file` still exists, on returns and exceptions alike.
  ScopeExit cleanUp([&] {
    engine_.charactersLeftToQueue = 0;
    // Closed before the temporary folder goes, because for a document the open file lies inside
    // it.
    file.Close();
    if (isDocx) DeleteTempFolder(docx);
  });

  try {
    const bool showProgress = walk.blnScanningFiles && length > kProgressFromFileSize;
    if (showProgress) labels.Set(StatusLabel::kTotalNumOccurrences, ProgressBarLabelState(EmptyProgressBarText()));
    // Set anew for each file, so that the state at the end of the previous one does not carry
    // over.
    state.intWithinComment = -1;

    Text readPath = inputPath;
    if (isDocx) {
      // The second preparation; this time the folder stays until cleanUp removes it. A failure
      // shows up below as an empty DocxTempFolder, which can happen if the file has changed since
      // the trial.
      std::int32_t size = PrepareDocx(inputPath, kDocxTempPrefix, true, docx, fe);
      if (walk.blnScanningFiles && size > kProgressFromFileSize)
        labels.Set(StatusLabel::kTotalNumOccurrences, ProgressBarLabelState(EmptyProgressBarText()));
      TextRunHooks hooks;
      hooks.stopFlag = [&] { return state.blnStop; };
      hooks.stopRequested = [&] {
        // Up to 9 seconds into the count a stop is obeyed without a question. From 10 seconds on
        // the user must confirm it, and No clears the stop and lets the extraction continue.
        if (state.lngSecondsElapsed < 10) return true;
        Answer answer = fe.Ask(U"Many different words have been found." + kLineBreak + U"Do you really wish to stop?",
                               U"Stop", QuestionButtons::kYesNo, Answer::kNo, MessageIcon::kQuestion);
        if (answer == Answer::kYes) return true;
        engine_.ClearStop();
        Run(window.restartElapsedTimer);
        return false;
      };
      hooks.showProgress = [&](const Text& caption) {
        LabelState bar = ProgressBarLabelState(caption);
        labels.Set(StatusLabel::kTotalNumOccurrences, bar);
      };
      hooks.yield = [&] { engine_.YieldToWindowSystem(); };
      Text xml;
      std::int32_t extracted = 0;
      Text error = docx.DocxTempFolder.empty() ? Text(U"The document part was not taken out of the file")
                                               : ExtractDocxText(docx, xml, extracted, hooks, fe);
      xml.clear();
      if (!error.empty()) {
        fe.ShowMessage(error + U" when processing " + kLineBreak + inputPath, U"Error", MessageIcon::kExclamation);
        // With the stop set, the opening and the reading loop below are skipped.
        state.blnStop = true;
      } else {
        // For "report.docx" this is "report.txt" inside the temporary folder, whose name already
        // ends in "/".
        readPath = docx.DocxTempFolder + ChangeExtension(GetFileName(inputPath, true), U"txt");
        size_t count = docx.DocxLines.size();
        // count - 1 would wrap around to a huge index if there were no lines, as after a stop.
        Text written = WriteLinesToFile(readPath, docx.DocxLines, 0, count == 0 ? 0 : count - 1, true);
        docx.DocxLines.clear();
        if (!written.empty()) return kFileDocxWriteFailed;
        // From here on the length is that of the extracted text, not of the compressed document,
        // so that progress and fractions fit the file being read.
        length = std::max<std::int64_t>(FileLength(readPath), 0);
        ShowTextSize(static_cast<std::int32_t>(length));
        unsigned char firstByte = 32;
        std::int32_t position = 0;
        double percentage = 0;
        // Nothing is known yet about the text just written, so it is classified for its line ends
        // and encoding as a plain text file would be.
        lineEndType = ClassifyTextFile(readPath, kExaminedBytesLimit, firstByte, position, 1.0, percentage, utf8,
                                       true);
        if (boxes.extractTextFromDocx) {
          // "/a/b.docx" leaves a copy in "/a/extracted_text/b.txt". It is made now because cleanUp
          // deletes the original, and the count does not depend on it.
          Text copyFolder = GetFolderPart(inputPath) + U"extracted_text/";
          if (CreateFolderPath(copyFolder)) CopyFileOver(readPath, copyFolder + GetFileName(readPath));
        }
      }
    }

    if (!state.blnStop) {
      int openError = 0;
      if (!file.Open(readPath, openError)) {
        int number = OpenErrorNumber(openError);
        ReportError(number, T(std::strerror(openError)));
        // The number doubles as the result, which works because it lies above the result codes.
        return static_cast<std::int16_t>(number);
      }
    }
    // A substring test, so "xhtml" and "shtml" count as HTML too.
    const bool html = extension.find(U"htm") != Text::npos;
    bool headDone = false;
    std::int64_t bytesRead = 0;
    Text lastBar;
    std::int64_t lastStep = -1;
    Text line;
    // A kind whose scanning carries nothing from line to line is scanned on
    // all cores.
    const bool scanOnAllCores = engine_.QueuesLines();
    if (!state.blnSourceIsFolder) engine_.ReserveNotedWords(length);
    // The line read before goes on in this one (a piece of a very long line).
    bool goesOn = false;
    while (file.IsOpen()) {
      // Yielding before the test lets a stop requested in the meantime take effect before another
      // line is read.
      engine_.YieldToWindowSystem();
      if (state.blnStop) break;
      // Saved before the next read replaces goesOn: it tells whether this piece continues the
      // previous one.
      const bool continuesLine = goesOn;
      if (!file.ReadNextLine(lineEndType, line)) break;
      goesOn = file.LineGoesOn();
      // Avoids dividing by zero, and by the negative length of a file that could not be measured.
      if (length > 0) {
        const double inFile = std::min(1.0, static_cast<double>(file.Position()) / static_cast<double>(length));
        // In a folder the files before this one count as whole. Halfway through the third of four
        // files this gives (3 - 1 + 0.5) / 4 = 0.625.
        state.fractionRead = state.blnSourceIsFolder && walk.lngTotalNumFiles > 0
                                 ? (walk.lngNumFilesDone - 1 + inFile) / walk.lngTotalNumFiles
                                 : inFile;
      }
      // showProgress was worked out from the size of the .docx itself, so a document is judged
      // again by the length of its text.
      if (showProgress || (isDocx && walk.blnScanningFiles && length > kProgressFromFileSize)) {
        bytesRead += static_cast<std::int64_t>(line.size()) + 2;
        const std::int64_t step = ProgressBarStep(bytesRead, length);
        // The bar's text is built when the step changes, and the label is set when that text
        // differs, so most lines of a large file cost no redrawing.
        if (step != lastStep) {
          lastStep = step;
          Text bar = ProgressBarText(lineEndType, bytesRead, length);
          if (bar != lastBar) {
            labels.Set(StatusLabel::kTotalNumOccurrences, ProgressBarLabelState(bar));
            lastBar = bar;
          }
        }
      }
      // Done once per file, and just when both words stand on the same line. SkipHtmlHead is given
      // the file so that it can read on past this line.
      if (html && !headDone && ContainsIgnoringCase(line, U"<!DOCTYPE") && ContainsIgnoringCase(line, U"HTML")) {
        line = SkipHtmlHead(line, file, lineEndType, utf8);
        headDone = true;
      }
      TrimControls(line);
      // Blank lines reach neither the observer nor the scanner.
      if (line.empty()) continue;
      if (utf8) {
        // Must come before the lower-casing: an accented capital is several characters until it is
        // decoded, and LowerLine works on single ones.
        DecodeUtf8LettersInPlace(line);
        NormalizeUtf8PunctuationInPlace(line);
      }
      // The observer gets the line decoded but with its capitals intact.
      if (engine_.scanObserver()) engine_.scanObserver()->LineRead(line);
      if (!engine_.settings.chkCaseSignificant) LowerLine(line);
      // The pieces of one very long line are not separate lines, so a phrase may run across the
      // point where it was cut.
      const bool phrasesEndBefore = engine_.settings.chkTerminatePhraseAtEndOfLine && !continuesLine;
      state.lngLineNumber = file.LineNumber();
      if (scanOnAllCores) {
        engine_.charactersLeftToQueue = std::max<std::int64_t>(length - file.Position(), 0);
        // The line may be scanned later on another thread, so the phrase ending travels with it
        // instead of being carried out here by ResetPhrases.
        engine_.QueueLine(std::move(line), phrasesEndBefore);
        continue;
      }
      if (phrasesEndBefore) engine_.ResetPhrases();
      engine_.ScanText(line);
    }
    // The lines of a folder's files are scanned on while the next files are
    // read; the folder's walk waits for them at its end.
    if (!state.blnSourceIsFolder) engine_.FinishQueuedLines();
    // The loop ends in the same way at the end of the file and on a failed read; this tells them
    // apart.
    if (file.Failed()) {
      ReportError(kErrorDeviceIo, U"Device I/O error");
      return kErrorDeviceIo;
    }
  } catch (const std::bad_alloc&) {
    ReportError(kErrorOutOfMemory, U"Out of memory");
    return kErrorOutOfMemory;
  }
  return kFileDone;
}

}  // namespace quenlark
