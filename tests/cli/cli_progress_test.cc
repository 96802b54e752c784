// The progress of a count on standard error, through the built executable:
// with --progress and standard error a file (a cluster job's log), plain
// lines telling the phases of a count that writes its phrases to disk and
// the time left, and the report unchanged; without it, nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "run_cli.h"

namespace quenlark {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;
using testing::SourceDir;

// Some 2.5 MB of lines of twelve words drawn from the analysis texts' words,
// the same every time: under a 64K limit its count writes thousands of runs
// and takes seconds, so that the log has lines with an estimate.
std::string DrawnText() {
  std::vector<std::string> words;
  for (const char* name : {"brown_ca01.txt", "brown_cf03.txt", "brown_ck05.txt", "brown_cn07.txt"}) {
    std::istringstream in(ReadFile(SourceDir() / "tests/analysis/texts" / name));
    for (std::string word; in >> word;) words.push_back(word);
  }
  std::string text;
  unsigned seed = 11;
  for (int k = 1; text.size() < 2500000; ++k) {
    seed = seed * 1103515245u + 12345u;
    text += words[(seed >> 8) % words.size()];
    text += k % 12 == 0 ? "\n" : " ";
  }
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A reading of one progress line, word by word: "noting 42%, 3 runs
// written, about 1m 20s left", "spilling run 4", "merging 35%, about 12s
// left" or "completing". `percent` is the line's percentage, -1 when none.
bool Take(const std::string& line, size_t& at, const std::string& word) {
  if (line.compare(at, word.size(), word) != 0) return false;
  at += word.size();
  return true;
}

bool TakeNumber(const std::string& line, size_t& at, int* value = nullptr) {
  size_t from = at;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
  if (at == from || at - from > 9) return false;
  if (value) *value = std::stoi(line.substr(from, at - from));
  return true;
}

// ", about 1h 5m left", ", about 2m 3s left" or ", about 7s left", or nothing.
bool TakeTimeLeft(const std::string& line, size_t& at) {
  if (!Take(line, at, ", about ")) return true;
  if (!TakeNumber(line, at)) return false;
  bool ok = Take(line, at, "h ") ? TakeNumber(line, at) && Take(line, at, "m")
            : Take(line, at, "m ") ? TakeNumber(line, at) && Take(line, at, "s")
                                   : Take(line, at, "s");
  return ok && Take(line, at, " left");
}

bool TakePercent(const std::string& line, size_t& at, int& percent) {
  size_t from = at;
  if (Take(line, at, " ") && TakeNumber(line, at, &percent) && Take(line, at, "%")) return true;
  at = from;
  percent = -1;
  return true;
}

bool IsProgressLine(const std::string& line, int& percent) {
  size_t at = 0;
  percent = -1;
  bool ok = false;
  if (Take(line, at, "noting")) {
    ok = TakePercent(line, at, percent);
    size_t from = at;
    if (Take(line, at, ", ") && TakeNumber(line, at)) {
      ok = ok && (Take(line, at, " runs written") || Take(line, at, " run written"));
    } else {
      at = from;
    }
    ok = ok && TakeTimeLeft(line, at);
  } else if (Take(line, at, "spilling run ")) {
    ok = TakeNumber(line, at);
  } else if (Take(line, at, "merging")) {
    ok = TakePercent(line, at, percent) && TakeTimeLeft(line, at);
  } else {
    ok = Take(line, at, "completing");
  }
  return ok && at == line.size();
}

TEST(CliProgress, ALogShowsThePhasesAndTheTimeLeftOfACountWrittenToDisk) {
  ScratchDir dir;
  const fs::path text = dir.Write("drawn.txt", DrawnText());
  const std::string settings = "--min 2 --max 4 " + Quote(text.string());

  // Standard error is a file: without --progress it holds no progress.
  const Result plain = RunCli(dir, settings);
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_NE(plain.out.find("phrases with 2 to 4 words"), std::string::npos);
  EXPECT_EQ(plain.err, "");

  // Its runs in a temporary folder of its own, out of reach of another
  // count's clean-up of the temporary folders.
  const Result logged = RunCli(dir, "--progress --memory 64K " + settings, "", "TMPDIR=" + Quote(dir.path().string()));
  ASSERT_EQ(logged.status, 0) << logged.err;
  EXPECT_EQ(logged.out, plain.out) << "the report is the same";
  EXPECT_EQ(logged.err.find('\r'), std::string::npos) << "a log is not redrawn";

  // Where each phase is first told: noting, then spilling (the runs written
  // between notings), merging and completing, each once its turn has come.
  const std::vector<std::string> lines = Lines(logged.err);
  const std::vector<std::string> kPhases = {"noting", "spilling", "merging", "completing"};
  std::vector<size_t> first(kPhases.size(), lines.size());
  bool estimate = false;
  int lastPercent = -1;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    SCOPED_TRACE(line);
    int percent = -1;
    EXPECT_TRUE(IsProgressLine(line, percent));
    for (size_t k = 0; k < kPhases.size(); ++k) {
      if (line.rfind(kPhases[k], 0) != 0) continue;
      first[k] = std::min(first[k], n);
      if (k < 2) {
        EXPECT_GT(first[2], n) << "noting after merging began";
      }
    }
    estimate = estimate || line.find(", about ") != std::string::npos;
    // The part of the text read only grows.
    if (line.rfind("noting ", 0) == 0 && percent >= 0) {
      EXPECT_GE(percent, lastPercent);
      lastPercent = percent;
    }
  }
  EXPECT_TRUE(first[0] == 0 && first[0] < first[1] && first[1] < first[2] && first[2] < first[3] &&
              first[3] == lines.size() - 1)
      << logged.err;
  EXPECT_TRUE(estimate) << logged.err;
}

}  // namespace
}  // namespace quenlark
