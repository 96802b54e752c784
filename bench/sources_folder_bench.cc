// Folder benchmark of the text sources: 2000 generated text files of about
// 5 KB in 40 folders, with binary files and .docx documents among them,
// counted with subfolders (tallying and scanning passes); then the
// classification of a large binary file and how much of it is read.
//
// Usage: sources_folder_bench [work folder]   (default: the system's
// temporary folder). Prints wall times and byte counts.
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/count_engine.h"
#include "engine/silent_front_end.h"
#include "sources/path_utilities.h"
#include "sources/text_classification.h"
#include "sources/text_sources.h"

namespace {
namespace fs = std::filesystem;
using namespace quenlark;

// Length is checked before a word is added, so the text can run slightly over: from 4999 bytes,
// "children" and a line end give 5010. The generator is passed by reference, so successive calls
// continue one random sequence instead of repeating the same text.
std::string Words(std::mt19937& random, size_t bytes) {
  static const char* kWords[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "and",
                                 "then", "runs", "away", "from", "farmer", "who", "owns", "field", "near",
                                 "river", "bank", "where", "children", "play", "every", "summer", "day"};
  // Both bounds are inclusive: 0 to 25 covers the 26 entries of kWords, and must change with that
  // list.
  std::uniform_int_distribution<int> pick(0, 25), lineLength(8, 14);
  std::string text;
  int inLine = 0, target = lineLength(random);
  while (text.size() < bytes) {
    text += kWords[pick(random)];
    if (++inLine == target) {
      text += ".\r\n";
      inLine = 0;
      target = lineLength(random);
    } else {
      text += ' ';
    }
  }
  return text;
}

void WriteDocx(const fs::path& path, const std::string& text) {
  // The first paragraph holds the text up to its first carriage return, the second the whole text.
  // The words contain no characters that XML would need escaped.
  std::string xml = "<w:document><w:body><w:p><w:r><w:t>" + text.substr(0, text.find('\r')) +
                    "</w:t></w:r></w:p><w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p></w:body></w:document>";
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  // The final 0 leaves the buffer owned by `xml`. libzip reads it only when zip_close writes the
  // archive, so the string must live until then.
  zip_source_t* source = zip_source_buffer(archive, xml.data(), xml.size(), 0);
  zip_file_add(archive, "word/document.xml", source, 0);
  zip_close(archive);
}

// The rchar counter covers bytes returned by read calls, including those served from the page
// cache, so it shows how much was asked for rather than disk traffic. The result is -1 where the
// counter cannot be read.
long long BytesReadByProcess() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
  fs::path work = base / "quenlark-sources-bench";
  // Clears whatever an interrupted run left behind, so that stray files don't enter the counts.
  fs::remove_all(work);
  fs::path tree = work / "tree";
  // A fixed seed gives the same tree on each run with the same standard library, which keeps
  // timings comparable.
  std::mt19937 random(12345);

  int textFiles = 0, binaryFiles = 0, documents = 0;
  std::vector<std::pair<Text, std::string>> texts;  // for the engine-only comparison
  for (int folder = 0; folder < 40; ++folder) {
    // Integer division puts eight folders under each parent: 0 to 7 go into folder0 and 32 to 39
    // into folder4. The files lie two levels below the tree's root, so the count needs its
    // subfolders option.
    fs::path dir = tree / ("folder" + std::to_string(folder / 8)) / ("sub" + std::to_string(folder));
    fs::create_directories(dir);
    for (int file = 0; file < 50; ++file, ++textFiles) {
      fs::path path = dir / ("text" + std::to_string(file) + ".txt");
      texts.emplace_back(PathToText(path), Words(random, 5000));
      std::ofstream(path, std::ios::binary) << texts.back().second;
    }
    std::string binary(20000, '\0');
    for (char& c : binary) c = static_cast<char>(random() & 0xFF);
    std::ofstream(dir / "data.dat", std::ios::binary) << binary;
    ++binaryFiles;
    if (folder % 4 == 0) {
      WriteDocx(dir / "report.docx", Words(random, 5000));
      ++documents;
    }
  }

  SilentFrontEnd frontEnd;
  CountEngine engine(frontEnd);
  engine.output.SetFrontEnd(&frontEnd);
  engine.labels.SetFrontEnd(&frontEnd);
  engine.BeginCount();
  TextSources sources(engine);
  sources.boxes.source = SourceKind::kFolder;
  sources.boxes.folder = PathToText(tree);
  sources.boxes.includeSubfolders = true;
  sources.boxes.outputFile = PathToText(work / "out.txt");

  // The tallying pass alone.
  auto start = std::chrono::steady_clock::now();
  // ScanFolder is called directly here, so the walk's counters and its counting flag are set by
  // hand first. The flag is cleared again before the full folder count.
  sources.walk.lngNumFilesDone = 0;
  sources.walk.intNumFolders = 1;
  sources.walk.blnCountingFiles = true;
  sources.ScanFolder(sources.boxes.folder);
  sources.walk.blnCountingFiles = false;
  double tallySeconds = Seconds(start);
  start = std::chrono::steady_clock::now();
  bool scanned = sources.DoItFromFolder();
  double folderSeconds = Seconds(start);

  std::printf("folder count: %d text files, %d binary files, %d .docx files in 40 folders\n", textFiles,
              binaryFiles, documents);
  std::printf("  scanned: %s, files accepted: %d, folders: %d, distinct phrases: %d, messages: %d\n",
              scanned ? "yes" : "no", sources.walk.lngTotalNumFiles, sources.walk.intNumFolders,
              engine.table.size(), frontEnd.messages);
  std::printf("  tallying pass alone: %.3f s\n", tallySeconds);
  std::printf("  tallying and scanning passes: %.3f s (target: under 3 s)\n", folderSeconds);

  // The same text files fed to the engine directly, line by line, as a
  // folder count feeds them: what the counting itself costs.
  {
    // A separate front end and engine keep this run's phrases and messages out of the folder
    // count's results.
    SilentFrontEnd quiet;
    CountEngine direct(quiet);
    direct.BeginCount();
    direct.ResetPhraseTable();
    direct.state.blnSourceIsFolder = true;
    start = std::chrono::steady_clock::now();
    for (const auto& [path, bytes] : texts) {
      direct.state.strCurrentInputFile = path;
      size_t from = 0;
      while (from < bytes.size()) {
        // Lines end in CR LF, so the search stops at the CR and `from` skips two characters. In "a
        // b.\r\nc" the first line ends at 4 and the next starts at 6; its end is then 7, the size,
        // and `from` becomes 9, which ends the loop.
        size_t end = bytes.find('\r', from);
        if (end == std::string::npos) end = bytes.size();
        Text line = DecodeWindows1252(std::string_view(bytes).substr(from, end - from));
        // The generated words are already lower case, so the text stays unchanged, but the cost of
        // passing over each character is included in the time.
        for (char32_t& c : line)
          if (c >= U'A' && c <= U'Z') c += 32;
        if (!line.empty()) direct.ScanText(line);
        from = end + 2;
      }
    }
    std::printf("  the engine alone on the 2000 text files' lines: %.3f s, distinct phrases: %d\n",
                Seconds(start), direct.table.size());
  }

  // A large binary file, once with and once without the head check.
  for (const char* name : {"large.dat", "large.txt"}) {
    fs::path large = work / name;
    {
      // The inner scope closes the stream, so all 64 blocks of 1 MiB are written out before the
      // file is classified.
      std::ofstream out(large, std::ios::binary);
      std::string block(1 << 20, '\0');
      for (char& c : block) c = static_cast<char>(random() & 0xFF);
      for (int i = 0; i < 64; ++i) out << block;
    }
    unsigned char firstByte = 32;
    std::int32_t position = 0;
    double percentage = 0;
    bool utf8 = false;
    long long overhead = BytesReadByProcess();
    // Each reading of the counter adds to the counter itself. If one costs 100 bytes, `before` is
    // 1000 and classification reads 4000, the later reading shows 5100, and 5100 - 1000 - 100
    // gives 4000.
    overhead = BytesReadByProcess() - overhead;  // what reading the counter itself costs
    long long before = BytesReadByProcess();
    start = std::chrono::steady_clock::now();
    std::int16_t code = ClassifyTextFile(PathToText(large), kExaminedBytesLimit, firstByte, position, 1.0,
                                         percentage, utf8, true);
    // Taken before the counter is read again, so opening and parsing /proc/self/io is not timed.
    double classifySeconds = Seconds(start);
    long long read = BytesReadByProcess() - before - overhead;
    std::printf("classification of a 64 MiB binary file %s: code %d in %.6f s, %lld bytes read (limit %d)\n",
                name, code, classifySeconds, read, kExaminedBytesLimit);
  }
  fs::remove_all(work);
  return 0;
}
