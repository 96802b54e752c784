// Counting in parts through quenlark-cli: a folder of real texts split into
// lists of files, each part counted with --partial-counts, the parts merged
// as a tree and the merge completed must give byte for byte the report and
// the output file of one count of the folder, whatever the settings.
#include <gtest/gtest.h>

#include <algorithm>

#include "run_cli.h"

namespace quenlark {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;
using testing::SourceDir;

// The analysis texts (Brown texts as plain text, HTML and C), a subfolder,
// files shorter than a phrase (so that a part reads back over several files
// for the words that begin its phrases), words that differ only in case or
// accents, and a file that is no text.
fs::path MakeFolder(const ScratchDir& dir) {
  fs::path folder = dir.path() / "corpus";
  fs::create_directories(folder / "sub");
  for (const auto& entry : fs::directory_iterator(SourceDir() / "tests/analysis/texts"))
    fs::copy_file(entry.path(), folder / entry.path().filename());
  fs::copy_file(folder / "brown_ca01.txt", folder / "sub/again_ca01.txt");
  dir.Write("corpus/a_short.txt", "the old\n");
  dir.Write("corpus/b_short.txt", "man and\n");
  dir.Write("corpus/sub/caf\xC3\xA9.txt",
            "Caf\xC3\xA9 au lait and cafe au lait. The caf\xC3\xA9 au lait, THE CAFE AU LAIT.\n"
            "the old man and the sea the old man and the sea\n");
  dir.Write("corpus/binary.txt", std::string("\x01\x02\x00\x03\xFF\xFE", 6) + std::string(200, '\0'));
  return folder;
}

// The first line where two reports differ, for a readable failure.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  if (expected == actual) return "";
  size_t at = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end()).first - expected.begin();
  size_t line = std::count(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(at), '\n');
  size_t start = expected.rfind('\n', at == 0 ? 0 : at - 1);
  start = start == std::string::npos ? 0 : start + 1;
  return "line " + std::to_string(line + 1) + ": expected \"" + expected.substr(start, 120) + "\" got \"" +
         actual.substr(start, 120) + "\"";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Settings that reach every mode, the file lists of formats 10 to 12, a
// case-sensitive count, line ends and both orders.
struct Case {
  const char* name;
  std::string settings;
};
const Case kCases[] = {
    {"defaults", ""},
    {"files and counts (format 10)", "--format 10 --min-freq 1"},
    {"file numbers (format 11), sorted by files", "--format 11 --sort-by-files"},
    {"file names (format 12)", "--format 12 --min 2 --max 4"},
    {"allow words to ignore", "--common-words en --mode allow --format 10"},
    {"exclude phrases entirely of words to ignore", "--common-words en --mode exclude-entirely --format 11"},
    {"remove words to ignore", "--common-words en --mode remove --min 2 --max 3"},
    {"exclude phrases containing one", "--common-words en --mode exclude-containing --min 2 --max 3"},
    {"case-sensitive", "--case-sensitive --min 2 --max 5 --format 10 --min-freq 1"},
    {"case-sensitive, at least twice", "--case-sensitive --min 2 --max 3 --format 11"},
    {"phrases end at line ends", "--terminate end-of-line,period --format 12 --min-freq 1"},
    {"alphabetical, relative", "--order alphabetical --relative --format 10"},
};

// The middle part is counted under a memory limit so small that it writes
// its table to disk every few words: its partial count holds every run.
TEST(PartialCounts, PartsMergedAsATreeGiveTheOneCountsReport) {
  ScratchDir dir;
  const fs::path folder = MakeFolder(dir);
  const fs::path tmp = dir.path() / "tmp";
  fs::create_directories(tmp);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string settings = "--folder " + Quote(folder.string()) + " --subfolders " + c.settings;
    fs::remove_all(dir.path() / "work");
    fs::create_directories(dir.path() / "work");
    const fs::path work = dir.path() / "work";
    Result one = RunCli(dir, settings + " --output " + Quote((work / "one.out").string()));
    ASSERT_EQ(one.status, 0) << one.err;

    Result listed = RunCli(dir, settings + " --list-files");
    ASSERT_EQ(listed.status, 0) << listed.err;
    std::vector<std::string> files = Lines(listed.out);
    ASSERT_GE(files.size(), 10u);
    // Three parts, not stretches of the walk: the files go round in turn.
    std::vector<fs::path> parts;
    for (int p = 0; p < 3; ++p) {
      std::string list;
      for (size_t k = static_cast<size_t>(p); k < files.size(); k += 3) list += files[k] + "\n";
      fs::path listFile = dir.Write("work/list" + std::to_string(p), list);
      parts.push_back(work / ("part" + std::to_string(p)));
      Result part = RunCli(dir,
                           settings + (p == 1 ? " --memory 16K" : "") + " --partial-counts " +
                               Quote(parts.back().string()) + " --files-from " + Quote(listFile.string()),
                           "", "TMPDIR=" + Quote(tmp.string()));
      ASSERT_EQ(part.status, 0) << part.err;
      EXPECT_EQ(part.out, "");
    }
    EXPECT_TRUE(fs::is_empty(tmp)) << "the runs outlive the partial count";
    fs::path left = work / "left", all = work / "all";
    ASSERT_EQ(RunCli(dir, "--merge-counts " + Quote(left.string()) + " " + Quote(parts[2].string()) + " " +
                              Quote(parts[0].string()))
                  .status,
              0);
    Result merged = RunCli(dir, "--merge-counts " + Quote(all.string()) + " " + Quote(left.string()) + " " +
                                    Quote(parts[1].string()));
    ASSERT_EQ(merged.status, 0) << merged.err;
    Result three = RunCli(dir, c.settings + " --complete " + Quote(all.string()) + " --output " +
                                   Quote((work / "three.out").string()));
    ASSERT_EQ(three.status, 0) << three.err;
    EXPECT_EQ(FirstDifference(one.out, three.out), "");
    EXPECT_EQ(FirstDifference(ReadFile(work / "one.out"), ReadFile(work / "three.out")), "");
    EXPECT_FALSE(one.out.empty());
  }
}

// A memory limit so small that the count writes its table to disk every
// few words, and merges hundreds of runs in stages: the same report and
// output file, and nothing left in the temporary folder.
TEST(PartialCounts, ACountUnderATinyMemoryLimitGivesTheSameReport) {
  ScratchDir dir;
  const fs::path folder = MakeFolder(dir);
  const fs::path tmp = dir.path() / "tmp";
  fs::create_directories(tmp);
  const std::string inTmp = "TMPDIR=" + Quote(tmp.string());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string settings = "--folder " + Quote(folder.string()) + " --subfolders " + c.settings;
    Result one = RunCli(dir, settings + " --output " + Quote((dir.path() / "one.out").string()));
    ASSERT_EQ(one.status, 0) << one.err;
    Result spilled =
        RunCli(dir, settings + " --memory 16K --output " + Quote((dir.path() / "spilled.out").string()), "", inTmp);
    ASSERT_EQ(spilled.status, 0) << spilled.err;
    EXPECT_EQ(FirstDifference(one.out, spilled.out), "");
    EXPECT_EQ(FirstDifference(ReadFile(dir.path() / "one.out"), ReadFile(dir.path() / "spilled.out")), "");
    EXPECT_TRUE(fs::is_empty(tmp)) << "the runs outlive the count";
  }
  // A limit that is no size.
  for (const char* bad : {"0", "lots", "2X", "-1G"}) {
    Result refused = RunCli(dir, "--memory " + std::string(bad) + " " + Quote(folder.string()));
    EXPECT_EQ(refused.status, 2) << bad;
    EXPECT_NE(refused.err.find("is not a size such as 512M or 2G"), std::string::npos) << refused.err;
  }
}

TEST(PartialCounts, ASingleFileIsOnePart) {
  ScratchDir dir;
  const std::string file = Quote((SourceDir() / "tests/analysis/texts/brown_ck05.txt").string());
  Result one = RunCli(dir, file + " --format 1 --min-freq 1");
  ASSERT_EQ(one.status, 0) << one.err;
  const std::string part = Quote((dir.path() / "part").string());
  ASSERT_EQ(RunCli(dir, file + " --partial-counts " + part).status, 0);
  Result three = RunCli(dir, "--format 1 --min-freq 1 --complete " + part);
  ASSERT_EQ(three.status, 0) << three.err;
  EXPECT_EQ(three.out, one.out);
}

// A plain-text file cut at line ends, each part counting the phrases that
// begin in its lines: parts of one line, a phrase running over a cut, a
// part past the end, UTF-8, an empty line.
TEST(PartialCounts, APlainTextFileSplitAtLineEndsGivesTheOneCount) {
  ScratchDir dir;
  const std::string brown = ReadFile(SourceDir() / "tests/analysis/texts/brown_ck05.txt");
  const std::string head = "The old man and the sea.\nthe\nold\nman and\n\nthe sea, caf\xC3\xA9 au lait\n";
  // Read as Windows-1252, and (a quotation mark near the start) as UTF-8.
  const fs::path files[] = {dir.Write("text.txt", head + brown),
                            dir.Write("utf8.txt", "\xE2\x80\x9CThe old man\xE2\x80\x9D\n" + head + brown +
                                                      "the caf\xC3\xA9 au lait\n")};
  struct Case {
    const char* name;
    std::string settings;
    std::vector<std::string> ranges;
  };
  const Case kCases[] = {
      {"one line a part at the start", "--min-freq 1 --min 2 --max 6", {"1:1", "2:2", "3:3", "4:4", "5:9", "10:500"}},
      {"phrases ended at line ends", "--terminate end-of-line --min-freq 1", {"1:3", "4:70", "71:71", "72:99999"}},
      {"case-sensitive, words to ignore removed", "--case-sensitive --common-words en --mode remove",
       {"1:2", "3:100", "101:1000"}},
      {"a part past the end", "--format 1", {"1:60", "61:200", "201:300"}},
  };
  for (const fs::path& file : files)
  for (const Case& c : kCases) {
    SCOPED_TRACE(file.filename().string() + ", " + c.name);
    Result one = RunCli(dir, Quote(file.string()) + " " + c.settings);
    ASSERT_EQ(one.status, 0) << one.err;
    std::string runs;
    for (size_t k = 0; k < c.ranges.size(); ++k) {
      fs::path part = dir.path() / ("part" + std::to_string(k));
      fs::remove(part);
      // The second part writes its table to disk every few words.
      Result r = RunCli(dir, Quote(file.string()) + " " + c.settings + (k == 1 ? " --memory 16K" : "") +
                                 " --partial-counts " + Quote(part.string()) + " --lines " + c.ranges[k]);
      ASSERT_EQ(r.status, 0) << c.ranges[k] << ": " << r.err;
      runs += " " + Quote(part.string());
    }
    fs::path merged = dir.path() / "merged";
    fs::remove(merged);
    ASSERT_EQ(RunCli(dir, "--merge-counts " + Quote(merged.string()) + runs).status, 0);
    Result three = RunCli(dir, c.settings + " --complete " + Quote(merged.string()));
    ASSERT_EQ(three.status, 0) << three.err;
    EXPECT_EQ(FirstDifference(one.out, three.out), "");
  }
}

TEST(PartialCounts, MisuseIsRefusedWithAMessage) {
  ScratchDir dir;
  const fs::path folder = MakeFolder(dir);
  const std::string source = "--folder " + Quote(folder.string());
  const std::string part = Quote((dir.path() / "part").string());
  ASSERT_EQ(RunCli(dir, source + " --partial-counts " + part).status, 0);
  // Where no case may leave a file.
  const std::string never = Quote((dir.path() / "never").string());
  const fs::path list = dir.Write("outside.list", (dir.path() / "elsewhere.txt").string() + "\n");
  struct Case {
    const char* name;
    std::string args;
    int status;
    const char* message;
  };
  const Case kCases[] = {
      {"an existing file is never replaced", source + " --partial-counts " + part, 1, "Cannot create"},
      {"a listed file outside the folder", source + " --partial-counts " + Quote((dir.path() / "p2").string()) +
                                              " --files-from " + Quote(list.string()),
       1, "is not among the files"},
      {"a part merged twice", "--merge-counts " + Quote((dir.path() / "m").string()) + " " + part + " " + part, 1,
       "counted in two"},
      {"no partial count", "--complete " + Quote(list.string()), 1, "is not a partial count file"},
      {"--files-from alone", source + " --files-from " + Quote(list.string()), 2, "needs --partial-counts"},
      {"two things at once", source + " --partial-counts " + never + " --list-files", 2, "Give one of"},
      {"a merge of nothing", "--merge-counts " + part, 2, ""},
      {"lines of a folder", source + " --partial-counts " + never + " --lines 1:2", 2, "--lines splits a single file"},
      {"lines of mark-up", Quote((folder / "brown_cf03.html").string()) + " --partial-counts " + never + " --lines 1:2", 1,
       "is not plain text"},
      {"lines the wrong way round", Quote((folder / "brown_ca01.txt").string()) + " --partial-counts " + never + " --lines 5:2",
       2, "FROM:TO"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Result r = RunCli(dir, c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "m"));
  EXPECT_FALSE(fs::exists(dir.path() / "p2"));
  EXPECT_FALSE(fs::exists(dir.path() / "never"));
}

}  // namespace
}  // namespace quenlark
