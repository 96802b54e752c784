/*
 * Normalises the typed extra words and checks their characters. GetExtraWords yields a sorted
 * vector and the same words joined by blanks; CheckAllowedExtraChars scans a text and stops at the
 * first character it has to report. Neither calls the other, but normalising first changes what
 * the check sees: "one, two" loses its comma, while "one,two" keeps it and is reported unless the
 * comma is allowed.
 */
#include "wordlists/extra_words.h"

#include <algorithm>

#include "engine/character_rules.h"

namespace quenlark {
namespace {

bool Contains(TextView set, char32_t c) { return set.find(c) != TextView::npos; }

// Testing last against first ends the second loop when every character has been stripped, and the
// word comes back empty. "(don't)," becomes "don't", since its apostrophe is not at an end.
Text StripBothEnds(TextView word) {
  TextView prohibited = kProhibitedInitialOrFinalChars;
  size_t first = 0;
  size_t last = word.size();
  while (first < last && Contains(prohibited, word[first])) ++first;
  while (last > first && Contains(prohibited, word[last - 1])) --last;
  return Text(word.substr(first, last - first));
}

// The letters an extra word may hold whatever the allow boxes say: A-Z, a-z
// and the accented letters of the Windows-1252 code page.
bool IsExtraWordLetter(char32_t c) {
  if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return true;
  if (c == U'\u0160' || c == U'\u0152' || c == U'\u0178') return true;  // Š Œ Ÿ
  if (c == U'\u0161' || c == U'\u0153' || c == U'\u00FF') return true;  // š œ ÿ
  if (c == U'\u00DF') return true;                                      // ß
  // The gaps in these ranges leave out D7 and F7, the multiplication and division signs.
  return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xDE) ||       // À-Ö Ø-Þ
         (c >= 0xE0 && c <= 0xF6) || (c >= 0xF8 && c <= 0xFE);         // à-ö ø-þ
}

}  // namespace

Text GetExtraWords(Text& box, std::vector<Text>& words) {
  box = TrimBlanks(box);
  Text lower = LowerCaseFull(box);
  words.clear();
  size_t pos = 0;
  while (pos < lower.size()) {
    if (lower[pos] == U' ') {
      ++pos;
      continue;
    }
    size_t end = lower.find(U' ', pos);
    if (end == Text::npos) end = lower.size();
    Text word = StripBothEnds(TextView(lower).substr(pos, end - pos));
    // A word made only of stripped characters would match nothing yet
    // would count as a word to ignore in force.
    if (!word.empty()) words.push_back(std::move(word));
    pos = end;
  }
  std::sort(words.begin(), words.end());
  // The cut follows the sort, so the words dropped are the last in code-point order, not the last
  // typed.
  if (words.size() > kMaxExtraWords) words.resize(kMaxExtraWords);
  Text joined;
  for (const Text& word : words) {
    if (!joined.empty()) joined += U' ';
    joined += word;
  }
  return joined;
}

bool CheckAllowedExtraChars(const Text& box, const Text& allowedExtraChars, FrontEnd& frontEnd) {
  Text allowed = allowedExtraChars + U"~?";
  bool insidePattern = false;
  for (char32_t c : box) {
    if (insidePattern) {
      if (c == U'>') insidePattern = false;
      continue;
    }
    // This comes before the test for allowed characters, so "<" opens a pattern and is itself
    // never reported.
    if (c == U'<') {
      insidePattern = true;
      continue;
    }
    if (c == U' ' || IsExtraWordLetter(c) || Contains(allowed, c)) continue;

    // For a character in kNeverAllowedChars the words "currently set as" are left out, because no
    // setting could admit it. A semicolon thus gives "but is not a character allowed in a word."
    Text message = T("The character '") + c + T("' occurs in some extra ") + T("word-to-ignore") +
                   T("\r\nbut is not ") +
                   (Contains(kNeverAllowedChars, c) ? Text() : T("currently set as ")) +
                   T("a character allowed in a word.");
    if (c == U',') {
      message += T("\r\n\r\nWords-to-ignore must be separated by a space, not by a comma.");
    } else if (c == U'^') {
      message += T("\r\n\r\nPerhaps some Word-to-ignore") + T(" is a regular expression") +
                 T("\r\nwithout angle brackets.");
    }
    frontEnd.ShowMessage(message, T("Character not allowed"), MessageIcon::kExclamation);
    return false;
  }
  return true;
}

bool CheckAllowedExtraChars(const Text& box, const CountSettings& settings, FrontEnd& frontEnd) {
  return CheckAllowedExtraChars(box, BuildAllowedExtraChars(settings), frontEnd);
}

}  // namespace quenlark
