// Whole runs of the command line over a small folder, one per display
// format, compared byte for byte with the reviewed reports in
// tests/cli/golden/: the window form (standard output) and the file form
// (the output file). The scratch folder's path is written "<DIR>" there.
// A missing golden file is written from the run and the test fails, so that
// a new report is looked at before it is committed.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/test_paths.h"

namespace quenlark {
namespace {

using testing::ScratchDir;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
    text.replace(p, from.size(), to);
  return text;
}

std::string RunCli(const std::string& args, int& status) {
  std::string command = std::string(QUENLARK_CLI) + " " + args + " 2>&1 </dev/null";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int raw = pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

void ExpectGolden(const std::string& name, const std::string& actual) {
  std::filesystem::path golden = testing::SourceDir() / "tests/cli/golden" / name;
  if (!std::filesystem::exists(golden)) {
    std::filesystem::create_directories(golden.parent_path());
    std::ofstream(golden, std::ios::binary) << actual;
    ADD_FAILURE() << "wrote missing golden file " << golden << "; review it and commit it";
    return;
  }
  EXPECT_EQ(actual, ReadFile(golden)) << name;
}

TEST(GoldenReports, EveryDisplayFormatInBothForms) {
  ScratchDir dir;
  dir.Write("corpus/a.txt", "The old man and the sea.\nThe old man and the boy went to the sea.\n");
  dir.Write("corpus/b.txt", "The boy and the old man went to the sea again.\n");
  dir.Write("corpus/sub/c.txt", "An old man and the sea: the old man saw the boy.\n");
  const std::string folder = (dir.path() / "corpus").string();
  for (int format = 0; format <= 12; ++format) {
    std::filesystem::path output = dir.path() / ("format" + std::to_string(format) + ".txt");
    int status = -1;
    std::string window = RunCli("--min 2 --max 4 --subfolders --format " + std::to_string(format) +
                                    " --folder '" + folder + "' --output '" + output.string() + "'",
                                status);
    EXPECT_EQ(status, 0) << window;
    std::string stem = "format" + std::to_string(format);
    ExpectGolden(stem + ".window", ReplaceAll(window, dir.path().string(), "<DIR>"));
    ExpectGolden(stem + ".file", ReplaceAll(ReadFile(output), dir.path().string(), "<DIR>"));
  }
}

TEST(GoldenReports, AlphabeticalOrderAndRelativeFrequencies) {
  ScratchDir dir;
  auto text = dir.Write("text.txt",
                        "The old man and the sea.\nThe old man and the boy went to the sea.\n"
                        "The boy and the old man went to the sea again.\n");
  int status = -1;
  std::string window = RunCli("--min 2 --max 4 --order alphabetical --relative '" + text.string() + "'", status);
  EXPECT_EQ(status, 0) << window;
  ExpectGolden("alphabetical_relative.window", window);
}

}  // namespace
}  // namespace quenlark
