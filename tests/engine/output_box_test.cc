/*
 * Fills the box to overflowing and checks that it adds its closing message, ignores further text
 * and takes text again once cleared.
 */
#include "engine/output_box.h"

#include <gtest/gtest.h>

#include "support/scripted_front_end.h"

namespace quenlark {
namespace {

TEST(OutputBox, FullBoxReportsOnceAndAcceptsNothingMore) {
  testing::ScriptedFrontEnd fe;
  OutputBox box(&fe);
  Text line(1000, U'x');
  // 65 lines of 1000 characters come to exactly 65000, which still fits without setting the flag.
  for (int k = 0; k < 65; ++k) box.OutputToTxb(line);
  EXPECT_FALSE(box.blnOutputWindowFull);
  EXPECT_EQ(box.length(), 65000);
  box.OutputToTxb(line);  // 66000 characters do not fit
  EXPECT_TRUE(box.blnOutputWindowFull);
  const Text full = U"\r\n\r\nTextbox is full.";
  // Keeps the subtraction below from wrapping around on a shorter text.
  ASSERT_GE(box.text().size(), full.size());
  EXPECT_EQ(box.text().substr(box.text().size() - full.size()), full);
  Text before = box.text();
  box.OutputToTxb(T("more"));
  EXPECT_EQ(box.text(), before);
  box.ClearOutputBox();
  EXPECT_FALSE(box.blnOutputWindowFull);
  box.OutputToTxb(T("again"));
  EXPECT_EQ(box.text(), T("again"));
  EXPECT_GT(fe.outputChanges, 0);
}

// A single text too long for an empty box also triggers the message, here without a front end.
TEST(OutputBox, NoteOfTheFolderListingFollowsTheFullMessage) {
  OutputBox box;
  box.fullBoxNote = [] { return T("\r\n\r\nTo this point: 3 files in 1 folder"); };
  box.OutputToTxb(Text(70000, U'y'));
  EXPECT_TRUE(box.blnOutputWindowFull);
  EXPECT_NE(box.text().find(U"Textbox is full.\r\n\r\nTo this point: 3 files in 1 folder"), Text::npos);
}

}  // namespace
}  // namespace quenlark
