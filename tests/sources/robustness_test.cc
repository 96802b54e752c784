// Readers of outside input must survive any bytes: random and mutated
// inputs through classification, line reading, UTF-8 folding and text-run
// extraction (run under the sanitizers, these find reads past an end).
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "docx_fixture.h"
#include "sources/docx_document.h"
#include "sources/html_head.h"
#include "sources/path_utilities.h"
#include "sources/text_classification.h"
#include "sources/text_file.h"
#include "sources/utf8_folding.h"
#include "support/scripted_front_end.h"
#include "support/test_paths.h"

namespace quenlark {
namespace {
namespace fs = std::filesystem;

// Bytes drawn mostly from the ones the readers look for.
std::string RandomBytes(std::mt19937& random, size_t maxLength) {
  // The zero byte is appended separately because building a string from a literal stops at the
  // first zero.
  static const std::string kInteresting = std::string("\r\n\t <>/&;:wt\xC2\xC3\xC4\xE2\x80\x8D\x94\xA0\xBF") + '\0';
  std::uniform_int_distribution<size_t> length(0, maxLength);
  std::string bytes(length(random), ' ');
  // About two bytes in three come from the set above and the rest are arbitrary, so special
  // sequences turn up often but in broken surroundings.
  for (char& c : bytes)
    c = random() % 3 ? kInteresting[random() % kInteresting.size()] : static_cast<char>(random() & 0xFF);
  return bytes;
}

TEST(Robustness, RandomLinesThroughTheFoldingRoutines) {
  // A fixed seed gives the same inputs on each run of one build, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 3000; ++i) {
    Text line = DecodeWindows1252(RandomBytes(random, 40));
    Text folded = NormalizeUtf8Punctuation(DecodeUtf8Letters(line));
    // Folding may lengthen a line, but only within this bound: 10 characters may give at most 44.
    EXPECT_LE(folded.size(), line.size() * 4 + 4);
  }
}

TEST(Robustness, RandomTextRuns) {
  // Some pieces are tags cut short or the first two bytes of a three-byte letter, so joining them
  // at random leaves runs unclosed and letters incomplete.
  static const char* kPieces[] = {"<w:t>", "<w:t ", "</w:t>", "<w:tab/>", "<w:br/>", "</w:p>", ">", "&amp;",
                                  "&lt;", "x", " ", "<w:t", "</w:t", "\xC3\xA9", "\xE2\x80"};
  std::mt19937 random(11);
  for (int i = 0; i < 3000; ++i) {
    std::string xml;
    // Between 0 and 29 pieces are joined, so the empty document is tried too.
    for (int k = random() % 30; k > 0; --k) xml += kPieces[random() % std::size(kPieces)];
    std::int32_t size = 0;
    std::vector<Text> lines = ExtractTextRuns(DecodeWindows1252(xml), size, {});
    std::int32_t total = 0;
    for (const Text& line : lines) total += static_cast<std::int32_t>(line.size());
    // The reported size must equal the characters in the returned lines, with nothing added for
    // line breaks.
    EXPECT_EQ(total, size) << xml;
  }
}

TEST(Robustness, RandomFilesThroughClassificationAndReading) {
  testing::ScratchDir dir;
  std::mt19937 random(13);
  const char* kNames[] = {"a.txt", "a.xml", "a.htm", "a.dat"};
  // The names rotate because the extension steers the classification; the content is random in
  // each round.
  for (int i = 0; i < 400; ++i) {
    Text path = PathToText(dir.Write(kNames[i % 4], RandomBytes(random, 300)));
    unsigned char firstByte = 0;
    std::int32_t position = 0;
    double percentage = 0;
    bool utf8 = false;
    std::int16_t type = ClassifyTextFile(path, kExaminedBytesLimit, firstByte, position, 1.0, percentage, utf8, true);
    EXPECT_GE(percentage, 0.0);
    for (int lineEndType : {1, 2}) {
      // Each line-end type gets a newly opened file, so reading starts from the first byte,
      // whatever type was found above.
      TextFile file;
      int error = 0;
      ASSERT_TRUE(file.Open(path, error));
      Text line;
      int lines = 0;
      bool head = false;
      // The input has at most 300 bytes, so a reader that moves forward ends well before the cap
      // of 1000. One that stands still leaves the loop through the cap and should then fail the
      // end check below.
      while (file.ReadNextLine(lineEndType, line) && ++lines < 1000) {
        if (!head) line = SkipHtmlHead(line, file, lineEndType, utf8), head = true;
      }
      EXPECT_TRUE(file.LinesAtEnd(lineEndType)) << type;
    }
  }
}

TEST(Robustness, MutatedDocuments) {
  testing::ScratchDir dir;
  fs::create_directories(dir.path() / "tmp");
  // Temporary folders go into a folder of their own, so that anything left behind can be seen at
  // the end.
  setenv("TMPDIR", (dir.path() / "tmp").c_str(), 1);
  std::filesystem::path good =
      testing::WriteDocx(dir.path() / "good.docx", testing::DocumentXml({{"alpha beta"}, {"gamma"}}));
  std::ifstream in(good, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::mt19937 random(17);
  testing::ScriptedFrontEnd frontEnd;
  for (int i = 0; i < 300; ++i) {
    std::string mutated = bytes;
    // Each round changes 1 to 8 bytes of a new copy of the good document, so damage does not build
    // up.
    for (int k = 1 + random() % 8; k > 0; --k) mutated[random() % mutated.size()] = static_cast<char>(random());
    Text path = PathToText(dir.Write("m.docx", mutated));
    DocxState docx;
    // A negative result means the document was refused. The caller deletes the temporary folder
    // only after success, so a refusal must already have left the state without one, as the check
    // after the branch demands.
    std::int32_t prepared = PrepareDocx(path, kDocxTempPrefix, false, docx, frontEnd);
    if (prepared >= 0) {
      Text xml;
      std::int32_t size = 0;
      ExtractDocxText(docx, xml, size, {}, frontEnd);
      DeleteTempFolder(docx);
    }
    EXPECT_TRUE(docx.DocxTempFolder.empty());
  }
  EXPECT_TRUE(fs::is_empty(dir.path() / "tmp"));
  unsetenv("TMPDIR");
}

}  // namespace
}  // namespace quenlark
