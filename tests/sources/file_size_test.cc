/*
 * Checks the sizes shown to the user, from the plain formatter through the functions that read a
 * file's size to the finished label captions.
 */
#include "sources/file_size.h"

#include <gtest/gtest.h>

#include "sources/path_utilities.h"
#include "support/test_paths.h"

namespace quenlark {
namespace {

TEST(FileSize, FormatSize) {
  struct Case {
    std::int64_t bytes;
    int decimals;
    const char32_t* text;
  };
  const Case kCases[] = {
      {0, 2, U"0 bytes"},
      {1, 2, U"1 bytes"},
      {1023, 2, U"1023 bytes"},
      {1024, 2, U"1.00 Kb"},
      {1536, 1, U"1.5 Kb"},
      {1048575, 2, U"1024.00 Kb"},  // 1023.999 rounds up in the format
      {1048576, 2, U"1.00 Mb"},
      {3LL << 30, 2, U"3.00 Gb"},
      {5000LL << 30, 0, U"5000 Gb"},  // three divisions at most
  };
  for (const Case& c : kCases) EXPECT_EQ(FormatSize(c.bytes, c.decimals), c.text) << c.bytes;
}

TEST(FileSize, OfFiles) {
  testing::ScratchDir dir;
  Text oneAndHalf = PathToText(dir.Write("a", std::string(1536, 'x')));
  Text twoAndHalf = PathToText(dir.Write("b", std::string(2560, 'x')));
  EXPECT_EQ(FileSizeInUnits(oneAndHalf, false), 1536);
  // 1536 bytes are 1.5 Kb and 2560 are 2.5 Kb; both round to 2.
  EXPECT_EQ(FileSizeInUnits(oneAndHalf, true), 2);  // halves go to the even neighbour
  EXPECT_EQ(FileSizeInUnits(twoAndHalf, true), 2);
  // A missing file gives a negative number here, but an empty text from FormatFileSize.
  EXPECT_LT(FileSizeInUnits(PathToText(dir.path() / "missing"), false), 0);
  EXPECT_EQ(FormatFileSize(twoAndHalf, 2), U"2.50 Kb");
  EXPECT_EQ(FormatFileSize(U"", 2), U"");
  EXPECT_EQ(FormatFileSize(PathToText(dir.path() / "missing"), 2), U"");
}

// File sizes stay in bytes below 10000; 10000 / 1024 is 9.766, shown as 9.77.
TEST(FileSize, SizeLabels) {
  EXPECT_EQ(FileSizeCaption(9999), U"Filesize: 9999 bytes");
  EXPECT_EQ(FileSizeCaption(10000), U"Filesize: 9.77 Kb");
  EXPECT_EQ(TextSizeCaption(1048575), U"Text: 1024.00 Kb");
  EXPECT_EQ(TextSizeCaption(1048576 * 3 / 2), U"Text: 1.50 Mb");
}

}  // namespace
}  // namespace quenlark
