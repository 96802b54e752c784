// Counting a folder of files: the checks, the tallying and scanning passes,
// the walk, the listing of the files to be scanned and the progress bar.
#include <algorithm>
#include <cmath>
#include <system_error>

#include "base/scope_exit.h"
#include "engine/count_driver.h"
#include "sources/path_utilities.h"
#include "sources/text_sources.h"

namespace quenlark {
namespace fs = std::filesystem;

namespace {

// The window's hooks are optional; calling an empty std::function would throw.
void Run(const std::function<void()>& hook) {
  if (hook) hook();
}

// "1 file in 1 folder", "12 files in 3 folders".
Text FilesInFolders(std::int32_t files, std::int32_t folders) {
  return IntegerText(files) + (files == 1 ? U" file" : U" files") + U" in " + IntegerText(folders) +
         (folders == 1 ? U" folder" : U" folders");
}

Text WithoutTrailingSlashes(Text path) {
  while (path.size() > 1 && path.back() == U'/') path.pop_back();
  return path;
}

// Whether `inner` is `outer` or lies below it, comparing the folders the
// paths lead to (the exact texts first).
bool IsSameOrBelow(const Text& inner, const Text& outer) {
  // Without its trailing slashes "/a/b/" equals "/a/b", and the boundary test further down can
  // expect a slash right after the outer path. A lone "/" is kept.
  Text a = WithoutTrailingSlashes(inner), b = WithoutTrailingSlashes(outer);
  if (a == b) return true;
  std::error_code ec1, ec2;
  // Resolving both paths lets a symbolic link or a ".." leading into the folder be noticed. The
  // weak form also accepts a path whose last parts do not exist yet.
  fs::path innerPath = fs::weakly_canonical(TextToPath(a), ec1);
  fs::path outerPath = fs::weakly_canonical(TextToPath(b), ec2);
  if (ec1 || ec2) {
    // When a path cannot be resolved the texts decide. The character after the prefix must be a
    // slash, so "/a/bc" is not below "/a/b"; for "/" the prefix itself already ends in one.
    return a.size() > b.size() && a.compare(0, b.size(), b) == 0 && (b == U"/" || a[b.size()] == U'/');
  }
  // The paths are compared name by name, not character by character. If all of the outer path's
  // names are used up without a difference, the inner path begins with them.
  auto mismatch = std::mismatch(outerPath.begin(), outerPath.end(), innerPath.begin(), innerPath.end());
  return mismatch.first == outerPath.end();
}

// The folder bar looks like the within-file bar: fixed pitch, bold, left.
LabelState FolderBarLabel(const Text& caption) {
  return ProgressBarLabelState(caption);
}

}  // namespace

Text TextSources::FolderProgressBarText(std::int32_t done, std::int32_t total) {
  const int w = intProgressBarWidth;
  // With a width of 20, 1 file of 8 is 2.5 steps and rounds to 2, drawn as one "-", the ">" and 18
  // blanks. A total of 0 gives a full bar.
  long n = total <= 0 ? w : std::lrint(static_cast<double>(w) * done / total);  // halves to even
  // Without this limit, more files done than tallied would make w - n negative, which as a string
  // length is enormous.
  if (n > w) n = w;
  if (n >= 2) return U"[" + Text(n - 1, U'-') + U">" + Text(w - n, U' ') + U"]";
  return U"[>" + Text(w - 1, U' ') + U"]";
}

Text TextSources::FolderFilePath(const Text& folder, const Text& name) const {
  // Only a folder text that ends in a slash, such as "/", goes without the added one.
  if (!folder.empty() && folder.back() == U'/') return folder + name;
  return folder + U"/" + name;
}

Text TextSources::ShownPath(const Text& path) const {
  // Uses the same length limit as the legend line in ListFilesToBeScanned, so a listing that
  // shortens paths also says what {Folder} stands for.
  Text folder = TrimBlanks(boxes.folder);
  if (folder.size() > kFolderAbbreviationFrom && path.compare(0, folder.size(), folder) == 0)
    return U"{Folder}" + path.substr(folder.size());
  return path;
}

// Checks run from the cheapest to the most specific, and the first failure shows its message and
// ends them. The trimmed folder and output file are written back to the boxes, so the walk later
// starts from the trimmed text.
bool TextSources::CheckFolderSource() {
  FrontEnd& fe = engine_.frontEnd();
  boxes.folder = TrimBlanks(boxes.folder);
  if (boxes.folder.empty()) {
    fe.ShowMessage(U"Folder not specified.", U"Error", MessageIcon::kExclamation);
    return false;
  }
  if (!IsDirectory(boxes.folder)) {
    fe.ShowMessage(U"Folder does not exist", U"Invalid input", MessageIcon::kExclamation);
    return false;
  }
  // With subfolders included an empty top folder is no reason to refuse, as files may lie deeper.
  // The file patterns play no part in this count.
  if (!boxes.includeSubfolders && CountFilesInFolder(boxes.folder, U"*.*") == 0) {
    fe.ShowMessage(U"Folder contains no files.", U"Nothing to do", MessageIcon::kInformation);
    return false;
  }
  boxes.outputFile = TrimBlanks(boxes.outputFile);
  if (!boxes.outputFile.empty() && !boxes.disableOutputToFile) {
    Text outputFolder = GetFolderPart(boxes.outputFile);
    // The output file must not lie where the walk would come upon it. Without subfolders that is
    // only the folder itself, so an output file in a subfolder is accepted.
    bool inside = boxes.includeSubfolders
                      ? IsSameOrBelow(outputFolder, boxes.folder)
                      : !outputFolder.empty() && SamePath(WithoutTrailingSlashes(outputFolder),
                                                         WithoutTrailingSlashes(boxes.folder));
    if (inside) {
      fe.ShowMessage(U"The output file cannot be in the folder or a subfolder.", U"Invalid output file",
                     MessageIcon::kInformation);
      return false;
    }
  }
  return true;
}

// Walks the folder twice with ScanFolder: first to tally, then to scan, with the flags in `walk`
// telling the passes apart. Returns true only once the scanning pass has run, even if it was
// stopped part way, so a caller must look at blnStop for that. A failed check, a stop during the
// tally, a listing and the output file question all return false.
bool TextSources::DoItFromFolder() {
  RunState& state = engine_.state;
  FrontEnd& fe = engine_.frontEnd();
  OutputBox& output = engine_.output;
  if (!CheckFolderSource()) return false;
  if (window.setCountButtonCaption) window.setCountButtonCaption(Catalogue(25));
  state.blnStop = false;
  Run(window.enterCountingState);

  // The tallying pass.
  walk.lngNumFilesDone = 0;
  walk.lngPlainTextBytes = 0;
  walk.blnCountingFiles = true;
  // Starts at 1 for the chosen folder itself, since ScanFolder adds one only for subfolders.
  walk.intNumFolders = 1;
  ScanFolder(boxes.folder);
  // Kept apart because the scanning pass starts lngNumFilesDone again from 0.
  walk.lngTotalNumFiles = walk.lngNumFilesDone;
  walk.blnCountingFiles = false;
  // A listing's lines are already in the output box and must survive; otherwise the box holds just
  // the "Counting files" note.
  if (!walk.blnListingFilesOnly) output.ClearOutputBox();

  if (state.blnStop) {
    if (!output.empty()) output.OutputToTxb(kLineBreak);
    output.OutputToTxb(U"Stopped while counting files (so far: " +
                       FilesInFolders(walk.lngNumFilesDone, walk.intNumFolders) + U")." + kLineBreak);
    return false;
  }
  if (walk.blnListingFilesOnly) {
    if (walk.lngNumFilesDone > 0)
      output.OutputToTxb(kLineBreak + FilesInFolders(walk.lngNumFilesDone, walk.intNumFolders) +
                         U" will be scanned." + kLineBreak);
    else
      output.OutputToTxb(U"No files will be scanned." + kLineBreak);
    return false;
  }
  // One file in one folder passes; two files, or one file with a subfolder walked, bring up the
  // question. Either answer ends this run, so the count has to be started again after a file is
  // chosen.
  if (boxes.requireOutputFileForManyFiles && boxes.outputFile.empty() && (walk.intNumFolders > 1 || walk.lngTotalNumFiles > 1)) {
    Answer answer = fe.Ask(U"When scanning multiple files or folders" + kLineBreak +
                               U"you must specify an output file in case" + kLineBreak +
                               U"the text window will not hold the result.",
                           U"Multiple files/folders", QuestionButtons::kOkCancel, Answer::kOk,
                           MessageIcon::kExclamation);
    if (answer == Answer::kOk) Run(window.chooseOutputFile);
    return false;
  }

  // The scanning pass.
  walk.lngNumFilesDone = 0;
  walk.intNumFolders = 1;
  state.blnSourceIsFolder = true;
  state.lngCurrentFileNumber = 0;
  state.fractionRead = 0;
  engine_.ResetPhraseTable();
  // The byte total comes from the tallying pass, so this must follow that pass and precede the
  // second walk.
  engine_.ReserveNotedWords(walk.lngPlainTextBytes);
  state.blnStop = false;
  Run(window.hideInformationLabels);
  engine_.labels.Set(StatusLabel::kNumOccurrences, FolderBarLabel(U"[" + Text(intProgressBarWidth, U' ') + U"]"));
  walk.blnScanningFiles = true;
  ScanFolder(boxes.folder);
  // The files' lines may still be being scanned on other cores.
  engine_.FinishQueuedLines();
  walk.blnScanningFiles = false;
  EndWithinFileProgress();
  // Takes back the bar's look, which the label was given before the walk.
  LabelState restored;
  restored.visible = true;
  restored.alignment = LabelAlignment::kRight;
  engine_.labels.Set(StatusLabel::kNumOccurrences, restored);
  return true;
}

// Handles one folder's own files first and then calls itself for each subfolder, depth first. Both
// passes and the listing use it. A stop is tested after each file and each subfolder, so it
// unwinds through all levels of the recursion.
void TextSources::ScanFolder(const Text& folder) {
  RunState& state = engine_.state;
  // Returning here also leaves out everything below, because subfolders are reached only through
  // their parent.
  if (FolderIsExcluded(folder, walk.patterns)) return;
  // Updated on entering a folder: with 1 to 9 files done every time, later only at multiples of 5,
  // so 15 shows and 12 does not. SetText replaces the box's text, which would wipe out a listing.
  if (walk.blnCountingFiles && !walk.blnListingFilesOnly && walk.lngNumFilesDone > 0 &&
      (walk.lngNumFilesDone % 5 == 0 || walk.lngNumFilesDone < 10))
    engine_.output.SetText(U"Counting files . . . " + IntegerText(walk.lngNumFilesDone));

  FolderListing listing = ListFolder(TextToPath(folder));
  std::vector<Text> paths;
  for (const fs::path& file : listing.files) {
    // The path is built from the folder's text rather than the listed path, so it begins with
    // exactly the text that ShownPath looks for.
    Text path = FolderFilePath(folder, PathToText(file.filename()));
    if (FileMatchesPatterns(path, walk.patterns)) paths.push_back(std::move(path));
  }
  // Each pass classifies the folder's files afresh, as they may have
  // changed since the tally; the classifications go when the walk leaves
  // the folder, however it does.
  ClassifyAhead(paths);
  ScopeExit forgetClassified([this] { classifiedAhead_.clear(); });
  for (const Text& path : paths) {
    // DoItFromFile has no parameters; the file's path goes into the input box, replacing what
    // stood there.
    boxes.inputFile = path;
    boxes.inputFileBoxVisible = true;
    engine_.labels.SetVisible(StatusLabel::kFile, true);
    engine_.labels.SetVisible(StatusLabel::kFilesize, true);
    engine_.labels.SetVisible(StatusLabel::kXmlSize, true);
    DoItFromFile();
    if (walk.blnScanningFiles) EndWithinFileProgress();
    if (state.blnStop) return;
  }
  if (!boxes.includeSubfolders) return;
  for (const fs::path& sub : listing.subfolders) {
    Text subfolder = FolderFilePath(folder, PathToText(sub.filename()));
    // The whole path is tested, not just the name, so if the chosen folder's own path holds this
    // text, none of its subfolders is entered.
    if (ToLower(subfolder).find(U"recycle.bin") != Text::npos) continue;
    ++walk.intNumFolders;
    ScanFolder(subfolder);
    // Gives the window system a turn before the stop flag is tested, so that a request made
    // meanwhile can take effect.
    engine_.YieldToWindowSystem();
    if (state.blnStop) break;
  }
}

// Runs DoItFromFolder with blnListingFilesOnly set, so that it ends after the tallying pass. Its
// result is ignored, being false in this mode whatever happens.
void TextSources::ListFilesToBeScanned() {
  Run(window.hideStatusLabels);
  engine_.output.ClearOutputBox();
  Text folder = TrimBlanks(boxes.folder);
  if (folder.size() > kFolderAbbreviationFrom)
    engine_.output.OutputToTxb(U"{Folder} = " + folder + kLineBreak + kLineBreak);
  walk.blnListingFilesOnly = true;
  Run(window.enterCountingState);
  engine_.state.blnReadingWords = false;
  // The note is a function so that it gives the tallies at the moment it is asked for. It is taken
  // away after the walk, or it would stay attached to later output.
  engine_.output.fullBoxNote = [this] {
    boxes.inputFile.clear();
    return kLineBreak + kLineBreak + U"To this point: " + FilesInFolders(walk.lngNumFilesDone, walk.intNumFolders);
  };
  DoItFromFolder();
  engine_.output.fullBoxNote = nullptr;
  // Left set, this would make the next real count end after its tally.
  walk.blnListingFilesOnly = false;
  CleanUpTempFolders();
  Run(window.restoreNormalState);
  boxes.inputFileBoxVisible = false;
  engine_.labels.SetVisible(StatusLabel::kFile, false);
  engine_.labels.SetVisible(StatusLabel::kFilesize, false);
  engine_.labels.SetVisible(StatusLabel::kXmlSize, false);
}

}  // namespace quenlark
