// Reading a text file line by line. Every byte becomes one character through
// the Windows-1252 table; UTF-8 text is folded afterwards (utf8_folding.h).
//
// Two ways of reading lines, chosen by the line-end type of ClassifyTextFile:
// - ordinary lines (every type but kLineEndLf) end at a CR; CR LF counts as
//   one line end, and a lone LF does not end a line but stays inside it;
// - ReadLineLF, for LF-only files, ends lines at LF (and at CR).
// A line longer than kMaxLinePieceBytes comes in pieces, so that a file of
// one enormous line is read in bounded memory: each piece ends after its last
// blank or tab, so no word is split (a piece without one is cut at the limit,
// never inside a UTF-8 sequence), and the next read goes on with the rest.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/text.h"

namespace quenlark {

inline constexpr size_t kMaxLinePieceBytes = size_t{1} << 20;

class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Opens the file for reading from its start. On failure returns false and
  // sets `errorNumber` to the system's error number (EACCES for permission
  // denied).
  bool Open(const Text& path, int& errorNumber);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  // True when every byte of the file has been read.
  bool AtEnd();
  // True when a read error has occurred.
  bool Failed() const { return failed_; }
  // True when the line last read is a piece of a longer line, whose next
  // piece the next read gives.
  bool LineGoesOn() const { return lineGoesOn_; }
  // Bytes consumed so far.
  std::int64_t Position() const { return position_; }

  // The next ordinary line. Test AtEnd first.
  Text ReadLine();

  // True when the line source of type `lineEndType` has no more lines: for
  // kLineEndLf the LF reader's buffer is used up as well as the file.
  bool LinesAtEnd(int lineEndType);
  // Reads the next line of the line source of type `lineEndType`; false at
  // the end of the lines.
  bool ReadNextLine(int lineEndType, Text& line);
  // The number of the line that the line last read by ReadNextLine belongs
  // to (1 for the first); a piece of a long line keeps its line's number.
  std::int64_t LineNumber() const { return lineNumber_; }

 private:
  friend Text ReadLineLF(TextFile& file, bool& endOfFile);

  // -1 at the end of the file.
  int PeekByte();
  int GetByte();
  // Reads into lineBytes_ the bytes up to (not including) the next CR, or
  // also LF when `stopAtLineFeed`, which is left unread; `stopped` is the
  // stop byte found, -1 at the end of the file, or kPieceFull when the line
  // goes on beyond kMaxLinePieceBytes.
  static constexpr int kPieceFull = -2;
  void ReadUntil(bool stopAtLineFeed, int& stopped);
  // Ends a full piece in lineBytes_ after its last blank or tab and puts the
  // bytes after it back in front of the unread ones.
  void EndPiece();
  // The bytes of the next ordinary line, or of the LF reader's next line,
  // into lineBytes_.
  void ReadLineBytes();
  void ReadLineLFBytes(bool& endOfFile);
  // Consumes a CR and a LF that directly follows it.
  void SkipCarriageReturn();

  std::FILE* file_ = nullptr;
  std::string buffer_;
  size_t next_ = 0;
  // The bytes of the line being read; kept between lines for its storage.
  std::string lineBytes_;
  std::int64_t position_ = 0;
  bool failed_ = false;
  bool lineGoesOn_ = false;
  std::int64_t lineNumber_ = 0;
  // The LF reader's state: whether a CR-delimited stretch of the file is
  // being split at its LFs, and its count of calls.
  bool lfInStretch_ = false;
  std::int32_t lfCalls_ = 0;
};

// The next line of an LF-only file. A stretch of the file up to the next CR
// (for an LF-only file, all of it) is split at its LFs; an empty stretch
// gives one empty line. `endOfFile` is set, with an empty line, on the call
// after the last line.
Text ReadLineLF(TextFile& file, bool& endOfFile);

}  // namespace quenlark
