/*
 * Checks the conversions between Text, with one char32_t per code point, and Windows-1252, UTF-8
 * and UTF-16, then the trimming and case functions. Round trips show that an encoder and its
 * decoder agree, while the tables fix the actual values, which a pair wrong in the same way would
 * miss. Input that cannot be converted is expected to give a replacement character, not a failure.
 */
#include "base/text.h"

#include <gtest/gtest.h>

namespace quenlark {
namespace {

TEST(Windows1252, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  Text decoded = DecodeWindows1252(all);
  ASSERT_EQ(decoded.size(), 256u);
  EXPECT_EQ(EncodeWindows1252(decoded), all);
}

TEST(Windows1252, MapsTheHighBytesAndTheUndefinedOnes) {
  struct Case { unsigned char byte; char32_t character; };
  // Bytes 81, 8D, 8F, 90 and 9D have no character in Windows-1252 and map to the control code of
  // the same number, which keeps the round trip of every byte possible.
  const Case kCases[] = {
      {0x80, U'\u20AC'}, {0x85, U'\u2026'}, {0x92, U'\u2019'}, {0x9C, U'\u0153'},
      {0x81, U'\u0081'}, {0x8D, U'\u008D'}, {0x8F, U'\u008F'}, {0x90, U'\u0090'},
      {0x9D, U'\u009D'}, {0xE9, U'\u00E9'}, {0x41, U'A'},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Windows1252ToChar(c.byte), c.character) << int(c.byte);
    EXPECT_EQ(CharToWindows1252(c.character), c.byte) << int(c.byte);
  }
}

TEST(Windows1252, DecodingIntoATextReplacesWhatItHeld) {
  struct Case {
    Text before;
    std::string bytes;
    Text after;
  };
  // The literals are split after \x80 because a hex escape would take the following b, c, d, e and
  // f as further digits.
  const Case kCases[] = {
      {U"a much longer text than the line", "line", U"line"},
      {U"", "", U""},
      {U"x", "", U""},
      // High bytes in the first, the middle and the last of several blocks.
      {U"", "\x80" "bcdefghijklmnopqrstuvwxyz", U"\u20AC" "bcdefghijklmnopqrstuvwxyz"},
      {U"old", "abcdefghijklmnop\x9Frstuvwxyz", U"abcdefghijklmnop\u0178rstuvwxyz"},
      {U"old", "abcdefghijklmnopqrstuvwxyz01234\xE9", U"abcdefghijklmnopqrstuvwxyz01234\u00E9"},
  };
  for (const Case& c : kCases) {
    // Starting from old content shows up a decoder that appends or leaves a longer tail behind.
    Text text = c.before;
    DecodeWindows1252Into(c.bytes, text);
    EXPECT_EQ(text, c.after) << c.bytes;
    EXPECT_EQ(text, DecodeWindows1252(c.bytes)) << c.bytes;
  }
}

TEST(Windows1252, WritesQuestionMarkForWhatItCannotHold) {
  // U+0085 becomes a question mark as well, because byte 0x85 belongs to the ellipsis.
  EXPECT_EQ(EncodeWindows1252(U"a\u4E2Db\U0001F600\u0085"), "a?b??");
}

TEST(ByteCode, IsTheLowEightBitsOfTheCodePoint) {
  // 0x2026 keeps 0x26, which is 38, and not 0x85, its Windows-1252 byte.
  EXPECT_EQ(ByteCode(U'\u2026'), 38);  // ellipsis
  EXPECT_EQ(ByteCode(U'\u2019'), 25);  // right single quotation mark
  EXPECT_EQ(ByteCode(U'\u0153'), 83);  // œ
  EXPECT_EQ(ByteCode(U'é'), 0xE9);
}

TEST(Utf8, DecodesValidAndReplacesInvalidSequences) {
  struct Case { std::string bytes; Text text; };
  // A valid lead byte and its continuation bytes give one U+FFFD together, but C0 can never lead,
  // so it and the AF after it give one each.
  const Case kCases[] = {
      {"caf\xC3\xA9", U"café"},
      {"\xE2\x80\xA6", U"\u2026"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"a\xFF" "b", U"a\uFFFDb"},
      {"\xC3", U"\uFFFD"},                   // truncated at the end
      {"\xC0\xAF", U"\uFFFD\uFFFD"},         // overlong lead byte
      {"\xE0\x80\xAF", U"\uFFFD"},           // overlong three-byte form
      {"\xED\xA0\x80", U"\uFFFD"},           // encoded surrogate
      {"\xE2\x80" "x", U"\uFFFDx"},          // cut short by an ASCII byte
      {"\xF4\x90\x80\x80", U"\uFFFD"},       // beyond U+10FFFF
  };
  for (const Case& c : kCases) EXPECT_EQ(DecodeUtf8(c.bytes), c.text) << c.bytes;
}

TEST(Utf8, EncodesEveryPlane) {
  Text text = U"a\u00E9\u2026\U0001F600";
  EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
  EXPECT_EQ(EncodeUtf8(U"\u00E9"), "\xC3\xA9");
  EXPECT_EQ(EncodeUtf8(U"ab\u00E9c"), "ab\xC3\xA9" "c");
  EXPECT_EQ(EncodeUtf8(U"plain"), "plain");
}

TEST(Utf16, RoundTripsAndReplacesUnpairedSurrogates) {
  Text text = U"x\U0001F600y\u00E9";
  EXPECT_EQ(DecodeUtf16(EncodeUtf16(text)), text);
  std::u16string lone = u"a";
  lone.push_back(0xD800);
  lone.push_back(u'b');
  EXPECT_EQ(DecodeUtf16(lone), U"a\uFFFDb");
}

TEST(Trim, RemovesBlanksOnlyFromBothEnds) {
  // Only the space counts as a blank: a tab stays, even at an end.
  struct Case { Text in, both, left, right; };
  const Case kCases[] = {
      {U"  a b  ", U"a b", U"a b  ", U"  a b"},
      {U"\ta\t", U"\ta\t", U"\ta\t", U"\ta\t"},
      {U"   ", U"", U"", U""},
      {U"", U"", U"", U""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(TrimBlanks(c.in), c.both);
    EXPECT_EQ(TrimLeadingBlanks(c.in), c.left);
    EXPECT_EQ(TrimTrailingBlanks(c.in), c.right);
  }
}

TEST(CaseConversion, UsesUnicodeSimpleMapping) {
  // Simple mapping turns one character into one, so the last sigma becomes σ and not the
  // word-final ς.
  EXPECT_EQ(ToLower(U"ÉCOLE Straße ΣΑΣ"), U"école straße σασ");
  EXPECT_EQ(ToUpper(U"œuvre"), U"ŒUVRE");
}

}  // namespace
}  // namespace quenlark
