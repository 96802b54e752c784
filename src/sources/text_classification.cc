#include "sources/text_classification.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "sources/path_utilities.h"

namespace quenlark {
namespace {

// Reads at most `limit` bytes from the start of the file. Returns 0, or the
// encoding failure code for a file that cannot be opened or read.
std::int16_t ReadFileStart(const Text& path, size_t limit, std::string& bytes,
                           std::int64_t& length) {
  bytes.clear();
  errno = 0;
  std::FILE* file = std::fopen(TextToPath(path).c_str(), "rb");
  if (!file) return errno == EACCES ? kEncodingPermissionDenied : kEncodingReadFailed;
  struct stat info;
  if (fstat(fileno(file), &info) != 0) {
    std::fclose(file);
    return kEncodingReadFailed;
  }
  length = static_cast<std::int64_t>(info.st_size);
  bytes.resize(limit);
  size_t got = std::fread(bytes.data(), 1, limit, file);
  bool failed = std::ferror(file);
  std::fclose(file);
  bytes.resize(got);
  return failed ? kEncodingReadFailed : 0;
}

// The first ten non-empty lines, lines ending at CR or CR LF (a lone LF stays
// inside its line), joined with CR LF.
std::string HeadText(const std::string& bytes) {
  std::string head, line;
  int lines = 0;
  size_t i = 0;
  while (i < bytes.size() && lines < 10) {
    size_t cr = bytes.find('\r', i);
    size_t end = cr == std::string::npos ? bytes.size() : cr;
    line = bytes.substr(i, end - i);
    i = end;
    if (i < bytes.size()) ++i;                                // the CR
    if (i < bytes.size() && cr != std::string::npos && bytes[i] == '\n') ++i;
    if (line.empty()) continue;
    if (lines > 0) head += "\r\n";
    head += line;
    ++lines;
  }
  return head;
}

}  // namespace

Text PasteAdvice(const Text& path, double anomalousPercentage) {
  std::int64_t length = FileLength(path);
  if (anomalousPercentage >= 9.0 || length < 1 || length >= 102400) return Text();
  return U"You could try reading it using its associated application, then copying the text and pasting it "
         U"into the textbox (then copy it to the clipboard and select 'Clipboard' as the source).";
}

bool IsTextLikeExtension(const Text& path) {
  static const char32_t* kExtensions[] = {U"prn",  U"csv", U"xhtml", U"xhtm", U"shtml", U"shtm",
                                          U"html", U"htm", U"xml",   U"log",  U"txt"};
  Text extension = GetFileExtension(path, true);
  for (const char32_t* e : kExtensions)
    if (extension == e) return true;
  return false;
}

namespace {

// The encoding from the first bytes of a file of `length` bytes.
std::int16_t DetectFromBytes(const Text& path, const std::string& bytes, std::int64_t length, bool headCheck) {
  if (length == 0) return kEncodingZeroLength;
  if (length <= 4) return kEncodingTinyFile;
  if (bytes.size() < 5) return kEncodingReadFailed;  // shrank while being read

  auto b = [&](int k) { return static_cast<unsigned char>(bytes[k]); };
  if (bytes.compare(0, 5, "{\\rtf") == 0) return kEncodingRtf;
  if (b(0) == 0xFF && b(1) == 0xFE) return kEncodingUtf16LittleEndian;
  if (b(0) == 0xFE && b(1) == 0xFF) return kEncodingUtf16BigEndian;
  if (b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) return kEncodingUtf8;
  if (b(0) == 0x00 && b(1) == 0x00 && b(2) == 0xFE && b(3) == 0xFF) return kEncodingUtf32BigEndian;
  if (GetFileExtension(path, true) == U"xml") {
    if (b(0) == '<' && b(1) != 0) return kEncodingUtf8;
    if (b(0) == '<' && b(1) == 0) return kEncodingUtf16LittleEndian;
    if (b(0) == 0 && b(1) == '<') return kEncodingUtf16BigEndian;
  }
  if (headCheck && IsTextLikeExtension(path)) {
    std::string head = HeadText(bytes);
    if (head.find("charset=UTF-8") != std::string::npos ||
        head.find("charset=\"UTF-8\"") != std::string::npos ||
        head.find("\xE2\x80") != std::string::npos)
      return kEncodingUtf8;
  }
  return kEncodingNone;
}

}  // namespace

std::int16_t DetectFileEncoding(const Text& path, bool headCheck) {
  if (path.empty()) return kEncodingNoName;
  if (!FileExists(path)) return kEncodingNotFound;
  std::string bytes;
  std::int64_t length = 0;
  if (std::int16_t failure = ReadFileStart(path, kExaminedBytesLimit, bytes, length)) return failure;
  return DetectFromBytes(path, bytes, length, headCheck);
}

std::int16_t ClassifyTextFile(const Text& path, std::int32_t byteLimit,
                              unsigned char& firstAnomalousByte, std::int32_t& position,
                              double threshold, double& percentage, bool& utf8, bool headCheck) {
  percentage = 0;
  firstAnomalousByte = 32;
  position = 0;
  // The first bytes are read once, for the encoding and the text test.
  if (path.empty()) return kEncodingNoName;
  if (!FileExists(path)) return kEncodingNotFound;
  std::string bytes;
  std::int64_t length = 0;
  size_t limit = static_cast<size_t>(std::max(byteLimit, 5));
  if (std::int16_t failure = ReadFileStart(path, limit, bytes, length)) return failure;
  std::int16_t encoding = DetectFromBytes(path, bytes, length, headCheck);
  if (encoding < 0 || encoding == kEncodingRtf) return encoding;
  if (encoding == kEncodingUtf8) {
    utf8 = true;
    return kLineEndCrLf;
  }
  if (encoding != kEncodingNone) return kUnsupportedUnicode;

  if (bytes.size() > static_cast<size_t>(std::max(byteLimit, 0))) bytes.resize(std::max(byteLimit, 0));

  const double earlyFrom = byteLimit / 5.0;
  const std::int32_t n = static_cast<std::int32_t>(bytes.size());
  std::int32_t count = 0;
  // The line ends, and whether any byte is anomalous, in one pass without
  // a branch per byte: nearly every file has no anomalous byte at all, and
  // then its bytes need no second look.
  unsigned char anyAnomalous = 0, lineFeed = 0, carriageReturn = 0;
  for (unsigned char c : bytes) {
    anyAnomalous |= IsAnomalousByte(c);
    lineFeed |= c == 10;
    carriageReturn |= c == 13;
  }
  // The share of anomalous bytes so far only falls while no anomalous
  // byte comes, so it is looked at where one comes (and where the looks
  // begin) rather than at every byte.
  bool looked = false;
  for (std::int32_t i = 1; i <= n && anyAnomalous; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i - 1]);
    bool anomalous = IsAnomalousByte(c);
    if (anomalous) {
      if (count == 0) {
        firstAnomalousByte = c;
        position = i;
      }
      ++count;
    }
    if (i > earlyFrom && (anomalous || !looked)) {
      looked = true;
      percentage = count * 100.0 / i;
      if (percentage > 10 * threshold) return kNotTextFile;
    }
  }
  percentage = count == 0 || n == 0 ? 0.0 : count * 100.0 / n;
  if (percentage > threshold) return kNotTextFile;
  if (carriageReturn && lineFeed) return kLineEndCrLf;
  if (carriageReturn) return kLineEndCr;
  if (lineFeed) return kLineEndLf;
  return kLineEndCrLf;
}

}  // namespace quenlark
