// The text sources of a count: one file (DoItFromFile) and a folder of files
// (DoItFromFolder and its walk), with the checks that precede them, the
// clipboard's checks and the remembered source names. The main window's
// source controls are modelled in SourceBoxes; what the sources do to the
// rest of the window goes through SourceWindowHooks, and messages, questions
// and labels through the engine's front end.
//
// A count command (or a test) fills `boxes`, and the engine's settings, then
// calls DoItFromFile in single-file mode or DoItFromFolder in folder mode,
// and afterwards runs the engine's completion.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "base/message_catalogue.h"
#include "base/text.h"
#include "engine/count_engine.h"
#include "sources/docx_document.h"
#include "sources/file_patterns.h"

namespace quenlark {

enum class SourceKind { kNone, kClipboard, kFile, kFolder };

// Results of DoItFromFile besides 0 (read, stopped, listed, tallied or
// passed over) and the numbers of unexpected errors.
enum FileResult : std::int16_t {
  kFileDone = 0,
  kFileInvalidName = 1,    // the name ends in "/"
  kFileNotFound = 2,
  kFileEmpty = 3,          // no name, or zero length
  kFileIsOutputFile = 4,
  kFileCancelled = 5,      // at the large-input question
  kFileNotText = 6,
  kFileCannotOpen = 11,
  kFileOutputBoxFull = 12,
  kFileDocxFailed = 13,
  kFileDocxWriteFailed = 14,
  kFileNotRegular = 15,    // a folder, a device or a pipe: nothing is read from it
};

// The results of a single-file count that ReportInputFileProblem has a
// message for: the name and the file were refused before anything was read.
inline bool IsInputFileProblem(std::int16_t code) {
  return (code >= kFileInvalidName && code <= kFileIsOutputFile) || code == kFileNotRegular;
}

inline constexpr std::int32_t kLargeInputFileSize = 200000;
inline constexpr std::int32_t kProgressFromFileSize = 10240;
inline constexpr std::int32_t lngClipboardLimit = 100000;
// Folder names longer than this are abbreviated to "{Folder}" in listings.
inline constexpr size_t kFolderAbbreviationFrom = 13;

// The main window's source controls as the sources see them.
struct SourceBoxes {
  SourceKind source = SourceKind::kFile;  // optOnClipboard, optInFile, optFolder
  Text inputFile;                         // txbFile(0)
  Text outputFile;                        // txbFile(1)
  bool disableOutputToFile = false;       // chkDisableOutputToFile
  Text folder;                            // txbFolder
  bool includeSubfolders = false;         // chkIncludeSubfolders
  bool extractTextFromDocx = false;       // chkExtractTextFromDocx (settings window)
  bool inputFileBoxVisible = true;
  // A folder of several files needs an output file, since the window's box
  // may not hold the result. The command line prints the whole listing and
  // turns this off.
  bool requireOutputFileForManyFiles = true;

  // Remembered across switches of the source.
  Text rememberedFileName;
  Text rememberedFolderName;
  // The clipboard text taken for the current count.
  Text storedClipboardText;
};

// The run state of a folder walk, read by the listing and the output file.
struct FolderWalkState {
  bool blnListingFilesOnly = false;
  bool blnCountingFiles = false;
  bool blnScanningFiles = false;
  std::int32_t lngNumFilesDone = 0;
  std::int32_t lngTotalNumFiles = 0;
  // Bytes of the tallied files read as they are (not mark-up or .docx),
  // about the text the scanning pass notes words of: room is made for them.
  std::int64_t lngPlainTextBytes = 0;
  std::int16_t intNumFolders = 0;  // folders visited, the chosen one included
  FilePatterns patterns;
};

// Main-window operations the sources ask for. Every hook may be empty.
struct SourceWindowHooks {
  std::function<void(const Text&)> setCountButtonCaption;
  std::function<void()> refreshWindow;
  // Hides the status labels of the main window.
  std::function<void()> hideStatusLabels;
  // Hides the four informational labels at the foot of the window.
  std::function<void()> hideInformationLabels;
  // The output element of the file button: lets the user choose an output
  // file, which it writes into the output-file box.
  std::function<void()> chooseOutputFile;
  std::function<void()> enterCountingState;
  std::function<void()> restoreNormalState;
  std::function<void()> stopElapsedTimer;
  std::function<void()> restartElapsedTimer;
  // The common report of unexpected errors; when empty, a message "At
  // <procedure> error #<n>." with the description is shown.
  std::function<void(int number, const Text& description, const Text& procedure)> errorReport;
};

class TextSources {
 public:
  TextSources(CountEngine& engine, const MessageCatalogue* catalogue = nullptr);

  SourceBoxes boxes;
  FolderWalkState walk;
  DocxState docx;
  SourceWindowHooks window;

  // --- One file ----------------------------------------------------------
  // Validates, classifies and reads the file named in the input box into the
  // engine (FileResult or an error number). In folder mode unsuitable files
  // are passed over silently and the pass flags decide whether the file is
  // only listed, tallied or read.
  std::int16_t DoItFromFile();
  // The message for the results of IsInputFileProblem.
  void ReportInputFileProblem(std::int16_t code);
  // 0 when the file is usable, 1 when the path ends in "/", 2 when it does
  // not exist, 3 when it is empty, kFileNotRegular when something other than
  // a file is there (only its status is read, so a pipe is never opened);
  // refreshes the size labels.
  std::int16_t CheckInputFileName(const Text& path);
  void ShowFileSize();
  void ShowTextSize(std::int32_t characters);

  // --- A folder ------------------------------------------------------------
  // The checks of the folder and the output file before a folder count.
  bool CheckFolderSource();
  // Tallies the accepted files, then (unless only listing) scans them.
  // True when the scanning pass has run, also when it was stopped.
  bool DoItFromFolder();
  // Walks one folder: its files in name order, then its subfolders.
  void ScanFolder(const Text& folder);
  // "List files to be scanned".
  void ListFilesToBeScanned();
  // The folder progress bar after `done` of `total` files.
  static Text FolderProgressBarText(std::int32_t done, std::int32_t total);
  // The full path of a file of the folder walk, and the path as listings
  // show it (with "{Folder}" for a long folder name).
  Text FolderFilePath(const Text& folder, const Text& name) const;
  Text ShownPath(const Text& path) const;

  // --- Choosing a source, the clipboard -----------------------------------
  // What choosing a source does to the remembered names and the results.
  void SelectSource(SourceKind kind);
  // Whether the chosen source has text (run before anything else).
  bool CheckSourceReady(const Text& clipboardText);
  // Takes the clipboard's text for the count, within the limit.
  bool GetClipboardText(const Text& clipboardText);

  // --- The input and folder boxes ----------------------------------------
  // Leaving the input box: trims it and reports a name that cannot be
  // counted at once.
  void InputBoxLostFocus();
  // The input side's clear button: empties the box and the size labels.
  void ClearInputFile();
  // A file chosen in the input file dialog: it becomes the single-file
  // source, the output box is emptied and the size labels show it.
  void InputFileChosen(const Text& path);
  // A folder chosen in the folder dialog: it becomes the folder to count,
  // and the output file is switched off.
  void FolderChosen(const Text& folder);
  // Leaving the folder box: trims it and reports a folder that does not
  // exist.
  void FolderBoxLostFocus();
  // Whether "Include subfolders" can be ticked: only for a folder that has
  // subfolders. When it cannot, the box is also unticked.
  bool UpdateSubfolderBox();

 private:
  Text Catalogue(int n) const;
  void ReportError(int number, const Text& description);
  std::int16_t ReadFileLines(const Text& path, std::int16_t lineEndType, bool& utf8, std::int64_t length,
                             bool isDocx, const Text& extension);
  void EndWithinFileProgress();
  // Each pass classifies a folder's files on all cores as it comes to the
  // folder, before it goes through them one by one; the classifications
  // are kept only while it does.
  struct Classified {
    std::int16_t code = 0;
    unsigned char firstAnomalousByte = 32;
    std::int32_t position = 0;
    double percentage = 0;
    bool utf8 = false;
  };
  void ClassifyAhead(const std::vector<Text>& paths);
  std::int16_t ClassifyFile(const Text& path, unsigned char& firstAnomalousByte, std::int32_t& position,
                            double& percentage, bool& utf8);
  std::unordered_map<Text, Classified> classifiedAhead_;

  CountEngine& engine_;
  const MessageCatalogue* catalogue_;
};

// The path of the first clipboard manager found on PATH (copyq, diodon,
// xclipboard, ...), or empty when there is none.
Text FindClipboardViewer();

}  // namespace quenlark
