#include "cli/reference_source.h"

#include <filesystem>
#include <fstream>

#include "sources/path_utilities.h"

namespace quenlark::cli {
namespace {

Text ReferencePath(const CliRequest& request) {
  return TrimBlanks(DecodeUtf8(request.referenceFile ? *request.referenceFile : *request.referenceFolder));
}

// "Invalid reference: PATH: problem", one line of standard error.
bool Refuse(FrontEnd& frontEnd, const Text& path, const Text& problem) {
  frontEnd.ShowMessage(path + U": " + problem, U"Invalid reference", MessageIcon::kExclamation);
  return false;
}

bool CheckReferenceFile(const Text& path, const SettingsModel& model, FrontEnd& fe) {
  if (!FileExists(path))
    return Refuse(fe, path, PathExists(path) ? U"Not a regular file" : U"File does not exist");
  if (FileLength(path) == 0) return Refuse(fe, path, U"File is zero-length");
  // Only the file's status has been read so far; a file without read
  // permission would otherwise count as a reference of no words.
  std::ifstream in(TextToPath(path), std::ios::binary);
  if (!in || in.get() == std::char_traits<char>::eof()) return Refuse(fe, path, U"File cannot be read");
  const Text output = TrimBlanks(model.txbOutputFile);
  if (!model.chkDisableOutputToFile && !output.empty() && SamePath(output, path))
    return Refuse(fe, path, U"The reference cannot be the output file, which the count writes first");
  return true;
}

// Tells what the folder checks of a count say about the reference folder,
// naming it, as the problems of the reference.
class ReferenceFolderFrontEnd : public FrontEnd {
 public:
  ReferenceFolderFrontEnd(FrontEnd& caller, const Text& folder) : caller_(caller), folder_(folder) {}
  void ShowMessage(const Text& text, const Text&, MessageIcon) override {
    Text problem = text;
    if (!problem.empty() && problem.back() == U'.') problem.pop_back();
    Refuse(caller_, folder_, problem);
  }
  Answer Ask(const Text&, const Text&, QuestionButtons, Answer defaultAnswer, MessageIcon) override {
    return defaultAnswer;
  }
  void Yield() override {}
  bool StopRequested() const override { return false; }
  void LabelChanged(StatusLabel, const LabelState&) override {}
  void OutputChanged(bool) override {}

 private:
  FrontEnd& caller_;
  const Text& folder_;
};

// The folder checks of a count, with the reference in the folder box: it
// exists, holds a file (without subfolders), and the output file, which the
// count writes first, is not among its files.
bool CheckReferenceFolder(const Text& path, const SettingsModel& model, FrontEnd& fe) {
  ReferenceFolderFrontEnd told(fe, path);
  CountEngine scratch(told);
  TextSources sources(scratch);
  sources.boxes.folder = path;
  sources.boxes.includeSubfolders = model.chkIncludeSubfolders;
  sources.boxes.outputFile = model.txbOutputFile;
  sources.boxes.disableOutputToFile = model.chkDisableOutputToFile;
  if (!sources.CheckFolderSource()) return false;
  std::error_code error;
  std::filesystem::directory_iterator entries(TextToPath(path), error);
  if (error) return Refuse(fe, path, U"Folder cannot be read");
  return true;
}

}  // namespace

bool CheckReference(const CliRequest& request, const SettingsModel& model, FrontEnd& frontEnd) {
  const Text path = ReferencePath(request);
  return request.referenceFile ? CheckReferenceFile(path, model, frontEnd)
                               : CheckReferenceFolder(path, model, frontEnd);
}

CountedSource ReferenceSource(const CliRequest& request, const CountSession& session) {
  CountedSource reference = CountedSourceOf(session);
  SourceBoxes& boxes = reference.boxes;
  boxes.storedClipboardText.clear();
  if (request.referenceFile) {
    boxes.source = SourceKind::kFile;
    boxes.inputFile = ReferencePath(request);
  } else {
    boxes.source = SourceKind::kFolder;
    boxes.folder = ReferencePath(request);
  }
  return reference;
}

}  // namespace quenlark::cli
