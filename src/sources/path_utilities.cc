/*
 * Converts between path texts and file-system paths, and builds tests, listings and folder changes
 * on that. PathToText keeps bytes outside valid UTF-8 as escape characters and TextToPath turns
 * them back, so a listed name can be opened again. Counting files and subfolders goes through
 * ListFolder, so both agree with a folder walk on what an entry is. Failures of the file-system
 * calls show in the results, as empty texts, false or -1, mostly by way of error codes instead of
 * exceptions.
 */
#include "sources/path_utilities.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "engine/character_rules.h"
#include "sources/file_patterns.h"

namespace quenlark {
namespace fs = std::filesystem;

namespace {

// The escapes fall among the surrogates, which ValidUtf8Length rejects, so no decoded character
// can be mistaken for one. Byte 0xE9 becomes U+DCE9.
constexpr char32_t kEscapedByteBase = 0xDC00;

// Length of the valid UTF-8 sequence starting at bytes[i], or 0.
size_t ValidUtf8Length(const std::string& bytes, size_t i) {
  // Plain char may be signed, which would make bytes from 0x80 up negative and spoil the range
  // tests.
  auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  unsigned char lead = at(i);
  if (lead < 0x80) return 1;
  size_t length;
  // 0xC0 and 0xC1 could only start overlong forms, and 0x80 to 0xBF only continue a sequence, so
  // these leads give 0.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  else return 0;
  // Must come before the loop, which reads up to length - 1 bytes ahead.
  if (i + length > bytes.size()) return 0;
  for (size_t k = 1; k < length; ++k)
    if ((at(i + k) & 0xC0) != 0x80) return 0;
  unsigned char second = at(i + 1);
  if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
  if (lead == 0xED && second >= 0xA0) return 0;  // surrogate
  if (lead == 0xF0 && second < 0x90) return 0;  // overlong
  if (lead == 0xF4 && second >= 0x90) return 0;  // beyond U+10FFFF
  return length;
}

size_t LastSlash(const Text& path) { return path.rfind(U'/'); }

}  // namespace

fs::path TextToPath(const Text& path) {
  std::string bytes;
  bytes.reserve(path.size());
  size_t start = 0;
  // Runs one step past the end so that the last stretch of ordinary characters is encoded too. For
  // "a", U+DCE9, "b" it appends "a" and byte 0xE9 at the escape, then "b" at the end.
  for (size_t i = 0; i <= path.size(); ++i) {
    bool escaped = i < path.size() && path[i] >= kEscapedByteBase + 0x80 &&
                   path[i] <= kEscapedByteBase + 0xFF;
    if (i == path.size() || escaped) {
      bytes += EncodeUtf8(TextView(path).substr(start, i - start));
      if (escaped) bytes.push_back(static_cast<char>(path[i] - kEscapedByteBase));
      start = i + 1;
    }
  }
  return fs::path(bytes);
}

Text PathToText(const fs::path& path) {
  const std::string& bytes = path.native();
  Text out;
  size_t i = 0;
  while (i < bytes.size()) {
    size_t length = ValidUtf8Length(bytes, i);
    if (length == 0) {
      // Only one byte is escaped before decoding is tried again. In E2 82 41 the first two bytes
      // become escapes and 41 is still read as "A".
      out.push_back(kEscapedByteBase + static_cast<unsigned char>(bytes[i]));
      ++i;
    } else {
      out += DecodeUtf8(std::string_view(bytes).substr(i, length));
      i += length;
    }
  }
  return out;
}

Text GetFileName(const Text& path, bool lowerCase) {
  size_t slash = LastSlash(path);
  // A bare name without a slash gives an empty text here, while GetFileExtension treats it as a
  // file name.
  if (slash == Text::npos) return Text();
  Text name = path.substr(slash + 1);
  return lowerCase ? LowerCaseFull(name) : name;
}

Text GetFileExtension(const Text& path, bool lowerCase) {
  size_t slash = LastSlash(path);
  // Cutting at the slash first keeps a period in a folder name out of it: "/a.b/c" has no
  // extension. ".profile" gives "profile".
  Text name = slash == Text::npos ? path : path.substr(slash + 1);
  size_t period = name.rfind(U'.');
  if (period == Text::npos) return Text();
  Text extension = name.substr(period + 1);
  return lowerCase ? LowerCaseFull(extension) : extension;
}

Text GetFolderPart(const Text& path) {
  size_t slash = LastSlash(path);
  if (slash == Text::npos) return Text();
  return path.substr(0, slash + 1);
}

Text ChangeExtension(const Text& name, const Text& extension) {
  size_t period = name.rfind(U'.');
  if (period == Text::npos) return name + U"." + extension;
  // Only the last extension is replaced: "a.tar.gz" with "txt" gives "a.tar.txt".
  return name.substr(0, period + 1) + extension;
}

bool FileExists(const Text& path) {
  if (path.empty()) return false;
  struct stat info;
  return ::stat(TextToPath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool PathExists(const Text& path) {
  if (path.empty()) return false;
  struct stat info;
  return ::stat(TextToPath(path).c_str(), &info) == 0;
}

bool IsDirectory(const Text& path) {
  Text trimmed = TrimBlanks(path);
  if (trimmed.empty()) return false;
  std::error_code ec;
  return fs::is_directory(TextToPath(trimmed), ec);
}

std::int64_t FileLength(const Text& path) {
  if (path.empty()) return -1;
  struct stat info;
  // -1 keeps a missing file or a folder apart from an empty file, whose length is 0.
  if (::stat(TextToPath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<std::int64_t>(info.st_size);
}

bool SamePath(const Text& a, const Text& b) {
  if (a == b) return true;
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  // Compares the files themselves, so links and different spellings of one path count as the same.
  // A path that does not exist ends in false.
  return fs::equivalent(TextToPath(a), TextToPath(b), ec) && !ec;
}

FolderListing ListFolder(const fs::path& folder) {
  FolderListing listing;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  // A folder that cannot be opened sets `ec` at once and the loop never starts. An error further
  // on ends the listing with the entries found so far.
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code entryError;
    // Looks at the entry itself without following a link. A link is then listed only if it leads
    // to a regular file; broken links and links to folders go into neither list.
    fs::file_status own = it->symlink_status(entryError);
    if (entryError) continue;
    if (fs::is_symlink(own)) {
      if (fs::is_regular_file(it->status(entryError)) && !entryError)
        listing.files.push_back(it->path());
    } else if (fs::is_regular_file(own)) {
      listing.files.push_back(it->path());
    } else if (fs::is_directory(own)) {
      listing.subfolders.push_back(it->path());
    }
  }
  auto byName = [](const fs::path& x, const fs::path& y) {
    return x.filename().native() < y.filename().native();
  };
  // The file system promises no order, and sorting gives both passes of a folder count the same
  // one. Bytes are compared, so "B" comes before "a".
  std::sort(listing.files.begin(), listing.files.end(), byName);
  std::sort(listing.subfolders.begin(), listing.subfolders.end(), byName);
  return listing;
}

int CountFilesInFolder(const Text& folder, const Text& pattern) {
  FolderListing listing = ListFolder(TextToPath(folder));
  // Also counts names without a period, and skips the matcher altogether.
  if (pattern == U"*.*") return static_cast<int>(listing.files.size());
  int count = 0;
  for (const fs::path& file : listing.files)
    if (MatchFilePattern(PathToText(file.filename()), pattern)) ++count;
  return count;
}

int CountSubfolders(const Text& folder) {
  return static_cast<int>(ListFolder(TextToPath(folder)).subfolders.size());
}

Text GetAppDataFolder(const Text& fileName, const Text& subfolderName) {
  fs::path base;
  // Only an absolute XDG_DATA_HOME is used; otherwise HOME serves, and without that the current
  // folder.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    std::error_code ec;
    base = fs::current_path(ec);
  }
  fs::path folder = base / TextToPath(subfolderName);
  std::error_code ec;
  // A failure is not reported: the path is returned whether or not the folder could be made.
  fs::create_directories(folder, ec);
  return PathToText(folder) + U"/" + fileName;
}

bool CreateFolderPath(const Text& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::path target = TextToPath(path);
  fs::create_directories(target, ec);
  // The folder's presence decides, because create_directories also returns false when there was
  // nothing to create.
  return fs::is_directory(target, ec);
}

bool DeleteFolder(const Text& path) {
  Text folder = path;
  // With a trailing "/" the test below would look through a symbolic link.
  while (folder.size() > 1 && folder.back() == U'/') folder.pop_back();
  if (folder.empty()) return false;
  fs::path target = TextToPath(folder);
  std::error_code ec;
  // Tests the path itself, so a link to a folder is refused here before anything is removed.
  fs::file_status own = fs::symlink_status(target, ec);
  if (ec || !fs::is_directory(own)) return false;
  // remove_all removes symbolic links inside the folder as links; it never
  // descends through one.
  fs::remove_all(target, ec);
  // `ec` still holds remove_all's result when it is read first; the second call then overwrites
  // it.
  return !ec && !fs::exists(fs::symlink_status(target, ec));
}

Text GetTempBase() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) return Text();
  Text text = PathToText(base);
  while (text.size() > 1 && text.back() == U'/') text.pop_back();
  return text;
}

}  // namespace quenlark
