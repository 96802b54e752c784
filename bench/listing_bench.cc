// Lists a real corpus's results in every display format, word order and
// option, into the box without a limit (the command line's), into the
// window's box with its limit, and into the output file, and prints for each
// listing its wall time and a checksum of what it wrote (the box's text and
// the file's bytes). Two builds that print the same checksums list the same
// bytes; the times show where the listing spends.
//
// Usage: listing_bench [CORPUS [FILTER]]   (default: bench/corpus/brown.txt,
// made by bench/prepare_brown_corpus.sh; FILTER: only the cases whose name
// holds it)
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/message_catalogue.h"
#include "engine/character_rules.h"
#include "engine/comment_markers.h"
#include "engine/count_driver.h"
#include "engine/count_engine.h"
#include "engine/silent_front_end.h"
#include "report/listing.h"

namespace {

using namespace quenlark;

class AcceptingInputBox : public InputBox {
 public:
  Text AskForText(const Text&, const Text&, const Text& proposed) override { return proposed; }
};

// A few lines with characters beyond ASCII, some of them outside
// Windows-1252, so that the file's encoding is exercised too.
const char* const kExtraLines[] = {
    "caf\xc3\xa9 cr\xc3\xa8me br\xc3\xbbl\xc3\xa9" "e and the na\xc3\xafve \xc5\x93uvre",
    "the \xe2\x82\xac" "uro and the \xc4\xb3sselmeer \xe2\x80\x94 of the",
};

uint64_t Fnv(uint64_t h, const void* data, size_t size) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t k = 0; k < size; ++k) h = (h ^ p[k]) * 1099511628211ull;
  return h;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Counts the corpus line by line, as one file or as `parts` files of a
// folder.
void Count(CountEngine& engine, const std::string& bytes, int parts) {
  engine.settings.intMinNumWordsInPhrase = 2;
  engine.settings.intMaxNumWordsInPhrase = 6;
  engine.settings.intMFPThresholdFrequency = 2;
  engine.BeginCount();
  engine.ResetPhraseTable();
  SetCommentMarkers(engine.state, T("None"));
  engine.state.intWithinComment = -1;
  engine.state.blnSourceIsFolder = parts > 1;
  engine.state.lngCurrentFileNumber = 0;
  std::vector<std::string_view> lines;
  for (size_t from = 0; from < bytes.size();) {
    size_t end = bytes.find('\n', from);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(std::string_view(bytes).substr(from, end - from));
    from = end + 1;
  }
  for (int copy = 0; copy < 2; ++copy)
    for (const char* extra : kExtraLines) lines.push_back(extra);
  const size_t perPart = lines.size() / static_cast<size_t>(parts) + 1;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (parts > 1) engine.state.strCurrentInputFile = T("/data/corpora/brown/part") + IntegerText(static_cast<long long>(k / perPart)) + T(".txt");
    engine.ScanText(LowerCaseFull(DecodeUtf8(lines[k])));
  }
  CompleteCount(engine, {});
}

struct Case {
  std::string name = {};
  int format = 0;
  int order = 0;
  bool relative = false;
  bool file = true;
  bool window = false;  // the window's box, with its limit
  bool byFiles = false;
  Text filter = {};
  FilterMode mode = FilterMode::kAllWords;
};

std::vector<Case> Cases(bool folder) {
  std::vector<Case> cases;
  auto add = [&](Case c) {
    c.name = (folder ? "folder" : "file") + std::string(" f") + std::to_string(c.format) +
             (c.order ? " alpha" : " freq") + (c.relative ? " rel" : "") + (c.file ? " +file" : "") +
             (c.window ? " window" : "") + (c.byFiles ? " byfiles" : "") +
             (c.filter.empty() ? "" : " filter[" + EncodeUtf8(c.filter) + "/" +
                                          std::to_string(static_cast<int>(c.mode)) + "]");
    cases.push_back(c);
  };
  const int first = folder ? 10 : 0;
  const int last = folder ? 12 : 9;
  for (int format = first; format <= last; ++format) {
    for (int order = 0; order <= 1; ++order) {
      for (bool file : {true, false}) add({.format = format, .order = order, .file = file});
      if (format <= 2 || format == 4 || format == 5 || format == 7 || format == 10 || format == 12)
        add({.format = format, .order = order, .relative = true});
      add({.format = format, .order = order, .file = false, .window = true});
    }
  }
  if (folder) {
    add({.format = 12, .order = 0, .byFiles = true});
    add({.format = 10, .order = 0, .byFiles = true});
    add({.format = 11, .order = 1, .filter = U"of the", .mode = FilterMode::kSameOrder});
  } else {
    const FilterMode modes[] = {FilterMode::kAllWords, FilterMode::kSameOrder, FilterMode::kSubphrase};
    for (int format : {0, 9})
      for (int order = 0; order <= 1; ++order)
        for (FilterMode mode : modes) {
          add({.format = format, .order = order, .filter = U"of the", .mode = mode});
          add({.format = format, .order = order, .file = false, .window = true, .filter = U"the one", .mode = mode});
        }
    add({.format = 0, .order = 1, .filter = U"zyzzyva", .mode = FilterMode::kSubphrase});
    add({.format = 3, .order = 0, .filter = U"zyzzyva", .mode = FilterMode::kAllWords});
  }
  return cases;
}

void RunCases(CountEngine& engine, SilentFrontEnd& frontEnd, bool folder, const std::string& only,
              const std::filesystem::path& outFile) {
  MessageCatalogue catalogue;
  AcceptingInputBox inputBox;
  UnlimitedListingBox unlimited;
  Listing wide(engine, catalogue, inputBox, &unlimited);
  wide.lngOutputLimit = INT64_MAX;
  Listing window(engine, catalogue, inputBox);
  for (Listing* listing : {&wide, &window}) {
    listing->settings.source = folder ? ReportSource::kFolder : ReportSource::kSingleFile;
    listing->settings.txbInputFile = T("/data/corpora/brown.txt");
    listing->settings.txbFolder = T("/data/corpora/brown");
    listing->folder = {engine.state.lngCurrentFileNumber, 1};
    listing->BuildSummary();
  }
  std::printf("%s count: %d phrases listed\n", folder ? "folder" : "file", engine.state.lngNumWordsIncluded);
  for (const Case& c : Cases(folder)) {
    if (!only.empty() && c.name.find(only) == std::string::npos) continue;
    Listing& listing = c.window ? window : wide;
    listing.settings.cboDisplayFormat = c.format;
    listing.settings.cboWordOrder = c.order;
    listing.settings.chkDisplayRelativeFrequency = c.relative;
    listing.settings.outputFile.path = c.file ? Text(DecodeUtf8(outFile.string())) : Text();
    engine.settings.chkSortByNumberOfFiles = c.byFiles;
    std::filesystem::remove(outFile);
    auto start = std::chrono::steady_clock::now();
    if (c.filter.empty()) {
      listing.settings.txbFilterWords.clear();
      listing.ListWords();
    } else {
      listing.settings.txbFilterWords = c.filter;
      listing.settings.filterMode = c.mode;
      listing.filter.NormalizeFilterWords(c.filter);
      listing.FilterResults();
    }
    auto done = std::chrono::steady_clock::now();
    const Text& box = listing.box().text();
    uint64_t h = Fnv(1469598103934665603ull, box.data(), box.size() * sizeof(char32_t));
    std::string bytes = c.file ? ReadBytes(outFile) : std::string();
    h = Fnv(h, bytes.data(), bytes.size());
    std::printf("%-46s %8.1f ms  box %8zu  file %8zu  messages %d  %016llx\n", c.name.c_str(),
                std::chrono::duration<double, std::milli>(done - start).count(), box.size(), bytes.size(),
                frontEnd.messages, static_cast<unsigned long long>(h));
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string corpus = argc > 1 ? argv[1] : "bench/corpus/brown.txt";
  std::string only = argc > 2 ? argv[2] : "";
  std::string bytes = ReadBytes(corpus);
  if (bytes.empty()) {
    std::cerr << "No corpus at " << corpus << "; run bench/prepare_brown_corpus.sh first\n";
    return 1;
  }
  std::filesystem::path outFile = std::filesystem::temp_directory_path() / "quenlark_listing_bench.txt";
  for (bool folder : {false, true}) {
    // Every case name starts with its source; a filter naming the other
    // source skips this one's count.
    if (only.rfind(folder ? "file" : "folder", 0) == 0) continue;
    SilentFrontEnd frontEnd;
    CountEngine engine(frontEnd);
    Count(engine, bytes, folder ? 50 : 1);
    RunCases(engine, frontEnd, folder, only, outFile);
  }
  std::filesystem::remove(outFile);
  return 0;
}
