/*
 * Decides which characters form a word and converts words for comparison, testing and sorting. The
 * word test works on byte codes, while case conversion and folding look characters up in pairs of
 * parallel strings, where the position in one gives the replacement in the other. The sorting key
 * chains the two conversions: FoldForSorting first, then LowerCaseFull. Nothing here keeps state
 * between calls.
 */
#include "engine/character_rules.h"

#include <algorithm>

namespace quenlark {

const Text strAllPossibleExtraChars = T("'0123456789-_@:/.\\,()&");
const Text strProhibitedInitialOrFinalChars = T("'.,()+-");
const Text kUpperAlphabet = T("ABCDEFGHIJKLMNOPQRSTUVWXYZŠŒŸÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ");
const Text kFullAlphabet =
    kUpperAlphabet + T("abcdefghijklmnopqrstuvwxyzšœÿàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþß");

namespace {

// The two strings must keep the same length and order, since a position found in one indexes the
// other.
const Text kAccentedCapitals = T("ŠŸÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝ");
const Text kAccentedSmall = T("šÿàáâãäåçèéêëìíîïðñòóôõöøùúûüý");

// Each ligature owns two places in the expansions: ß is at position 9, so its "ss" is read from
// places 18 and 19.
const Text kLigatures = T("ŒÄÆÖÜäæöüß");
const Text kLigatureExpansions = T("OeAeAeOeUeaeaeoeuess");
const Text kAccented = T("ŠŸÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝšÿàáâãäåçèéêëìíîïñòóôõöøùúûüý");
const Text kUnaccented = T("SYAAAAAACEEEEIIIIDNOOOOOOUUUUYsyaaaaaaceeeeiiiinoooooouuuuy");

const Text kContractionStems[] = {T("aren"),  T("couldn"),  T("didn"), T("doesn"),
                                  T("hadn"),  T("hasn"),    T("isn"),  T("shouldn"),
                                  T("wasn"),  T("weren"),   T("wouldn")};

bool Contains(TextView set, char32_t c) { return set.find(c) != TextView::npos; }

}  // namespace

// Codes 215 and 247, × and ÷, are left out of the accented ranges. A character beyond Latin-1 is
// judged by its low byte: Œ is U+0152, whose byte code 82 lies among the capitals.
bool IsWordCharacter(char32_t c, bool allowDigits, TextView extraChars) {
  unsigned char b = ByteCode(c);
  if ((b >= 65 && b <= 90) || (b >= 97 && b <= 122)) return true;
  if ((b >= 192 && b <= 214) || (b >= 216 && b <= 246) || b >= 248) return true;
  if (allowDigits && b >= 48 && b <= 57) return true;
  return !extraChars.empty() && Contains(extraChars, Windows1252ToChar(b));
}

// A start of 0 or less counts as 1, and one past the end gives length 0 with no flag set. In
// "ab;c" from 1 the run has length 2 and stoppedAtSemicolon is set. A run that reaches the end of
// the text sets no flag.
WordRun NumAlpha2(TextView text, int32_t start, bool allowDigits, TextView extraChars) {
  WordRun run;
  size_t from = start > 0 ? static_cast<size_t>(start - 1) : 0;
  size_t i = from;
  while (i < text.size() && run.length < kMaxWordRun &&
         IsWordCharacter(text[i], allowDigits, extraChars)) {
    ++i;
    ++run.length;
  }
  if (i < text.size()) {
    char32_t next = text[i];
    run.stoppedAtSemicolon = next == U';';
    run.stoppedAtPeriod = next == U'.';
    run.stoppedAtDoubleQuote = next == U'"';
    run.stoppedAtTab = next == U'\t';
    run.stoppedAtComma = next == U',';
  }
  return run;
}

Text StripTrailingChars(TextView text, TextView set) {
  size_t n = text.size();
  while (n > 0 && Contains(set, text[n - 1])) --n;
  return Text(text.substr(0, n));
}

bool IsContractionStem(TextView word) {
  // Every stem has 3 to 7 letters and ends in "n".
  if (!MayBeContractionStem(word)) return false;
  // The buffer relies on the check above, which limits the word to 7 characters; a longer word
  // would overrun it.
  char32_t letters[7];
  for (size_t i = 0; i < word.size(); ++i) letters[i] = ToLowerChar(word[i]);
  const TextView lowered(letters, word.size());
  return std::any_of(std::begin(kContractionStems), std::end(kContractionStems),
                     [&](const Text& stem) { return stem == lowered; });
}

// Characters absent from the table, such as Œ, Æ and Þ, fall through to the platform's mapping.
char32_t LowerCaseFullChar(char32_t c) {
  if (c < 128) return (c >= U'A' && c <= U'Z') ? c + 32 : c;
  size_t p = kAccentedCapitals.find(c);
  if (p != Text::npos) return kAccentedSmall[p];
  return ToLowerChar(c);
}

Text LowerCaseFull(TextView text) {
  Text out(text);
  for (char32_t& c : out) c = LowerCaseFullChar(c);
  return out;
}

Text UpperCaseFull(TextView text) {
  Text out(text);
  for (char32_t& c : out) {
    if (c < 128) {
      if (c >= U'a' && c <= U'z') c -= 32;
      continue;
    }
    size_t p = kAccentedSmall.find(c);
    c = p != Text::npos ? kAccentedCapitals[p] : ToUpperChar(c);
  }
  return out;
}

// The empty word needs its own test because all_of is true for an empty range.
bool IsSevenBitText(TextView word) {
  if (word.empty()) return false;
  return std::all_of(word.begin(), word.end(), [](char32_t c) { return ByteCode(c) < 128; });
}

bool LacksLetter(TextView word) {
  return std::none_of(word.begin(), word.end(),
                      [](char32_t c) { return Contains(kFullAlphabet, c); });
}

// Upper-casing first makes "aAaA" a repetition. Digits and signs are not in the alphabet, so
// "0000" is not one.
bool HasFourRepeatedLetters(TextView word) {
  if (word.size() < 4) return false;
  Text upper = UpperCaseFull(word);
  for (size_t i = 0; i + 3 < upper.size(); ++i) {
    char32_t c = upper[i];
    if (Contains(kUpperAlphabet, c) && upper[i + 1] == c && upper[i + 2] == c &&
        upper[i + 3] == c)
      return true;
  }
  return false;
}

// Ligatures are looked up before accents, so Ä gives "Ae" although kAccented also holds it. The
// result can be longer than the text. A character in neither table is kept.
Text FoldForSorting(TextView text) {
  Text out;
  out.reserve(text.size());
  for (char32_t c : text) {
    // Every ligature and accented letter lies beyond ASCII.
    if (c < 128) {
      out += c;
      continue;
    }
    size_t p = kLigatures.find(c);
    if (p != Text::npos) {
      out += kLigatureExpansions[2 * p];
      out += kLigatureExpansions[2 * p + 1];
      continue;
    }
    p = kAccented.find(c);
    out += p != Text::npos ? kUnaccented[p] : c;
  }
  return out;
}

// "Ärger" folds to "Aerger" and ends as "aerger".
Text SortKeyOf(TextView phrase) { return LowerCaseFull(FoldForSorting(phrase)); }

}  // namespace quenlark
