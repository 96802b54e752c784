/*
 * Turns the document part of a DOCX file into lines of plain text by way of a temporary folder.
 * PrepareDocx comes first: it makes the folder, records it in DocxState and unzips the part there.
 * ExtractDocxText then reads the part into memory, deletes it from disk and cuts out the text
 * runs, which WriteLinesToFile can store. DeleteTempFolder ends the work on a document, and
 * PrepareDocx calls it itself when it gives up after making the folder. CleanUpTempFolders removes
 * folders left behind, sparing those whose lock file is held.
 */
#include "sources/docx_document.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>

#include "engine/phrase_spill.h"
#include "sources/path_utilities.h"
#include "sources/utf8_folding.h"

namespace quenlark {
namespace fs = std::filesystem;

namespace {

// Pads with zeros, so 7 becomes 007. CreateTempFolder and CleanUpTempFolders both build names with
// it and must keep agreeing.
Text ThreeDigits(int n) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", n);
  return T(digits);
}

Text ErrorDescription(int errorNumber) { return T(std::strerror(errorNumber)); }

// Discarding closes the archive without writing anything back to it.
struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// kTooBig is kept apart from kFailed because it sets no failure text.
enum class UnzipResult { kOk, kFailed, kTooBig };

// Inflates the document part into `destination`, stopping as soon as more
// than `limit` bytes have come out: the sizes a ZIP states may lie.
UnzipResult UnzipDocumentPart(const Text& zipPath, const fs::path& destination,
                              std::int64_t limit, Text& failure, FrontEnd& frontEnd) {
  int error = 0;
  std::unique_ptr<zip_t, ZipCloser> archive(zip_open(TextToPath(zipPath).c_str(), ZIP_RDONLY, &error));
  if (!archive) {
    failure = U"it is not a readable ZIP file";
    return UnzipResult::kFailed;
  }
  zip_int64_t index = zip_name_locate(archive.get(), kDocumentPartName, 0);
  if (index < 0) {
    failure = U"it has no document part (word/document.xml)";
    return UnzipResult::kFailed;
  }
  zip_stat_t stat;
  zip_stat_init(&stat);
  // The stated size serves as an early refusal before anything is written; when it is absent or
  // small, the loop below still counts the real bytes.
  if (zip_stat_index(archive.get(), index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
      stat.size > static_cast<zip_uint64_t>(limit))
    return UnzipResult::kTooBig;

  // Declared after the archive, so it is closed before the archive is.
  std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(archive.get(), index, 0));
  if (!entry) {
    failure = U"its document part cannot be read";
    return UnzipResult::kFailed;
  }
  std::error_code ec;
  // The part goes into a subfolder that must exist before fopen. An error here is not tested,
  // because fopen then fails and reports it.
  fs::create_directories(destination.parent_path(), ec);
  std::FILE* out = std::fopen(destination.c_str(), "wb");
  if (!out) {
    // Saved at once, since later calls may change errno.
    int e = errno;
    frontEnd.ShowMessage(U"System error #" + IntegerText(e) + kLineBreak + ErrorDescription(e),
                         U"System error", MessageIcon::kNone);
    failure = U"its document part cannot be written to the temporary folder";
    return UnzipResult::kFailed;
  }
  std::vector<char> chunk(1 << 16);
  std::int64_t total = 0;
  UnzipResult result = UnzipResult::kOk;
  for (;;) {
    zip_int64_t got = zip_fread(entry.get(), chunk.data(), chunk.size());
    if (got < 0) {
      failure = U"its document part is damaged";
      result = UnzipResult::kFailed;
      break;
    }
    if (got == 0) break;
    total += got;
    // Tested before the write, so the file on disk never exceeds the limit; a part of exactly
    // `limit` bytes passes.
    if (total > limit) {
      result = UnzipResult::kTooBig;
      break;
    }
    if (std::fwrite(chunk.data(), 1, static_cast<size_t>(got), out) != static_cast<size_t>(got)) {
      int e = errno;
      frontEnd.ShowMessage(U"System error #" + IntegerText(e) + kLineBreak + ErrorDescription(e),
                           U"System error", MessageIcon::kNone);
      failure = U"its document part cannot be written to the temporary folder";
      result = UnzipResult::kFailed;
      break;
    }
  }
  // Closing flushes buffered bytes, so a full disk may show up only here. An earlier failure keeps
  // its own result and text.
  if (std::fclose(out) != 0 && result == UnzipResult::kOk) {
    failure = U"its document part cannot be written to the temporary folder";
    result = UnzipResult::kFailed;
  }
  return result;
}

bool IsOwnRealFolder(const fs::path& path) {
  struct stat info;
  // lstat does not follow links, so a symbolic link to a folder is refused.
  if (lstat(path.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

// A running count (of this or another instance) keeps the folder of the
// runs it wrote to disk; its lock file is locked while it does.
bool HeldByACount(const fs::path& folder) {
  int fd = ::open((folder / kInUseFileName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  // A folder whose lock file is missing or cannot be opened counts as not held.
  if (fd < 0) return false;
  // Tries for the lock without waiting; being refused means that someone holds it. If the lock is
  // gained instead, closing the descriptor gives it up again.
  bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

// The search resumes after the inserted text, so a replacement is never replaced again and
// "&amp;amp;" becomes "&amp;". `what` must not be empty, or the loop would not end.
Text ReplaceAll(Text text, const Text& what, const Text& with) {
  for (size_t at = text.find(what); at != Text::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

}  // namespace

// Returns 1 for the signature, 0 for other content, -1 when there is no file and -2 when 16 bytes
// cannot be read. Callers must compare with 1, as the negative codes are true as conditions.
int HasZipSignature(const Text& path) {
  if (!FileExists(path)) return -1;
  std::ifstream in(TextToPath(path), std::ios::binary);
  char head[16];
  if (!in || !in.read(head, sizeof head)) return -2;
  return head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4 ? 1 : 0;
}

bool IsDocxFile(const Text& path) {
  return GetFileExtension(path, true) == U"docx" && HasZipSignature(path) == 1;
}

Text CreateTempFolder(const Text& prefix, bool trailingSlash) {
  Text base = GetTempBase();
  if (base.empty()) return Text();
  for (int n = 1; n <= 999; ++n) {
    Text candidate = base + U"/" + prefix + ThreeDigits(n);
    // mkdir itself tests whether the name is free, so two instances cannot both take the same
    // number. Mode 0700 keeps other users out.
    if (mkdir(TextToPath(candidate).c_str(), 0700) == 0) return trailingSlash ? candidate + U"/" : candidate;
    // Only a taken name is worth trying the next number for; any other error would recur.
    if (errno != EEXIST) return Text();
  }
  return Text();
}

std::int32_t PrepareDocx(const Text& path, const Text& prefix, bool askForBigFiles,
                         DocxState& docx, FrontEnd& frontEnd) {
  // Cleared so that the reason for an earlier document's failure does not linger.
  docx.unzipFailure.clear();
  // The trailing slash is needed because the paths of the part are appended directly to the
  // folder.
  docx.DocxTempFolder = CreateTempFolder(prefix, true);
  if (docx.DocxTempFolder.empty()) {
    frontEnd.ShowMessage(U"Cannot create temporary folder.", U"Error", MessageIcon::kCritical);
    return kPrepareNoTempFolder;
  }
  fs::path part = TextToPath(docx.DocxTempFolder + U"word/document.xml");
  UnzipResult unzipped = UnzipDocumentPart(path, part, docx.sizeLimit, docx.unzipFailure, frontEnd);
  if (unzipped == UnzipResult::kFailed) {
    DeleteTempFolder(docx);
    return kPrepareUnzipFailed;
  }
  if (unzipped == UnzipResult::kTooBig) {
    DeleteTempFolder(docx);
    return kPrepareTooBig;
  }
  std::error_code ec;
  std::int64_t size = static_cast<std::int64_t>(fs::file_size(part, ec));
  if (ec) {
    docx.unzipFailure = U"its document part cannot be read";
    DeleteTempFolder(docx);
    return kPrepareUnzipFailed;
  }
  if (size > docx.sizeWarning && askForBigFiles) {
    Answer answer = frontEnd.Ask(path + kLineBreak + U"is rather large.  It may take awhile to scan." +
                                     kLineBreak + U"Do you wish to continue?",
                                 U"Big file", QuestionButtons::kYesNo, Answer::kNo, MessageIcon::kQuestion);
    if (answer != Answer::kYes) {
      frontEnd.ShowMessage(U"You could try saving it as a text file" + kLineBreak +
                               U"and applying this program to that text file.",
                           U"Big file", MessageIcon::kInformation);
      DeleteTempFolder(docx);
      return kPrepareDeclined;
    }
  }
  // The size is at most docx.sizeLimit here, so that limit must itself fit in 32 bits.
  return static_cast<std::int32_t>(size);
}

Text ExtractionProgressCaption(std::int64_t p0, std::int64_t length) {
  // Scales the position to 37 steps: 500 of 1000 gives 18.5, rounded to the even 18, drawn as 17
  // dashes, the arrow and 19 blanks. A zero length gives 0 instead of a division by zero.
  long k = length > 0 ? std::lrint(37.0 * static_cast<double>(p0) / static_cast<double>(length)) : 0;
  if (k <= 0) return U"[>" + Text(37, U' ') + U"]";
  if (k <= 37) return U"[" + Text(k - 1, U'-') + U">" + Text(37 - k, U' ') + U"]";
  return U"[" + Text(k - 1, U'-') + U">]";
}

// Finds runs by plain string search, without parsing the XML. For <w:t>Hi</w:t></w:p> the text
// taken is ">Hi"; the paragraph end adds a blank, and cutting after the first ">" leaves "Hi ".
// Sizes are added to totalSize, which is not reset here, so the caller provides its starting
// value.
std::vector<Text> ExtractTextRuns(const Text& xml, std::int32_t& totalSize, const TextRunHooks& hooks) {
  static const Text kRunStart = U"<w:t", kRunEnd = U"</w:t>", kBreak = U"<w:br/>", kParagraphEnd = U"</w:p>";
  std::vector<Text> lines;
  const size_t length = xml.size();
  size_t p0 = 0;  // 0-based here
  size_t q = Text::npos;
  bool haveQ = false;
  while (p0 < length) {
    size_t p = xml.find(kRunStart, p0);
    if (p == Text::npos) break;
    // The flag alone does not stop the scan; stopRequested has to agree. The entries gathered so
    // far are returned.
    if (hooks.stopFlag && hooks.stopFlag() && hooks.stopRequested && hooks.stopRequested()) break;
    // The next end tag from p0 on; it is found again only once p0 passes it.
    if (!haveQ || (q != Text::npos && q < p0)) {
      // Skipped elements move p0 forward without passing an end tag, so keeping q saves a fresh
      // search for each of them.
      q = xml.find(kRunEnd, p0);
      haveQ = true;
    }
    // An end tag that is missing or lies before the start tag ends the scan with the entries so
    // far.
    if (q == Text::npos || q < p) break;
    size_t after = p + kRunStart.size();
    if (after >= length || (xml[after] != U' ' && xml[after] != U'>')) {
      p0 = after;  // a tab, table, row or cell: another element named w:t...
      continue;
    }
    Text taken = xml.substr(after, q - after);
    size_t from = q + kRunEnd.size();
    size_t nextRun = xml.find(kRunStart, from);
    size_t nextBreak = xml.find(kBreak, from);
    // npos is the largest size_t, so after the last run any break or paragraph end found counts as
    // coming before the next run.
    size_t nextParagraphEnd = xml.find(kParagraphEnd, from);
    if ((nextBreak != Text::npos && nextBreak < nextRun) ||
        (nextParagraphEnd != Text::npos && nextParagraphEnd < nextRun))
      taken += U" ";
    size_t tagEnd = taken.find(U'>');
    Text entry = tagEnd == Text::npos ? taken : taken.substr(tagEnd + 1);
    // Also true for an empty entry, so an empty run still yields a line of one blank and adds 1 to
    // the size.
    if (entry.find_first_not_of(U' ') == Text::npos) {
      entry = U" ";
    } else {
      entry = ReplaceAll(entry, U"&amp;", U"&");
      entry = ReplaceAll(entry, U"&lt;", U"<");
      entry = ReplaceAll(entry, U"&gt;", U">");
      entry = NormalizeUtf8Punctuation(DecodeUtf8Letters(entry));
    }
    totalSize += static_cast<std::int32_t>(entry.size());
    lines.push_back(std::move(entry));
    if (length > 1000000 && hooks.showProgress) hooks.showProgress(ExtractionProgressCaption(p0 + 1, length));
    p0 = from;
    if (hooks.yield) hooks.yield();
  }
  return lines;
}

// Returns an error description, or an empty text on success. `xml` keeps the whole decoded part
// for the caller.
Text ExtractDocxText(DocxState& docx, Text& xml, std::int32_t& size, const TextRunHooks& hooks,
                     FrontEnd& frontEnd) {
  Text partPath = docx.DocxTempFolder + U"word/document.xml";
  std::ifstream in(TextToPath(partPath), std::ios::binary);
  if (!in) return U"The document part cannot be read";
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return U"The document part cannot be read";
  in.close();
  xml = DecodeWindows1252(bytes);
  bytes.clear();
  // clear() alone keeps the capacity; this asks for the memory back before the scan builds its
  // lines.
  bytes.shrink_to_fit();

  std::error_code ec;
  fs::path part = TextToPath(partPath);
  fs::permissions(part, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  // remove returns false without an error when nothing was there, hence both tests. The folder can
  // go only once it is empty, so it is tried after the part is gone. A failure is merely reported,
  // as the text is already in memory.
  if (!fs::remove(part, ec) || ec) {
    frontEnd.ShowMessage(U"Error when attempting to delete " + partPath, U"Error", MessageIcon::kExclamation);
  } else if (!fs::remove(TextToPath(docx.DocxTempFolder + U"word"), ec) || ec) {
    frontEnd.ShowMessage(T(ec.message()) + U" when attempting to delete folder " + docx.DocxTempFolder + U"word",
                         U"Error", MessageIcon::kExclamation);
  }

  docx.DocxLines = ExtractTextRuns(xml, size, hooks);
  // A stopped extraction leaves no partial lines, but `size` keeps what was counted and the result
  // is still empty, so the caller must check the flag itself.
  if (hooks.stopFlag && hooks.stopFlag()) docx.DocxLines.clear();
  return Text();
}

Text WriteLinesToFile(const Text& path, const std::vector<Text>& lines, size_t first, size_t last,
                      bool joining) {
  std::ofstream out(TextToPath(path), std::ios::binary | std::ios::trunc);
  if (!out) return U"Cannot create the file " + path;
  // `last` is inclusive and may lie beyond the end of the list.
  for (size_t i = first; i <= last && i < lines.size(); ++i) {
    out << EncodeWindows1252(lines[i]);
    bool lineEnd = true;
    if (joining) {
      Text trimmed = TrimTrailingBlanks(lines[i]);
      // When joining, a line ends only after an entry whose last character before trailing blanks
      // is a period: "One " and "two." become the single line "One two."
      lineEnd = !trimmed.empty() && trimmed.back() == U'.';
    }
    if (lineEnd) out << "\r\n";
  }
  // Closed before the test, so that an error in writing the last buffered bytes is noticed.
  out.close();
  if (!out) return U"Cannot write the file " + path;
  return Text();
}

void DeleteTempFolder(DocxState& docx) {
  if (!docx.DocxTempFolder.empty() && IsDirectory(docx.DocxTempFolder)) DeleteFolder(docx.DocxTempFolder);
  // Forgetting the path makes a second call do nothing.
  docx.DocxTempFolder.clear();
}

void CleanUpTempFolders() {
  Text base = GetTempBase();
  if (base.empty()) return;
  for (int n = 0; n <= 999; ++n) {
    Text folder = base + U"/" + Text(kDocxTempPrefix) + ThreeDigits(n);
    // Ownership is checked first, so the lock file is looked for only in a real folder of this
    // user.
    if (IsOwnRealFolder(TextToPath(folder)) && !HeldByACount(TextToPath(folder))) DeleteFolder(folder);
  }
}

bool CopyFileOver(const Text& source, const Text& destination) {
  std::error_code ec;
  fs::copy_file(TextToPath(source), TextToPath(destination), fs::copy_options::overwrite_existing, ec);
  return !ec;
}

}  // namespace quenlark
