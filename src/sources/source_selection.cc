// Choosing the source of a count, the check that it has text, and taking the
// clipboard's text.
#include <cstdlib>

#include "base/number_format.h"
#include "sources/path_utilities.h"
#include "sources/text_sources.h"

namespace quenlark {

// Names survive a switch because the boxes of the sources not chosen are saved, while the chosen
// box is refilled from its remembered name. kClipboard has no box of its own, so it saves both;
// kNone moves neither. blnWordsGot is dropped in every case, even when `kind` is already the
// source.
void TextSources::SelectSource(SourceKind kind) {
  engine_.state.blnWordsGot = false;
  switch (kind) {
    case SourceKind::kClipboard:
      boxes.rememberedFileName = boxes.inputFile;
      boxes.rememberedFolderName = boxes.folder;
      break;
    case SourceKind::kFile:
      boxes.inputFile = boxes.rememberedFileName;
      boxes.rememberedFolderName = boxes.folder;
      break;
    case SourceKind::kFolder:
      boxes.rememberedFileName = boxes.inputFile;
      boxes.folder = boxes.rememberedFolderName;
      break;
    case SourceKind::kNone: break;
  }
  boxes.source = kind;
}

// The trimmed file name is written back to its box whichever source is chosen. The clipboard and
// file refusals show their message before returning false, so the caller need not add one. kNone
// passes with nothing checked.
bool TextSources::CheckSourceReady(const Text& clipboardText) {
  FrontEnd& fe = engine_.frontEnd();
  boxes.inputFile = TrimBlanks(boxes.inputFile);
  switch (boxes.source) {
    case SourceKind::kClipboard:
      if (!clipboardText.empty()) return true;
      fe.ShowMessage(Catalogue(213), Text(), MessageIcon::kNone);
      return false;
    case SourceKind::kFile:
      if (boxes.inputFile.empty()) {
        fe.ShowMessage(U"Input file not specified!", U"Invalid input", MessageIcon::kExclamation);
        return false;
      }
      // Tested after the empty name, so that a blank box is reported as a missing name and not as
      // an empty file.
      if (FileLength(boxes.inputFile) == 0) {
        fe.ShowMessage(U"Input file is zero-length!", U"Empty file", MessageIcon::kExclamation);
        return false;
      }
      return true;
    case SourceKind::kFolder: return CheckFolderSource();
    case SourceKind::kNone: return true;
  }
  return true;
}

// The output box is emptied before the checks, so a refused text clears it too, whereas
// storedClipboardText changes only once the text has been accepted.
bool TextSources::GetClipboardText(const Text& clipboardText) {
  FrontEnd& fe = engine_.frontEnd();
  engine_.output.ClearOutputBox();
  if (clipboardText.empty()) {
    fe.ShowMessage(Catalogue(213), Text(), MessageIcon::kNone);
    return false;
  }
  // The limit itself is allowed: 100,000 characters pass and 100,001 are refused.
  if (clipboardText.size() > static_cast<size_t>(lngClipboardLimit)) {
    fe.ShowMessage(U"There are " + GroupedInteger(static_cast<long long>(clipboardText.size())) +
                       U" characters in the text on the clipboard." + kLineBreak + U"The maximum permitted is " +
                       GroupedInteger(lngClipboardLimit) + U".  If possible," + kLineBreak +
                       U"count word frequencies for this text using an input file.",
                   U"Too much clipboard text", MessageIcon::kNone);
    return false;
  }
  boxes.storedClipboardText = clipboardText;
  // Hooks may be empty, and calling an empty std::function throws, hence the test.
  if (window.hideStatusLabels) window.hideStatusLabels();
  engine_.state.blnWordsGot = false;
  return true;
}

// An empty box is not reported, and blnWordsGot is dropped even when the name has not changed.
void TextSources::InputBoxLostFocus() {
  boxes.inputFile = TrimBlanks(boxes.inputFile);
  if (!boxes.inputFile.empty()) {
    std::int16_t code = CheckInputFileName(boxes.inputFile);
    if (code > 0) ReportInputFileProblem(code);
  }
  engine_.state.blnWordsGot = false;
}

void TextSources::ClearInputFile() {
  boxes.inputFile.clear();
  engine_.labels.SetCaption(StatusLabel::kFilesize, Text(), false);
  engine_.labels.SetCaption(StatusLabel::kXmlSize, Text(), false);
}

void TextSources::InputFileChosen(const Text& path) {
  engine_.state.blnWordsGot = false;
  engine_.labels.SetCaption(StatusLabel::kTimeElapsed, Text(), false);
  engine_.labels.SetCaption(StatusLabel::kFilesize, Text(), false);
  engine_.labels.SetCaption(StatusLabel::kXmlSize, Text(), false);
  boxes.inputFile = path;
  engine_.output.ClearOutputBox();
  // Called for the size labels it refreshes, so it must come after they are blanked above; its
  // result is not used, and a problem with the name is not reported here.
  CheckInputFileName(path);
  boxes.source = SourceKind::kFile;
}

void TextSources::FolderChosen(const Text& folder) {
  boxes.folder = folder;
  engine_.output.ClearOutputBox();
  engine_.state.blnWordsGot = false;
  engine_.labels.SetCaption(StatusLabel::kTimeElapsed, Text(), false);
  boxes.disableOutputToFile = true;
}

void TextSources::FolderBoxLostFocus() {
  boxes.folder = TrimBlanks(boxes.folder);
  if (!boxes.folder.empty() && !IsDirectory(boxes.folder))
    engine_.frontEnd().ShowMessage(Catalogue(48), U"Error", MessageIcon::kExclamation);
}

// The && keeps a blank folder name from being counted. When subfolders are possible,
// includeSubfolders stays as it was; the box is never ticked here.
bool TextSources::UpdateSubfolderBox() {
  bool possible = !TrimBlanks(boxes.folder).empty() && CountSubfolders(TrimBlanks(boxes.folder)) > 0;
  if (!possible) boxes.includeSubfolders = false;
  return possible;
}

// The viewers form the outer loop, so their order outranks the order of PATH: with xclipboard in
// the first folder and copyq in the second, copyq is returned.
Text FindClipboardViewer() {
  static const char* kViewers[] = {"copyq", "diodon", "gpaste-client", "clipit", "parcellite", "xclipboard"};
  const char* pathVariable = std::getenv("PATH");
  if (!pathVariable) return Text();
  std::string paths = pathVariable;
  for (const char* viewer : kViewers) {
    size_t start = 0;
    // For "/a:/b" the starts are 0 and 3; the last entry ends at size 5, which makes start 6 and
    // ends the loop. Empty entries are skipped.
    while (start <= paths.size()) {
      size_t end = paths.find(':', start);
      if (end == std::string::npos) end = paths.size();
      std::string folder = paths.substr(start, end - start);
      if (!folder.empty()) {
        Text candidate = PathToText(std::filesystem::path(folder) / viewer);
        std::error_code ec;
        auto status = std::filesystem::status(TextToPath(candidate), ec);
        // Only the execute bit for others counts, so a program that just its owner or group may
        // run is passed over.
        if (!ec && std::filesystem::is_regular_file(status) &&
            (status.permissions() & std::filesystem::perms::others_exec) != std::filesystem::perms::none)
          return candidate;
      }
      start = end + 1;
    }
  }
  return Text();
}

}  // namespace quenlark
