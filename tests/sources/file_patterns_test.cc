/*
 * Checks how the text of the two pattern boxes becomes stored patterns, and how file names and
 * folder paths are then judged by them. GetFileFilepathSpecifications fills a FilePatterns value
 * and returns the text to show, while PatternBoxLostFocus adds the warnings given when a box is
 * left. MatchFilePattern and WildcardMatch compare one name with one pattern, and
 * FileMatchesPatterns combines extensions, excluded fragments and patterns into one decision.
 */
#include "sources/file_patterns.h"

#include <gtest/gtest.h>

#include "support/scripted_front_end.h"

namespace quenlark {
namespace {

// Commas, blanks, tabs and line ends all separate entries, and empty entries vanish. The entries
// are sorted and exact duplicates dropped before lowering, so "*.txt *.txt *.TXT" shows two
// entries in their own case and stores "*.txt" twice.
TEST(FilePatterns, BoxTextIsNormalised) {
  struct Case {
    const char32_t* box;
    const char32_t* shown;
    std::vector<Text> stored;
  };
  const Case kCases[] = {
      {U"a*.htm*, b*.XML,,  *.txt", U"*.txt, a*.htm*, b*.XML", {U"*.txt", U"a*.htm*", U"b*.xml"}},
      {U"*.txt *.txt *.TXT", U"*.TXT, *.txt", {U"*.txt", U"*.txt"}},
      {U"copy,\tbak\r\n", U"bak, copy", {U"bak", U"copy"}},
      {U" , ,", U"", {}},
  };
  for (const Case& c : kCases) {
    FilePatterns patterns;
    EXPECT_EQ(GetFileFilepathSpecifications(kFilePatternBox, c.box, patterns), c.shown);
    EXPECT_EQ(patterns.filePatterns, c.stored);
    EXPECT_TRUE(patterns.excludedFragments.empty());
  }
}

// Leaving a box gives at most one message in these cases. An invalid character is reported with
// the one entry that holds it, so "old bak*" names just 'bak*'. The star is valid in a file
// pattern but not in a folder fragment.
TEST(FilePatterns, LeavingTheBoxWarnsAboutDocAndChecksCharacters) {
  struct Case {
    int box;
    const char32_t* text;
    bool startUpCompleted;
    const char32_t* title;  // of the one message, or null
    // Null beside a title means that the wording is not checked.
    const char32_t* message;
  };
  const Case kCases[] = {
      {kFilePatternBox, U"*.txt", true, nullptr, nullptr},
      {kFilePatternBox, U"*.doc", true, U"Match file patterns",
       U"This software does not process .doc files.  To process\r\nWord .doc files they should first be "
       U"converted to .docx files."},
      {kFilePatternBox, U"*.doc *.txt", true, U"Match file patterns", nullptr},
      {kFilePatternBox, U"*.docx", true, nullptr, nullptr},
      {kFilePatternBox, U"a;b.txt", true, U"Invalid input", U"File pattern 'a;b.txt' contains an invalid character."},
      {kFilePatternBox, U"a;b.txt", false, nullptr, nullptr},  // not checked during start-up
      {kFilePatternBox, U"x?.t*", true, nullptr, nullptr},
      {kExcludedFragmentBox, U"old bak*", true, U"Invalid input",
       U"Folder pattern 'bak*' contains an invalid character."},
      {kExcludedFragmentBox, U"c<d", true, U"Invalid input", nullptr},
  };
  for (const Case& c : kCases) {
    testing::ScriptedFrontEnd frontEnd;
    FilePatterns patterns;
    Text box = c.text;
    // Starts as true because leaving the box must reset it in each case, even when nothing is
    // reported or start-up is unfinished.
    bool wordsGot = true;
    PatternBoxLostFocus(c.box, box, patterns, c.startUpCompleted, wordsGot, frontEnd);
    EXPECT_FALSE(wordsGot);
    if (!c.title) {
      EXPECT_TRUE(frontEnd.messages.empty()) << EncodeUtf8(c.text);
      continue;
    }
    ASSERT_EQ(frontEnd.messages.size(), 1u) << EncodeUtf8(c.text);
    EXPECT_EQ(frontEnd.messages[0].title, c.title);
    if (c.message) {
      EXPECT_EQ(frontEnd.messages[0].text, c.message);
    }
  }
}

// An empty box hints at examples, a short text needs no hint, and a long one is repeated in full
// as its own hint.
TEST(FilePatterns, HintsOfTheBoxes) {
  EXPECT_EQ(PatternBoxHint(kFilePatternBox, U""), U"E.g., *.txt, *.docx, a*.htm*, b*.xml");
  EXPECT_EQ(PatternBoxHint(kExcludedFragmentBox, U""), U"E.g., copy, bak");
  EXPECT_EQ(PatternBoxHint(kFilePatternBox, U"*.txt"), U"");
  Text longText = U"*.txt, *.htm, *.html, *.xml, *.php";
  EXPECT_EQ(PatternBoxHint(kFilePatternBox, longText), longText);
}

// The pattern must cover the whole name, so "notes" does not match "notes.txt", and case is
// ignored. A name without an extension still matches "*.*", and an empty pattern matches. A
// question mark stands for exactly one character, which is why "a?b.txt" refuses "ab.txt".
TEST(MatchFilePattern, NamesAgainstPatterns) {
  struct Case {
    const char32_t* name;
    const char32_t* pattern;
    bool matches;
  };
  const Case kCases[] = {
      {U"readme", U"*", true},           {U"readme", U"*.*", true},
      {U"readme", U"read*", true},       {U"readme", U"*.txt", false},
      {U"notes.txt", U"*.txt", true},    {U"notes.txt", U"n?tes.*", true},
      {U"notes.txt", U"notes", false},   {U"Notes.TXT", U"*.txt", true},
      {U"banana.txt", U"*na.txt", true},  // the matcher backtracks
      {U"banana.txt", U"*a.txt", true},  {U"banana.txt", U"ba*.txt", true},
      {U"banana.txt", U"*nana.txt", true}, {U"banana.txt", U"*x*.txt", false},
      {U"a.htm", U"a*.htm*", true},      {U"a.html", U"a*.htm*", true},
      {U"b.htm", U"a*.htm*", false},     {U"ab.txt", U"a?b.txt", false},
      {U"a.b.txt", U"a.*.txt", true},   {U"a.b.txt", U"a.b.*", true},
      {U"x.txt", U"", true},             {U"a*b.txt", U"*.txt", false},
      {U"note: draft.txt", U"*.txt", true},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(MatchFilePattern(c.name, c.pattern), c.matches) << EncodeUtf8(c.name) << " " << EncodeUtf8(c.pattern);
}

TEST(WildcardMatch, EdgeRules) {
  EXPECT_TRUE(WildcardMatch(U"", U""));
  EXPECT_TRUE(WildcardMatch(U"", U"**"));
  EXPECT_FALSE(WildcardMatch(U"", U"?"));
  EXPECT_TRUE(WildcardMatch(U"abc", U""));
  EXPECT_TRUE(WildcardMatch(U"abc", U"a*c*"));
  EXPECT_FALSE(WildcardMatch(U"abc", U"ab"));
  EXPECT_FALSE(WildcardMatch(U"ab", U"ab?"));
  // The first tries fail: at "sis" the matcher has taken s and i but finds no p, so it must go
  // back to the star and move on until it reaches "sip".
  EXPECT_TRUE(WildcardMatch(U"mississippi", U"*sip*"));
  EXPECT_TRUE(WildcardMatch(Text(5000, U'a'), Text(50, U'*') + U"a"));
  // Fifty stars over 5000 letters with no match at the end would keep a matcher that retries every
  // star practically forever.
  EXPECT_FALSE(WildcardMatch(Text(5000, U'a'), Text(50, U'*') + U"b"));
}

// With no patterns set, a file passes unless its extension is one that is not scanned. With
// patterns, it must also match one of them and have no excluded fragment in its path.
TEST(FileMatchesPatterns, ExtensionsFragmentsAndPatterns) {
  FilePatterns none;
  FilePatterns patterns;
  GetFileFilepathSpecifications(kFilePatternBox, U"*.txt *.pdf", patterns);
  // Given in capitals to show that fragments are compared without regard to case; it excludes both
  // "OldBak" and "x.bak.txt".
  GetFileFilepathSpecifications(kExcludedFragmentBox, U"BAK", patterns);
  struct Case {
    const char32_t* path;
    bool withNone, withPatterns;
  };
  const Case kCases[] = {
      {U"/data/a.txt", true, true},
      {U"/data/a.htm", true, false},
      {U"/data/a.pdf", false, false},  // never scanned, whatever the patterns say
      {U"/data/photo.JPG", false, false},
      {U"/data/style.css", false, false},
      {U"/data/OldBak/x.txt", true, false},  // the path holds "bak"
      {U"/data/x.bak.txt", true, false},
      {U"/data/readme", true, false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(FileMatchesPatterns(c.path, none), c.withNone) << EncodeUtf8(c.path);
    EXPECT_EQ(FileMatchesPatterns(c.path, patterns), c.withPatterns) << EncodeUtf8(c.path);
  }
  EXPECT_TRUE(FolderIsExcluded(U"/data/OldBak", patterns));
  EXPECT_FALSE(FolderIsExcluded(U"/data/current", patterns));
  EXPECT_FALSE(FolderIsExcluded(U"/data/OldBak", none));
}

}  // namespace
}  // namespace quenlark
