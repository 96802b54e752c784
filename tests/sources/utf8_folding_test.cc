#include "sources/utf8_folding.h"

#include <gtest/gtest.h>

namespace quenlark {
namespace {

// Lines as a file gives them: each byte one Windows-1252 character.
Text Bytes(const std::string& bytes) { return DecodeWindows1252(bytes); }

TEST(DecodeUtf8Letters, FoldsTheLatinOneRange) {
  struct Case {
    std::string in, out;
  };
  const Case kCases[] = {
      {"caf\xC3\xA9", "caf\xE9"},
      {"a\xC2\xA0" "b", "a\xA0" "b"},
      {"a\xC2\x85" "b\xC2\x85", "ab"},
      {"\xC3" "A then \xC3\xBC", "\xC3" "A then \xFC"},  // a lone C3 stays, the rest is decoded
      {"\xC3\x80\xC3\xBF", "\xC0\xFF"},
      {"\xC3\x83\xC2\xA9", "\xC3\xA9"},  // decoded letters are not decoded again
      {"\xC3\xC3\xA9\xC3\x83\xA9", "\xC3\xE9\xC3\xA9"},
      {"\xC4\x8D" "e\xC4\x8D", "cec"},
      {"end \xC3", "end \xC3"},
      {"\xC2", "\xC2"},
  };
  for (const Case& c : kCases) EXPECT_EQ(DecodeUtf8Letters(Bytes(c.in)), Bytes(c.out)) << c.in;
}

TEST(NormalizeUtf8Punctuation, ReplacesGeneralPunctuation) {
  struct Case {
    std::string in, out;
  };
  const Case kCases[] = {
      {"a\xE2\x80\x94" "b", "a -- b"},
      {"\xE2\x80\x9Cx\xE2\x80\x9D", "\"x\""},
      {"it\xE2\x80\x99s \xE2\x80\x98q\xE2\x80\x99", "it's 'q'"},
      {"1\xE2\x80\x93" "2 \xE2\x80\xA6 \xE2\x80\xA2 \xE2\x80\xB9\xE2\x80\xBA", "1-2 ...  .  <>"},
      {"\xE2\x80\x95\xE2\x80\x96\xE2\x80\x97", "--|\x89"},
      {"\xE2\x80\x94\xE2\x80\x94", " --  -- "},
      {"\xE2\xE2\x80\x93\x80x \xE2\x80\xAF", "\xE2-\x80x \xE2\x80\xAF"},  // a later unknown one stays
      // The first sequence is unknown: only it is deleted, later ones stay.
      {"a\xE2\x80\xAF" "b\xE2\x80\x94", "ab\xE2\x80\x94"},
      // Cut short by the end of the line.
      {"tail\xE2\x80", "tail"},
      {"no sequence", "no sequence"},
  };
  for (const Case& c : kCases) EXPECT_EQ(NormalizeUtf8Punctuation(Bytes(c.in)), Bytes(c.out)) << c.in;
}

}  // namespace
}  // namespace quenlark
