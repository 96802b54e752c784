/*
 * Writes small files with exact bytes into a scratch folder and checks how TextFile splits them
 * into lines under line-end types 1, 2 and 3, paired below with CR LF, LF and CR files. ReadLineLF
 * is also checked on its own, as is a failing open. The last tests hand the first line and the
 * open file to SkipHtmlHead, which reads on from the same file position, so what it consumes
 * decides what the next ReadNextLine gives.
 */
#include "sources/text_file.h"

#include <gtest/gtest.h>

#include "sources/html_head.h"
#include "sources/path_utilities.h"
#include "support/test_paths.h"

namespace quenlark {
namespace {

// Reads until ReadNextLine returns false, then checks that LinesAtEnd agrees. These are EXPECT
// checks because a gtest ASSERT cannot be used in a function that returns a value.
std::vector<Text> AllLines(const Text& path, int lineEndType) {
  TextFile file;
  int error = 0;
  EXPECT_TRUE(file.Open(path, error));
  std::vector<Text> lines;
  Text line;
  while (file.ReadNextLine(lineEndType, line)) lines.push_back(line);
  EXPECT_TRUE(file.LinesAtEnd(lineEndType));
  return lines;
}

TEST(TextFile, LinesOfEveryLineEndType) {
  struct Case {
    const char* bytes;
    int type;
    std::vector<Text> lines;
  };
  // In "x\r\r\ny" the first CR ends "x", then CR LF counts as one end and closes an empty line,
  // giving three lines and not four.
  const Case kCases[] = {
      // Ordinary lines: CR or CR LF end a line, a lone LF stays inside it.
      {"a\r\nb\rc\nd\r\n", 1, {U"a", U"b", U"c\nd"}},
      {"last line without end", 1, {U"last line without end"}},
      {"x\r\r\ny", 3, {U"x", U"", U"y"}},
      // LF-only lines, including an empty one; the last without LF.
      {"a\nb\n\nc", 2, {U"a", U"b", U"", U"c"}},
      {"a\nb\n", 2, {U"a", U"b"}},
      // A CR in an LF file ends its stretch; CR LF is one end there too.
      {"a\nb\r\nc\nd", 2, {U"a", U"b", U"c", U"d"}},
      {"a\n\rb", 2, {U"a", U"b"}},
      {"\r\nb", 2, {U"", U"b"}},
      // Bytes are Windows-1252 characters.
      {"caf\xE9 \x93q\x94\n", 2, {U"café “q”"}},
  };
  testing::ScratchDir dir;
  int n = 0;
  for (const Case& c : kCases) {
    Text path = PathToText(dir.Write("f" + std::to_string(n++) + ".txt", c.bytes));
    EXPECT_EQ(AllLines(path, c.type), c.lines) << c.bytes;
  }
}

// An empty result cannot tell a blank line from the end, so the flag decides: here it turns true
// only on the third call.
TEST(TextFile, TheLfReaderReportsTheEndOnTheCallAfterTheLastLine) {
  testing::ScratchDir dir;
  TextFile file;
  int error = 0;
  ASSERT_TRUE(file.Open(PathToText(dir.Write("a.txt", "one\ntwo")), error));
  bool end = false;
  EXPECT_EQ(ReadLineLF(file, end), U"one");
  EXPECT_FALSE(end);
  // The whole file is consumed, but lines remain.
  EXPECT_FALSE(file.LinesAtEnd(2));
  EXPECT_EQ(ReadLineLF(file, end), U"two");
  EXPECT_FALSE(end);
  EXPECT_TRUE(file.LinesAtEnd(2));
  EXPECT_EQ(ReadLineLF(file, end), U"");
  EXPECT_TRUE(end);
}

TEST(TextFile, OpenFailures) {
  testing::ScratchDir dir;
  TextFile file;
  int error = 0;
  EXPECT_FALSE(file.Open(PathToText(dir.path() / "missing"), error));
  EXPECT_EQ(error, ENOENT);
}

TEST(SkipHtmlHead, ReturnsTheTextAfterTheHeadAndNoticesTheCharset) {
  const std::string kHead[] = {"<!DOCTYPE html>", "<html><head>",
                               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">",
                               "<title>Head words</title>", "</head><body>First words"};
  struct Case {
    const char* end;
    int type;
  };
  for (Case c : {Case{"\n", 2}, Case{"\r\n", 1}, Case{"\r", 3}}) {
    testing::ScratchDir dir;
    std::string bytes;
    for (const std::string& line : kHead) bytes += line + c.end;
    bytes += std::string("more") + c.end;
    TextFile file;
    int error = 0;
    ASSERT_TRUE(file.Open(PathToText(dir.Write("a.html", bytes)), error));
    Text first;
    ASSERT_TRUE(file.ReadNextLine(c.type, first));
    bool utf8 = false;
    // The meta line's charset sets utf8; the result is what follows the closing head tag on its
    // own line.
    EXPECT_EQ(SkipHtmlHead(first, file, c.type, utf8), U"<body>First words") << c.type;
    EXPECT_TRUE(utf8) << c.type;
    Text next;
    ASSERT_TRUE(file.ReadNextLine(c.type, next));
    EXPECT_EQ(next, U"more");
  }
}

TEST(SkipHtmlHead, AHeadThatNeverEndsGivesAnEmptyLine) {
  testing::ScratchDir dir;
  TextFile file;
  int error = 0;
  ASSERT_TRUE(file.Open(PathToText(dir.Write("a.htm", "<!DOCTYPE HTML>\n<head>\n<title>t</title>\n")), error));
  Text first;
  ASSERT_TRUE(file.ReadNextLine(2, first));
  bool utf8 = false;
  // Without a closing head tag the search uses up the file, and utf8 keeps its initial false.
  EXPECT_EQ(SkipHtmlHead(first, file, 2, utf8), U"");
  EXPECT_FALSE(utf8);
  EXPECT_TRUE(file.LinesAtEnd(2));
}

}  // namespace
}  // namespace quenlark
