/*
 * Drives an OutputFileRow directly, with no window, and checks that its path, its tick and the
 * enabled state of its box stay in step as a path is chosen, cleared or edited by hand. A second
 * group calls SetFormatCheckBoxes with the format, the order, the kind of source and the present
 * tick, and checks which combinations enable a box or drop its tick.
 */
#include "report/output_file_row.h"

#include <gtest/gtest.h>

#include <tuple>

#include "report/display_format.h"

namespace quenlark {
namespace {

TEST(OutputFileRow, TheDisableBoxNeedsAPath) {
  OutputFileRow row;
  EXPECT_EQ(row.ChooseOutputFile(U"/tmp/out.txt", false, U""), U"");
  EXPECT_TRUE(row.disableBoxEnabled);
  EXPECT_TRUE(row.FileOutputOn());
  row.chkDisableOutputToFile = true;
  EXPECT_FALSE(row.FileOutputOn());

  row.ClearOutputFile();
  EXPECT_EQ(row.path, U"");
  EXPECT_FALSE(row.chkDisableOutputToFile);
  EXPECT_FALSE(row.disableBoxEnabled);

  row.path = U"  /tmp/out.txt ";
  row.chkDisableOutputToFile = true;
  row.OutputFileLostFocus();
  EXPECT_EQ(row.path, U"/tmp/out.txt");
  EXPECT_TRUE(row.chkDisableOutputToFile);
  // Blanks alone count as no path, so losing the focus drops the tick that survived the trimming
  // above.
  row.path = U"   ";
  row.OutputFileLostFocus();
  EXPECT_FALSE(row.chkDisableOutputToFile);
  EXPECT_FALSE(row.disableBoxEnabled);
}

TEST(OutputFileRow, AFileInsideTheCountedFolderIsRefused) {
  struct Case {
    const char32_t* chosen;
    bool refused;
  };
  const Case kCases[] = {
      {U"/data/texts/out.txt", true},
      {U"/data/texts/sub/out.txt", true},
      {U"/data/texts2/out.txt", false},  // a sibling whose name starts alike
      {U"/data/out.txt", false},
  };
  for (const Case& c : kCases) {
    OutputFileRow row;
    // The folder has a trailing slash here and none in the last check below; both must refuse. The
    // match has to end at a path separator, or texts2 would count as inside texts.
    Text message = row.ChooseOutputFile(c.chosen, true, U"/data/texts/");
    EXPECT_EQ(!message.empty(), c.refused) << EncodeUtf8(c.chosen);
    EXPECT_EQ(row.path.empty(), c.refused);
    if (c.refused) {
      EXPECT_EQ(message, U"The output file cannot be in the folder or a subfolder");
    }
  }
  // Other sources do not care.
  OutputFileRow row;
  EXPECT_EQ(row.ChooseOutputFile(U"/data/texts/out.txt", false, U"/data/texts"), U"");
}

TEST(FormatCheckBoxes, EnableRules) {
  for (int format = 0; format < kDisplayFormatCount; ++format) {
    bool relative = format == 0 || format == 1 || format == 2 || format == 4 || format == 5 ||
                    format == 7 || format == 10 || format == 12;
    EXPECT_EQ(SetFormatCheckBoxes(format, 0, true, false).relativeFrequencyEnabled, relative) << format;
  }
  FormatCheckBoxes boxes = SetFormatCheckBoxes(12, 0, true, true);
  EXPECT_TRUE(boxes.sortByNumberOfFilesEnabled);
  EXPECT_TRUE(boxes.sortByNumberOfFiles);
  // Any other format, the alphabetical order or another source unticks it.
  for (auto [format, order, folder] : {std::tuple{11, 0, true}, {12, 1, true}, {12, 0, false}}) {
    boxes = SetFormatCheckBoxes(format, order, folder, true);
    EXPECT_FALSE(boxes.sortByNumberOfFilesEnabled);
    EXPECT_FALSE(boxes.sortByNumberOfFiles);
  }
  // The text numbers are not the format plus a constant: 9 gives 60 (plus 51), but 10 gives 62
  // (plus 52), so 61 is skipped.
  EXPECT_EQ(DisplayFormatCatalogueText(9), 60);
  EXPECT_EQ(DisplayFormatCatalogueText(10), 62);
  EXPECT_EQ(DisplayFormatCatalogueText(12), 64);
}

}  // namespace
}  // namespace quenlark
