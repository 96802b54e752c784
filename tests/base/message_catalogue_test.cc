/*
 * Writes small program text files into a scratch folder, loads them with LoadProgramText and
 * checks either the failure message or the texts the catalogue then answers. Failure messages are
 * also checked by passing codes straight to CatalogueFailureMessage, which covers codes that none
 * of the files here produces, such as the memory errors. The last test loads the catalogue in the
 * data folder instead and looks up captions by number.
 */
#include "base/message_catalogue.h"

#include <gtest/gtest.h>

#include "support/test_paths.h"

namespace quenlark {
namespace {

using testing::ScratchDir;

// EXPECT_FALSE records an unexpected success and goes on; ASSERT_FALSE would not compile in a
// function that returns a value.
Text LoadMessage(const std::filesystem::path& folder) {
  MessageCatalogue catalogue;
  Text message;
  EXPECT_FALSE(LoadProgramText(catalogue, folder, message));
  return message;
}

TEST(MessageCatalogue, ReportsEachFailureWithItsMessage) {
  struct Case { const char* content; const char* message; };
  const Case kCases[] = {
      {"1\tTitle\n2\tOther\n1\tAgain\n", "Duplicate in program text at line 3."},
      {"1\tTitle\n\n7\t\n", "Missing string at line 3."},
      {"", "File is empty."},
      {"# only comments\n\n", "No program text was read."},
      {"1\tTitle\nnot a text line\n", "Text not recovered."},
  };
  for (const Case& c : kCases) {
    if (!c.message) continue;
    ScratchDir dir;
    dir.Write(kProgramTextFileName, c.content);
    EXPECT_EQ(LoadMessage(dir.path()), T(c.message)) << c.content;
  }
  ScratchDir dir;
  // 1025 characters are one more than the longest text loaded below, and the comment line is
  // counted too.
  dir.Write(kProgramTextFileName, "1\tshort\n# comment\n3\t" + std::string(1025, 'x') + "\n");
  EXPECT_EQ(LoadMessage(dir.path()), U"String too long at line 3.");
}

TEST(MessageCatalogue, ReportsMissingAndUnreadableFiles) {
  ScratchDir dir;
  EXPECT_EQ(LoadMessage(dir.path()),
            U"Cannot open file containing program text.\r\n" + DecodeUtf8((dir.path() / "zova.dat").string()));
  // A folder under the file's name moves the failure from opening to reading.
  std::filesystem::create_directory(dir.path() / "zova.dat");
  EXPECT_EQ(LoadMessage(dir.path()), U"Error reading file.");
}

TEST(MessageCatalogue, ComposesEveryCodeOfTheTable) {
  struct Case { int code; const char* message; };
  const Case kCases[] = {
      {0, "No program text was read."}, {-2, "Particular memory allocation error."},
      {-3, "Too much program text."},   {-4, "Text not recovered."},
      {-5, "Error -5"},                 {-6, "File is empty."},
      {-7, "Error reading file."},      {-8, "General memory allocation error."},
      {-9, "Error -9"},                 {-500, "Error -500"},
      {-501, "Missing string at line 1."}, {-1000, "Missing string at line 500."},
      {-1001, "String too long at line 1."}, {-1500, "String too long at line 500."},
      {-1501, "Duplicate in program text at line 1."},
  };
  for (const Case& c : kCases) EXPECT_EQ(CatalogueFailureMessage(c.code, U"p"), T(c.message)) << c.code;
}

TEST(MessageCatalogue, AnswersTextsAbsentAndTilde) {
  ScratchDir dir;
  // Text 25 has exactly 1024 characters and no line end after it. The lone tilde of 22 gives an
  // empty text that still counts as an entry, hence the size of 5.
  dir.Write(kProgramTextFileName,
            "# test catalogue\r\n21\tCount phrases\r\n22\t~\r\n23\tTwo\\nlines\\tand \\\\ one\r\n"
            "24\t\xC3\xA9t\xC3\xA9\r\n25\t" + std::string(1024, 'y'));
  MessageCatalogue catalogue;
  Text message;
  ASSERT_TRUE(LoadProgramText(catalogue, dir.path().string() + "/", message));
  EXPECT_EQ(catalogue.size(), 5);
  EXPECT_EQ(catalogue.Get(21), U"Count phrases");
  EXPECT_EQ(catalogue.Get(22), U"");
  EXPECT_EQ(catalogue.Get(23), U"Two\r\nlines\tand \\ one");
  EXPECT_EQ(catalogue.Get(24), U"été");
  EXPECT_EQ(catalogue.Get(25).size(), 1024u);
  EXPECT_EQ(catalogue.Get(999), U"");
}

TEST(MessageCatalogue, ShippedCatalogueHasTheCountButtonCaptions) {
  MessageCatalogue catalogue;
  Text message;
  ASSERT_TRUE(LoadProgramText(catalogue, testing::DataDir(), message)) << EncodeUtf8(message);
  auto hasStop = [&](int n) { return ToLower(catalogue.Get(n)).find(U"stop") != Text::npos; };
  EXPECT_FALSE(catalogue.Get(21).empty());
  EXPECT_FALSE(hasStop(21));
  EXPECT_TRUE(hasStop(25));
  EXPECT_TRUE(hasStop(90));
  const int kUsed[] = {1, 9, 19, 21, 22, 23, 25, 34, 41, 42, 43, 44, 45, 46, 47, 48, 50, 51, 52, 53,
                       54, 55, 56, 57, 58, 59, 60, 62, 63, 64, 90, 91, 92, 93, 94, 95, 96, 97,
                       213, 253, 351, 364, 365, 366, 367, 368, 369, 374};
  // Get answers an empty text for an absent number, so a missing entry fails here just as a tilde
  // entry does.
  for (int n : kUsed) EXPECT_FALSE(catalogue.Get(n).empty()) << n;
}

}  // namespace
}  // namespace quenlark
