#include "sources/text_file.h"

#include <cerrno>

#include "sources/path_utilities.h"

namespace quenlark {
namespace {
constexpr size_t kReadChunk = 1 << 16;
}

TextFile::~TextFile() { Close(); }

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
  lfInStretch_ = false;
  lfCalls_ = 0;
}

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

std::string TextFile::ReadUntil(bool stopAtLineFeed, int& stopped) {
  std::string bytes;
  for (;;) {
    if (PeekByte() < 0) {
      stopped = -1;
      return bytes;
    }
    // Scan the rest of the buffered chunk in one go.
    size_t start = next_;
    size_t end = start;
    while (end < buffer_.size() && buffer_[end] != '\r' && !(stopAtLineFeed && buffer_[end] == '\n'))
      ++end;
    bytes.append(buffer_, start, end - start);
    position_ += static_cast<std::int64_t>(end - start);
    next_ = end;
    if (end < buffer_.size()) {
      stopped = static_cast<unsigned char>(buffer_[end]);
      return bytes;
    }
  }
}

void TextFile::SkipCarriageReturn() {
  if (PeekByte() == '\r') {
    GetByte();
    if (PeekByte() == '\n') GetByte();
  }
}

Text TextFile::ReadLine() {
  int stopped;
  std::string bytes = ReadUntil(false, stopped);
  SkipCarriageReturn();
  return DecodeWindows1252(bytes);
}

bool TextFile::LinesAtEnd(int lineEndType) {
  if (lineEndType == 2) return !lfInStretch_ && AtEnd();
  return AtEnd();
}

bool TextFile::ReadNextLine(int lineEndType, Text& line) {
  if (lineEndType == 2) {
    bool endOfFile = false;
    line = ReadLineLF(*this, endOfFile);
    return !endOfFile;
  }
  if (AtEnd()) return false;
  line = ReadLine();
  return true;
}

Text ReadLineLF(TextFile& file, bool& endOfFile) {
  endOfFile = false;
  if (file.position_ == 0) {
    file.lfInStretch_ = false;
    file.lfCalls_ = 1;
  }
  ++file.lfCalls_;
  if (!file.lfInStretch_) {
    if (file.AtEnd()) {
      endOfFile = true;
      return Text();
    }
    if (file.PeekByte() == '\r') {  // an empty stretch
      file.SkipCarriageReturn();
      return Text();
    }
  }
  int stopped;
  std::string bytes = file.ReadUntil(true, stopped);
  if (stopped == '\n') {
    file.GetByte();
    // The stretch goes on unless the LF was its last character.
    int after = file.PeekByte();
    file.lfInStretch_ = after >= 0 && after != '\r';
    if (after == '\r') file.SkipCarriageReturn();
  } else {
    file.SkipCarriageReturn();
    file.lfInStretch_ = false;
  }
  return DecodeWindows1252(bytes);
}

}  // namespace quenlark
