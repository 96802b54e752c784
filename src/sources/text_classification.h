// Deciding, before a file is read, whether it is text at all, in which
// encoding it is written and how its lines end.
#pragma once

#include <cstdint>

#include "base/text.h"

namespace quenlark {

// The number of bytes at the start of a file that classification examines.
inline constexpr std::int32_t kExaminedBytesLimit = 16384;

// Results of DetectFileEncoding.
enum EncodingCode : std::int16_t {
  kEncodingReadFailed = -9,
  kEncodingNoName = -5,
  kEncodingTinyFile = -4,        // 1 to 4 bytes
  kEncodingPermissionDenied = -3,
  kEncodingZeroLength = -2,
  kEncodingNotFound = -1,
  kEncodingNone = 0,             // plain single-byte text, or not text at all
  kEncodingUtf16LittleEndian = 1,
  kEncodingUtf16BigEndian = 2,
  kEncodingUtf8 = 3,
  kEncodingUtf32BigEndian = 5,
  kEncodingRtf = 6,
};

// Results of ClassifyTextFile besides the negative encoding failures.
enum ClassifyCode : std::int16_t {
  kNotTextFile = 0,
  kLineEndCrLf = 1,     // CR LF, no line end seen, or a UTF-8 file
  kLineEndLf = 2,       // LF only (Unix type)
  kLineEndCr = 3,       // CR only (Macintosh type)
  kRtfFile = 6,
  kUnsupportedUnicode = 7,  // UTF-16 or UTF-32
};

// Characters below 32 other than backspace, tab, line feed, form feed and
// carriage return mark a file as binary.
constexpr bool IsAnomalousByte(unsigned char b) {
  return b < 32 && b != 8 && b != 9 && b != 10 && b != 12 && b != 13;
}

// The advice that ends the not-a-text-file messages: to paste the text in
// through the clipboard. Given only for a file that is barely anomalous
// (below 9 per cent) and small enough to paste (under 100 Kb); empty
// otherwise.
Text PasteAdvice(const Text& path, double anomalousPercentage);

// True when the lower-cased extension is one of prn, csv, xhtml, xhtm,
// shtml, shtm, html, htm, xml, log, txt.
bool IsTextLikeExtension(const Text& path);

// Looks at the first five bytes for RTF and byte-order marks, at the first
// bytes of .xml files, and, with `headCheck`, at the first ten non-empty
// lines of text-like files for a UTF-8 charset or a UTF-8 punctuation mark.
// Never reads more than the first kExaminedBytesLimit bytes.
std::int16_t DetectFileEncoding(const Text& path, bool headCheck = false);

// Text or not text, and the line-end type (ClassifyCode), or a negative
// failure of DetectFileEncoding. Examines at most `byteLimit` bytes; a
// clearly binary file is refused as soon as a fifth of them has been seen.
// `percentage` is the share of anomalous characters in per cent, and
// `firstAnomalousByte` / `position` the first one (32 and 0 when none). A
// UTF-8 file gives kLineEndCrLf and sets `utf8`, which is otherwise left as
// it was.
std::int16_t ClassifyTextFile(const Text& path, std::int32_t byteLimit,
                              unsigned char& firstAnomalousByte, std::int32_t& position,
                              double threshold, double& percentage, bool& utf8, bool headCheck);

}  // namespace quenlark
