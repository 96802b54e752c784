/*
 * Runs whole folder counts and listings over small trees on disk and checks which files are
 * visited, in what order, and what the phrase table, labels and output box hold afterwards. A
 * count first checks the folder and output boxes, then tallies the files to be scanned, and then
 * scans them in a second pass. A listing walks the tree and writes its lines to the output box
 * without filling the phrase table. The tests drive stops, answers and changes to files through
 * the scripted front end and the window callbacks.
 */
#include <gtest/gtest.h>

#include "count_fixture.h"
#include "docx_fixture.h"

namespace quenlark {
namespace {
namespace fs = std::filesystem;

// A tree whose phrases run from one file into the next.
struct Tree {
  // With "bak" excluded, a.txt, b.txt and sub/c.txt are the files to be counted; the others each
  // give the walk a different reason to pass them over.
  Tree() {
    dir.Write("Projects/b.txt", "delta alpha beta\r\n");
    dir.Write("Projects/a.txt", "alpha beta gamma\r\n");
    dir.Write("Projects/sub/c.txt", "alpha beta\n");
    dir.Write("Projects/sub/image.png", "alpha beta");     // never scanned
    dir.Write("Projects/sub/data.bin.txt", std::string(3000, '\x01'));  // not text
    dir.Write("Projects/sub/empty.txt", "");
    dir.Write("Projects/$Recycle.Bin/d.txt", "alpha beta");
    dir.Write("Projects/OldBak/e.txt", "alpha beta");
    // The link points back to the top folder, so a walk that followed it would go round in a
    // circle and count files again.
    fs::create_symlink(dir.path() / "Projects", dir.path() / "Projects" / "sub" / "loop");
    folder = PathToText(dir.path() / "Projects");
  }
  testing::ScratchDir dir;
  Text folder;
};

// The output file lies beside Projects and not in it, so it passes the folder check and no
// question about a missing output file comes up. File patterns are left alone; a test that needs
// them sets them itself.
void ChooseFolder(testing::CountFixture& count, const Tree& tree, bool subfolders, const Text& exclude = U"") {
  count.sources.boxes.source = SourceKind::kFolder;
  count.sources.boxes.folder = tree.folder;
  count.sources.boxes.includeSubfolders = subfolders;
  count.sources.boxes.outputFile = PathToText(tree.dir.path() / "out.txt");
  GetFileFilepathSpecifications(kExcludedFragmentBox, exclude, count.sources.walk.patterns);
}

// The three files read as one text: alpha beta gamma, delta alpha beta, alpha beta. A phrase that
// spans two files is credited to the one where it ends, so "gamma delta" belongs to file 2 and
// "beta alpha" to file 3.
TEST(DoItFromFolder, PhrasesRunFromFileToFileWithTheirFiles) {
  Tree tree;
  testing::CountFixture count;
  ChooseFolder(count, tree, true, U"bak");
  ASSERT_TRUE(count.sources.DoItFromFolder());
  EXPECT_EQ(count.sources.walk.lngTotalNumFiles, 3);
  EXPECT_EQ(count.sources.walk.lngNumFilesDone, 3);
  EXPECT_EQ(count.sources.walk.intNumFolders, 3);  // Projects, OldBak (skipped inside), sub

  const PhraseTable& table = count.engine.table;
  struct Expected {
    const char32_t* phrase;
    int frequency;
    // Pairs of a file's number, counted from 1 in scanning order, and the phrase's frequency in
    // it.
    std::vector<FileCount> files;
  };
  const Expected kExpected[] = {
      {U"alpha beta", 3, {{1, 1}, {2, 1}, {3, 1}}},
      {U"beta gamma", 1, {{1, 1}}},
      {U"gamma delta", 1, {{2, 1}}},  // from a.txt into b.txt
      {U"delta alpha", 1, {{2, 1}}},
      {U"beta alpha", 1, {{3, 1}}},
  };
  EXPECT_EQ(table.size(), 5);
  for (const Expected& e : kExpected) {
    int32_t i = table.Find(e.phrase);
    ASSERT_GT(i, 0) << EncodeUtf8(e.phrase);
    EXPECT_EQ(table.Frequency(i), e.frequency) << EncodeUtf8(e.phrase);
    EXPECT_EQ(table.Files(i), e.files) << EncodeUtf8(e.phrase);
  }
  // The file numbers are joined without separators, five digits for each.
  EXPECT_EQ(table.FileNumbers(table.Find(U"alpha beta")), U"000010000200003");
  EXPECT_EQ(count.engine.fileNameList.Path(1), tree.folder + U"/a.txt");
  EXPECT_EQ(count.engine.fileNameList.Path(3), tree.folder + U"/sub/c.txt");
  EXPECT_FALSE(count.sources.walk.blnScanningFiles);
  EXPECT_EQ(count.engine.labels.Get(StatusLabel::kNumOccurrences).alignment, LabelAlignment::kRight);

  // A single file counted afterwards is no folder source.
  EXPECT_TRUE(count.engine.state.blnSourceIsFolder);
  EXPECT_EQ(count.CountFile(tree.dir.path() / "Projects" / "a.txt"), kFileDone);
  EXPECT_FALSE(count.engine.state.blnSourceIsFolder);
}

// Files of a folder come before its subfolders, and the names are sorted. No fragment is excluded
// here, so OldBak/e.txt appears too. The files without text and the image are missing from the
// list, just as they would be from a count.
TEST(DoItFromFolder, ListingTheFilesToBeScanned) {
  Tree tree;
  testing::CountFixture count;
  ChooseFolder(count, tree, true);
  count.sources.ListFilesToBeScanned();
  Text folder = tree.folder;
  EXPECT_EQ(count.engine.output.text(),
            U"{Folder} = " + folder + U"\r\n\r\n"
            U"{Folder}/a.txt [18 bytes]\r\n"
            U"{Folder}/b.txt [18 bytes]\r\n"
            U"{Folder}/OldBak/e.txt [10 bytes]\r\n"
            U"{Folder}/sub/c.txt [11 bytes]\r\n"
            U"\r\n4 files in 3 folders will be scanned.\r\n");  // the recycle bin is not entered
  EXPECT_FALSE(count.sources.walk.blnListingFilesOnly);
  EXPECT_EQ(count.engine.table.size(), 0);
  EXPECT_TRUE(count.frontEnd.questions.empty());

  // A folder name of 13 characters or fewer is not abbreviated.
  testing::CountFixture shortName;
  shortName.sources.boxes.folder = U"/tmp/x";
  EXPECT_EQ(shortName.sources.ShownPath(U"/tmp/x/a.txt"), U"/tmp/x/a.txt");
  // This name has 14 characters, one over the limit. Its closing slash is part of what {Folder}
  // replaces, so no slash follows the mark in the shown path.
  shortName.sources.boxes.folder = U"/tmp/fourteen/";
  EXPECT_EQ(shortName.sources.ShownPath(U"/tmp/fourteen/a/b.txt"), U"{Folder}a/b.txt");
  EXPECT_EQ(shortName.sources.FolderFilePath(U"/tmp/fourteen/", U"b.txt"), U"/tmp/fourteen/b.txt");
  EXPECT_EQ(shortName.sources.FolderFilePath(U"/tmp/x", U"b.txt"), U"/tmp/x/b.txt");

  // Without subfolders, and with a pattern that matches nothing.
  testing::CountFixture top;
  ChooseFolder(top, tree, false);
  GetFileFilepathSpecifications(kFilePatternBox, U"*.htm", top.sources.walk.patterns);
  top.sources.ListFilesToBeScanned();
  EXPECT_EQ(top.engine.output.text(), U"{Folder} = " + folder + U"\r\n\r\nNo files will be scanned.\r\n");
}

// CheckFolderSource is called directly, without a count. An output file is refused if it would lie
// among the files scanned: in the folder itself, or in a subfolder when subfolders are included.
// Paths are resolved first, so "sub/../../out.txt" is outside, while one through the link "loop"
// is inside.
TEST(DoItFromFolder, ChecksBeforeTheCount) {
  Tree tree;
  // The top folder holds no file of its own, just a subfolder with one, so the result depends on
  // whether subfolders are included.
  tree.dir.Write("Empty/sub/x.txt", "alpha beta");
  Text emptyTop = PathToText(tree.dir.path() / "Empty");
  struct Case {
    Text folder;
    bool subfolders;
    Text output;
    const char32_t* title;  // null: the check passes
    // Null beside a title means that just the title is checked.
    const char32_t* message;
  };
  const Case kCases[] = {
      {U"  ", false, U"", U"Error", U"Folder not specified."},
      {tree.folder + U"/none", false, U"", U"Invalid input", U"Folder does not exist"},
      {emptyTop, false, U"", U"Nothing to do", U"Folder contains no files."},
      {emptyTop, true, U"", nullptr, nullptr},
      {tree.folder, false, tree.folder + U"/out.txt", U"Invalid output file",
       U"The output file cannot be in the folder or a subfolder."},
      {tree.folder + U"/", false, tree.folder + U"/out.txt", U"Invalid output file", nullptr},
      {tree.folder, false, tree.folder + U"/sub/out.txt", nullptr, nullptr},
      {tree.folder, true, tree.folder + U"/sub/out.txt", U"Invalid output file", nullptr},
      {tree.folder, true, tree.folder + U"/sub/../../out.txt", nullptr, nullptr},
      {tree.folder, true, tree.folder + U"2/out.txt", nullptr, nullptr},  // a sibling, not inside
      {tree.folder, true, tree.folder + U"/sub/loop/out.txt", U"Invalid output file", nullptr},
  };
  for (const Case& c : kCases) {
    testing::CountFixture count;
    count.sources.boxes.folder = c.folder;
    count.sources.boxes.includeSubfolders = c.subfolders;
    count.sources.boxes.outputFile = c.output;
    EXPECT_EQ(count.sources.CheckFolderSource(), c.title == nullptr) << EncodeUtf8(c.folder + U" " + c.output);
    if (!c.title) {
      EXPECT_TRUE(count.frontEnd.messages.empty());
      continue;
    }
    ASSERT_EQ(count.frontEnd.messages.size(), 1u);
    EXPECT_EQ(count.frontEnd.messages[0].title, c.title);
    if (c.message) {
      EXPECT_EQ(count.frontEnd.messages[0].text, c.message);
    }
  }
  // A disabled output file may be anywhere.
  testing::CountFixture disabled;
  disabled.sources.boxes.folder = tree.folder;
  disabled.sources.boxes.outputFile = tree.folder + U"/out.txt";
  disabled.sources.boxes.disableOutputToFile = true;
  EXPECT_TRUE(disabled.sources.CheckFolderSource());
}

// Without an output file, a folder with more than one file raises a question, and neither answer
// starts the count. OK opens the chooser and Cancel does not; both return false with an empty
// table.
TEST(DoItFromFolder, SeveralFilesNeedAnOutputFile) {
  Tree tree;
  for (Answer answer : {Answer::kOk, Answer::kCancel}) {
    testing::CountFixture count;
    ChooseFolder(count, tree, false);
    count.sources.boxes.outputFile.clear();
    int chosen = 0;
    count.sources.window.chooseOutputFile = [&] { ++chosen; };
    count.frontEnd.Script({answer});
    EXPECT_FALSE(count.sources.DoItFromFolder());
    ASSERT_EQ(count.frontEnd.questions.size(), 1u);
    EXPECT_EQ(count.frontEnd.questions[0].title, U"Multiple files/folders");
    EXPECT_EQ(count.frontEnd.questions[0].text,
              U"When scanning multiple files or folders\r\nyou must specify an output file in case\r\n"
              U"the text window will not hold the result.");
    EXPECT_EQ(count.frontEnd.questions[0].buttons, QuestionButtons::kOkCancel);
    EXPECT_EQ(chosen, answer == Answer::kOk ? 1 : 0);
    EXPECT_EQ(count.engine.table.size(), 0);
  }
}

// The bar has 40 cells and there are 40 files, so each file fills one more cell. After 10 files it
// shows 9 dashes and the arrow.
TEST(DoItFromFolder, TheFolderProgressBar) {
  testing::ScratchDir dir;
  // Numbers of equal length make the sorted order the same as the numeric one.
  for (int i = 0; i < 40; ++i) dir.Write("f/" + std::to_string(100 + i) + ".txt", "alpha beta\r\n");
  testing::CountFixture count;
  count.sources.boxes.source = SourceKind::kFolder;
  count.sources.boxes.folder = PathToText(dir.path() / "f");
  count.sources.boxes.outputFile = PathToText(dir.path() / "out.txt");
  ASSERT_TRUE(count.sources.DoItFromFolder());
  std::vector<Text> bars = count.frontEnd.Captions(StatusLabel::kNumOccurrences);
  ASSERT_EQ(bars.size(), 42u);  // the empty bar, one per file, the cleared label
  EXPECT_EQ(bars[0], U"[" + Text(40, U' ') + U"]");
  EXPECT_EQ(bars[1], U"[>" + Text(39, U' ') + U"]");
  EXPECT_EQ(bars[10], U"[" + Text(9, U'-') + U">" + Text(30, U' ') + U"]");
  EXPECT_EQ(bars[40], U"[" + Text(39, U'-') + U">]");
  EXPECT_EQ(bars[41], U"");
  EXPECT_EQ(count.engine.table.Frequency(count.engine.table.Find(U"alpha beta")), 40);

  EXPECT_EQ(TextSources::FolderProgressBarText(5, 16), U"[" + Text(11, U'-') + U">" + Text(28, U' ') + U"]");  // 12.5 rounds to 12
  // With no files at all the bar is full, and nothing is divided by zero.
  EXPECT_EQ(TextSources::FolderProgressBarText(0, 0), U"[" + Text(39, U'-') + U">]");
}

// The stop comes during the tally, before any scanning. Seven yields give seven files in the
// message, so the tally yields once for each file.
TEST(DoItFromFolder, StoppedWhileCountingFiles) {
  testing::ScratchDir dir;
  for (int i = 0; i < 12; ++i) dir.Write("f/" + std::to_string(100 + i) + ".txt", "alpha beta\r\n");
  testing::CountFixture count;
  count.sources.boxes.source = SourceKind::kFolder;
  count.sources.boxes.folder = PathToText(dir.path() / "f");
  count.sources.boxes.outputFile = PathToText(dir.path() / "out.txt");
  count.frontEnd.stopAfterYields = 7;
  EXPECT_FALSE(count.sources.DoItFromFolder());
  EXPECT_EQ(count.engine.output.text(), U"Stopped while counting files (so far: 7 files in 1 folder).\r\n");
}

// A listing has no purpose once the box is full, so it ends early with a note. A count goes on,
// since its phrases are kept in the table: the box is marked full but blnStop stays down and all
// 320 files are read.
TEST(DoItFromFolder, AFullOutputBoxEndsAListingButNotACount) {
  testing::ScratchDir dir;
  const int kFiles = 320;  // their listing lines hold far more than the box
  // Each file name has 208 characters, so the names alone come to 66560.
  for (int i = 0; i < kFiles; ++i) dir.Write("f/" + std::to_string(1000 + i) + std::string(200, 'n') + ".txt", "alpha beta\r\n");
  auto choose = [&](testing::CountFixture& count) {
    count.sources.boxes.source = SourceKind::kFolder;
    count.sources.boxes.folder = PathToText(dir.path() / "f");
    count.sources.boxes.outputFile = PathToText(dir.path() / "out.txt");
  };
  testing::CountFixture listing;
  choose(listing);
  listing.sources.ListFilesToBeScanned();
  const Text& text = listing.engine.output.text();
  // Takes the number of files from the walk, so the test does not depend on where exactly the box
  // fills up.
  Text note = U"Textbox is full.\r\n\r\nTo this point: " + IntegerText(listing.sources.walk.lngNumFilesDone) +
              U" files in 1 folder";
  // Without this, a shorter text would make the subtraction below wrap round and substr throw.
  ASSERT_GE(text.size(), note.size());
  EXPECT_EQ(text.substr(text.size() - note.size()), note);
  EXPECT_LT(listing.sources.walk.lngNumFilesDone, kFiles);
  EXPECT_TRUE(listing.sources.boxes.inputFile.empty());

  testing::CountFixture count;
  choose(count);
  EXPECT_TRUE(count.sources.DoItFromFolder());
  EXPECT_TRUE(count.engine.output.blnOutputWindowFull);
  EXPECT_FALSE(count.engine.state.blnStop);
  EXPECT_EQ(count.sources.walk.lngNumFilesDone, kFiles);
  EXPECT_EQ(count.engine.table.Frequency(count.engine.table.Find(U"alpha beta")), kFiles);
}

// A directory may be read in a different order on each file system, and phrases run from one file
// into the next, so the counts depend on a fixed order.
TEST(DoItFromFolder, TheSameFolderAlwaysGivesTheSameOrder) {
  Tree tree;
  testing::CountFixture first, second;
  ChooseFolder(first, tree, true);
  ChooseFolder(second, tree, true);
  first.sources.ListFilesToBeScanned();
  // A copy of the tree made in another order lists the same way.
  testing::ScratchDir other;
  for (const char* name : {"sub/c.txt", "b.txt", "OldBak/e.txt", "a.txt"})
    fs::create_directories((other.path() / "Projects" / name).parent_path()),
        fs::copy_file(tree.dir.path() / "Projects" / name, other.path() / "Projects" / name);
  second.sources.boxes.folder = PathToText(other.path() / "Projects");
  second.sources.ListFilesToBeScanned();
  // Cuts off the first line, which names the folder and so differs between the two trees.
  auto tail = [](const Text& text) { return text.substr(text.find(U"\r\n\r\n")); };
  EXPECT_EQ(tail(first.engine.output.text()), tail(second.engine.output.text()));
}

TEST(DoItFromFolder, AFileChangedAfterTheTallyIsReadAsItIsWhenScanned) {
  // At the tally a.txt holds no text; before the scanning pass it does, and
  // only a classification made afresh lets the scan read it.
  Tree tree;
  // Overwrites the tree's a.txt with bytes that are not text, so the tally finds b.txt alone.
  tree.dir.Write("Projects/a.txt", std::string(3000, '\x01'));
  testing::CountFixture count;
  ChooseFolder(count, tree, false);
  bool rewritten = false;
  // This callback is used because it runs after the tally and before the scan. The flag keeps a
  // repeated call from writing the file again, and the assertion below proves that the callback
  // ran.
  count.sources.window.hideInformationLabels = [&] {
    if (!rewritten) tree.dir.Write("Projects/a.txt", "alpha beta gamma\r\n");
    rewritten = true;
  };
  ASSERT_TRUE(count.sources.DoItFromFolder());
  ASSERT_TRUE(rewritten);
  // The total keeps the value of the tally, while the number of files done includes a.txt as well,
  // so it can exceed the total.
  EXPECT_EQ(count.sources.walk.lngTotalNumFiles, 1);
  EXPECT_EQ(count.sources.walk.lngNumFilesDone, 2);
  const PhraseTable& table = count.engine.table;
  const int32_t i = table.Find(U"beta gamma");
  ASSERT_GT(i, 0);
  // "beta gamma" occurs in a.txt alone, so its entry under file 1 proves that the new content was
  // read and that the file took its place in the sorted order.
  EXPECT_EQ(table.Files(i), (std::vector<FileCount>{{1, 1}}));
  EXPECT_EQ(count.engine.fileNameList.Path(1), tree.folder + U"/a.txt");
}

}  // namespace
}  // namespace quenlark
