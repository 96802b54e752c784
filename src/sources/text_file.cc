/*
 * Reads a file in chunks and cuts it into lines, which are decoded from Windows-1252 only once
 * their bytes are complete. Both line readers gather bytes through ReadUntil into the shared
 * lineBytes_, so each read overwrites the line before it. PeekByte is the one place that refills
 * the buffer, and next_ and position_ must move together whenever bytes are consumed or put back.
 * The LF reader also carries state from call to call, so the two ways of reading should not be
 * mixed on one open file.
 */
#include "sources/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "sources/path_utilities.h"

namespace quenlark {
namespace {
constexpr size_t kReadChunk = 1 << 16;
}

TextFile::~TextFile() { Close(); }

// Closing first resets the counters and flags, so one object can read several files in turn. errno
// is zeroed so that an old value is not reported; if fopen leaves it at 0, EIO stands in, and a
// failure never yields error number 0.
bool TextFile::Open(const Text& path, int& errorNumber) {
  Close();
  errno = 0;
  file_ = std::fopen(TextToPath(path).c_str(), "rb");
  if (!file_) {
    errorNumber = errno ? errno : EIO;
    return false;
  }
  errorNumber = 0;
  return true;
}

void TextFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  buffer_.clear();
  next_ = 0;
  position_ = 0;
  failed_ = false;
  lineGoesOn_ = false;
  lineNumber_ = 0;
  lfInStretch_ = false;
  lfCalls_ = 0;
}

// Returns the next byte without consuming it, refilling only when the buffer is used up. The cast
// to unsigned keeps byte 0xFF (255) distinct from -1, which also stands for a closed file or a
// read error; Failed tells the error apart. Bytes that arrived before an error are still handed
// out.
int TextFile::PeekByte() {
  if (next_ < buffer_.size()) return static_cast<unsigned char>(buffer_[next_]);
  if (!file_ || failed_) return -1;
  // The buffer keeps its capacity; only the bytes read count.
  if (buffer_.capacity() < kReadChunk) buffer_.reserve(kReadChunk);
  buffer_.resize(kReadChunk);
  size_t got = std::fread(buffer_.data(), 1, kReadChunk, file_);
  if (got < kReadChunk && std::ferror(file_)) failed_ = true;
  buffer_.resize(got);
  next_ = 0;
  return got == 0 ? -1 : static_cast<unsigned char>(buffer_[0]);
}

int TextFile::GetByte() {
  int b = PeekByte();
  if (b >= 0) {
    ++next_;
    ++position_;
  }
  return b;
}

bool TextFile::AtEnd() { return PeekByte() < 0; }

void TextFile::ReadUntil(bool stopAtLineFeed, int& stopped) {
  std::string& bytes = lineBytes_;
  bytes.clear();
  for (;;) {
    if (PeekByte() < 0) {
      stopped = -1;
      return;
    }
    // Scan the rest of the buffered chunk in one go, up to the piece's room.
    size_t start = next_;
    // Never takes more than the piece has room for: with 10 bytes left below kMaxLinePieceBytes,
    // at most 10 are scanned. The subtraction cannot wrap, since a full piece returns below.
    size_t limit = std::min(buffer_.size(), start + (kMaxLinePieceBytes - bytes.size()));
    const char* data = buffer_.data();
    // The first CR, or also LF; each search ends at the first stop found.
    size_t end = limit;
    if (stopAtLineFeed)
      if (const void* lf = std::memchr(data + start, '\n', end - start))
        end = static_cast<size_t>(static_cast<const char*>(lf) - data);
    // Searches only up to the LF just found, so whichever stop byte comes first wins.
    if (const void* cr = std::memchr(data + start, '\r', end - start))
      end = static_cast<size_t>(static_cast<const char*>(cr) - data);
    bytes.append(data + start, end - start);
    position_ += static_cast<std::int64_t>(end - start);
    next_ = end;
    if (end < limit) {
      stopped = static_cast<unsigned char>(buffer_[end]);
      return;
    }
    if (bytes.size() >= kMaxLinePieceBytes) {
      EndPiece();
      stopped = kPieceFull;
      return;
    }
  }
}

// Expects lineBytes_ to be full. A blank at index 0 counts as none, as cutting there would leave a
// piece of one blank.
void TextFile::EndPiece() {
  std::string& bytes = lineBytes_;
  size_t cut = bytes.find_last_of(" \t");
  if (cut == std::string::npos || cut == 0) {
    // No blank to end at: cut at the limit, but before a UTF-8 sequence that
    // the limit would split.
    cut = bytes.size();
    size_t lead = cut;
    size_t continuations = 0;
    // Steps back over at most three continuation bytes to the lead byte. If the piece ends in E2
    // 80, one continuation is found where E2 needs two, so the cut moves before E2 and both bytes
    // go back.
    while (continuations < 3 && lead > 1 && (static_cast<unsigned char>(bytes[lead - 1]) & 0xC0) == 0x80) {
      --lead;
      ++continuations;
    }
    unsigned char first = static_cast<unsigned char>(bytes[lead - 1]);
    if ((first & 0xC0) == 0xC0) {
      size_t needed = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : 1;
      if (continuations < needed) cut = lead - 1;
    }
  } else {
    ++cut;
  }
  size_t rest = bytes.size() - cut;
  if (rest == 0) return;
  // Overwrites the consumed front of the buffer with the returned bytes, which may have come from
  // earlier chunks. This has to precede the resize of `bytes`, and position_ drops so that they
  // count as unread.
  buffer_.replace(0, next_, bytes, cut, rest);
  next_ = 0;
  position_ -= static_cast<std::int64_t>(rest);
  bytes.resize(cut);
}

// Going through PeekByte lets a CR LF pair be recognised even when a chunk ends between the two.
void TextFile::SkipCarriageReturn() {
  if (PeekByte() == '\r') {
    GetByte();
    if (PeekByte() == '\n') GetByte();
  }
}

void TextFile::ReadLineBytes() {
  int stopped;
  ReadUntil(false, stopped);
  lineGoesOn_ = stopped == kPieceFull;
  SkipCarriageReturn();
}

Text TextFile::ReadLine() {
  ReadLineBytes();
  return DecodeWindows1252(lineBytes_);
}

// Inside a stretch the LF reader still owes a line, even if a full piece has used up the last
// byte.
bool TextFile::LinesAtEnd(int lineEndType) {
  if (lineEndType == 2) return !lfInStretch_ && AtEnd();
  return AtEnd();
}

bool TextFile::ReadNextLine(int lineEndType, Text& line) {
  // Saved before the read overwrites lineGoesOn_. A line in two pieces thus keeps number 1 for
  // both, and the line after it gets 2.
  const bool continuesLine = lineGoesOn_;
  if (lineEndType == 2) {
    bool endOfFile = false;
    ReadLineLFBytes(endOfFile);
    if (endOfFile) {
      line.clear();
      return false;
    }
  } else {
    if (AtEnd()) return false;
    ReadLineBytes();
  }
  DecodeWindows1252Into(lineBytes_, line);
  if (!continuesLine) ++lineNumber_;
  return true;
}

// For "a\nb\r\n" the first call gives "a" and stays in the stretch, the second gives "b" and
// leaves it at the CR, and the third reports the end.
void TextFile::ReadLineLFBytes(bool& endOfFile) {
  endOfFile = false;
  lineBytes_.clear();
  if (position_ == 0) {
    lfInStretch_ = false;
    lfCalls_ = 1;
  }
  ++lfCalls_;
  if (!lfInStretch_) {
    if (AtEnd()) {
      endOfFile = true;
      return;
    }
    if (PeekByte() == '\r') {  // an empty stretch
      SkipCarriageReturn();
      return;
    }
  }
  int stopped;
  ReadUntil(true, stopped);
  lineGoesOn_ = stopped == kPieceFull;
  if (stopped == '\n') {
    GetByte();
    // The stretch goes on unless the LF was its last character.
    int after = PeekByte();
    lfInStretch_ = after >= 0 && after != '\r';
    // The CR LF belongs to the line end just read, so "a\n\r\nb" gives "a" and "b" with no empty
    // line between them.
    if (after == '\r') SkipCarriageReturn();
  } else if (stopped == kPieceFull) {
    lfInStretch_ = true;  // the rest of the line comes next
  } else {
    SkipCarriageReturn();
    lfInStretch_ = false;
  }
}

// Unlike ReadNextLine, this does not advance the line number.
Text ReadLineLF(TextFile& file, bool& endOfFile) {
  file.ReadLineLFBytes(endOfFile);
  return DecodeWindows1252(file.lineBytes_);
}

}  // namespace quenlark
