// The command line's searches of one phrase, through the built executable:
// the concordance lines, the dispersion table with its DP figure, the plot
// file, and the exit statuses of a phrase that does not occur and of the
// options misused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/run_cli.h"
#include "support/test_paths.h"

namespace quenlark {
namespace {

using testing::ScratchDir;

const char kText[] =
    "The cat sat on the mat. The cat sat on the hat.\n"
    "A dog sat on the mat too.\n";

TEST(CliPhraseSearch, ConcordancePrintsOneOccurrenceALine) {
  ScratchDir dir;
  const std::string file = dir.Write("cat.txt", kText).string();
  // The contexts run across the line end, as the counted text does.
  Result r = RunCli(dir, "--min 2 --max 3 --concordance 'Sat  ON' " + Quote(file));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, file + "\t1\tThe cat\tsat on\tthe mat. The cat sat on the hat. A dog s\n" +
                       file + "\t1\tThe cat sat on the mat. The cat\tsat on\tthe hat. A dog sat on the mat too.\n" +
                       file + "\t2\tn the mat. The cat sat on the hat. A dog\tsat on\tthe mat too.\n");
  EXPECT_EQ(r.err, "");

  Result narrow = RunCli(dir, "--min 2 --max 3 --concordance 'sat on' --context 7 " + Quote(file));
  EXPECT_EQ(narrow.status, 0) << narrow.err;
  EXPECT_EQ(narrow.out, file + "\t1\tThe cat\tsat on\tthe mat\n" + file + "\t1\tThe cat\tsat on\tthe hat\n" + file +
                            "\t2\t. A dog\tsat on\tthe mat\n");

  // The clipboard's text has no file.
  Result clipboard = RunCli(dir, "--min 2 --max 3 --concordance 'sat on' --context 0 --clipboard -", file);
  EXPECT_EQ(clipboard.status, 0) << clipboard.err;
  EXPECT_EQ(clipboard.out, "\t1\t\tsat on\t\n\t1\t\tsat on\t\n\t2\t\tsat on\t\n");
}

TEST(CliPhraseSearch, APhraseThatDoesNotOccurExitsOneWithAMessage) {
  ScratchDir dir;
  const std::string file = dir.Write("cat.txt", kText).string();
  struct Case {
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {"--min 2 --max 3 --concordance 'green hill' " + Quote(file),
       "Phrase not found: \"green hill\" does not occur in the source.\n"},
      {"--min 2 --max 3 --dispersion 'green hill' " + Quote(file),
       "Phrase not found: \"green hill\" does not occur in the source.\n"},
      // A phrase that the count does not count is not found either.
      {"--min 3 --max 3 --concordance 'sat on' " + Quote(file),
       "Phrase not found: \"sat on\" does not occur in the source. Only phrases of 3 to 3 words are counted "
       "(--min, --max).\n"},
      // What the count refuses is not searched.
      {"--min 2 --max 3 --concordance 'sat on' " + Quote(dir.path().string() + "/missing.txt"),
       "File not found: Input file does not exist.\n"},
  };
  for (const Case& c : cases) {
    Result r = RunCli(dir, c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_EQ(r.err, c.message) << c.args;
  }
}

TEST(CliPhraseSearch, MisusedOptionsAreUsageErrors) {
  ScratchDir dir;
  const std::string file = Quote(dir.Write("cat.txt", kText).string());
  struct Case {
    std::string args;
    const char* message;
  };
  const Case cases[] = {
      {"--context 5 " + file, "--context needs --concordance"},
      {"--concordance 'sat on' --context -1 " + file, "--context: -1 is out of range (0 to 1000)"},
      {"--concordance 'sat on' --dispersion 'sat on' " + file, "Give one of --concordance and --dispersion."},
      {"--concordance '  ' " + file, "--concordance: the phrase has no word"},
      {"--plot out.svg " + file, "--plot needs --dispersion"},
      {"--dispersion 'sat on' --plot out.jpg " + file, "--plot: out.jpg does not end in .svg or .png"},
  };
  for (const Case& c : cases) {
    Result r = RunCli(dir, c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message) << c.args;
  }
}

TEST(CliPhraseSearch, DispersionPrintsEachFileAndTheDpFigure) {
  ScratchDir dir;
  // 10 words with the phrase once, 20 words with it three times: expected
  // shares 1/3 and 2/3, observed 1/4 and 3/4, so DP = (1/12 + 1/12) / 2.
  dir.Write("corpus/a.txt", "green hill alpha bravo charlie delta echo foxtrot\ngolf hotel\n");
  dir.Write("corpus/b.txt",
            "alpha green hill bravo charlie delta green hill echo\n"
            "foxtrot golf hotel india juliet green hill kilo lima mike november\n");
  const std::string folder = (dir.path() / "corpus").string();
  Result r = RunCli(dir, "--min 2 --dispersion 'green hill' --folder " + Quote(folder));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "File\tWords\tOccurrences\tPer 1000 words\n" + folder + "/a.txt\t10\t1\t100.000\n" + folder +
                       "/b.txt\t20\t3\t150.000\nDP\t0.083\n");

  // One text of 19 words in tenths starting at words 0 1 3 5 7 9 11 13 15
  // 17: "sat on" at words 2, 8 and 14 falls in tenths 1, 4 and 7, of two
  // words each, so DP = 1 - 6/19.
  const std::string text = dir.Write("cat.txt", kText).string();
  Result single = RunCli(dir, "--min 2 --max 3 --dispersion 'sat on' --clipboard -", text);
  EXPECT_EQ(single.status, 0) << single.err;
  EXPECT_EQ(single.out, "File\tWords\tOccurrences\tPer 1000 words\nClipboard\t19\t3\t157.895\nDP\t0.684\n");
}

TEST(CliPhraseSearch, InterruptStopsTheSearchAndPrintsWhatWasFound) {
  ScratchDir dir;
  auto input = dir.Write("long.txt", EightWordText(40u << 20));
  auto outFile = dir.path() / "out.txt";
  // A megabyte into the file the search has found the phrase many times
  // and has 39 Mb still to read.
  std::string failure;
  ASSERT_EQ(RunCliInterrupted({"--min", "2", "--concordance", "alpha beta", input.string()}, input, outFile,
                              dir.path() / "err.txt", 1 << 20, failure),
            130)
      << failure;
  const std::string printed = ReadFile(outFile);
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.back(), '\n');
  EXPECT_EQ(printed.rfind(input.string() + "\t", 0), 0u) << printed.substr(0, 300);
  EXPECT_LT(std::count(printed.begin(), printed.end(), '\n'), 200000) << "the search did not stop";
}

TEST(CliPhraseSearch, PlotIsWrittenAsSvgOrPngWithoutADisplay) {
#ifndef QUENLARK_CLI_PLOTS
  GTEST_SKIP() << "built without the plots";
#endif
  ScratchDir dir;
  const std::string file = Quote(dir.Write("cat.txt", kText).string());
  const std::string table = "File\tWords\tOccurrences\tPer 1000 words\n" + dir.path().string() +
                            "/cat.txt\t19\t3\t157.895\nDP\t0.684\n";
  const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";

  const auto svg = dir.path() / "plot.svg";
  Result r = RunCli(dir, "--min 2 --dispersion 'sat on' --plot " + Quote(svg.string()) + " " + file, "", noDisplay);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, table);
  EXPECT_EQ(r.err, "");
  const std::string svgText = ReadFile(svg);
  EXPECT_NE(svgText.find("<svg"), std::string::npos);
  EXPECT_NE(svgText.find("sat on"), std::string::npos);

  const auto png = dir.path() / "plot.PNG";
  r = RunCli(dir, "--min 2 --dispersion 'sat on' --plot " + Quote(png.string()) + " " + file, "", noDisplay);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(png).substr(0, 8), "\x89PNG\r\n\x1a\n");

  // A plot that cannot be written: the table is printed all the same.
  const auto missing = dir.path() / "missing" / "plot.svg";
  r = RunCli(dir, "--min 2 --dispersion 'sat on' --plot " + Quote(missing.string()) + " " + file, "", noDisplay);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, table);
  EXPECT_EQ(r.err.rfind("Plot not written: ", 0), 0u) << r.err;
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

// The plot module is loaded only for a plot; one that cannot be loaded
// refuses the plot with the reason, and the table is printed all the same.
TEST(CliPhraseSearch, APlotModuleThatCannotBeLoadedRefusesThePlotAlone) {
#ifndef QUENLARK_CLI_PLOTS
  GTEST_SKIP() << "built without the plots";
#endif
  namespace fs = std::filesystem;
  ScratchDir dir;
  const std::string file = Quote(dir.Write("cat.txt", kText).string());
  // The executable and its data files in a folder of their own, beside a
  // damaged module.
  const fs::path program = dir.path() / "program";
  fs::create_directory(program);
  const std::string cli = (program / fs::path(QUENLARK_CLI).filename()).string();
  fs::copy_file(QUENLARK_CLI, cli);
  for (const auto& entry : fs::directory_iterator(fs::path(QUENLARK_CLI).parent_path()))
    if (entry.path().extension() == ".txt" || entry.path().extension() == ".dat")
      fs::copy_file(entry.path(), program / entry.path().filename());
  std::ofstream(program / "quenlark-cli-plots.so") << "not a module";

  // A count without a plot runs as ever.
  Result r = RunCliAt(cli, dir, "--min 2 " + file);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("sat on"), std::string::npos) << r.out;

  const auto svg = dir.path() / "plot.svg";
  r = RunCliAt(cli, dir, "--min 2 --dispersion 'sat on' --plot " + Quote(svg.string()) + " " + file);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.rfind("File\tWords\tOccurrences\tPer 1000 words\n", 0), 0u) << r.out;
  EXPECT_EQ(r.err.rfind("Plot not written: This program cannot draw plots (", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("quenlark-cli-plots.so"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(svg));
}

}  // namespace
}  // namespace quenlark
