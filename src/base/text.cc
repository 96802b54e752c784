/*
 * Converts text between code points and Windows-1252, UTF-8 or UTF-16, and trims or changes the
 * case of code-point text. The Windows-1252 functions share one table for the bytes 0x80 to 0x9F:
 * decoding goes through a 256-entry table built from it, encoding searches it for the character.
 * No conversion reports an error; what has no counterpart becomes '?' in Windows-1252 and U+FFFD
 * in the Unicode forms. Nothing is kept between calls.
 */
#include "base/text.h"

#include <unicode/uchar.h>

#include <array>
#include <cstring>

namespace quenlark {
namespace {

// Characters of the bytes 0x80 to 0x9F; the rest of the code page equals
// Latin-1. Undefined bytes map to the C1 control of the same value.
constexpr std::array<char32_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// These are the entries of kHighTable that equal their own byte, so the two must change together.
bool IsUndefinedHighByte(unsigned b) {
  return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

bool IsBlank(char32_t c) { return c == U' '; }

// The character of every byte, for decoding a file's text a byte at a time.
constexpr std::array<char32_t, 256> MakeByteTable() {
  std::array<char32_t, 256> table{};
  // Byte 0x80 becomes U+20AC through the table, while 0xE9 lies outside the range and stays
  // U+00E9.
  for (unsigned b = 0; b < 256; ++b) table[b] = (b >= 0x80 && b <= 0x9F) ? kHighTable[b - 0x80] : b;
  return table;
}
constexpr std::array<char32_t, 256> kByteTable = MakeByteTable();

}  // namespace

char32_t Windows1252ToChar(unsigned char byte) { return kByteTable[byte]; }

bool IsWindows1252Encodable(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return true;
  // A control such as U+0080 has no byte of its own, since 0x80 is taken by U+20AC.
  if (c >= 0x80 && c <= 0x9F) return IsUndefinedHighByte(c);
  for (char32_t mapped : kHighTable)
    if (mapped == c) return true;
  return false;
}

unsigned char CharToWindows1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  if (c >= 0x80 && c <= 0x9F) return IsUndefinedHighByte(c) ? static_cast<unsigned char>(c) : '?';
  // The index is the byte less 0x80: U+2013 sits at index 22 and gives 0x96.
  for (unsigned i = 0; i < kHighTable.size(); ++i)
    if (kHighTable[i] == c) return static_cast<unsigned char>(0x80 + i);
  return '?';
}

void DecodeWindows1252Into(std::string_view bytes, Text& out) {
  // One byte makes one character, so the size is final here and the loops below can write by
  // index.
  out.resize(bytes.size());
  char32_t* to = out.data();
  const unsigned char* from = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  // Most text is ASCII, whose bytes are their characters: runs of 16 ASCII
  // bytes are widened without the table. The loops over fixed blocks are
  // ones the compiler turns into vector code.
  constexpr size_t kBlock = 16;
  size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    unsigned char block[kBlock];
    std::memcpy(block, from + i, kBlock);
    unsigned char high = 0;
    // The OR keeps bit 7 if any byte of the block has it, so one test serves all 16.
    for (size_t k = 0; k < kBlock; ++k) high |= block[k];
    if (high < 0x80) {
      for (size_t k = 0; k < kBlock; ++k) to[i + k] = block[k];
    } else {
      // One high byte sends the whole block through the table, which gives ASCII bytes the same
      // values as the plain widening.
      for (size_t k = 0; k < kBlock; ++k) to[i + k] = kByteTable[block[k]];
    }
  }
  // The last n % 16 bytes; a text shorter than 16 bytes is decoded entirely here.
  for (; i < n; ++i) to[i] = kByteTable[from[i]];
}

Text DecodeWindows1252(std::string_view bytes) {
  Text out;
  DecodeWindows1252Into(bytes, out);
  return out;
}

std::string EncodeWindows1252(TextView text) {
  // One byte per character, written in place; ASCII stands for itself.
  std::string out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    out[i] = static_cast<char>(c < 0x80 ? c : CharToWindows1252(c));
  }
  return out;
}

Text DecodeUtf8(std::string_view bytes) {
  Text out;
  // A sequence never yields more characters than it has bytes, so this room is enough.
  out.reserve(bytes.size());
  const size_t n = bytes.size();
  size_t i = 0;
  auto byteAt = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  while (i < n) {
    unsigned char lead = byteAt(i);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    int length;
    char32_t cp;
    char32_t minimum;
    // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 upwards would pass U+10FFFF, so
    // these fall to the last branch, as a stray continuation byte does. `minimum` is the least
    // code point that needs the length.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    int taken = 1;
    bool valid = true;
    while (taken < length) {
      // The end of the input is tested first, because byteAt does not check its index.
      if (i + taken >= n || (byteAt(i + taken) & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC builds 0x2, 0x82, then 0x20AC.
      cp = (cp << 6) | (byteAt(i + taken) & 0x3F);
      ++taken;
    }
    if (valid && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
    out.push_back(valid ? cp : kReplacementCharacter);
    // After a broken sequence the byte that broke it is not skipped but read again as a lead: E2
    // 41 gives U+FFFD and then 'A'.
    i += taken;
  }
  return out;
}

std::string EncodeUtf8(TextView text) {
  // A leading run of ASCII, the whole text as a rule, is written in place.
  size_t ascii = 0;
  while (ascii < text.size() && text[ascii] < 0x80) ++ascii;
  std::string out(ascii, '\0');
  for (size_t i = 0; i < ascii; ++i) out[i] = static_cast<char>(text[i]);
  if (ascii == text.size()) return out;
  // An estimate only; the string grows by itself when more characters need several bytes.
  out.reserve(text.size() + text.size() / 8);
  for (char32_t c : text.substr(ascii)) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementCharacter;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

Text DecodeUtf16(std::u16string_view units) {
  Text out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char16_t u = units[i];
    // The bound is tested before the next unit is read, so a high surrogate at the very end falls
    // to the unpaired case.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
      out.push_back(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      out.push_back(kReplacementCharacter);
    } else {
      out.push_back(u);
    }
  }
  return out;
}

std::u16string EncodeUtf16(TextView text) {
  std::u16string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementCharacter;
    if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      // The subtraction leaves 20 bits, ten for each half: U+1F600 becomes 0xF600, split into 0x3D
      // and 0x200, so D83D DE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
  }
  return out;
}

Text TrimLeadingBlanks(TextView text) {
  size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  return Text(text.substr(first));
}

Text TrimTrailingBlanks(TextView text) {
  size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  return Text(text.substr(0, end));
}

Text TrimBlanks(TextView text) { return Text(TrimmedBlanksView(text)); }

// The second loop stops at `begin`, so a text of blanks gives an empty view. The view points into
// the caller's characters, which must outlive it.
TextView TrimmedBlanksView(TextView text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

char32_t ToLowerNonAscii(char32_t c) {
  // Values beyond Unicode come back unchanged; the largest would turn negative in ICU's signed
  // UChar32.
  if (c > 0x10FFFF) return c;
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

char32_t ToUpperNonAscii(char32_t c) {
  if (c > 0x10FFFF) return c;
  return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}

Text ToLower(TextView text) {
  Text out(text);
  // Simple case mapping turns one character into one, so the text is changed in place and keeps
  // its length.
  for (char32_t& c : out) c = ToLowerChar(c);
  return out;
}

Text ToUpper(TextView text) {
  Text out(text);
  for (char32_t& c : out) c = ToUpperChar(c);
  return out;
}

Text IntegerText(long long value) {
  std::string digits = std::to_string(value);
  // Digits and the minus sign are ASCII, so widening each char is a full conversion.
  return Text(digits.begin(), digits.end());
}

}  // namespace quenlark
