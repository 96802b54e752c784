// Reading and scanning benchmark: one file read through the text sources
// (line reading, decoding, file-kind checks, lower-casing) and the line
// scanner, with phrase assembly left out: the phrase windows are sized for
// phrases of at most 2 words while the shortest phrase counted has 25, so
// every word stops at the door of phrase assembly. What remains is the
// sequential part of a count that reading a file costs. Variants of the corpus are written first: as it is (LF lines),
// with CR LF line ends, as HTML with tags and entities, and as UTF-8 with
// accented letters and typographic quotes.
//
// Usage: scan_bench [CORPUS [WORK FOLDER [VARIANT]]]   (default:
// bench/corpus/brown.txt, made by bench/prepare_brown_corpus.sh, the system's
// temporary folder, and every variant; VARIANT 0 to 4 runs one, for
// profiling).
// Prints the best of five wall times of each variant and the words found.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/count_engine.h"
#include "engine/silent_front_end.h"
#include "sources/path_utilities.h"
#include "sources/text_sources.h"

namespace {
namespace fs = std::filesystem;
using namespace quenlark;

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, from)) {
    out.append(text, from, at - from);
    out += with;
    from = at + what.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

std::string AsHtml(const std::string& lines) {
  std::string out = "<html><body>\n";
  size_t from = 0;
  while (from < lines.size()) {
    size_t end = lines.find('\n', from);
    if (end == std::string::npos) end = lines.size();
    std::string line = lines.substr(from, end - from);
    line = ReplaceAll(ReplaceAll(line, " and ", " &amp; "), " `` ", " &quot;");
    out += "<p class=\"x\">" + line + "</p> <!-- note -->\n";
    from = end + 1;
  }
  return out + "</body></html>\n";
}

struct Variant {
  const char* name;
  const char* file;
  bool caseSignificant;
};

double ReadOnce(const fs::path& path, bool caseSignificant, int32_t& words) {
  SilentFrontEnd frontEnd;
  CountEngine engine(frontEnd);
  engine.settings.chkCaseSignificant = caseSignificant;
  engine.settings.intMinNumWordsInPhrase = 25;
  engine.settings.intMaxNumWordsInPhrase = 2;
  engine.BeginCount();
  TextSources sources(engine);
  sources.boxes.source = SourceKind::kFile;
  sources.boxes.inputFile = PathToText(path);
  auto start = std::chrono::steady_clock::now();
  sources.DoItFromFile();
  auto end = std::chrono::steady_clock::now();
  words = engine.state.lngTotalNumOccurrences;
  return std::chrono::duration<double>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::string corpus = argc > 1 ? argv[1] : "bench/corpus/brown.txt";
  std::ifstream in(corpus, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "No corpus at %s; run bench/prepare_brown_corpus.sh first\n", corpus.c_str());
    return 1;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();

  fs::path folder = (argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path()) / "quenlark_scan_bench";
  fs::create_directories(folder);
  auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  };
  write("plain.txt", text);
  write("crlf.txt", ReplaceAll(text, "\n", "\r\n"));
  write("page.htm", AsHtml(text));
  write("utf8.txt", ReplaceAll(ReplaceAll(text, "the ", "th\xC3\xA9 "), " '' ", " \xE2\x80\x9D "));

  const Variant variants[] = {
      {"LF lines, case not significant", "plain.txt", false},
      {"LF lines, case significant", "plain.txt", true},
      {"CR LF lines", "crlf.txt", false},
      {"HTML with entities", "page.htm", false},
      {"UTF-8", "utf8.txt", false},
  };
  const int only = argc > 3 ? std::stoi(argv[3]) : -1;
  for (int i = 0; i < 5; ++i) {
    const Variant& v = variants[i];
    if (only >= 0 && only != i) continue;
    double best = 1e9;
    int32_t words = 0;
    for (int k = 0; k < 5; ++k) best = std::min(best, ReadOnce(folder / v.file, v.caseSignificant, words));
    std::printf("%-34s %7.3f s  %9d words\n", v.name, best, words);
  }
  fs::remove_all(folder);
  return 0;
}
