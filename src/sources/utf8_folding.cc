/*
 * Turns UTF-8 text whose bytes were each read as one Windows-1252 character into single
 * characters. One pair of functions folds two-byte letters, the other the punctuation that begins
 * with E2 80; the copying forms only wrap the in-place ones. Ranges are tested on bytes, through
 * Char and Code, because a byte such as 80 reads as a character with a different code point. C2
 * and C3 cannot stand inside a valid E2 80 x, so folding letters first leaves the punctuation
 * intact.
 */
#include "sources/utf8_folding.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace quenlark {
namespace {

char32_t Char(unsigned char code) { return Windows1252ToChar(code); }
unsigned char Code(char32_t c) { return CharToWindows1252(c); }

// The result is built in a second string, so inserted text is not searched again. An empty `what`
// would match at the same place for ever, hence the early return.
void ReplaceAll(Text& line, const Text& what, const Text& with) {
  if (what.empty()) return;
  Text out;
  size_t start = 0;
  for (size_t at = line.find(what); at != Text::npos; at = line.find(what, start)) {
    out.append(line, start, at - start);
    out += with;
    start = at + what.size();
  }
  // Any match moves start past zero, so zero here means nothing was found and the line can stay as
  // it is.
  if (start == 0) return;
  out.append(line, start, Text::npos);
  line = std::move(out);
}

}  // namespace

Text DecodeUtf8Letters(const Text& input) {
  Text line = input;
  DecodeUtf8LettersInPlace(line);
  return line;
}

void DecodeUtf8LettersInPlace(Text& line) {
  const char32_t c2 = Char(0xC2), c3 = Char(0xC3);

  for (size_t p = line.find(c2); p != Text::npos && p + 1 < line.size(); p = line.find(c2, p + 1)) {
    unsigned char b = Code(line[p + 1]);
    Text pair{c2, line[p + 1]};
    if (b >= 0x80 && b <= 0x9F) ReplaceAll(line, pair, Text());
    else if (b >= 0xA0 && b <= 0xBF) ReplaceAll(line, pair, Text(1, Char(b)));
  }
  // C3 x becomes one letter; the letter is not read again as a C3 of its
  // own. One pass, writing the folded line over the one read.
  if (size_t first = line.find(c3); first != Text::npos) {
    const size_t n = line.size();
    size_t written = first;
    for (size_t p = first; p < n; ++p) {
      char32_t c = line[p];
      if (c == c3 && p + 1 < n) {
        unsigned char b = Code(line[p + 1]);
        if (b >= 0x80 && b <= 0xBF) {
          // For example, C3 A9 gives A9 + 40 (hex) = E9, the letter é.
          c = Char(static_cast<unsigned char>(b + 64));
          ++p;
        }
      }
      // written never overtakes p, so no character still to be read is overwritten.
      line[written++] = c;
    }
    line.resize(written);
  }
  ReplaceAll(line, Text{Char(0xC4), Char(0x8D)}, U"c");
}

Text NormalizeUtf8Punctuation(const Text& input) {
  Text line = input;
  NormalizeUtf8PunctuationInPlace(line);
  return line;
}

void NormalizeUtf8PunctuationInPlace(Text& line) {
  struct Replacement {
    unsigned char x;
    const char32_t* text;
  };
  static const Text kPerMille(1, Windows1252ToChar(137));
  static const Replacement kTable[] = {
      {0x90, U"-"},   {0x91, U"-"},     {0x92, U"-"},  {0x93, U"-"},  {0x94, U" -- "},
      {0x95, U"--"},  {0x96, U"|"},     {0x97, nullptr}, {0x98, U"'"}, {0x99, U"'"},
      {0x9A, U"'"},   {0x9B, U"'"},     {0x9C, U"\""}, {0x9D, U"\""}, {0x9E, U"\""},
      {0x9F, U"\""},  {0xA2, U" . "},   {0xA6, U"..."}, {0xB9, U"<"}, {0xBA, U">"}};

  const char32_t lead[] = {Char(0xE2), Char(0x80)};
  size_t first = line.find(TextView(lead, 2));
  if (first == Text::npos) return;
  if (first + 2 >= line.size()) {
    line.erase(first, 2);
    return;
  }
  unsigned char x = Code(line[first + 2]);
  bool known = false;
  for (const Replacement& r : kTable) known = known || r.x == x;
  if (!known) {
    line.erase(first, 3);
    return;
  }
  // Every known sequence is replaced, in one pass: the replacements hold no
  // E2 and no 80, so none of them makes a sequence with its neighbours.
  Text out;
  out.reserve(line.size());
  const size_t n = line.size();
  for (size_t p = 0; p < n;) {
    // A later E2 80 whose third byte is not in the table falls through and is copied unchanged.
    if (line[p] == lead[0] && p + 2 < n && line[p + 1] == lead[1]) {
      const Replacement* r = std::find_if(std::begin(kTable), std::end(kTable),
                                          [&](const Replacement& e) { return Char(e.x) == line[p + 2]; });
      if (r != std::end(kTable)) {
        // A null text marks 97, whose replacement is taken from the code page instead of a
        // literal.
        if (r->text) out += r->text;
        else out += kPerMille;
        p += 3;
        continue;
      }
    }
    out += line[p++];
  }
  line = std::move(out);
}

}  // namespace quenlark
