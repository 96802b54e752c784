#include "cli/partial_counts.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/count_driver.h"
#include "engine/phrase_run_file.h"
#include "engine/phrase_run_merge.h"
#include "report/output_file_writer.h"
#include "sources/docx_document.h"
#include "sources/file_patterns.h"
#include "sources/text_classification.h"
#include "sources/path_utilities.h"
#include "wordlists/extra_words.h"

namespace quenlark::cli {
namespace {

// The files of the folder in the order the count scans them, and the
// folders it visits: the count's own walk, without reading a file.
struct FolderWalk {
  std::vector<Text> files;
  int32_t folders = 1;
};

void WalkFolder(const TextSources& sources, const Text& folder, FolderWalk& walk) {
  const FilePatterns& patterns = sources.walk.patterns;
  if (FolderIsExcluded(folder, patterns)) return;
  FolderListing listing = ListFolder(TextToPath(folder));
  for (const std::filesystem::path& file : listing.files) {
    Text path = sources.FolderFilePath(folder, PathToText(file.filename()));
    if (FileMatchesPatterns(path, patterns)) walk.files.push_back(path);
  }
  if (!sources.boxes.includeSubfolders) return;
  for (const std::filesystem::path& sub : listing.subfolders) {
    Text subfolder = sources.FolderFilePath(folder, PathToText(sub.filename()));
    if (ToLower(subfolder).find(U"recycle.bin") != Text::npos) continue;
    ++walk.folders;
    WalkFolder(sources, subfolder, walk);
  }
}

FolderWalk WalkOf(CountSession& session) {
  FolderWalk walk;
  WalkFolder(session.sources, TrimBlanks(session.sources.boxes.folder), walk);
  return walk;
}

void Complain(FrontEnd& frontEnd, const Text& message) {
  frontEnd.ShowMessage(message, T("Partial counts"), MessageIcon::kExclamation);
}

// What a partial table knows besides its phrases, one fact a line, fields
// split by tabs: the source ("source", "folder" or "file", its path), the
// text files read ("files-done"), the folders visited ("folders"), the
// words read ("words") and every file in which a phrase was counted, by its
// place in the folder's walk ("file", place, path).
struct CountFacts {
  bool folder = false, subfolders = false;
  Text sourcePath;
  int64_t filesDone = 0, folders = 0, words = 0;
  std::map<int32_t, Text> files;
};

std::string FactsText(const CountFacts& facts) {
  std::string text = "source\t" + std::string(facts.folder ? "folder" : "file") + "\t" +
                     EncodeUtf8(facts.sourcePath) + "\n";
  text += "files-done\t" + std::to_string(facts.filesDone) + "\n";
  text += "folders\t" + std::to_string(facts.folders) + "\n";
  text += "subfolders\t" + std::string(facts.subfolders ? "1" : "0") + "\n";
  text += "words\t" + std::to_string(facts.words) + "\n";
  for (const auto& [place, path] : facts.files) text += "file\t" + std::to_string(place) + "\t" + EncodeUtf8(path) + "\n";
  return text;
}

bool ParseFacts(const std::string& text, CountFacts& facts) {
  std::istringstream lines(text);
  std::string line;
  bool source = false;
  try {
    while (std::getline(lines, line)) {
      std::vector<std::string> fields;
      for (size_t from = 0;;) {
        size_t tab = line.find('\t', from);
        fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) break;
        from = tab + 1;
      }
      if (fields[0] == "source" && fields.size() == 3) {
        facts.folder = fields[1] == "folder";
        facts.sourcePath = DecodeUtf8(fields[2]);
        source = true;
      } else if (fields[0] == "files-done" && fields.size() == 2) {
        facts.filesDone = std::stoll(fields[1]);
      } else if (fields[0] == "folders" && fields.size() == 2) {
        facts.folders = std::stoll(fields[1]);
      } else if (fields[0] == "subfolders" && fields.size() == 2) {
        facts.subfolders = fields[1] == "1";
      } else if (fields[0] == "words" && fields.size() == 2) {
        facts.words = std::stoll(fields[1]);
      } else if (fields[0] == "file" && fields.size() == 3) {
        int32_t place = std::stoi(fields[1]);
        if (place < 1 || !facts.files.emplace(place, DecodeUtf8(fields[2])).second) return false;
      } else {
        return false;
      }
    }
  } catch (const std::exception&) {
    return false;
  }
  return source;
}

bool ReadFileList(const std::string& path, std::vector<Text>& paths) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) paths.push_back(DecodeUtf8(line));
  }
  return !in.bad();
}

// The checks a count makes before it reads its source.
bool CheckCountSettings(const SettingsModel& model, CountSession& session) {
  FrontEnd& fe = session.frontEnd();
  const CountSettings& settings = session.engine.settings;
  if (!session.sources.CheckSourceReady(Text())) return false;
  if (settings.intMaxNumWordsInPhrase < settings.intMinNumWordsInPhrase) {
    fe.ShowMessage(T("The maximum number of words in each phrase") + kLineBreak +
                       T("must not be less than the minimum number."),
                   T("Invalid input"), MessageIcon::kExclamation);
    return false;
  }
  if (model.source == TextSource::kFolder && (!CheckPatternCharacters(session.sources.walk.patterns, fe) ||
                                              !session.sources.CheckFolderSource()))
    return false;
  return CheckAllowedExtraChars(model.txbWordsToIgnoreOrCount, BuildAllowedExtraChars(settings), fe);
}


// --- A plain-text file split at line ends ---------------------------------
// The phrases that begin in lines R and end within the longest phrase's
// words after them are those of R and the lines S after it (enough to hold
// a phrase's words less one), counted alone, less those of S counted alone:
// a phrase of plain text depends on no line before its first. So a part
// counts two small texts cut from the file and takes one table from the
// other.

// A private folder for the cut texts, removed with what it holds.
class CutFolder {
 public:
  CutFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quenlark-lines-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~CutFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct LineCount {
  std::unordered_map<Text, int32_t> frequencies;  // by phrase
  int64_t words = 0;
};

bool WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// How the count reads a file: its line ends and whether it is UTF-8.
std::pair<int16_t, bool> Classified(const Text& path) {
  unsigned char firstByte = 32;
  int32_t position = 0;
  double percentage = 0;
  bool utf8 = false;
  int16_t code = ClassifyTextFile(path, kExaminedBytesLimit, firstByte, position, 1.0, percentage, utf8, true);
  return {code, utf8};
}

// Counts a cut text as a single file; false after a message.
bool CountCut(CountSession& session, const Text& path) {
  session.sources.boxes.inputFile = path;
  int16_t code = session.sources.DoItFromFile();
  if (IsInputFileProblem(code)) {
    session.sources.ReportInputFileProblem(code);
    return false;
  }
  return code <= 4 && !session.engine.state.blnStop && session.engine.CountNotedWords();
}

int RunLinePart(const CliRequest& request, const SettingsModel& model, CountSession& session) {
  FrontEnd& fe = session.frontEnd();
  CountEngine& engine = session.engine;
  engine.HoldEveryPhrase();
  const Text path = TrimBlanks(model.txbInputFile);
  long long from = 0, to = 0;
  char colon = 0, rest = 0;
  if (std::sscanf(request.lines->c_str(), "%lld%c%lld%c", &from, &colon, &to, &rest) != 3 || colon != ':' ||
      from < 1 || to < from) {
    std::fprintf(stderr, "--lines: FROM:TO, 1 <= FROM <= TO, not '%s'\n", request.lines->c_str());
    return kExitUsage;
  }
  const Text extension = GetFileExtension(path, true);
  if (IsDocxFile(path) || extension == U"php" || extension == U"xml" || extension.find(U"htm") != Text::npos ||
      extension == U"c" || extension == U"cpp") {
    Complain(fe, path + T(" is not plain text: its scanning carries over from line to line, so it is counted "
                          "whole, or split with other files by --files-from."));
    return kExitRefused;
  }
  std::ifstream in(TextToPath(path), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  if (!in) {
    Complain(fe, T("Cannot read ") + path);
    return kExitRefused;
  }
  const std::string bytes = content.str();
  const auto whole = Classified(path);
  if (whole.first == kLineEndCr || bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0) {
    Complain(fe, path + T(" has no line ends of LF or CR LF and is counted whole."));
    return kExitRefused;
  }
  std::vector<size_t> starts = {0};  // of the lines, and the end
  for (size_t k = 0; k < bytes.size(); ++k)
    if (bytes[k] == '\n' && k + 1 < bytes.size()) starts.push_back(k + 1);
  starts.push_back(bytes.size());
  const size_t lineCount = starts.size() - 1;
  auto cut = [&](size_t first, size_t last) {  // lines [first, last), 0-based
    first = std::min(first, lineCount);
    last = std::min(last, lineCount);
    return bytes.substr(starts[first], starts[last] - starts[first]);
  };
  CutFolder folder;
  if (folder.path().empty()) {
    Complain(fe, T("Unable to create temporary folder."));
    return kExitRefused;
  }
  const Text name = T("cut") + (extension.empty() ? Text() : T(".") + extension);
  // Counts `text` as a file of its own into `count`; false after a message.
  auto countText = [&](const std::string& text, LineCount& count, bool keepTable) {
    const std::filesystem::path cutPath = folder.path() / EncodeUtf8(name);
    auto write = [&](const std::string& bytes) {
      std::filesystem::remove(cutPath);
      if (WriteBytes(cutPath, bytes)) return true;
      Complain(fe, T("Cannot write to the temporary folder."));
      return false;
    };
    // A text of a few bytes is not classified as a file of text is; empty
    // lines at its end hold no word.
    std::string padded = text;
    while (padded.size() < 8) padded += whole.first == kLineEndLf ? "\n" : "\r\n";
    if (!write(padded)) return false;
    auto classified = Classified(PathToText(cutPath));
    if (whole.second && !classified.second) {
      // The whole file was known for UTF-8 by a mark near its start; a
      // line of one such mark (a dash, which holds no word) tells the cut
      // text the same.
      if (!write((whole.first == kLineEndLf ? "\xE2\x80\x94\n" : "\xE2\x80\x94\r\n") + padded)) return false;
      classified = Classified(PathToText(cutPath));
    }
    if (classified != whole) {
      auto how = [](std::pair<int16_t, bool> c) {
        return T("line-end type ") + IntegerText(c.first) + (c.second ? T(", UTF-8") : T(", not UTF-8"));
      };
      Complain(fe, path + T(" cannot be split at these lines: they would be read otherwise than in the whole "
                            "file (") + how(classified) + T(" against ") + how(whole) + T(")."));
      return false;
    }
    engine.state.lngTotalNumOccurrences = 0;
    // The lines after the part are read for their phrases' frequencies from
    // the table, so all of them must stay there; they are few.
    const uint64_t limit = engine.spill.memoryLimit();
    if (!keepTable) engine.spill.SetMemoryLimit(0);
    const bool counted = CountCut(session, PathToText(cutPath));
    engine.spill.SetMemoryLimit(limit);
    if (!counted) return false;
    count.words = engine.state.lngTotalNumOccurrences;
    if (!keepTable)
      for (int32_t i = 1; i <= engine.table.size(); ++i) count.frequencies[engine.table.Phrase(i)] = engine.table.Frequency(i);
    return true;
  };
  engine.state.blnSourceIsFolder = false;
  const size_t first = static_cast<size_t>(from - 1), last = static_cast<size_t>(to);
  // The lines after: enough for a phrase's words less one, or to the end.
  const int64_t needed = std::max<int64_t>(0, engine.settings.intMaxNumWordsInPhrase - 1);
  LineCount after;
  size_t afterLines = 0;
  if (first < lineCount && last < lineCount && needed > 0) {
    for (afterLines = 1;; afterLines *= 2) {
      after = LineCount{};
      if (!countText(cut(last, last + afterLines), after, false))
        return engine.state.blnStop ? kExitStopped : kExitRefused;
      if (after.words >= needed || last + afterLines >= lineCount) break;
    }
  }
  LineCount both;
  if (first < lineCount) {
    if (!countText(cut(first, last + afterLines), both, true))
      return engine.state.blnStop ? kExitStopped : kExitRefused;
  } else {
    engine.ResetPhraseTable();
  }
  CountFacts facts;
  facts.sourcePath = path;
  facts.words = both.words - after.words;
  const std::string factsText = FactsText(facts);
  // The table of both, then less the phrases of the lines after.
  const std::filesystem::path bothRun = folder.path() / "both.qrun";
  RunFileError error;
  if (!engine.spill.WriteCountAsRun(engine.table, bothRun, {}, factsText, error)) {
    Complain(fe, error.message);
    return kExitRefused;
  }
  PhraseRunReader reader;
  PhraseRunWriter writer;
  if (!reader.Open(bothRun) || !writer.Open(*request.partialCountsOut, reader.words(), factsText)) {
    Complain(fe, reader.failed() ? reader.error().message : writer.error().message);
    return kExitRefused;
  }
  RunRecord record;
  Text phrase;
  while (reader.Next(record)) {
    phrase.clear();
    for (uint32_t w : record.words) {
      if (!phrase.empty()) phrase += U' ';
      phrase += reader.words()[w];
    }
    if (auto at = after.frequencies.find(phrase); at != after.frequencies.end()) record.frequency -= at->second;
    if (record.frequency <= 0) continue;
    if (!writer.Add(record)) {
      Complain(fe, writer.error().message);
      return kExitRefused;
    }
  }
  if (reader.failed() || !writer.Finish()) {
    writer.Abandon();
    Complain(fe, reader.failed() ? reader.error().message : writer.error().message);
    return kExitRefused;
  }
  return kExitCounted;
}

}  // namespace

int ListFolderFiles(const SettingsModel& model, CountSession& session) {
  ApplySettingsToSession(model, session);
  if (model.source != TextSource::kFolder) {
    std::fprintf(stderr, "--list-files needs --folder\n");
    return kExitUsage;
  }
  if (!session.sources.CheckFolderSource()) return kExitRefused;
  for (const Text& path : WalkOf(session).files) std::printf("%s\n", EncodeUtf8(path).c_str());
  return kExitCounted;
}

int RunPartialCount(const CliRequest& request, const SettingsModel& model, CountSession& session) {
  ApplySettingsToSession(model, session);
  session.sources.boxes.requireOutputFileForManyFiles = false;
  CountEngine& engine = session.engine;
  engine.HoldEveryPhrase();
  RunState& state = engine.state;
  FrontEnd& fe = session.frontEnd();
  if (model.source == TextSource::kClipboard) {
    std::fprintf(stderr, "--partial-counts counts a file or a folder\n");
    return kExitUsage;
  }
  if (!CheckCountSettings(model, session)) return kExitRefused;
  engine.BeginCount();
  engine.output.blnOutputWindowFull = false;
  CountFacts facts;
  std::vector<int32_t> fileNumbers;

  if (request.lines && model.source != TextSource::kSingleFile) {
    std::fprintf(stderr, "--lines splits a single file (PATH); a folder is split by --files-from\n");
    return kExitUsage;
  }
  if (request.lines) return RunLinePart(request, model, session);
  if (model.source == TextSource::kSingleFile) {
    if (request.filesFrom) {
      std::fprintf(stderr, "--files-from needs --folder\n");
      return kExitUsage;
    }
    int16_t code = session.sources.DoItFromFile();
    if (IsInputFileProblem(code)) {
      session.sources.ReportInputFileProblem(code);
      return kExitRefused;
    }
    if (code > 4) return state.blnStop ? kExitStopped : kExitRefused;
    facts.sourcePath = TrimBlanks(model.txbInputFile);
  } else {
    FolderWalk walk = WalkOf(session);
    std::map<Text, int32_t> placeOf;
    for (size_t k = 0; k < walk.files.size(); ++k) placeOf.emplace(walk.files[k], static_cast<int32_t>(k + 1));
    std::vector<int32_t> own;  // places of the part's files, in walk order
    if (request.filesFrom) {
      std::vector<Text> listed;
      if (!ReadFileList(*request.filesFrom, listed)) {
        Complain(fe, T("Cannot read the list of files ") + DecodeUtf8(*request.filesFrom));
        return kExitRefused;
      }
      for (const Text& path : listed) {
        auto at = placeOf.find(path);
        if (at == placeOf.end()) {
          Complain(fe, path + T(" is not among the files a count of the folder scans."));
          return kExitRefused;
        }
        own.push_back(at->second);
      }
      std::sort(own.begin(), own.end());
      own.erase(std::unique(own.begin(), own.end()), own.end());
    } else {
      for (size_t k = 1; k <= walk.files.size(); ++k) own.push_back(static_cast<int32_t>(k));
    }
    // Phrases run on from one file into the next, so a part reads the
    // files just before each stretch of its own first, for their last
    // words; how many it needs is known once they are read: the phrase
    // window reaches back at most the longest phrase's words less one. What
    // ends in those files is another part's.
    const int64_t needed = std::max<int64_t>(0, engine.settings.intMaxNumWordsInPhrase - 1);
    std::vector<int32_t> primerCount(own.size(), 0);
    for (;;) {
      std::vector<std::pair<int32_t, bool>> scan;  // place, own file
      for (size_t k = 0; k < own.size(); ++k) {
        int32_t first = own[k] - primerCount[k];
        int32_t previous = scan.empty() ? 0 : scan.back().first;
        for (int32_t p = std::max(first, previous + 1); p < own[k]; ++p) scan.push_back({p, false});
        scan.push_back({own[k], true});
      }
      FolderWalkState& sw = session.sources.walk;
      sw.lngNumFilesDone = 0;
      sw.intNumFolders = 1;
      sw.lngTotalNumFiles = static_cast<int32_t>(scan.size());
      state.blnSourceIsFolder = true;
      state.lngCurrentFileNumber = 0;
      state.lngTotalNumOccurrences = 0;
      engine.ResetPhraseTable();
      state.blnStop = false;
      sw.blnScanningFiles = true;
      // Words read in each primer stretch, to tell whether it reached back far enough.
      std::vector<int64_t> primerWords(own.size(), 0);
      std::map<Text, bool> ownPath;
      size_t stretch = 0;
      for (const auto& [place, isOwn] : scan) {
        const Text& path = walk.files[static_cast<size_t>(place - 1)];
        ownPath[path] = isOwn;
        const int64_t wordsBefore = state.lngTotalNumOccurrences;
        const int32_t doneBefore = sw.lngNumFilesDone;
        session.sources.boxes.inputFile = path;
        session.sources.DoItFromFile();
        // The file's words and files are read off as soon as it is done.
        engine.FinishQueuedLines();
        if (state.blnStop) {
          sw.blnScanningFiles = false;
          return kExitStopped;
        }
        if (isOwn) {
          ++stretch;
        } else {
          if (stretch < own.size()) primerWords[stretch] += state.lngTotalNumOccurrences - wordsBefore;
          // What the primer adds to the summary is another part's too.
          facts.words -= state.lngTotalNumOccurrences - wordsBefore;
          facts.filesDone -= sw.lngNumFilesDone - doneBefore;
        }
      }
      sw.blnScanningFiles = false;
      bool enough = true;
      for (size_t k = 0; k < own.size(); ++k) {
        bool follows = k > 0 && own[k - 1] >= own[k] - primerCount[k] - 1;
        if (follows || own[k] - primerCount[k] <= 1 || primerWords[k] >= needed) continue;
        ++primerCount[k];
        enough = false;
      }
      if (enough) {
        facts.words += state.lngTotalNumOccurrences;
        facts.filesDone += sw.lngNumFilesDone;
        // Local file numbers to places in the walk; 0 for a primer.
        const FileNameList& names = engine.fileNameList;
        fileNumbers.assign(static_cast<size_t>(names.size()) + 1, 0);
        for (int32_t n = 1; n <= names.size(); ++n) {
          Text path = names.Path(n);
          if (!ownPath[path]) continue;
          int32_t place = placeOf.at(path);
          fileNumbers[static_cast<size_t>(n)] = place;
          facts.files.emplace(place, path);
        }
        break;
      }
      facts.words = 0;
      facts.filesDone = 0;
    }
    facts.folder = true;
    facts.sourcePath = TrimBlanks(model.txbFolder);
    facts.folders = walk.folders;
    facts.subfolders = session.sources.boxes.includeSubfolders;
  }
  if (!engine.CountNotedWords()) return kExitStopped;
  if (model.source == TextSource::kSingleFile) facts.words = state.lngTotalNumOccurrences;

  RunFileError error;
  if (!engine.spill.WriteCountAsRun(engine.table, *request.partialCountsOut, fileNumbers, FactsText(facts), error)) {
    Complain(fe, error.message);
    return kExitRefused;
  }
  return kExitCounted;
}

int RunMergeCounts(const CliRequest& request, FrontEnd& frontEnd) {
  const std::vector<std::string>& names = request.mergeCounts;
  const std::filesystem::path out = names.front();
  std::vector<std::filesystem::path> runs(names.begin() + 1, names.end());
  PhraseRunMerge merge;
  if (!merge.Open(runs)) {
    Complain(frontEnd, merge.error().message);
    return kExitRefused;
  }
  CountFacts merged;
  for (size_t k = 0; k < merge.runCount(); ++k) {
    CountFacts facts;
    if (!ParseFacts(merge.facts(k), facts)) {
      Complain(frontEnd, DecodeUtf8(runs[k].string()) + T(" holds no partial count of this program's counts."));
      return kExitRefused;
    }
    if (k > 0 && (facts.folder != merged.folder || facts.sourcePath != merged.sourcePath ||
                  facts.subfolders != merged.subfolders)) {
      Complain(frontEnd, DecodeUtf8(runs[k].string()) + T(" is a partial count of another source."));
      return kExitRefused;
    }
    if (k == 0) {
      merged.folder = facts.folder;
      merged.sourcePath = facts.sourcePath;
      merged.subfolders = facts.subfolders;
    }
    merged.filesDone += facts.filesDone;
    merged.words += facts.words;
    merged.folders = std::max(merged.folders, facts.folders);
    for (const auto& [place, path] : facts.files) {
      if (!merged.files.emplace(place, path).second) {
        Complain(frontEnd, path + T(" was counted in two of the partial counts."));
        return kExitRefused;
      }
    }
  }
  PhraseRunWriter writer;
  if (!writer.Open(out, merge.words(), FactsText(merged))) {
    Complain(frontEnd, writer.error().message);
    return kExitRefused;
  }
  RunRecord record;
  while (merge.Next(record)) {
    if (!writer.Add(record)) {
      Complain(frontEnd, writer.error().message);
      return kExitRefused;
    }
  }
  if (merge.failed()) {
    writer.Abandon();
    Complain(frontEnd, merge.error().message);
    return kExitRefused;
  }
  if (!writer.Finish()) {
    Complain(frontEnd, writer.error().message);
    return kExitRefused;
  }
  return kExitCounted;
}

CountOutcome RunCompletion(const CliRequest& request, SettingsModel& model, CountSession& session,
                           const CountWindowHooks& hooks) {
  FrontEnd& fe = session.frontEnd();
  PhraseRunReader run;
  if (!run.Open(*request.completeIn)) {
    Complain(fe, run.error().message);
    return CountOutcome::kRefused;
  }
  CountFacts facts;
  if (!ParseFacts(run.facts(), facts)) {
    Complain(fe, DecodeUtf8(*request.completeIn) + T(" holds no partial count of this program's counts."));
    return CountOutcome::kRefused;
  }
  // The source is the one the parts counted.
  if (facts.folder) {
    model.source = TextSource::kFolder;
    model.txbFolder = facts.sourcePath;
    model.chkIncludeSubfolders = facts.subfolders;
  } else {
    model.source = TextSource::kSingleFile;
    model.txbInputFile = facts.sourcePath;
  }
  ApplySettingsToSession(model, session);
  hooks.Call(hooks.afterSettingsApplied);
  CountEngine& engine = session.engine;
  RunState& state = engine.state;
  Listing& listing = session.listing;
  const CountSettings& settings = engine.settings;
  if (settings.intMaxNumWordsInPhrase < settings.intMinNumWordsInPhrase) {
    fe.ShowMessage(T("The maximum number of words in each phrase") + kLineBreak +
                       T("must not be less than the minimum number."),
                   T("Invalid input"), MessageIcon::kExclamation);
    return CountOutcome::kRefused;
  }
  Text filterWords = TrimBlanks(model.txbFilterWords);
  ResultFilter& filter = listing.filter;
  if (!filterWords.empty()) listing.settings.txbFilterWords = filter.NormalizeFilterWords(filterWords);
  filter.StartCount(!filterWords.empty());
  engine.output.ClearOutputBox();
  listing.box().ClearOutputBox();
  state.blnWordsGot = false;
  const OutputFileRow& outputFile = listing.settings.outputFile;
  if (outputFile.FileOutputOn()) {
    FileError error;
    if (!TestOutputFileWritable(TextToPath(outputFile.path), error)) {
      engine.output.OutputToTxb(OutputFileTestFailureText(error));
      return CountOutcome::kRefused;
    }
  }
  listing.blnOutputFileWritten = false;
  listing.layout.intMinWidth = 8;
  if (!listing.CheckDisplayFormatAvailable()) return CountOutcome::kRefused;

  engine.BeginCount();
  engine.ResetPhraseTable();
  state.blnStop = false;
  // The whole count's file numbers: places in the walk, in order, among
  // the files that hold a phrase.
  std::vector<int32_t> fileNumbers;
  if (facts.folder) {
    fileNumbers.assign(facts.files.empty() ? 1 : static_cast<size_t>(facts.files.rbegin()->first) + 1, 0);
    int32_t number = 0;
    for (const auto& [place, path] : facts.files) {
      fileNumbers[static_cast<size_t>(place)] = ++number;
      engine.fileNameList.Set(number, path);
    }
    state.lngCurrentFileNumber = number;
  }
  // Only the phrases that reach the minimum frequency are read into the
  // table (the whole merged count may be far larger than memory), unless
  // two of them share a sort key: their order then depends on every record.
  RunFileError error;
  HeldRecords figures;
  // The first reading goes on from the facts already read; a second one
  // starts the file again.
  PhraseRunReader again;
  PhraseRunReader* source = &run;
  int readings = 0;
  const bool read = ReadTableForCompletion(
      engine.table, settings.intMFPThresholdFrequency,
      [&](int32_t threshold, HeldRecords& held, RunFileError& failure) {
        if (readings++ > 0) {
          if (!again.Open(*request.completeIn)) {
            failure = again.error();
            return false;
          }
          source = &again;
        }
        return ReadRecordsIntoTable(*source, engine.table, fileNumbers, threshold, held, failure);
      },
      figures, error);
  if (!read) {
    Complain(fe, error.message);
    return CountOutcome::kRefused;
  }
  engine.NotePhrasesNotHeld(figures.read - figures.held);
  state.blnSourceIsFolder = facts.folder;
  state.lngTotalNumOccurrences = facts.words;
  state.lngNumWords = engine.table.size() + static_cast<int32_t>(figures.read - figures.held);
  session.sources.walk.lngNumFilesDone = static_cast<int32_t>(facts.filesDone);
  session.sources.walk.intNumFolders = static_cast<int32_t>(facts.folders);
  listing.folder.lngNumFilesDone = static_cast<int32_t>(facts.filesDone);
  listing.folder.numFoldersVisited = static_cast<int32_t>(facts.folders);

  CompletionHooks completion;
  completion.BuildSummary = [&listing] { listing.BuildSummary(); };
  completion.ListWords = [&listing] { listing.ListWords(); };
  completion.FilterActive = [&listing] { return listing.filter.blnFilterActive; };
  completion.NoFilesScanned = [&] {
    if (facts.filesDone > 0) return false;
    fe.ShowMessage(T("No scanable files were found in this folder."), T("No files found"),
                   MessageIcon::kInformation);
    return true;
  };
  CountOutcome outcome = CountOutcome::kCompleted;
  switch (CompleteCount(engine, completion)) {
    case CompletionResult::kListed: outcome = CountOutcome::kCompleted; break;
    case CompletionResult::kNoFiles: outcome = CountOutcome::kNoFiles; break;
    case CompletionResult::kStoppedNothing:
    case CompletionResult::kStoppedInPass: outcome = CountOutcome::kStopped; break;
  }
  filter.EndCount();
  if (filterWords.empty()) filter.ClearFilterWords();
  else filter.NormalizeFilterWords(filterWords);
  return outcome;
}

}  // namespace quenlark::cli
