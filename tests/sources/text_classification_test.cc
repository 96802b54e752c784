/*
 * Writes small files with chosen bytes and compares the code, the UTF-8 flag and the anomaly
 * figures that ClassifyTextFile hands back. Classify gathers the out parameters into one Result
 * and uses a threshold of 1 percent unless a test passes another. The cases run from encodings and
 * line ends, through files that cannot be judged, to shares of anomalous bytes at and around the
 * threshold. Names matter as well as bytes, since some checks depend on the extension.
 */
#include "sources/text_classification.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sources/path_utilities.h"
#include "support/test_paths.h"

namespace quenlark {
namespace {

struct Result {
  std::int16_t code;
  bool utf8;
  double percentage;
  unsigned char firstByte;
  // Counts from 1: an anomalous byte at index 10 is reported as 11.
  std::int32_t position;
};

Result Classify(const Text& path, double threshold = 1.0) {
  // Zeroing the fields gives a known value to any that the call leaves alone.
  Result r{};
  r.code = ClassifyTextFile(path, kExaminedBytesLimit, r.firstByte, r.position, threshold, r.percentage,
                            r.utf8, true);
  return r;
}

// The last line gets its end too, so ten times "line" with CRLF makes 60 bytes.
std::string Lines(int count, const std::string& line, const std::string& end) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + end;
  return text;
}

TEST(ClassifyTextFile, EncodingsAndLineEnds) {
  struct Case {
    const char* name;
    std::string bytes;
    std::int16_t code;
    bool utf8;
  };
  const std::string kPunctuation = "it\xE2\x80\x99s";  // right single quotation mark
  // The head check covers a limited number of lines: the quotation mark is found on the third line
  // but not on the eleventh. Lines are split at CRLF there, so "late-lf.txt" is a single line and
  // its mark is found. Each row recognised as UTF-8 carries kLineEndCrLf, even "a.xml" and
  // "late-lf.txt", whose lines end in LF alone.
  const Case kCases[] = {
      {"crlf.txt", "one\r\ntwo\r\n", kLineEndCrLf, false},
      {"lf.txt", "one\ntwo\n", kLineEndLf, false},
      {"cr.txt", "one\rtwo\r", kLineEndCr, false},
      {"mixed.txt", "one\r\ntwo\nthree\r\n", kLineEndCrLf, false},
      {"none.txt", "no line end here", kLineEndCrLf, false},
      {"bom.txt", "\xEF\xBB\xBF\x01\x02\x03\x04\x05\x06\x07", kLineEndCrLf, true},  // bytes not examined
      {"rtf.txt", "{\\rtf1\\ansi hello}", kRtfFile, false},
      {"caps.txt", "{\\RTF1 hello there", kLineEndCrLf, false},  // judged by its bytes
      {"le.txt", std::string("\xFF\xFEh\0i\0", 6), kUnsupportedUnicode, false},
      {"be.txt", std::string("\xFE\xFF\0h\0i", 6), kUnsupportedUnicode, false},
      {"be32.txt", std::string("\0\0\xFE\xFF\0\0\0h", 8), kUnsupportedUnicode, false},
      {"a.xml", "<?xml version=\"1.0\"?>\n<a/>", kLineEndCrLf, true},
      {"u16.xml", std::string("<\0?\0x\0m\0l\0", 10), kUnsupportedUnicode, false},
      {"u16.txt", std::string("<\0?\0x\0m\0l\0", 10), kNotTextFile, false},  // only .xml is looked at so
      {"quote.txt", "first\r\n\r\n" + kPunctuation + "\r\n", kLineEndCrLf, true},
      {"late.txt", Lines(10, "line", "\r\n") + kPunctuation + "\r\n", kLineEndCrLf, false},
      {"late-lf.txt", Lines(10, "line", "\n") + kPunctuation + "\n", kLineEndCrLf, true},  // one long line
      {"quote.dat", "first\r\n" + kPunctuation + "\r\n", kLineEndCrLf, false},  // no head check
      {"page.htm", "<html><meta charset=\"UTF-8\">\r\n", kLineEndCrLf, true},
      {"page2.html", "<meta content=\"text/html; charset=UTF-8\">\r\n", kLineEndCrLf, true},
      {"lower.html", "<meta charset=utf-8>\r\n", kLineEndCrLf, false},  // the head test is exact
  };
  testing::ScratchDir dir;
  for (const Case& c : kCases) {
    Text path = PathToText(dir.Write(c.name, c.bytes));
    Result r = Classify(path);
    EXPECT_EQ(r.code, c.code) << c.name;
    EXPECT_EQ(r.utf8, c.utf8) << c.name;
  }
}

TEST(ClassifyTextFile, FailuresOfTheFileItself) {
  testing::ScratchDir dir;
  EXPECT_EQ(Classify(U"").code, kEncodingNoName);
  EXPECT_EQ(Classify(PathToText(dir.path() / "missing.txt")).code, kEncodingNotFound);
  EXPECT_EQ(Classify(PathToText(dir.Write("empty.txt", ""))).code, kEncodingZeroLength);
  EXPECT_EQ(Classify(PathToText(dir.Write("tiny.txt", "abcd"))).code, kEncodingTinyFile);
  // Five bytes is the smallest size that is classified; four still counts as tiny.
  EXPECT_EQ(Classify(PathToText(dir.Write("five.txt", "abcde"))).code, kLineEndCrLf);
  // Root can read a file whatever its permission bits say, so the check would fail there.
  if (geteuid() != 0) {
    auto locked = dir.Write("locked.txt", "some text here");
    chmod(locked.c_str(), 0);
    EXPECT_EQ(Classify(PathToText(locked)).code, kEncodingPermissionDenied);
  }
}

TEST(ClassifyTextFile, AnomalousBytesAgainstTheThreshold) {
  testing::ScratchDir dir;
  // The control bytes sit at index 10, 13, 16 and so on. A hundred of them reach index 307, well
  // inside the 2000 bytes used.
  auto withControls = [&](const char* name, size_t size, int controls, char control = 1) {
    std::string bytes(size, 'a');
    for (int i = 0; i < controls; ++i) bytes[10 + i * 3] = control;
    return PathToText(dir.Write(name, bytes));
  };
  // 20 of 2000 is exactly 1 percent, and only a share above the threshold is refused. One more
  // byte makes 1.05 percent and tips it.
  Result at = Classify(withControls("at.txt", 2000, 20));
  EXPECT_EQ(at.code, kLineEndCrLf);
  EXPECT_DOUBLE_EQ(at.percentage, 1.0);
  Result over = Classify(withControls("over.txt", 2000, 21, 7));
  EXPECT_EQ(over.code, kNotTextFile);
  EXPECT_DOUBLE_EQ(over.percentage, 21 * 100.0 / 2000);
  EXPECT_EQ(over.firstByte, 7);
  EXPECT_EQ(over.position, 11);

  // Tabs, form feeds and backspaces are not anomalous.
  EXPECT_EQ(Classify(withControls("tabs.txt", 2000, 100, '\t')).code, kLineEndCrLf);
  EXPECT_EQ(Classify(withControls("ff.txt", 2000, 100, '\f')).code, kLineEndCrLf);
  EXPECT_EQ(Classify(withControls("bs.txt", 2000, 100, '\b')).code, kLineEndCrLf);

  // A clearly binary file is refused once a fifth of the span is seen: at
  // position 3277, where 330 of the first 3277 characters are anomalous.
  std::string binary(20000, 'a');
  // The last of these lies at index 2961, so all 330 fall within the first 3277. Over the whole
  // 20000 they would be 1.65 percent, so the expected figure of about 10.07 shows that the scan
  // stopped early.
  for (int i = 0; i < 330; ++i) binary[i * 9] = 2;
  Result early = Classify(PathToText(dir.Write("early.txt", binary)));
  EXPECT_EQ(early.code, kNotTextFile);
  EXPECT_DOUBLE_EQ(early.percentage, 330 * 100.0 / 3277);

  // The word-list check allows no anomalous character at all.
  Result one = Classify(withControls("one.txt", 2000, 1), 0.0);
  EXPECT_EQ(one.code, kNotTextFile);
  // With no anomalous byte the share equals the zero threshold without exceeding it, so the file
  // still passes.
  EXPECT_EQ(Classify(withControls("none.txt", 2000, 0), 0.0).code, kLineEndCrLf);
}

}  // namespace
}  // namespace quenlark
