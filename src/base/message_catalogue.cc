// Catalogue file format (zova.dat)
// --------------------------------
// UTF-8 text, one entry a line; lines end in LF or CR LF.
//
//   # a comment                  lines whose first character is "#"
//                                blank lines are skipped
//   21<TAB>Count phrases         a text: its number (1 to 32767), one tab,
//                                the text itself
//
// In a text, "\n" stands for a line break (CR LF, as the program's message
// boxes join lines), "\t" for a tab and "\\" for a backslash. A text that is
// exactly "~" is present but empty. After the escapes are resolved a text
// holds at most 1024 characters.
//
// Errors, each reported with the 1-based line number where one applies:
//   - a number with nothing after the tab           missing string
//   - a text longer than 1024 characters             string too long
//   - a number given twice                           duplicate
//   - a line that is neither comment, blank nor "number TAB text", or a
//     number out of range                            text not recovered
//   - a file of more than 4 MiB                      too much program text
//   - a file of no bytes; a file that cannot be opened or read.
// The line-numbered codes can only name lines 1 to 500 for the missing and
// too-long errors; the catalogue is kept well below that many lines.

#include "base/message_catalogue.h"

#include <fstream>
#include <sstream>

#include "base/number_format.h"

namespace quenlark {
namespace {

constexpr std::uintmax_t kMaxCatalogueFileBytes = 4u << 20;
constexpr int kMaxTextNumber = 32767;
constexpr int kMaxNamedLine = 500;

bool ParseNumber(std::string_view digits, int& number) {
  if (digits.empty() || digits.size() > 5) return false;
  number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  return number >= 1 && number <= kMaxTextNumber;
}

Text Unescape(std::string_view raw) {
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\\' && i + 1 < raw.size()) {
      char next = raw[i + 1];
      if (next == 'n') { out += "\r\n"; ++i; continue; }
      if (next == 't') { out += '\t'; ++i; continue; }
      if (next == '\\') { out += '\\'; ++i; continue; }
    }
    out += raw[i];
  }
  return DecodeUtf8(out);
}

}  // namespace

int MessageCatalogue::Load(const std::filesystem::path& path) {
  texts_.clear();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return kCatalogueCannotOpen;
  std::ifstream in(path, std::ios::binary);
  if (!in) return kCatalogueCannotOpen;
  if (std::filesystem::is_directory(path, ec)) return kCatalogueReadError;
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return kCatalogueReadError;
  if (size == 0) return kCatalogueFileEmpty;
  if (size > kMaxCatalogueFileBytes) return kCatalogueTooMuchText;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return kCatalogueReadError;
  const std::string bytes = content.str();

  std::map<int, Text> texts;
  int lineNumber = 0;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    int number = 0;
    if (tab == std::string_view::npos || !ParseNumber(line.substr(0, tab), number)) {
      return kCatalogueTextNotRecovered;
    }
    std::string_view raw = line.substr(tab + 1);
    if (raw.empty()) {
      return lineNumber <= kMaxNamedLine ? kCatalogueMissingStringBase - lineNumber
                                         : kCatalogueTextNotRecovered;
    }
    Text text = Unescape(raw);
    if (text.size() > kMaxCatalogueTextLength) {
      return lineNumber <= kMaxNamedLine ? kCatalogueStringTooLongBase - lineNumber
                                         : kCatalogueTextNotRecovered;
    }
    if (!texts.emplace(number, std::move(text)).second) return kCatalogueDuplicateBase - lineNumber;
  }
  texts_ = std::move(texts);
  return static_cast<int>(texts_.size());
}

Text MessageCatalogue::Get(int n) const {
  auto it = texts_.find(n);
  if (it == texts_.end() || it->second == U"~") return Text();
  return it->second;
}

Text CatalogueFailureMessage(int code, const Text& path) {
  switch (code) {
    case 0: return T("No program text was read.");
    case -1: return T("Cannot open file containing program text.") + U"\r\n" + path;
    case -2: return T("Particular memory allocation error.");
    case -3: return T("Too much program text.");
    case -4: return T("Text not recovered.");
    case -6: return T("File is empty.");
    case -7: return T("Error reading file.");
    case -8: return T("General memory allocation error.");
    default: break;
  }
  if (code < -1500) return T("Duplicate in program text at line ") + IntegerText(-code - 1500) + U".";
  if (code <= -1001) return T("String too long at line ") + IntegerText(-code - 1000) + U".";
  if (code <= -501) return T("Missing string at line ") + IntegerText(-code - 500) + U".";
  return T("Error ") + IntegerText(code);
}

bool LoadProgramText(MessageCatalogue& catalogue, const std::filesystem::path& programFolder,
                     Text& failureMessage) {
  std::string folder = programFolder.string();
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  path += kProgramTextFileName;
  int result = catalogue.Load(path);
  if (result > 0) return true;
  failureMessage = CatalogueFailureMessage(result, DecodeUtf8(path));
  return false;
}

}  // namespace quenlark
