// The concordance: its orders, its file filter, its tab-separated text and
// saving it.
#include "analysis/concordance.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "analysis/count_fixture.h"

namespace quenlark {
namespace {

using testing::ReadBytes;
using testing::ScratchDir;

Occurrence Line(size_t file, int64_t line, const char* left, const char* right) {
  Occurrence o;
  o.file = file;
  o.line = line;
  o.left = T(left);
  o.phrase = U"green hill";
  o.right = T(right);
  return o;
}

// Five occurrences in two files. "Big" and "Éclair" sort only as the
// report's key folds them ("big", "eclair"); some contexts lack the word an
// order looks at.
PhraseOccurrences Fixture() {
  PhraseOccurrences found;
  found.phrase = U"green hill";
  found.files = {{U"/texts/a.txt", 100}, {U"/texts/b.txt", 100}};
  found.occurrences = {
      Line(0, 1, "up the big", "was steep and"),   // 0
      Line(0, 2, "a Big", "and the sun"),          // 1
      Line(1, 1, "", "Éclair was"),                // 2: at the start of its text
      Line(1, 3, "over the", "was green"),         // 3
      Line(1, 5, "see zebra alpha", ""),           // 4: at the end of its text
  };
  return found;
}

TEST(Concordance, EachOrderSortsByItsWord) {
  struct Case {
    ConcordanceOrder order;
    std::vector<size_t> lines;
    const char* why;
  };
  const Case cases[] = {
      {ConcordanceOrder::kTextOrder, {0, 1, 2, 3, 4}, "as the text runs"},
      // big big (equal once folded: text order) the alpha; 2 has no word.
      {ConcordanceOrder::kLeft1, {2, 4, 0, 1, 3}, "the nearest word to the left"},
      // the a over zebra.
      {ConcordanceOrder::kLeft2, {2, 1, 3, 0, 4}, "the second word to the left"},
      // up see; 1, 2 and 3 lack a third word.
      {ConcordanceOrder::kLeft3, {1, 2, 3, 4, 0}, "the third word to the left"},
      // was and eclair was: "Éclair" sorts as "eclair", not after "was".
      {ConcordanceOrder::kRight1, {4, 1, 2, 0, 3}, "the nearest word to the right"},
      // steep the was green.
      {ConcordanceOrder::kRight2, {4, 3, 0, 1, 2}, "the second word to the right"},
      // and sun.
      {ConcordanceOrder::kRight3, {2, 3, 4, 0, 1}, "the third word to the right"},
  };
  const PhraseOccurrences found = Fixture();
  for (const Case& c : cases) EXPECT_EQ(ConcordanceLines(found, c.order), c.lines) << c.why;
}

TEST(Concordance, TheFileFilterKeepsOneFilesLinesInTheirOrder) {
  const PhraseOccurrences found = Fixture();
  EXPECT_EQ(ConcordanceLines(found, ConcordanceOrder::kRight1, 1), (std::vector<size_t>{4, 2, 3}));
  EXPECT_EQ(ConcordanceLines(found, ConcordanceOrder::kTextOrder, 0), (std::vector<size_t>{0, 1}));
  EXPECT_TRUE(ConcordanceLines(found, ConcordanceOrder::kLeft1, 2).empty());
  EXPECT_TRUE(ConcordanceLines(PhraseOccurrences(), ConcordanceOrder::kLeft1).empty());
}

TEST(Concordance, TabSeparatedTextInEitherEncoding) {
  PhraseOccurrences found;
  found.phrase = U"green hill";
  found.files = {{U"", 10}, {U"/texts/odd\tname.txt", 10}};
  found.occurrences = {Line(0, 3, "café", "ĉu"), Line(1, 12, "", "end")};
  const std::vector<size_t> lines = {0, 1};

  struct Case {
    TextEncoding encoding;
    bool crLf;
    std::string bytes;
  };
  const Case cases[] = {
      {TextEncoding::kUtf8, true,
       "\t3\tcaf\xC3\xA9\tgreen hill\t\xC4\x89u\r\n/texts/odd name.txt\t12\t\tgreen hill\tend\r\n"},
      // "ĉ" has no Windows-1252 byte.
      {TextEncoding::kWindows1252, true,
       "\t3\tcaf\xE9\tgreen hill\t?u\r\n/texts/odd name.txt\t12\t\tgreen hill\tend\r\n"},
      {TextEncoding::kUtf8, false,
       "\t3\tcaf\xC3\xA9\tgreen hill\t\xC4\x89u\n/texts/odd name.txt\t12\t\tgreen hill\tend\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConcordanceTsv(found, lines, c.encoding, c.crLf), c.bytes);
}

TEST(Concordance, SaveReplacesTheFileWhole) {
  ScratchDir dir;
  const PhraseOccurrences found = Fixture();
  const std::vector<size_t> lines = ConcordanceLines(found, ConcordanceOrder::kLeft1, 0);
  auto path = dir.Write("lines.tsv", "an earlier, longer file that the save replaces\n");
  Text error = U"not cleared";
  ASSERT_TRUE(SaveConcordance(path, found, lines, TextEncoding::kUtf8, error));
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(ReadBytes(path),
            "/texts/a.txt\t1\tup the big\tgreen hill\twas steep and\r\n/texts/a.txt\t2\ta Big\tgreen hill\tand the sun\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(Concordance, SaveIntoAMissingFolderWritesNothingAndTellsWhy) {
  ScratchDir dir;
  const PhraseOccurrences found = Fixture();
  Text error;
  EXPECT_FALSE(SaveConcordance(dir.path() / "missing" / "lines.tsv", found,
                               ConcordanceLines(found, ConcordanceOrder::kTextOrder), TextEncoding::kUtf8, error));
  EXPECT_EQ(error, U"No such file or directory");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace quenlark
