// Input that a real machine gets wrong: a file that cannot be read, files
// that vanish or shrink between the tally and the scanning pass of a folder
// count, a folder that cannot be listed, symbolic-link loops, and file
// names that are not valid UTF-8. Each count finishes with the phrases of
// the files it could read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "whole_count.h"

namespace quenlark {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;
using testing::WholeCount;

using testing::ReferencePhrases;

const std::string kWine = "red wine and white wine.\r\n";
const std::string kBread = "brown bread and white bread.\r\n";

TEST(ReadFaults, UnreadableInputFile) {
  if (testing::RunningAsRoot()) GTEST_SKIP() << "file permissions do not bind the superuser";
  ScratchDir scratch;
  fs::path locked = scratch.Write("locked.txt", kWine + kWine);
  fs::permissions(locked, fs::perms::none);

  WholeCount single;
  EXPECT_NE(single.CountFile(locked), CountOutcome::kCompleted);
  EXPECT_EQ(single.Messages(), "This file cannot be opened.");

  // In a folder the file is passed over and the others are counted.
  scratch.Write("bread.txt", kBread + kBread);
  WholeCount folder;
  EXPECT_EQ(folder.CountFolder(scratch.path(), false), CountOutcome::kCompleted) << folder.Messages();
  EXPECT_EQ(folder.Phrases(), ReferencePhrases(kBread + kBread));
  fs::permissions(locked, fs::perms::owner_all);
}

TEST(ReadFaults, FolderInPlaceOfTheInputFile) {
  ScratchDir scratch;
  fs::create_directory(scratch.path() / "folder.txt");
  WholeCount count;
  EXPECT_NE(count.CountFile(scratch.path() / "folder.txt"), CountOutcome::kCompleted);
  EXPECT_FALSE(count.frontEnd.messages.empty());
}

// The tally has seen three files; before the scanning pass reads them one
// vanishes, one is emptied and one is cut short in the middle of a line.
TEST(ReadFaults, FilesVanishOrShrinkBetweenTallyAndScan) {
  ScratchDir scratch;
  fs::path gone = scratch.Write("a_gone.txt", kWine + kWine);
  fs::path emptied = scratch.Write("b_emptied.txt", kWine + kWine);
  fs::path shrunk = scratch.Write("c_shrunk.txt", kBread + kBread + kBread);
  scratch.Write("d_kept.txt", kBread);

  WholeCount count;
  bool changed = false;
  count.frontEnd.onYield = [&] {
    if (changed || !count.session.sources.walk.blnScanningFiles) return;
    changed = true;
    fs::remove(gone);
    fs::resize_file(emptied, 0);
    fs::resize_file(shrunk, kBread.size() + 10);  // "brown bread and white bread\r\nbrown brea"
  };
  EXPECT_EQ(count.CountFolder(scratch.path(), false), CountOutcome::kCompleted) << count.Messages();
  EXPECT_TRUE(changed);
  // The vanished file is reported as it is met; the count goes on, and only
  // what the shrunk and the kept file still hold is counted.
  EXPECT_EQ(count.Messages(), "At DoItFromFile error #53.\r\nDescription: No such file or directory");
  EXPECT_EQ(count.Phrases(), ReferencePhrases(kBread + "brown brea.\r\n" + kBread));
}

TEST(ReadFaults, FolderThatCannotBeListed) {
  if (testing::RunningAsRoot()) GTEST_SKIP() << "folder permissions do not bind the superuser";
  ScratchDir scratch;
  scratch.Write("locked/wine.txt", kWine + kWine);
  scratch.Write("bread.txt", kBread + kBread);
  fs::permissions(scratch.path() / "locked", fs::perms::none);
  WholeCount count;
  EXPECT_EQ(count.CountFolder(scratch.path(), true), CountOutcome::kCompleted) << count.Messages();
  EXPECT_EQ(count.Phrases(), ReferencePhrases(kBread + kBread));
  fs::permissions(scratch.path() / "locked", fs::perms::owner_all);
}

// A link from a subfolder back up to the scanned folder, a link to itself
// and two links pointing at each other: the walk neither loops nor fails,
// and counts each real file once.
TEST(ReadFaults, SymbolicLinkLoops) {
  ScratchDir scratch;
  scratch.Write("bread.txt", kBread);
  scratch.Write("sub/bread.txt", kBread);
  fs::create_directory_symlink(scratch.path(), scratch.path() / "sub" / "up");
  fs::create_symlink(scratch.path() / "self.txt", scratch.path() / "self.txt");
  fs::create_symlink(scratch.path() / "pong.txt", scratch.path() / "ping.txt");
  fs::create_symlink(scratch.path() / "ping.txt", scratch.path() / "pong.txt");
  WholeCount count;
  EXPECT_EQ(count.CountFolder(scratch.path(), true), CountOutcome::kCompleted) << count.Messages();
  EXPECT_EQ(count.Phrases(), ReferencePhrases(kBread + kBread));

  WholeCount single;
  EXPECT_NE(single.CountFile(scratch.path() / "self.txt"), CountOutcome::kCompleted);
  EXPECT_FALSE(single.frontEnd.messages.empty());
}

// Names in Windows-1252 or cut in the middle of a UTF-8 sequence are read
// like any other file, in a folder and as the single input file.
TEST(ReadFaults, FileNamesThatAreNotUtf8) {
  const std::string kNames[] = {"caf\xe9.txt", "cut\xc3.txt", "\xff\xfe.txt", "ok\xe2\x82.txt"};
  for (const std::string& name : kNames) {
    ScratchDir scratch;
    fs::path file = scratch.Write(name, kBread + kBread);
    ASSERT_TRUE(fs::exists(file));
    WholeCount single;
    EXPECT_EQ(single.CountFile(file), CountOutcome::kCompleted) << single.Messages();
    EXPECT_EQ(single.Phrases(), ReferencePhrases(kBread + kBread)) << single.Messages();

    scratch.Write("sub/" + name, kBread);
    WholeCount folder;
    EXPECT_EQ(folder.CountFolder(scratch.path(), true), CountOutcome::kCompleted) << folder.Messages();
    EXPECT_EQ(folder.Phrases(), ReferencePhrases(kBread + kBread + kBread)) << folder.Messages();
  }
}

}  // namespace
}  // namespace quenlark
