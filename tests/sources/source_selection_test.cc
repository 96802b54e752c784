/*
 * Drives the choice of a text source and the checks made before its text is used. The tests fill
 * the boxes of a TextSources, call an action, then look at the boxes, the engine's output and
 * words-got flag, and the messages recorded by the front end. Messages pile up within one
 * CountFixture, so table rows that count them each build a new one. The viewer test changes PATH
 * for the whole process and puts the saved value back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "count_fixture.h"
#include "sources/text_file_check.h"

namespace quenlark {
namespace {
namespace fs = std::filesystem;

// A name is stored when its source is left and put back when that source is chosen again. What was
// typed into the box of a source that was not active is replaced on the switch.
TEST(SourceSelection, NamesAreRememberedAcrossSwitches) {
  testing::CountFixture count;
  TextSources& sources = count.sources;
  sources.boxes.inputFile = U"/home/ann/a.txt";
  sources.SelectSource(SourceKind::kFile);  // nothing remembered yet
  // The name is entered again because the switch above may have replaced the box; this is the
  // value remembered when the file source is left.
  sources.boxes.inputFile = U"/home/ann/a.txt";
  sources.boxes.folder = U"/data";
  // Words counted from the former source no longer fit the new one, so the switch has to clear
  // this flag.
  count.engine.state.blnWordsGot = true;
  sources.SelectSource(SourceKind::kFolder);
  EXPECT_FALSE(count.engine.state.blnWordsGot);
  EXPECT_EQ(sources.boxes.folder, U"");  // the folder remembered before
  sources.boxes.folder = U"/data";
  sources.boxes.inputFile = U"/elsewhere.txt";  // the walk writes into the box
  sources.SelectSource(SourceKind::kFile);
  EXPECT_EQ(sources.boxes.inputFile, U"/home/ann/a.txt");
  // The detour through the clipboard shows that "/data", stored when the folder source was left,
  // outlasts more than one switch.
  sources.SelectSource(SourceKind::kClipboard);
  sources.SelectSource(SourceKind::kFolder);
  EXPECT_EQ(sources.boxes.folder, U"/data");
  EXPECT_EQ(sources.boxes.source, SourceKind::kFolder);
}

TEST(SourceSelection, TheSourceMustHaveText) {
  testing::ScratchDir dir;
  Text empty = PathToText(dir.Write("empty.txt", ""));
  Text text = PathToText(dir.Write("a.txt", "alpha"));
  struct Case {
    SourceKind source;
    Text input;
    Text clipboard;
    bool ready;
    const char32_t* message;
    const char32_t* title;
  };
  // A null message marks a source that is ready and reports nothing. The empty strings in the
  // second row still expect one message. A name of blanks counts as not given, and blanks before a
  // real name are ignored, or the empty file would not be found.
  const Case kCases[] = {
      {SourceKind::kClipboard, U"", U"some text", true, nullptr, nullptr},
      {SourceKind::kClipboard, U"", U"", false, U"", U""},
      {SourceKind::kFile, U"  ", U"", false, U"Input file not specified!", U"Invalid input"},
      {SourceKind::kFile, U" " + empty, U"", false, U"Input file is zero-length!", U"Empty file"},
      {SourceKind::kFile, PathToText(dir.path() / "missing.txt"), U"", true, nullptr, nullptr},  // reported later
      {SourceKind::kFile, text, U"", true, nullptr, nullptr},
      {SourceKind::kFolder, U"", U"", false, U"Folder not specified.", U"Error"},
      {SourceKind::kNone, U"", U"", true, nullptr, nullptr},
  };
  for (const Case& c : kCases) {
    testing::CountFixture count;
    count.sources.boxes.source = c.source;
    count.sources.boxes.inputFile = c.input;
    EXPECT_EQ(count.sources.CheckSourceReady(c.clipboard), c.ready) << EncodeUtf8(c.input);
    if (!c.message) {
      EXPECT_TRUE(count.frontEnd.messages.empty());
      continue;
    }
    // Stopping here on a wrong count keeps the indexing below within the list.
    ASSERT_EQ(count.frontEnd.messages.size(), 1u);
    // For the clipboard only the title is compared, not the wording.
    if (c.source != SourceKind::kClipboard) {
      EXPECT_EQ(count.frontEnd.messages[0].text, c.message);
    }
    EXPECT_EQ(count.frontEnd.messages[0].title, c.title);
  }
}

TEST(SourceSelection, LeavingTheBoxes) {
  testing::ScratchDir dir;
  Text file = PathToText(dir.Write("sub/a.txt", "alpha"));
  Text folder = PathToText(dir.path());
  MessageCatalogue catalogue;
  // An expected text further down is taken from this catalogue, so the test stops if nothing was
  // loaded.
  ASSERT_GT(catalogue.Load(testing::DataDir() / "zova.dat"), 0);
  struct Case {
    Text input;
    const char32_t* message;  // null: none
    const char32_t* sizeCaption;
  };
  // "alpha" gives the 5 bytes. A path ending in a slash has no file name and is an invalid
  // specification, and "/dev/null" exists but is a device. Each failing row must also leave the
  // size caption empty.
  const Case kCases[] = {
      {U"  " + file + U" ", nullptr, U"Filesize: 5 bytes"},
      {U"   ", nullptr, U""},
      {file + U"x", U"Input file does not exist.", U""},
      {folder + U"/", U"Invalid input file specification.", U""},
      {U"/dev/null", U"Not a regular file: /dev/null", U""},
  };
  for (const Case& c : kCases) {
    testing::CountFixture count;
    // A second TextSources on the same engine brings in the catalogue. Its boxes are its own, so
    // the test must work on "sources" and not on "count.sources".
    TextSources sources(count.engine, &catalogue);
    count.engine.state.blnWordsGot = true;
    sources.boxes.inputFile = c.input;
    sources.InputBoxLostFocus();
    // The trimmed text is written back into the box even when the file is then rejected.
    EXPECT_EQ(sources.boxes.inputFile, TrimBlanks(c.input));
    EXPECT_FALSE(count.engine.state.blnWordsGot);
    EXPECT_EQ(count.engine.labels.Get(StatusLabel::kFilesize).caption, c.sizeCaption);
    if (!c.message) {
      EXPECT_TRUE(count.frontEnd.messages.empty());
    } else {
      ASSERT_EQ(count.frontEnd.messages.size(), 1u);
      EXPECT_EQ(count.frontEnd.messages[0].text, c.message);
    }
    // After the first row this has to remove a real size caption, not just keep an empty one.
    sources.ClearInputFile();
    EXPECT_EQ(sources.boxes.inputFile, U"");
    EXPECT_EQ(count.engine.labels.Get(StatusLabel::kFilesize).caption, U"");
  }

  // Choosing through a dialog does more than leaving the box: it switches the source, here from
  // the clipboard to the file, and clears old results as well as the flag.
  testing::CountFixture chosen;
  chosen.engine.output.OutputToTxb(U"old results");
  chosen.engine.state.blnWordsGot = true;
  chosen.sources.boxes.source = SourceKind::kClipboard;
  chosen.sources.InputFileChosen(file);
  EXPECT_EQ(chosen.sources.boxes.source, SourceKind::kFile);
  EXPECT_EQ(chosen.sources.boxes.inputFile, file);
  EXPECT_TRUE(chosen.engine.output.empty());
  EXPECT_FALSE(chosen.engine.state.blnWordsGot);
  EXPECT_EQ(chosen.engine.labels.Get(StatusLabel::kFilesize).caption, U"Filesize: 5 bytes");
  chosen.engine.output.OutputToTxb(U"old results");
  chosen.sources.FolderChosen(folder);
  EXPECT_EQ(chosen.sources.boxes.folder, folder);
  // Choosing a folder also turns off output to a file.
  EXPECT_TRUE(chosen.sources.boxes.disableOutputToFile);
  EXPECT_TRUE(chosen.engine.output.empty());

  testing::CountFixture count;
  TextSources sources(count.engine, &catalogue);
  sources.boxes.folder = U" " + folder + U"/none ";
  sources.FolderBoxLostFocus();
  // A folder that does not exist is reported, but its trimmed name stays in the box.
  EXPECT_EQ(sources.boxes.folder, folder + U"/none");
  ASSERT_EQ(count.frontEnd.messages.size(), 1u);
  EXPECT_EQ(count.frontEnd.messages[0].text, catalogue.Get(48));
  EXPECT_EQ(count.frontEnd.messages[0].title, U"Error");

  // The return value tells whether the folder has subfolders, and a false answer also clears the
  // option. The missing folder gives false, the scratch folder holds "sub" and gives true, and
  // "sub" holds only a file and gives false.
  sources.boxes.includeSubfolders = true;
  EXPECT_FALSE(sources.UpdateSubfolderBox());
  EXPECT_FALSE(sources.boxes.includeSubfolders);
  sources.boxes.folder = folder;
  EXPECT_TRUE(sources.UpdateSubfolderBox());
  sources.boxes.folder = folder + U"/sub";
  EXPECT_FALSE(sources.UpdateSubfolderBox());
}

TEST(SourceSelection, ClipboardLimit) {
  testing::CountFixture count;
  count.engine.output.OutputToTxb(U"old");
  // The limit itself is allowed: 100000 characters pass and 100001 are refused.
  Text atLimit(lngClipboardLimit, U'a');
  EXPECT_TRUE(count.sources.GetClipboardText(atLimit));
  EXPECT_EQ(count.sources.boxes.storedClipboardText, atLimit);
  EXPECT_TRUE(count.engine.output.empty());

  EXPECT_FALSE(count.sources.GetClipboardText(atLimit + U"a"));
  ASSERT_EQ(count.frontEnd.messages.size(), 1u);
  EXPECT_EQ(count.frontEnd.messages[0].title, U"Too much clipboard text");
  EXPECT_EQ(count.frontEnd.messages[0].icon, MessageIcon::kNone);
  EXPECT_EQ(count.frontEnd.messages[0].text,
            U"There are 100001 characters in the text on the clipboard.\r\nThe maximum permitted is 100000.  If "
            U"possible,\r\ncount word frequencies for this text using an input file.");
  // A refused text must not replace the one stored by the last accepted call.
  EXPECT_EQ(count.sources.boxes.storedClipboardText, atLimit);

  EXPECT_FALSE(count.sources.GetClipboardText(U""));
  // Empty text is refused with a message of its own, the second in this fixture.
  EXPECT_EQ(count.frontEnd.messages.size(), 2u);
}

TEST(SourceSelection, ClipboardViewerOnThePath) {
  testing::ScratchDir dir;
  fs::path viewer = dir.Write("bin/xclipboard", "#!/bin/sh\n");
  dir.Write("bin/copyq", "not executable");
  // Only "xclipboard" gets the execute bits, so "copyq" in the same folder must be passed over, as
  // must the PATH entry that does not exist.
  chmod(viewer.c_str(), 0755);
  const char* saved = std::getenv("PATH");
  // The value is copied before setenv runs, because the pointer from getenv may not outlast a
  // change to the variable.
  std::string oldPath = saved ? saved : "";
  setenv("PATH", ("/nonexistent:" + (dir.path() / "bin").string()).c_str(), 1);
  EXPECT_EQ(FindClipboardViewer(), PathToText(viewer));
  setenv("PATH", "/nonexistent", 1);
  EXPECT_EQ(FindClipboardViewer(), U"");
  setenv("PATH", oldPath.c_str(), 1);
}

TEST(CheckTextFileForWords, MessagesForFilesThatAreNoWordList) {
  testing::ScratchDir dir;
  // One control byte in 2000 is only 0.05 percent, yet a word list is refused for it.
  std::string binary(2000, 'a');
  binary[5] = 1;
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    std::int16_t lineEndType;
    const char32_t* title;
    const char32_t* continuation;  // after the path
  };
  // Type 1 stands for CRLF and 2 for LF. The UTF-16 row gives its length of 6 because the zero
  // bytes would otherwise end the string early.
  const Case kCases[] = {
      {"words.txt", "alpha\nbeta\n", true, 2, nullptr, nullptr},
      {"utf8.txt", "\xEF\xBB\xBFwords\r\n", true, 1, nullptr, nullptr},
      {"empty.txt", "", false, 0, U"Fatal error", U" is zero-length."},
      {"tiny.txt", "ab", false, 0, U"Fatal error", U"\r\ncontains only from 1 to 4 bytes."},
      {"doc.rtf", "{\\rtf1 words}", false, 0, U"Fatal error", U"\r\nis an RTF file."},
      {"u16.txt", std::string("\xFF\xFEw\0o\0", 6), false, 0, U"Fatal error", U"\r\nis a Unicode file but not UTF-8 encoded."},
      {"one.txt", binary, false, 0, U"Not a text file",
       U"\r\nis not an ANSI or UTF-8 encoded text file.\r\nIt appears to be a binary file.\r\n\r\nYou could try "
       U"reading it using its associated application, then copying the text and pasting it into the textbox "
       U"(then copy it to the clipboard and select 'Clipboard' as the source)."},
  };
  for (const Case& c : kCases) {
    testing::CountFixture count;
    count.engine.output.OutputToTxb(U"old");
    Text path = PathToText(dir.Write(c.name, c.bytes));
    bool utf8 = false;
    std::int16_t type = -1;
    EXPECT_EQ(CheckTextFileForWords(path, utf8, type, count.engine.output, count.frontEnd), c.ok) << c.name;
    // Old results are cleared whether or not the file is accepted.
    EXPECT_TRUE(count.engine.output.empty());
    if (c.ok) {
      EXPECT_EQ(type, c.lineEndType) << c.name;
      EXPECT_EQ(utf8, std::string(c.name) == "utf8.txt") << c.name;
      EXPECT_TRUE(count.frontEnd.messages.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(count.frontEnd.messages.size(), 1u) << c.name;
    EXPECT_EQ(count.frontEnd.messages[0].title, c.title);
    // The view makes this a comparison of characters instead of pointers. Fatal messages put "File
    // " before the path, while the binary-file message starts with the path itself.
    Text prefix = std::u32string_view(c.title) == U"Fatal error" ? U"File " + path : path;
    EXPECT_EQ(count.frontEnd.messages[0].text, prefix + c.continuation) << c.name;
  }
  testing::CountFixture count;
  bool utf8 = false;
  std::int16_t type = 0;
  EXPECT_FALSE(CheckTextFileForWords(PathToText(dir.path() / "gone.txt"), utf8, type, count.engine.output,
                                     count.frontEnd));
  EXPECT_EQ(count.frontEnd.messages.at(0).text, U"File " + PathToText(dir.path() / "gone.txt") + U" not found.");
}

}  // namespace
}  // namespace quenlark
