// What the command line prints about a finished count, through the built
// executable: the explanation of a phrase for each thing that becomes of
// one, the absorbed phrases after an unchanged report, the key phrases
// against a reference file or folder, and the exit statuses of a reference
// that cannot be read and of the options misused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "support/test_paths.h"

namespace quenlark {
namespace {

using testing::ScratchDir;

// At 2 to 3 words and the minimum frequency 2 its count lists "sat on the"
// (3), "cat sat on", "on the mat", "the cat sat" (2 each) and drops "sat on",
// "on the", "the cat", "cat sat" and "the mat" as parts of them.
const char kText[] =
    "The cat sat on the mat. The cat sat on the hat.\n"
    "A dog sat on the mat too.\n";

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CliExplain, TellsWhatBecameOfThePhrase) {
  ScratchDir dir;
  const std::string file = Quote(dir.Write("cat.txt", kText).string());
  const std::string wordsFile = dir.Write("ignore.txt", "dog\nhat mouse\n").string();
  struct Case {
    std::string options;
    const char* phrase;
    std::vector<std::string> says;
  };
  const std::string count = "--min 2 --max 3";
  const Case cases[] = {
      {count, "Sat  ON the", {"“sat on the” occurs 3 times.\n", "It is listed, at rank 1.\n"}},
      {count, "sat on", {"“sat on” occurs 3 times.\n", "the longer phrase “sat on the”, listed with the same frequency"}},
      {count, "cat sat", {"the longer phrases “cat sat on” and “the cat sat”"}},
      {count, "dog sat", {"“dog sat” occurs once.\n", "fewer than the minimum frequency, 2."}},
      {count, "green hill", {"does not occur in the text", "no word “green”, “hill”"}},
      {count + " --terminate period", "mat the", {"a period after “mat” ends the phrase"}},
      {"--min 3 --max 3", "sat on", {"has 2 words; this count forms phrases of 3 to 3 words"}},
      // The words-to-ignore file in force is named with the entry's line.
      {count + " --mode exclude-containing --words-file " + Quote(wordsFile), "the hat",
       {"the entry “hat” of the words-to-ignore file “" + wordsFile + "”, line 2",
        "Phrases containing a word to ignore are excluded."}},
      // The filter words hide a listed phrase in the filter's own mode.
      {count + " --filter mat", "sat on the", {"It is listed, but the filter words “mat” hide it."}},
      {count + " --filter mat", "on the mat", {"It is listed, at rank 3."}},
      {count + " --filter 'sat cat'", "the cat sat", {"It is listed, at rank 4."}},
      {count + " --filter 'sat cat' --filter-mode same-order", "the cat sat", {"the filter words “sat cat” hide it"}},
  };
  for (const Case& c : cases) {
    const std::string args = c.options + " --explain " + Quote(c.phrase) + " " + file;
    Result r = RunCli(dir, args);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.err;
    EXPECT_EQ(r.err, "") << args;
    // Sentences only, one a line: nothing of the report.
    EXPECT_FALSE(Holds(r.out, "Rank")) << args << "\n" << r.out;
    ASSERT_FALSE(r.out.empty()) << args;
    EXPECT_EQ(r.out.back(), '\n') << args;
    for (const std::string& part : c.says) EXPECT_TRUE(Holds(r.out, part)) << args << "\n" << r.out << "lacks " << part;
  }
  // The whole of an answer: its sentences in UTF-8, each ended by "\n".
  Result r = RunCli(dir, count + " --explain 'the cat' " + file);
  EXPECT_EQ(r.out, "\u201Cthe cat\u201D occurs 2 times.\n"
                   "It is dropped as a part of the longer phrase \u201Cthe cat sat\u201D, listed with the same frequency.\n");
}

TEST(CliExplain, ARefusedCountExplainsNothing) {
  ScratchDir dir;
  Result r = RunCli(dir, "--min 2 --explain 'sat on' " + Quote((dir.path() / "missing.txt").string()));
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(Holds(r.out, "sat on")) << r.out;
  EXPECT_EQ(r.err, "File not found: Input file does not exist.\n");
}

TEST(CliShowAbsorbed, FollowsTheUnchangedReportAndLeavesTheOutputFileAlone) {
  ScratchDir dir;
  const std::string file = Quote(dir.Write("cat.txt", kText).string());
  const std::string absorbed =
      "Absorbed phrases:\n"
      "cat sat\t2\tcat sat on\n"
      "on the\t3\tsat on the\n"
      "sat on\t3\tsat on the\n"
      "the cat\t2\tthe cat sat\n"
      "the mat\t2\ton the mat\n";
  dir.Write("corpus/cat.txt", kText);
  const std::string folder = "--folder " + Quote((dir.path() / "corpus").string());
  struct Case {
    std::string options;
    const char* between;  // what starts the listing's line after the report
  };
  const Case cases[] = {
      {"--format 0 " + file, ""},
      {"--format 5 --relative " + file, ""},
      // The comma list ends without a line end.
      {"--format 9 " + file, "\n"},
      {"--format 12 " + folder, ""},
  };
  for (const Case& c : cases) {
    // The output file outside the folder counted.
    const std::string plainFile = (dir.path() / "plain.txt").string();
    const std::string withFile = (dir.path() / "with.txt").string();
    const std::string options = "--min 2 --max 3 " + c.options;
    Result plain = RunCli(dir, options + " --output " + Quote(plainFile));
    Result with = RunCli(dir, options + " --show-absorbed --output " + Quote(withFile));
    ASSERT_EQ(plain.status, 0) << c.options << "\n" << plain.err;
    EXPECT_EQ(with.status, 0) << with.err;
    EXPECT_EQ(with.out, plain.out + c.between + absorbed) << c.options;
    EXPECT_EQ(ReadFile(withFile), ReadFile(plainFile)) << c.options;
    EXPECT_FALSE(Holds(ReadFile(withFile), "Absorbed")) << c.options;
  }
  // Nothing absorbed: the line alone.
  Result none = RunCli(dir, "--min 3 --max 3 --show-absorbed " + file);
  EXPECT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(none.out.substr(none.out.size() - 19), "\nAbsorbed phrases:\n");
}

// A target of 22 words and a reference of 39. "green tea" occurs 4 times
// in the target and never in the reference: the expected frequencies are
// E1 = 22 * 4 / 61 and E2 = 39 * 4 / 61, so G2 = 2 * 4 * ln(4 / E1) =
// 8 ln(61 / 22) = 8.159, and Log Ratio = log2((4 / 22) / (0.5 / 39)) =
// log2(156 / 11) = 3.826. "is hot" (4 against 1) is just above 3.84, "it
// is" (2 against 12, -3.332) just below it. The lines do not end phrases:
// "hot green" runs across three line ends.
const char kTarget[] =
    "green tea is hot\ngreen tea is hot\ngreen tea is hot\ngreen tea is hot\n"
    "it is nice\nit is nice\n";
std::string Reference(int from, int to) {
  std::string text;
  for (int k = from; k < to; ++k) text += "it is nice\n";
  return to == 12 ? text + "tea is hot\n" : text;
}
const char kHeader[] = "# words\t22\t39\nphrase\ttarget\treference\tG2\tlog_ratio\n";
const char kAboveDefault[] =
    "green tea\t4\t0\t8.159\t3.826\n"
    "hot green\t3\t0\t6.119\t3.411\n"
    "is hot\t4\t1\t4.049\t2.826\n"
    "tea is\t4\t1\t4.049\t2.826\n";

TEST(CliReference, PrintsTheKeyPhrasesAgainstAFileOrAFolder) {
  ScratchDir dir;
  const std::string target = Quote(dir.Write("target.txt", kTarget).string());
  const std::string reference = Quote(dir.Write("reference.txt", Reference(0, 12)).string());
  dir.Write("corpus/a.txt", Reference(0, 5));
  dir.Write("corpus/b.txt", Reference(5, 12));
  const std::string folder = Quote((dir.path() / "corpus").string());
  struct Case {
    std::string options;
    std::string out;
  };
  const Case cases[] = {
      {"--reference " + reference, kHeader + std::string(kAboveDefault)},
      {"--reference-folder " + folder, kHeader + std::string(kAboveDefault)},
      {"--reference " + reference + " --keyness-threshold 0",
       kHeader + std::string(kAboveDefault) + "is nice\t2\t12\t-3.332\t-1.759\nit is\t2\t12\t-3.332\t-1.759\n"},
      {"--reference " + reference + " --keyness-threshold 4.05",
       kHeader + std::string("green tea\t4\t0\t8.159\t3.826\nhot green\t3\t0\t6.119\t3.411\n")},
      {"--reference " + reference + " --keyness-threshold 0 --keyness-min-freq 3", kHeader + std::string(kAboveDefault)},
      // The reference is counted with the count's settings: at 3 words.
      {"--min 3 --max 3 --reference " + reference,
       kHeader + std::string("green tea is\t4\t0\t8.159\t3.826\n") +
           "hot green tea\t3\t0\t6.119\t3.411\nis hot green\t3\t0\t6.119\t3.411\ntea is hot\t4\t1\t4.049\t2.826\n"},
  };
  for (const Case& c : cases) {
    const std::string args = (c.options.rfind("--min", 0) == 0 ? "" : "--min 2 --max 2 ") + c.options + " " + target;
    Result r = RunCli(dir, args);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.err;
    EXPECT_EQ(r.out, c.out) << args;
    EXPECT_EQ(r.err, "") << args;
  }
}

// The lines are for other programs: a point before the decimals whatever
// the user's locale, here one with a decimal comma made for the test.
TEST(CliReference, TheFiguresHaveADecimalPointInEveryLocale) {
  ScratchDir dir;
  const std::string locales = (dir.path() / "locales").string();
  std::filesystem::create_directories(locales);
  if (std::system(("localedef -i de_DE -f UTF-8 " + Quote(locales + "/de_DE.UTF-8") + " >/dev/null 2>&1").c_str()) != 0)
    GTEST_SKIP() << "no German locale can be made here";
  const std::string german = "LOCPATH=" + Quote(locales) + " LC_ALL=de_DE.UTF-8";
  const std::string target = Quote(dir.Write("target.txt", kTarget).string());
  const std::string reference = Quote(dir.Write("reference.txt", Reference(0, 12)).string());
  // The locale is in force: the report's relative frequencies take its comma.
  Result report = RunCli(dir, "--min 2 --max 2 --relative " + target, "", german);
  ASSERT_TRUE(Holds(report.out, "21,05%")) << report.out;
  Result r = RunCli(dir, "--min 2 --max 2 --reference " + reference + " " + target, "", german);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kHeader + std::string(kAboveDefault));
}

TEST(CliReference, AReferenceThatCannotBeReadExitsOneBeforeTheCount) {
  ScratchDir dir;
  const std::string target = Quote(dir.Write("target.txt", kTarget).string());
  const std::string output = (dir.path() / "report.txt").string();
  dir.Write("corpus/a.txt", Reference(0, 12));
  dir.Write("empty.txt", "");
  dir.Write("binary.dat", std::string("\x00\x01\x02\x03\xff\xfe", 6) + std::string(200, '\0'));
  const std::string p = dir.path().string();
  struct Case {
    std::string options;
    std::string message;
  };
  const Case cases[] = {
      {"--reference " + Quote(p + "/missing.txt"), "Invalid reference: " + p + "/missing.txt: File does not exist\n"},
      {"--reference " + Quote(p + "/corpus"), "Invalid reference: " + p + "/corpus: Not a regular file\n"},
      {"--reference " + Quote(p + "/empty.txt"), "Invalid reference: " + p + "/empty.txt: File is zero-length\n"},
      {"--reference-folder " + Quote(p + "/missing"), "Invalid reference: " + p + "/missing: Folder does not exist\n"},
      {"--reference-folder " + Quote(p + "/corpus") + " --output " + Quote(p + "/corpus/report.txt"),
       "Invalid reference: " + p + "/corpus: The output file cannot be in the folder or a subfolder\n"},
  };
  for (const Case& c : cases) {
    const std::string args = "--min 2 --max 2 " + c.options + " " + target;
    Result r = RunCli(dir, args);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_EQ(r.out, "") << args;
    EXPECT_EQ(r.err, c.message) << args;
    // The source was not counted: no report was written.
    EXPECT_FALSE(std::filesystem::exists(output)) << args;
    EXPECT_FALSE(std::filesystem::exists(p + "/corpus/report.txt")) << args;
  }

  // An existing output file named as the reference would be replaced by
  // the report before the reference is read.
  dir.Write("report.txt", Reference(0, 12));
  Result same = RunCli(dir, "--min 2 --max 2 --reference " + Quote(output) + " --output " + Quote(output) + " " + target);
  EXPECT_EQ(same.status, 1);
  EXPECT_EQ(same.err, "Invalid reference: " + output +
                          ": The reference cannot be the output file, which the count writes first\n");
  EXPECT_EQ(ReadFile(output), Reference(0, 12));

  // A file that is read but holds no text counts no word: no figure means
  // anything then.
  Result binary = RunCli(dir, "--min 2 --max 2 --reference " + Quote(p + "/binary.dat") + " " + target);
  EXPECT_EQ(binary.status, 1);
  EXPECT_EQ(binary.out, "");
  EXPECT_EQ(binary.err, "Empty reference: " + p +
                            "/binary.dat: no word was counted in it (it holds no text, or none that these settings "
                            "count)\n");
}

TEST(CliReference, InterruptWhileReadingTheReferencePrintsNothing) {
  ScratchDir dir;
  auto target = dir.Write("target.txt", EightWordText(4000));
  auto reference = dir.Write("reference.txt", EightWordText(40u << 20));
  auto outFile = dir.path() / "out.txt";
  std::string failure;
  ASSERT_EQ(RunCliInterrupted({"--min", "2", "--reference", reference.string(), target.string()}, reference, outFile,
                              dir.path() / "err.txt", 1 << 20, failure),
            130)
      << failure;
  EXPECT_EQ(ReadFile(outFile), "");
}

TEST(CliCountAnalysis, MisusedOptionsAreUsageErrors) {
  ScratchDir dir;
  const std::string file = Quote(dir.Write("cat.txt", kText).string());
  const std::string reference = Quote(dir.Write("reference.txt", kText).string());
  const std::string folder = Quote(dir.path().string());
  struct Case {
    std::string args;
    const char* message;
  };
  const Case cases[] = {
      {"--explain 'sat on' --concordance 'sat on'", "Give one of --concordance and --explain."},
      {"--explain 'sat on' --dispersion 'sat on'", "Give one of --dispersion and --explain."},
      {"--explain 'sat on' --reference " + reference, "Give one of --explain and --reference."},
      {"--explain 'sat on' --reference-folder " + folder, "Give one of --explain and --reference-folder."},
      {"--reference " + reference + " --reference-folder " + folder, "Give one of --reference and --reference-folder."},
      {"--concordance 'sat on' --reference " + reference, "Give one of --concordance and --reference."},
      {"--show-absorbed --explain 'sat on'", "--show-absorbed follows the report, which --explain replaces"},
      {"--show-absorbed --reference " + reference, "--show-absorbed follows the report, which --reference replaces"},
      {"--explain ' '", "--explain: the phrase has no word"},
      {"--reference ' '", "--reference: no path given"},
      {"--keyness-threshold 2", "--keyness-threshold needs --reference or --reference-folder"},
      {"--keyness-min-freq 2", "--keyness-min-freq needs --reference or --reference-folder"},
      {"--reference " + reference + " --keyness-threshold -0.5", "--keyness-threshold: -0.5 is out of range (0 or more)"},
      {"--reference " + reference + " --keyness-threshold inf", "--keyness-threshold: inf is out of range (0 or more)"},
      {"--reference " + reference + " --keyness-threshold nan", "--keyness-threshold: nan is out of range (0 or more)"},
      {"--reference " + reference + " --keyness-min-freq 0", "--keyness-min-freq: 0 is out of range (1 or more)"},
      {"--reference " + reference + " --keyness-min-freq many", "Could not convert: --keyness-min-freq = many"},
  };
  for (const Case& c : cases) {
    Result r = RunCli(dir, c.args + " " + file);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message) << c.args;
  }
}

}  // namespace
}  // namespace quenlark
