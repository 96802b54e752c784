/*
 * Turns the text of the two pattern boxes into lists and uses them to decide which files and
 * folders are taken. GetFileFilepathSpecifications fills the lists in lower case, and
 * CheckPatternCharacters tests their entries. FileMatchesPatterns and FolderIsExcluded then
 * compare lower-cased names and paths with them. File patterns are globs matched against the name,
 * while excluded fragments are plain substrings of the path.
 */
#include "sources/file_patterns.h"

#include <algorithm>

#include "sources/path_utilities.h"

namespace quenlark {
namespace {

bool ContainsAny(const Text& text, const std::vector<Text>& fragments) {
  for (const Text& fragment : fragments)
    if (text.find(fragment) != Text::npos) return true;
  return false;
}

bool OnlyStars(const Text& pattern) {
  // Also true for an empty pattern, which MatchFilePattern relies on for a pattern such as "a.".
  return std::all_of(pattern.begin(), pattern.end(), [](char32_t c) { return c == U'*'; });
}

// Glob matching with backtracking to the last "*": linear in practice and
// never worse than text length times pattern length.
bool GlobMatch(const Text& text, const Text& pattern) {
  size_t t = 0, p = 0;
  size_t starPattern = Text::npos, starText = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == U'*') {
      // Remembers the star and first lets it stand for nothing.
      starPattern = p++;
      starText = t;
    } else if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (starPattern != Text::npos) {
      // Lets the last star swallow one more character and tries again behind it. With "abcb" and
      // "a*b" the star takes nothing, then "b", then "bc", and the final "b" fits.
      p = starPattern + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

bool HasInvalidCharacter(const Text& entry, bool fragment) {
  static const Text kNotAllowed = U"~,;/\\<>`\"";
  for (char32_t c : entry) {
    if (kNotAllowed.find(c) != Text::npos) return true;
    // Fragments are searched for literally, so a wildcard in one would not work as such.
    if (fragment && (c == U'*' || c == U'?')) return true;
  }
  return false;
}

}  // namespace

bool IsNeverScannedExtension(const Text& lowerCaseExtension) {
  for (const char32_t* extension : kNeverScannedExtensions)
    if (lowerCaseExtension == extension) return true;
  return false;
}

Text GetFileFilepathSpecifications(int box, const Text& boxText, FilePatterns& patterns) {
  std::vector<Text> pieces;
  Text piece;
  for (char32_t c : boxText) {
    // Blanks separate entries just as commas do, so a pattern cannot contain one.
    if (c == U',' || c <= U' ') {
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
    } else {
      piece.push_back(c);
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  // Sorting puts equal entries side by side, as std::unique needs. "b.c *.TXT,b.c" returns "*.TXT,
  // b.c", and the list holds "*.txt" and "b.c".
  std::sort(pieces.begin(), pieces.end());
  pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());

  std::vector<Text>& list = patterns.List(box);
  list.clear();
  Text joined;
  for (const Text& p : pieces) {
    list.push_back(ToLower(p));
    if (!joined.empty()) joined += U", ";
    joined += p;
  }
  return joined;
}

bool CheckPatternCharacters(const FilePatterns& patterns, FrontEnd& frontEnd) {
  for (const Text& entry : patterns.filePatterns) {
    if (HasInvalidCharacter(entry, false)) {
      frontEnd.ShowMessage(U"File pattern '" + entry + U"' contains an invalid character.",
                           U"Invalid input", MessageIcon::kExclamation);
      return false;
    }
  }
  for (const Text& entry : patterns.excludedFragments) {
    if (HasInvalidCharacter(entry, true)) {
      frontEnd.ShowMessage(U"Folder pattern '" + entry + U"' contains an invalid character.",
                           U"Invalid input", MessageIcon::kExclamation);
      return false;
    }
  }
  return true;
}

void PatternBoxLostFocus(int box, Text& boxText, FilePatterns& patterns, bool startUpCompleted,
                         bool& wordsGot, FrontEnd& frontEnd) {
  wordsGot = false;
  boxText = TrimBlanks(boxText);
  if (boxText.empty()) {
    patterns.List(box).clear();
    return;
  }
  boxText = GetFileFilepathSpecifications(box, boxText, patterns);
  if (box == kFilePatternBox) {
    bool endsInDoc = boxText.size() >= 4 && boxText.compare(boxText.size() - 4, 4, U".doc") == 0;
    // Entries are joined with ", ", so ".doc," finds one that is not the last, while ".docx" fits
    // neither test.
    if (endsInDoc || boxText.find(U".doc,") != Text::npos) {
      frontEnd.ShowMessage(U"This software does not process .doc files.  To process" + kLineBreak +
                               U"Word .doc files they should first be converted to .docx files.",
                           U"Match file patterns", MessageIcon::kInformation);
      return;
    }
  }
  if (startUpCompleted) CheckPatternCharacters(patterns, frontEnd);
}

Text PatternBoxHint(int box, const Text& boxText) {
  // From 31 characters on the hint repeats the whole text; shorter text gets none, and an empty
  // box gets examples.
  if (boxText.size() > 30) return boxText;
  if (!boxText.empty()) return Text();
  return box == kFilePatternBox ? U"E.g., *.txt, *.docx, a*.htm*, b*.xml" : U"E.g., copy, bak";
}

bool WildcardMatch(const Text& text, const Text& pattern) {
  if (text == pattern) return true;
  // GlobMatch would match an empty pattern with empty text alone; here it stands for no
  // restriction.
  if (pattern.empty()) return true;
  if (text.empty()) return OnlyStars(pattern);
  return GlobMatch(text, pattern);
}

bool MatchFilePattern(const Text& fileName, const Text& pattern) {
  Text name = ToLower(fileName);
  // "?" and "*" would be read as wildcards; a "/" means a path, not a name.
  if (name.find_first_of(U"?*/") != Text::npos) return false;
  Text glob = ToLower(TrimBlanks(pattern));
  if (glob.empty()) return true;

  size_t namePeriod = name.rfind(U'.');
  size_t globPeriod = glob.rfind(U'.');
  // Name and extension are matched separately at the last period, so a star cannot reach across
  // it: "b*.xml" does not take "b.xml.bak".
  if (namePeriod != Text::npos && globPeriod != Text::npos) {
    return WildcardMatch(name.substr(0, namePeriod), glob.substr(0, globPeriod)) &&
           WildcardMatch(name.substr(namePeriod + 1), glob.substr(globPeriod + 1));
  }
  if (globPeriod != Text::npos) {
    Text globExtension = glob.substr(globPeriod + 1);
    // A name without a period fits "*.*" but not "*.txt".
    if (!OnlyStars(globExtension)) return false;
    return WildcardMatch(name, glob.substr(0, globPeriod)) && WildcardMatch(Text(), Text());
  }
  // The reverse case: "*" takes "readme" but not "readme.txt".
  if (namePeriod != Text::npos) return false;
  return WildcardMatch(name, glob);
}

bool FileMatchesPatterns(const Text& fullPath, const FilePatterns& patterns) {
  Text name = GetFileName(fullPath, true);
  // Tested first, so a pattern that names such an extension does not bring it back.
  if (IsNeverScannedExtension(GetFileExtension(name, true))) return false;
  // The full path includes the file name, so the fragment "copy" also rules out "copy.txt" in an
  // ordinary folder.
  if (ContainsAny(ToLower(fullPath), patterns.excludedFragments)) return false;
  if (patterns.filePatterns.empty()) return true;
  for (const Text& pattern : patterns.filePatterns)
    if (MatchFilePattern(name, pattern)) return true;
  return false;
}

bool FolderIsExcluded(const Text& folderPath, const FilePatterns& patterns) {
  // A file's path contains its folder's path, so files below an excluded folder would fail
  // FileMatchesPatterns too.
  return ContainsAny(ToLower(folderPath), patterns.excludedFragments);
}

}  // namespace quenlark
