/*
 * Exercises the path helpers first as plain string work on literal paths, then against real files
 * in a ScratchDir that each later test fills for itself. The helpers mostly take Text while
 * ListFolder takes an fs::path, so PathToText carries names from one form to the other. Symbolic
 * links are made inside the scratch folder to pin down that listing and deleting stay within the
 * folder given. The last test also changes XDG_DATA_HOME, which the whole process shares, and
 * unsets it when done.
 */
#include "sources/path_utilities.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "support/test_paths.h"

namespace quenlark {
namespace {
namespace fs = std::filesystem;

TEST(PathUtilities, NamePartsOfAPath) {
  struct Case {
    const char32_t* path;
    const char32_t* name;
    const char32_t* extension;
    const char32_t* folder;
  };
  // The folder part keeps its final slash, so folder plus name gives back the path whenever it has
  // a slash. A dot counts only after the last slash: "/a.b/c" has no extension.
  const Case kCases[] = {
      {U"/home/ann/notes.TXT", U"notes.TXT", U"TXT", U"/home/ann/"},
      {U"readme.md", U"", U"md", U""},  // no "/": no file name, but an extension
      {U"/a.b/c", U"c", U"", U"/a.b/"},
      {U"/data/a.b.docx", U"a.b.docx", U"docx", U"/data/"},
      {U"/data/", U"", U"", U"/data/"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(GetFileName(c.path), c.name) << EncodeUtf8(c.path);
    EXPECT_EQ(GetFileExtension(c.path), c.extension) << EncodeUtf8(c.path);
    EXPECT_EQ(GetFolderPart(c.path), c.folder) << EncodeUtf8(c.path);
  }
  // The flag asks for a lower-case result, and the folding must reach accented letters too.
  EXPECT_EQ(GetFileName(U"/x/ÉTÉ.TXT", true), U"été.txt");
  EXPECT_EQ(GetFileExtension(U"/x/a.TXT", true), U"txt");
  EXPECT_EQ(ChangeExtension(U"notes", U"txt"), U"notes.txt");
  EXPECT_EQ(ChangeExtension(U"a.b.docx", U"txt"), U"a.b.txt");
}

TEST(PathUtilities, FilesFoldersAndTheSameFile) {
  testing::ScratchDir dir;
  Text file = PathToText(dir.Write("Sub/a.txt", "abc"));
  Text folder = PathToText(dir.path() / "Sub");
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(folder));
  EXPECT_FALSE(FileExists(U""));
  // Blanks around a path are dropped before the lookup.
  EXPECT_TRUE(IsDirectory(U"  " + folder + U" "));
  EXPECT_FALSE(IsDirectory(file));
  EXPECT_EQ(FileLength(file), 3);
  EXPECT_EQ(FileLength(folder + U"/missing"), -1);

  // Linux paths differ in case; the same file reached another way is equal.
  EXPECT_FALSE(SamePath(file, folder + U"/A.txt"));
  EXPECT_TRUE(SamePath(file, folder + U"/../Sub/a.txt"));
  EXPECT_FALSE(SamePath(file, folder + U"/b.txt"));
}

TEST(PathUtilities, ANameThatIsNotUtf8SurvivesTheRoundTrip) {
  testing::ScratchDir dir;
  // In UTF-8 the byte E9 opens a three-byte sequence, and the "." after it cannot continue one.
  std::string rawName = "caf\xE9.txt";  // Latin-1 bytes, not UTF-8
  dir.Write(rawName, "x");
  FolderListing listing = ListFolder(dir.path());
  ASSERT_EQ(listing.files.size(), 1u);
  Text shown = PathToText(listing.files[0]);
  EXPECT_TRUE(FileExists(shown));
  // Comparing the native bytes proves that the text form kept the odd byte in a form that can be
  // turned back.
  EXPECT_EQ(TextToPath(shown).filename().native(), rawName);
}

TEST(PathUtilities, ListingIsSortedAndDoesNotFollowFolderLinks) {
  testing::ScratchDir dir;
  dir.Write("b.txt", "x");
  dir.Write("B.txt", "x");
  dir.Write("a.txt", "x");
  dir.Write("z/inner.txt", "x");
  dir.Write("m/inner.txt", "x");
  // The link points at the folder that holds it, so a walk that followed it would come round to
  // the same place.
  fs::create_symlink(dir.path(), dir.path() / "loop");               // a folder link
  fs::create_symlink(dir.path() / "a.txt", dir.path() / "link.txt");  // a file link
  fs::create_symlink(dir.path() / "gone", dir.path() / "dangling");

  FolderListing listing = ListFolder(dir.path());
  std::vector<std::string> files, folders;
  for (const auto& f : listing.files) files.push_back(f.filename().string());
  for (const auto& f : listing.subfolders) folders.push_back(f.filename().string());
  // Order is by byte value, which puts "B" (0x42) before "a" (0x61). The link to a file is listed,
  // while "loop" and "dangling" appear in neither list.
  EXPECT_EQ(files, (std::vector<std::string>{"B.txt", "a.txt", "b.txt", "link.txt"}));
  EXPECT_EQ(folders, (std::vector<std::string>{"m", "z"}));
  EXPECT_EQ(CountSubfolders(PathToText(dir.path())), 2);
  EXPECT_EQ(CountFilesInFolder(PathToText(dir.path()), U"*.*"), 4);
  EXPECT_EQ(CountFilesInFolder(PathToText(dir.path()), U"b*"), 0);  // "b" has no extension part
  // Matching ignores case here: both "B.txt" and "b.txt" count.
  EXPECT_EQ(CountFilesInFolder(PathToText(dir.path()), U"b.*"), 2);
}

TEST(PathUtilities, DeletingAFolderNeverFollowsALinkOutOfIt) {
  testing::ScratchDir dir;
  fs::path outside = dir.Write("outside/keep.txt", "keep");
  dir.Write("victim/own.txt", "x");
  fs::create_symlink(dir.path() / "outside", dir.path() / "victim" / "link");
  fs::create_symlink(outside, dir.path() / "victim" / "file-link");
  fs::create_symlink(dir.path() / "outside", dir.path() / "folder-link");

  EXPECT_FALSE(DeleteFolder(PathToText(dir.path() / "folder-link")));
  // With a slash at the end the system resolves the link to its target, so this spelling has to be
  // refused as well.
  EXPECT_FALSE(DeleteFolder(PathToText(dir.path() / "folder-link") + U"/"));
  EXPECT_TRUE(fs::exists(outside));

  // "keep.txt" can be reached through both links in "victim", so the links must be removed as
  // links, without touching what they point to.
  EXPECT_TRUE(DeleteFolder(PathToText(dir.path() / "victim") + U"/"));
  EXPECT_FALSE(fs::exists(dir.path() / "victim"));
  EXPECT_TRUE(fs::exists(outside));
}

TEST(PathUtilities, FolderCreationAndTheDataFolder) {
  testing::ScratchDir dir;
  Text deep = PathToText(dir.path() / "a" / "b" / "c");
  EXPECT_TRUE(CreateFolderPath(deep));
  EXPECT_TRUE(IsDirectory(deep));
  // A regular file in the middle of the path cannot become a folder, so creation fails.
  EXPECT_FALSE(CreateFolderPath(PathToText(dir.Write("file", "x")) + U"/sub"));

  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  Text state = GetAppDataFolder(U"zova.usr", U"Tolvane");
  EXPECT_EQ(state, PathToText(dir.path()) + U"/Tolvane/zova.usr");
  // The result names a file, and the call has already created the folder above it.
  EXPECT_TRUE(IsDirectory(GetFolderPart(state)));
  unsetenv("XDG_DATA_HOME");

  EXPECT_FALSE(GetTempBase().empty());
  EXPECT_NE(GetTempBase().back(), U'/');
}

}  // namespace
}  // namespace quenlark
