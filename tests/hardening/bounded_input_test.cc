// Input of unusual shape: one enormous line without a line end, and a line
// of 100 000 one-letter words without blanks between them. Each is counted
// in bounded memory and time, and a stop request still ends the count.
#include <gtest/gtest.h>

#include <algorithm>

#include "sources/text_file.h"
#include "whole_count.h"

namespace quenlark {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;
using testing::WholeCount;

#if defined(__SANITIZE_ADDRESS__)
#define QUENLARK_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUENLARK_TEST_ASAN 1
#endif
#endif

#ifdef QUENLARK_TEST_ASAN
constexpr bool kSanitized = true;
// AddressSanitizer keeps freed memory resident in its quarantine (256 MiB by
// default), which would hide what the count itself holds; a small one keeps
// the peak a measure of the count.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=4"; }
#else
constexpr bool kSanitized = false;
#endif

// Streams `head` and then `pattern` `times` times to a new file.
fs::path WriteRepeated(const ScratchDir& scratch, const std::string& name, const std::string& head,
                       const std::string& pattern, std::int64_t times) {
  fs::path path = scratch.path() / name;
  std::ofstream out(path, std::ios::binary);
  out << head;
  std::string block;
  const std::int64_t perBlock = std::max<std::int64_t>(1, (1 << 20) / static_cast<std::int64_t>(pattern.size()));
  for (std::int64_t i = 0; i < perBlock; ++i) block += pattern;
  for (std::int64_t done = 0; done < times; done += perBlock) {
    std::int64_t n = std::min(perBlock, times - done);
    out.write(block.data(), static_cast<std::streamsize>(n * static_cast<std::int64_t>(pattern.size())));
  }
  return path;
}

const std::string kFourWords = "alpha beta gamma delta ";

// The listed phrases of kFourWords repeated on one line.
std::string FourWordsPhrases(std::int64_t repeats) {
  return "alpha beta gamma=" + std::to_string(repeats) + "\nbeta gamma delta=" + std::to_string(repeats) +
         "\ndelta alpha beta=" + std::to_string(repeats - 1) + "\ngamma delta alpha=" + std::to_string(repeats - 1) +
         "\n";
}

// A line longer than the reader's pieces comes in pieces that together are
// the line: each ends after a blank or tab, and one without either is never
// cut inside a UTF-8 sequence. Both line readers, and the line after it.
TEST(BoundedInput, LongLinesComeInWholeWordPieces) {
  struct Case {
    const char* name;
    std::string unit;
  };
  const Case kCases[] = {
      {"words", "lorem ipsum\tdolor "},
      {"one word", "x"},
      {"one UTF-8 word", "\xE2\x82\xAC\xC3\xA9z"},  // a three-, a two- and a one-byte character
  };
  for (const Case& c : kCases) {
    for (int lineEndType : {1, 2}) {
      std::string line;
      while (line.size() < 3 * kMaxLinePieceBytes + 12345) line += c.unit;
      ScratchDir scratch;
      fs::path path = scratch.Write("long.txt", line + (lineEndType == 2 ? "\nnext\n" : "\r\nnext\r\n"));
      TextFile file;
      int error = 0;
      ASSERT_TRUE(file.Open(PathToText(path), error));
      std::string joined;
      std::vector<std::string> pieces;
      Text piece;
      while (joined.size() < line.size() && file.ReadNextLine(lineEndType, piece)) {
        pieces.push_back(EncodeWindows1252(piece));
        joined += pieces.back();
      }
      EXPECT_EQ(joined, line) << c.name;
      ASSERT_GT(pieces.size(), 3u) << c.name;
      for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        EXPECT_LE(pieces[i].size(), kMaxLinePieceBytes) << c.name;
        if (c.unit.find(' ') != std::string::npos) {
          EXPECT_TRUE(pieces[i].back() == ' ' || pieces[i].back() == '\t') << c.name << " piece " << i;
        }
        EXPECT_NE(static_cast<unsigned char>(pieces[i + 1].front()) & 0xC0, 0x80) << c.name << " piece " << i + 1;
      }
      ASSERT_TRUE(file.ReadNextLine(lineEndType, piece)) << c.name;
      EXPECT_EQ(piece, U"next") << c.name << " " << lineEndType;
    }
  }
}

// A file of 1 GB on one line takes over a minute to count here, so the line
// is scaled down (64 MiB, 16 MiB under the sanitizers); it is still far
// longer than the reader's pieces, and the memory the count needs beyond
// what it had before must not grow with it: reading the line whole took
// about 12 bytes for every byte of the line.
TEST(BoundedInput, OneHugeLineWithoutLineEnd) {
  const std::int64_t lineBytes = (kSanitized ? 16 : 64) << 20;
  const std::int64_t repeats = lineBytes / static_cast<std::int64_t>(kFourWords.size());
  const std::string expected = FourWordsPhrases(repeats);
  struct Case {
    const char* name;
    const char* head;
  };
  // Without any line end the file reads as CR LF text; a first line ended by
  // LF makes it an LF-only file, read by the other line reader.
  const Case kCases[] = {{"no line end", ""}, {"LF-only file", "\n"}};
  for (const Case& c : kCases) {
    ScratchDir scratch;
    fs::path file = WriteRepeated(scratch, "line.txt", c.head, kFourWords, repeats);
    WholeCount count;
    count.frontEnd.Script({Answer::kYes});  // the large-input question
    long before = testing::ResidentMiB();
    testing::ResetPeakResident();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(count.CountFile(file), CountOutcome::kCompleted) << c.name << ": " << count.Messages();
    double seconds = testing::SecondsSince(start);
    long grown = testing::PeakResidentMiB() - before;
    EXPECT_LT(grown, 64) << c.name << ": MiB beyond the " << before << " before";
    EXPECT_EQ(count.Phrases(), expected) << c.name;
    std::printf("%s: %lld MiB line counted in %.1f s, %ld MiB beyond the memory before\n", c.name,
                static_cast<long long>(lineBytes >> 20), seconds, grown);
  }
}

// The pieces of a long line are one line to the phrase ends: with "end of
// line" ticked, phrases still run across them.
TEST(BoundedInput, PiecesOfALineAreNoLineEnds) {
  const std::int64_t repeats = 3 * static_cast<std::int64_t>(kMaxLinePieceBytes) / 23 + 1000;
  ScratchDir scratch;
  fs::path file = WriteRepeated(scratch, "line.txt", "", kFourWords, repeats);
  WholeCount count;
  count.model.count.chkTerminatePhraseAtEndOfLine = true;
  count.frontEnd.Script({Answer::kYes});
  ASSERT_EQ(count.CountFile(file), CountOutcome::kCompleted) << count.Messages();
  EXPECT_EQ(count.Phrases(), FourWordsPhrases(repeats));
}

TEST(BoundedInput, StopEndsTheCountOfAHugeLine) {
  ScratchDir scratch;
  fs::path file = WriteRepeated(scratch, "line.txt", "", kFourWords, (64 << 20) / 23);
  WholeCount count;
  count.frontEnd.Script({Answer::kYes});
  count.frontEnd.stopAfterYields = 200000;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(count.CountFile(file), CountOutcome::kStopped) << count.Messages();
  EXPECT_LT(testing::SecondsSince(start), 5.0);
}

// 100 000 one-letter words joined by a character that is not a blank: split
// into words where the character does not belong to words, one enormous
// word where it does (a word too long to count).
TEST(BoundedInput, OneLetterWordsWithoutBlanks) {
  struct Case {
    const char* name;
    std::string joint;
    bool CountSettings::*allow;
    bool counted;  // phrases of the one-letter words are counted
  };
  const Case kCases[] = {
      {"commas", ",", nullptr, true},
      {"commas inside words", ",", &CountSettings::chkAllowWordsWithCommas, false},
      {"hyphens inside words", "-", &CountSettings::chkAllowWordsWithHyphens, false},
      {"periods", ".", nullptr, false},  // each period ends the phrase
      {"periods inside words", ".", &CountSettings::chkAllowWordsWithPeriods, false},
      {"apostrophes inside words", "'", &CountSettings::chkAllowWordsWithApostrophes, false},
      {"nothing between", "", nullptr, false},
      {"numerals", "7", nullptr, true},
  };
  const int kWords = 100000;
  for (const Case& c : kCases) {
    ScratchDir scratch;
    std::string text;
    for (int i = 0; i < kWords; ++i) text += std::string(1, static_cast<char>('a' + i % 3)) + c.joint;
    fs::path file = scratch.Write("words.txt", text);
    WholeCount count;
    count.model.count.chkIgnoreNoLetter = false;
    count.model.count.chkAllowWordsWithHyphens = false;
    if (c.allow) count.model.count.*c.allow = true;
    count.frontEnd.Script({Answer::kYes});
    auto start = std::chrono::steady_clock::now();
    CountOutcome outcome = count.CountFile(file);
    double seconds = testing::SecondsSince(start);
    EXPECT_LT(seconds, kSanitized ? 10.0 : 3.0) << c.name;
    if (c.counted) {
      EXPECT_EQ(outcome, CountOutcome::kCompleted) << c.name << ": " << count.Messages();
      EXPECT_NE(count.Phrases().find("a b c="), std::string::npos) << c.name << ": " << count.Phrases();
    } else {
      EXPECT_EQ(count.session.engine.state.lngNumWordsIncluded, 0) << c.name << ": " << count.Phrases();
    }

    // A stop after a few hundred yields ends it at once.
    WholeCount stopped;
    if (c.allow) stopped.model.count.*c.allow = true;
    stopped.frontEnd.Script({Answer::kYes});
    stopped.frontEnd.stopAfterYields = 300;
    CountOutcome stoppedOutcome = stopped.CountFile(file);
    if (stopped.frontEnd.stopRequested) {
      EXPECT_EQ(stoppedOutcome, CountOutcome::kStopped) << c.name;
    }
  }
}

}  // namespace
}  // namespace quenlark
