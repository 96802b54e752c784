// The file patterns and excluded path fragments of a folder count: parsing
// the two pattern boxes, their character checks, and which files a folder
// walk accepts.
#pragma once

#include <array>
#include <vector>

#include "base/text.h"
#include "engine/front_end.h"

namespace quenlark {

inline constexpr int kFilePatternBox = 0;        // "Scan files matching patterns:"
inline constexpr int kExcludedFragmentBox = 1;   // "Exclude filepaths containing text:"

// Extensions of files that a folder count never scans, whatever the
// patterns say (compared with the lower-cased extension).
inline constexpr std::array<const char32_t*, 26> kNeverScannedExtensions = {
    U"ico", U"gif", U"jpg", U"png", U"bmp", U"zip", U"bin", U"xls", U"mdb",
    U"pdf", U"com", U"exe", U"dll", U"cab", U"ocx", U"vxd", U"drv", U"sys",
    U"vbx", U"---", U"css", U"js",  U"loaded_0", U"ini", U"gdoc", U"doc"};

bool IsNeverScannedExtension(const Text& lowerCaseExtension);

// The parsed pattern boxes: lower-cased entries, in the boxes' sorted order.
// An empty list means no entries (every file accepted, nothing excluded).
struct FilePatterns {
  std::vector<Text> filePatterns;       // box 0
  std::vector<Text> excludedFragments;  // box 1
  std::vector<Text>& List(int box) { return box == kFilePatternBox ? filePatterns : excludedFragments; }
  const std::vector<Text>& List(int box) const {
    return box == kFilePatternBox ? filePatterns : excludedFragments;
  }
};

// Parses the text of pattern box `box` into `patterns`: commas become
// blanks, runs of blanks and control characters are one separator, the
// pieces are sorted by character code and repeated pieces dropped. Stores
// the pieces lower-cased and returns them as typed, joined by ", ".
Text GetFileFilepathSpecifications(int box, const Text& boxText, FilePatterns& patterns);

// The first entry of the lists holding a character that the box does not
// allow, checked file patterns first; when there is one, shows its message
// ("Invalid input") and returns false.
bool CheckPatternCharacters(const FilePatterns& patterns, FrontEnd& frontEnd);

// What leaving a pattern box (or pressing Enter in it) does: trims and
// normalises `boxText` in place, stores the lists, warns about .doc
// patterns, and once start-up is complete checks the characters. Clears
// `wordsGot`, since the source has changed.
void PatternBoxLostFocus(int box, Text& boxText, FilePatterns& patterns, bool startUpCompleted,
                         bool& wordsGot, FrontEnd& frontEnd);

// The hint of a pattern box: its whole text when it is longer than 30
// characters, nothing for a shorter one, the example hint when empty.
Text PatternBoxHint(int box, const Text& boxText);

// The wildcard matcher: "*" matches any run of characters (none included),
// "?" exactly one. An empty pattern matches any text that is not empty; an
// empty text only a pattern made of "*" alone.
bool WildcardMatch(const Text& text, const Text& pattern);

// Whether a file name matches one pattern, both compared in lower case. Base
// names and extensions (split at the last period) are matched separately.
bool MatchFilePattern(const Text& fileName, const Text& pattern);

// Whether a folder walk accepts the file at `fullPath`: its extension is not
// a never-scanned one, its path contains no excluded fragment, and it
// matches one of the file patterns (when there are any).
bool FileMatchesPatterns(const Text& fullPath, const FilePatterns& patterns);

// Whether a folder (and everything below it) is skipped because its path
// contains an excluded fragment.
bool FolderIsExcluded(const Text& folderPath, const FilePatterns& patterns);

}  // namespace quenlark
