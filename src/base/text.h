// The program's text model. The engine holds text as Unicode code points;
// this module owns every conversion between code points and bytes, so that
// nothing else in the program converts text.
#pragma once

#include <string>
#include <string_view>

namespace quenlark {

using Text = std::u32string;
using TextView = std::u32string_view;

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// The line break of every multi-line text the program shows or writes.
inline const Text kLineBreak = U"\r\n";

// The character that a Windows-1252 byte stands for. The five bytes the code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1
// control characters of the same value.
char32_t Windows1252ToChar(unsigned char byte);

// The Windows-1252 byte of a character, or '?' when the code page has none.
unsigned char CharToWindows1252(char32_t c);

// True when the character has a Windows-1252 byte of its own.
bool IsWindows1252Encodable(char32_t c);

Text DecodeWindows1252(std::string_view bytes);
// The same into `out`, whose storage is reused: readers that decode line
// after line keep one buffer instead of making a text per line.
void DecodeWindows1252Into(std::string_view bytes, Text& out);
std::string EncodeWindows1252(TextView text);

// Invalid or truncated UTF-8 sequences, overlong forms and encoded surrogates
// each become one replacement character; decoding never fails.
Text DecodeUtf8(std::string_view bytes);
std::string EncodeUtf8(TextView text);

// Unpaired surrogates become the replacement character.
Text DecodeUtf16(std::u16string_view units);
std::u16string EncodeUtf16(TextView text);

// The byte code of a character: the low eight bits of its code point (the
// ellipsis U+2026 has byte code 0x26). The word-character test, the 7-bit
// test and similar rules look at it.
constexpr unsigned char ByteCode(char32_t c) { return static_cast<unsigned char>(c & 0xFF); }

// Text from an ASCII or UTF-8 literal, for fixed texts of the program.
inline Text T(std::string_view utf8) { return DecodeUtf8(utf8); }

// Trimming removes leading and trailing blanks (code 32) only; tabs and other
// control characters stay.
Text TrimBlanks(TextView text);
Text TrimLeadingBlanks(TextView text);
Text TrimTrailingBlanks(TextView text);
// The part of `text` that TrimBlanks keeps, without a copy.
TextView TrimmedBlanksView(TextView text);

// The platform's standard lower- and upper-case conversion (Unicode simple
// case mapping), character by character.
// ASCII, most of every text, is converted here without a call.
char32_t ToLowerNonAscii(char32_t c);
char32_t ToUpperNonAscii(char32_t c);
inline char32_t ToLowerChar(char32_t c) {
  if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 32 : c;
  return ToLowerNonAscii(c);
}
inline char32_t ToUpperChar(char32_t c) {
  if (c < 0x80) return (c >= U'a' && c <= U'z') ? c - 32 : c;
  return ToUpperNonAscii(c);
}
Text ToLower(TextView text);
Text ToUpper(TextView text);

// Text of a decimal integer, without grouping: "-12".
Text IntegerText(long long value);

}  // namespace quenlark
