// Counting a word-processor document (.docx): its main document part
// "word/document.xml" is taken out of the ZIP container into a temporary
// folder, its text runs are extracted into lines, and the lines are written
// to a text file that is then read like any other text file.
//
// Order for one document: PrepareDocx (trial), DeleteTempFolder, PrepareDocx,
// ExtractDocxText, WriteLinesToFile into the temporary folder, the count of
// that file, DeleteTempFolder.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/text.h"
#include "engine/front_end.h"

namespace quenlark {

inline constexpr std::int32_t kDocxSizeLimit = 20971520;    // 20 MiB: refused above
inline constexpr std::int32_t kDocxSizeWarning = 10485760;  // 10 MiB: asked about above
inline constexpr const char32_t* kDocxTempPrefix = U"ZOVA";
inline constexpr const char* kDocumentPartName = "word/document.xml";

// Results of PrepareDocx below 0 (0 or more is the document part's size).
enum PrepareDocxCode : std::int32_t {
  kPrepareNoTempFolder = -1,
  kPrepareTooBig = -4,
  kPrepareDeclined = -5,
  kPrepareUnzipFailed = -6,
};

// The state of the document being counted.
struct DocxState {
  // The temporary folder, ending in "/"; empty when there is none.
  Text DocxTempFolder;
  // The text runs of the document, in document order, already decoded.
  std::vector<Text> DocxLines;
  // Why the last unzip failed, for the message naming the file.
  Text unzipFailure;
  std::int32_t sizeLimit = kDocxSizeLimit;
  std::int32_t sizeWarning = kDocxSizeWarning;
};

// 1 when the file starts with the ZIP signature "PK" 3 4, 0 when not, -1
// when the file does not exist, -2 when it is shorter than 16 bytes or
// cannot be read.
int HasZipSignature(const Text& path);
// A .docx extension and a ZIP signature.
bool IsDocxFile(const Text& path);

// Makes a new temporary folder "<temp base>/<prefix>NNN" (NNN from 001 to
// 999, the first free one) with one atomic mkdir, mode 0700. Returns its
// path, ending in "/" when `trailingSlash` is set, or empty when none can
// be made.
Text CreateTempFolder(const Text& prefix, bool trailingSlash);

// Unzips the document part of the .docx at `path` into a new temporary
// folder (DocxTempFolder) and checks its size against the limits, before and
// while inflating, so that a document can never fill the disk or memory.
// Above the warning size, when `askForBigFiles` is set, asks the "Big file"
// question. Returns the size, or a PrepareDocxCode; on failure the
// temporary folder is gone again.
std::int32_t PrepareDocx(const Text& path, const Text& prefix, bool askForBigFiles,
                         DocxState& docx, FrontEnd& frontEnd);

// What the extraction of text runs needs from the count around it.
struct TextRunHooks {
  // Called when a stop has been requested; true to stop extracting.
  std::function<bool()> stopRequested;
  // Whether a stop has been requested (blnStop).
  std::function<bool()> stopFlag;
  // Shows the extraction progress bar (large documents only).
  std::function<void(const Text&)> showProgress;
  std::function<void()> yield;
};

// The text runs of a document part (each byte one character), as lines
// ready to be written with WriteLinesToFile; adds their lengths to
// `totalSize`.
std::vector<Text> ExtractTextRuns(const Text& xml, std::int32_t& totalSize, const TextRunHooks& hooks);

// The extraction progress caption for position p0 in a part of `length`.
Text ExtractionProgressCaption(std::int64_t p0, std::int64_t length);

// Reads the unzipped document part into `xml`, deletes it and its "word"
// folder (reporting a failed deletion), and fills DocxLines; empties them
// when a stop was requested. Returns an empty text, or the description of
// the error that stopped it.
Text ExtractDocxText(DocxState& docx, Text& xml, std::int32_t& size, const TextRunHooks& hooks,
                     FrontEnd& frontEnd);

// Writes lines [first, last] to a new file in Windows-1252. With `joining`,
// a line ends (CR LF) only after an entry that ends in a period, so text runs
// that split a word join up again and lines end after sentences; otherwise
// every entry is a line. Returns an empty text or an error description.
Text WriteLinesToFile(const Text& path, const std::vector<Text>& lines, size_t first, size_t last,
                      bool joining);

// Deletes DocxTempFolder and everything in it, when it exists, never
// following a symbolic link out of it.
void DeleteTempFolder(DocxState& docx);
// Deletes leftover temporary folders "<temp base>/ZOVA000" to "ZOVA999" that
// are real folders belonging to this user.
void CleanUpTempFolders();

// Copies a file, replacing the destination. False on failure.
bool CopyFileOver(const Text& source, const Text& destination);

}  // namespace quenlark
