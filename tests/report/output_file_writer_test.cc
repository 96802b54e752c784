/*
 * Checks that an output file is replaced as a whole or not at all. Text goes through Open, Write
 * or WriteEncoded, and Commit; the tests read the raw bytes back and count the folder's entries,
 * so that a leftover temporary file shows. Failures are provoked with real system means: a
 * file-size limit, missing or locked folders, and a folder in place of the file. The last test
 * covers the separate check for a writable path, which must leave the disk as it found it.
 */
#include "report/output_file_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "support/test_paths.h"

namespace quenlark {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t EntriesIn(const fs::path& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

// A folder in which no file may be created: a read-only folder for an
// ordinary user; for the superuser, who may write anywhere, sysfs.
fs::path UnwritableFolder(const ScratchDir& scratch) {
  fs::path folder = scratch.path() / "locked";
  fs::create_directory(folder);
  ::chmod(folder.c_str(), 0500);
  // The mode 0500 does not bind the superuser, for whom access still reports the folder as
  // writable; the real answer is therefore asked for instead of assumed.
  if (::access(folder.c_str(), W_OK) != 0) return folder;
  return "/sys";
}

TEST(OutputFileWriter, ReplacesTheFileWholeInWindows1252) {
  ScratchDir scratch;
  fs::path file = scratch.Write("out.txt", "an older and much longer listing\r\n");
  ::chmod(file.c_str(), 0640);

  OutputFileWriter writer;
  ASSERT_TRUE(writer.Open(file));
  // One character of each kind: é becomes the byte E9, the euro sign becomes 80, and U+4E2D, which
  // Windows-1252 lacks, becomes a question mark.
  EXPECT_TRUE(writer.Write(U"caf\u00e9 \u20ac \u4e2d\t1\r\n"));
  // Until the commit the earlier file is untouched.
  EXPECT_EQ(ReadBytes(file), "an older and much longer listing\r\n");
  ASSERT_TRUE(writer.Commit());

  EXPECT_EQ(ReadBytes(file), "caf\xe9 \x80 ?\t1\r\n");
  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(EntriesIn(scratch.path()), 1u);  // no temporary file left
}

TEST(OutputFileWriter, ManyWritesOfEveryLengthKeepTheirBytesInOrder) {
  ScratchDir scratch;
  fs::path file = scratch.path() / "out.txt";
  OutputFileWriter writer;
  ASSERT_TRUE(writer.Open(file));
  // Pieces from empty to far beyond any buffer, each with characters that
  // the code page has, has at another code and lacks; every other piece is
  // handed over already encoded, between pieces still to be encoded.
  std::string expected;
  bool encoded = false;
  for (size_t length : {0u, 1u, 7u, 4095u, 65535u, 65537u, 3u, 200000u, 2u, 5u, 70000u}) {
    Text piece;
    // Both patterns have six units, and each character encodes to exactly one byte, so k % 6 picks
    // matching entries and a piece has the same length either way. The lengths 65535 and 65537
    // fall on both sides of 65536.
    for (size_t k = 0; k < length; ++k) piece += U"a\u00e9\u20ac\u4e2d\r\n"[k % 6];
    std::string bytes;
    for (size_t k = 0; k < length; ++k) bytes += "a\xe9\x80?\r\n"[k % 6];
    ASSERT_TRUE(encoded ? writer.WriteEncoded(bytes) : writer.Write(piece)) << length;
    expected += bytes;
    encoded = !encoded;
  }
  ASSERT_TRUE(writer.Commit());
  EXPECT_EQ(ReadBytes(file), expected);
}

TEST(OutputFileWriter, ALinkIsFollowedAndTheFileItNamesReplaced) {
  ScratchDir scratch;
  fs::path real = scratch.Write("real/out.txt", "old");
  fs::path link = scratch.path() / "link.txt";
  fs::create_symlink(real, link);
  OutputFileWriter writer;
  ASSERT_TRUE(writer.Open(link));
  writer.Write(U"new");
  ASSERT_TRUE(writer.Commit());
  // Renaming a new file over the link's own path would turn the link into a plain file and leave
  // the old text in the real one.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(real), "new");
}

TEST(OutputFileWriter, AFailedWriteLeavesTheEarlierFileIntact) {
  ScratchDir scratch;
  fs::path file = scratch.Write("out.txt", "the earlier listing\r\n");

  // A file-size limit makes the system refuse the write half way, as a full
  // disk would.
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process; when it is ignored, the write fails with EFBIG instead,
  // which the writer can report.
  auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 100000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

  // Text to be encoded, and bytes already encoded.
  for (bool encoded : {false, true}) {
    OutputFileWriter writer;
    bool opened = writer.Open(file);
    bool wrote = true;
    const Text line(1000, U'x');
    const std::string bytes(1000, 'x');
    // Up to 500 pieces of 1000 bytes make 500000, five times the limit. The failure may show in a
    // write or, if bytes are still buffered, at the commit, so the check below accepts either.
    for (int i = 0; i < 500 && wrote; ++i) wrote = encoded ? writer.WriteEncoded(bytes) : writer.Write(line);
    bool committed = writer.Commit();

    EXPECT_TRUE(opened);
    EXPECT_FALSE(wrote && committed) << encoded;
    EXPECT_EQ(writer.error().number, EFBIG);
    EXPECT_FALSE(writer.error().description.empty());
  }

  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedSignal);

  EXPECT_EQ(ReadBytes(file), "the earlier listing\r\n");
  EXPECT_EQ(EntriesIn(scratch.path()), 1u);
}

TEST(OutputFileWriter, OpeningFailures) {
  ScratchDir scratch;
  OutputFileWriter writer;
  EXPECT_FALSE(writer.Open(scratch.path() / "missing" / "out.txt"));
  EXPECT_EQ(writer.error().number, ENOENT);

  fs::create_directory(scratch.path() / "folder");
  EXPECT_FALSE(writer.Open(scratch.path() / "folder"));
  EXPECT_EQ(writer.error().number, EISDIR);

  EXPECT_FALSE(writer.Open(UnwritableFolder(scratch) / "out.txt"));
  EXPECT_EQ(writer.error().number, kPermissionDeniedError);
  // After a failed Open the writer has no file, so writing and committing must both fail and not
  // pretend success.
  EXPECT_FALSE(writer.Write(U"x"));
  EXPECT_FALSE(writer.Commit());
}

TEST(OutputFileWriter, TheWritableTestNeverEmptiesTheFile) {
  ScratchDir scratch;
  fs::path file = scratch.Write("out.txt", "keep me");
  FileError error;
  EXPECT_TRUE(TestOutputFileWritable(file, error));
  EXPECT_EQ(ReadBytes(file), "keep me");

  EXPECT_TRUE(TestOutputFileWritable(scratch.path() / "new.txt", error));
  // Testing a path that does not exist yet must not leave an empty file there.
  EXPECT_FALSE(fs::exists(scratch.path() / "new.txt"));

  EXPECT_FALSE(TestOutputFileWritable(scratch.path() / "missing" / "new.txt", error));
  EXPECT_EQ(error.number, ENOENT);
  EXPECT_FALSE(TestOutputFileWritable(UnwritableFolder(scratch) / "new.txt", error));
  EXPECT_EQ(error.number, kPermissionDeniedError);
  EXPECT_EQ(error.description, U"Permission denied");
  EXPECT_EQ(OutputFileTestFailureText(error),
            U"Error: Permission denied\r\n\r\nIf the output file is open in Excel then it must first be closed\r\n"
            U"or a different file should be specified as the output file.");
}

}  // namespace
}  // namespace quenlark
