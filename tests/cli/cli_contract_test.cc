// The command line's contract, through the built executable: each source,
// the exit statuses, the output file and settings files.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/run_cli.h"
#include "support/test_paths.h"

namespace quenlark {
namespace {

using testing::ScratchDir;

const char kText[] =
    "The cat sat on the mat. The cat sat on the hat.\n"
    "A dog sat on the mat too.\n";

// 12000 words, ten to a line, twice over: a report of some hundred thousand
// characters at two words a phrase.
std::string ManyPhrases() {
  std::string words;
  for (int k = 0; k < 12000; ++k) {
    words += std::string{'w', static_cast<char>('a' + k % 26), static_cast<char>('a' + k / 26 % 26),
                         static_cast<char>('a' + k / 676 % 26)};
    words += k % 10 == 9 ? "\n" : " ";
  }
  return words + words;
}

// The prefix under which every write into `folder` fails for want of room
// (full_disk_write.cc). An executable built with the sanitizers is told to
// let that library load before their runtime.
std::string FullDisk(const std::filesystem::path& folder) {
  return "LD_PRELOAD=" + Quote(QUENLARK_FULL_DISK_WRITE) +
         " QUENLARK_FULL_DISK_FOLDER=" + Quote(std::filesystem::canonical(folder).string()) +
         " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\"";
}

TEST(CliContract, EachSourceCountsTheSameText) {
  ScratchDir dir;
  auto file = dir.Write("text.txt", kText);
  const std::string expected =
      "There are 4 phrases with 2 to 3 words which occur at least twice.\n"
      "The longest phrase has 3 words.\n"
      "\n"
      "     Rank      Freq  Phrase [longest has 11 characters]\n"
      "        1         3  sat on the\n"
      "        2         2  cat sat on\n"
      "        3         2  on the mat\n"
      "        4         2  the cat sat\n";

  Result single = RunCli(dir, "--min 2 --max 3 " + Quote(file.string()));
  EXPECT_EQ(single.status, 0) << single.err;
  EXPECT_EQ(single.out, expected);

  Result clipboard = RunCli(dir, "--min 2 --max 3 --clipboard " + Quote(file.string()));
  EXPECT_EQ(clipboard.status, 0) << clipboard.err;
  EXPECT_EQ(clipboard.out, expected);

  Result standardInput = RunCli(dir, "--min 2 --max 3 --clipboard -", file.string());
  EXPECT_EQ(standardInput.status, 0) << standardInput.err;
  EXPECT_EQ(standardInput.out, expected);
}

TEST(CliContract, FolderCountWritesTheOutputFile) {
  ScratchDir dir;
  dir.Write("corpus/a.txt", "one two three four\n");
  dir.Write("corpus/sub/b.txt", "one two three five\n");
  dir.Write("corpus/sub/c.bin", std::string("\x00\x01\x02", 3));
  auto output = dir.path() / "report.txt";
  Result r = RunCli(dir, "--min 2 --max 3 --subfolders --folder " + Quote((dir.path() / "corpus").string()) +
                             " --output " + Quote(output.string()));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("2 files (in 2 folders) were scanned."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("one two three"), std::string::npos) << r.out;
  // Without an output file the folder is counted all the same: standard
  // output holds the whole listing.
  Result withoutFile = RunCli(dir, "--min 2 --max 3 --subfolders --folder " + Quote((dir.path() / "corpus").string()));
  EXPECT_EQ(withoutFile.status, 0) << withoutFile.err;
  EXPECT_EQ(withoutFile.out, r.out);
  std::string file = ReadFile(output);
  EXPECT_NE(file.find("one two three"), std::string::npos) << file;
  EXPECT_NE(file.find("\r\n"), std::string::npos);
  EXPECT_EQ(file.find("\n\n"), std::string::npos) << "lines end in CR LF";
}

// A report of some hundred thousand characters reaches standard output
// whole: its lines are the output file's, without the file's tabs and CRs.
TEST(CliContract, ALongReportReachesStandardOutputWhole) {
  ScratchDir dir;
  auto file = dir.Write("text.txt", ManyPhrases());
  auto output = dir.path() / "out.txt";
  Result run = RunCli(dir, "--min 2 --max 2 --format 8 --output " + Quote(output.string()) + " " + Quote(file.string()));
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_GT(run.out.size(), 100000u);

  std::string expected = ReadFile(output);
  expected.erase(0, expected.find('\n') + 1);  // "File: ..." heads only the file
  std::string plain;
  for (size_t k = 0; k < expected.size(); ++k) {
    if (expected.compare(k, 3, "\t\r\n") == 0) continue;
    if (expected.compare(k, 2, "\r\n") == 0) continue;
    if (expected.compare(k, 2, "\t ") == 0) continue;
    plain += expected[k];
  }
  EXPECT_EQ(run.out, plain);
}

TEST(CliContract, RefusedCountsExitWithStatusOne) {
  ScratchDir dir;
  auto text = dir.Write("text.txt", kText);
  auto binary = dir.Write("image.txt", std::string(2000, '\x01'));
  struct Case {
    std::string args;
    std::string message;  // on standard error
  };
  const Case kCases[] = {
      {"--min 5 --max 3 " + Quote(text.string()), "Invalid input: The maximum number of words in each phrase"},
      {Quote((dir.path() / "missing.txt").string()), ""},
      {Quote(binary.string()), "Not a text file"},
      {"--extra-words 'a;b' " + Quote(text.string()), "Character not allowed"},
      {"--folder " + Quote(dir.path().string()) + " --include '*.none'", "No files found"},
  };
  for (const Case& c : kCases) {
    Result r = RunCli(dir, c.args);
    EXPECT_EQ(r.status, 1) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line per message: " << r.err;
  }
  Result binaryResult = RunCli(dir, Quote(binary.string()));
  EXPECT_EQ(binaryResult.out, "");
}

// A folder, a named pipe or a device as PATH is refused from its status
// alone: a pipe opened for reading would wait for a writer that never
// comes (the time limit ends such a wait).
TEST(CliContract, PathsThatAreNoFilesAreRefusedUnread) {
  ScratchDir dir;
  auto folder = dir.path() / "folder";
  std::filesystem::create_directory(folder);
  auto pipe = dir.path() / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& path : {folder.string(), pipe.string(), std::string("/dev/null"), std::string("/dev/zero")}) {
    Result r = RunCli(dir, Quote(path), "", "timeout 20");
    EXPECT_EQ(r.status, 1) << path << "\n" << r.err;
    EXPECT_EQ(r.err, "Invalid input: Not a regular file: " + path + "\n") << path;
    EXPECT_EQ(r.out, "") << path;
  }
}

// The output file on a full disk, filling while the listing writes it: the
// listing's error report, status 1, the earlier file as it was, and the
// whole report on standard output all the same.
TEST(CliContract, AnOutputFileOnAFullDiskExitsOneAndKeepsTheEarlierFile) {
  ScratchDir dir;
  auto input = dir.Write("text.txt", ManyPhrases());
  const std::string earlier = "the earlier report\r\n";
  auto output = dir.Write("full/report.txt", earlier);
  const std::string args = "--min 2 --max 2 --format 8 " + Quote(input.string());

  Result whole = RunCli(dir, args);
  ASSERT_EQ(whole.status, 0) << whole.err;
  ASSERT_GT(whole.out.size(), 100000u);
  Result full = RunCli(dir, args + " --output " + Quote(output.string()), "", FullDisk(output.parent_path()));
  EXPECT_EQ(full.status, 1) << full.err;
  EXPECT_NE(full.err.find("At ListWords error #28."), std::string::npos) << full.err;
  EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;
  EXPECT_EQ(full.out, whole.out);
  EXPECT_EQ(ReadFile(output), earlier);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(output.parent_path())) {
    EXPECT_EQ(entry.path(), output) << "no half-written file beside it";
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(CliContract, UsageErrorsExitWithStatusTwo) {
  ScratchDir dir;
  struct Case {
    const char* args;
    const char* named;  // on standard error
  };
  const Case kCases[] = {
      {"--min 1 x.txt", "--min"},
      {"--ignore-long 25 x.txt", "--ignore-long"},
      {"--mode sometimes x.txt", "--mode"},
      {"--format 13 x.txt", "--format"},
      {"--min-freq many x.txt", "--min-freq"},
      {"--allow hyphens,dots x.txt", "--allow"},
      {"--no-such-option", "--no-such-option"},
      {"--folder a b.txt", "PATH"},
  };
  for (const Case& c : kCases) {
    Result r = RunCli(dir, c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << c.args << "\n" << r.err;
  }
  Result version = RunCli(dir, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("quenlark-cli ", 0), 0u) << version.out;
  Result help = RunCli(dir, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Counting interrupted"), std::string::npos) << "--help lists the answered questions";
  const std::string statuses = help.out.substr(help.out.find("Exit status:"));
  for (const char* status : {"\n  0 ", "\n  1 ", "\n  2 ", "\n  130 "})
    EXPECT_NE(statuses.find(status), std::string::npos) << "--help lists the exit status" << status << statuses;
}

TEST(CliContract, SavedSettingsLoadBackToTheSameCount) {
  ScratchDir dir;
  auto text = dir.Write("text.txt", kText);
  auto settings = dir.path() / "mine.zova";
  Result saved = RunCli(dir, "--min 2 --max 3 --format 3 --order alphabetical --save-settings " +
                                 Quote(settings.string()) + " " + Quote(text.string()));
  ASSERT_EQ(saved.status, 0) << saved.err;
  Result loaded = RunCli(dir, "--settings " + Quote(settings.string()));
  EXPECT_EQ(loaded.status, 0) << loaded.err;
  EXPECT_EQ(loaded.out, saved.out);
  EXPECT_NE(loaded.out.find("cat sat"), std::string::npos) << loaded.out;
}

TEST(CliContract, InterruptStopsTheCountAndListsWhatWasFound) {
  ScratchDir dir;
  // Enough text that the count is still reading when the interrupt comes.
  auto input = dir.Write("long.txt", EightWordText(40u << 20));
  auto outFile = dir.path() / "out.txt";
  // The interrupt comes once the reading loop is a megabyte into the file
  // (far past the 16 Kb the text-file test reads first): the stop handler
  // is in place by then, phrases have been found, and 39 Mb are still to be
  // read, so the count cannot have ended first. Stopped, it lists what it
  // found and ends with the interrupt's status.
  std::string failure;
  ASSERT_EQ(RunCliInterrupted({"--min", "2", "--max", "3", input.string()}, input, outFile, dir.path() / "err.txt",
                              1 << 20, failure),
            130)
      << failure;
  std::string listed = ReadFile(outFile);
  EXPECT_EQ(listed.rfind("There are ", 0), 0u) << listed.substr(0, 300);
  EXPECT_NE(listed.find("alpha beta"), std::string::npos) << listed.substr(0, 300);
  EXPECT_EQ(listed.find("stopped"), std::string::npos) << listed.substr(0, 300);
}

}  // namespace
}  // namespace quenlark
