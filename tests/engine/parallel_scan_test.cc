// Lines scanned on all cores, cut into batches anywhere, must give the
// table that scanning them one after another gives: the same words with
// the same ids, the same phrases with the same frequencies and files, and
// the same number of words found. Phrases run on across the cuts, across
// many of them when the batches are shorter than the longest phrase.
#include "engine/parallel_scan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/comment_markers.h"
#include "engine/count_engine.h"
#include "engine/character_rules.h"
#include "engine/engine_fixture.h"
#include "support/test_paths.h"

namespace quenlark {
namespace {

using testing::EngineFrontEnd;
using testing::SourceDir;
using testing::U8;

struct Line {
  std::string file;
  std::string text;
  // Scanned here in any case, as the lines of a kind that skips comments
  // are: the lines queued before are finished first, and those queued
  // after begin the helpers' words afresh.
  bool inTurn = false;
};

std::vector<Line> LinesOf(const std::string& name, const std::string& file = "a.txt") {
  std::ifstream in(SourceDir() / "tests/analysis/texts" / name, std::ios::binary);
  std::vector<Line> lines;
  for (std::string text; std::getline(in, text);)
    if (!text.empty()) lines.push_back({file, text});
  return lines;
}

// Terminators of every kind, words to ignore, short words, words that are
// not 7-bit ASCII, and a line of one word; first, a line of only words to
// ignore, so that a count that excludes phrases holding them meets many
// words before its first phrase.
std::vector<Line> MixedLines(const std::string& file = "a.txt") {
  std::string ignoredOnly;
  for (int k = 0; k < 12; ++k) ignoredOnly += "of the and a ";
  return {{file, ignoredOnly},
          {file, "the cat sat on the mat, and the cat sat on the hat."},
          {file, "\"the cat sat\" on a mat\tof the old house; the cat sat on"},
          {file, "the mat"},
          {file, "café au lait, café au lait and the naïve cat sat on the mat"},
          {file, "cat"},
          {file, "of the of the of the a cat sat on the mat of the house"}};
}

struct ScanSettings {
  int minWords = 2;
  int maxWords = 6;
  bool endOfLine = false;
  bool period = true;
  bool comma = false;
  bool quote = false;
  bool tab = false;
  int ignoreMode = 0;  // 0: no words to ignore
  bool shortWords = false;
  bool sevenBit = false;
  bool folder = false;
};

void Configure(CountEngine& engine, const ScanSettings& s) {
  CountSettings& c = engine.settings;
  c.intMinNumWordsInPhrase = s.minWords;
  c.intMaxNumWordsInPhrase = s.maxWords;
  c.chkTerminatePhraseAtEndOfLine = s.endOfLine;
  c.chkTerminatePhraseAtPeriod = s.period;
  c.chkTerminatePhraseAtComma = s.comma;
  c.chkTerminatePhraseAtDoubleQuote = s.quote;
  c.chkTerminatePhraseAtTab = s.tab;
  c.chkIgnoreShortWords = s.shortWords;
  c.intShortWordSize = 3;
  c.chkOnly7bitASCII = s.sevenBit;
  c.intMFPThresholdFrequency = 1;
  engine.ignoreLists = IgnoreLists();
  if (s.ignoreMode > 0) {
    SetIgnoreMode(c, s.ignoreMode);
    engine.ignoreLists.WordsToIgnore = {T("a"), T("and"), T("of"), T("the")};
    engine.ignoreLists.lngNumWordsToIgnore = 4;
  }
}

// Counts the lines as a file source does, queued in batches of `batch`
// characters or (0) scanned one by one, and returns the whole table.
std::vector<std::string> Count(const ScanSettings& setup, const std::vector<Line>& lines, size_t batch) {
  EngineFrontEnd frontEnd;
  CountEngine engine(frontEnd);
  Configure(engine, setup);
  engine.BeginCount();
  engine.ResetPhraseTable();
  SetCommentMarkers(engine.state, Text());
  engine.state.intWithinComment = -1;
  engine.state.blnSourceIsFolder = setup.folder;
  engine.state.lngCurrentFileNumber = 0;
  engine.queuedBatchCharacters = batch;
  for (const Line& line : lines) {
    engine.state.strCurrentInputFile = T(line.file);
    Text text = LowerCaseFull(DecodeUtf8(line.text));
    if (batch > 0 && !line.inTurn) {
      EXPECT_TRUE(engine.QueuesLines());
      engine.QueueLine(std::move(text), setup.endOfLine);
    } else {
      if (setup.endOfLine) engine.ResetPhrases();
      engine.ScanText(text);
    }
  }
  engine.FinishQueuedLines();
  // The running figure of phrases found, estimated while the noted words
  // wait to be counted, takes in what the helpers estimated.
  const double estimate = engine.table.DistinctPhrasesSoFar();
  EXPECT_NEAR(estimate, engine.table.size(), 0.03 * engine.table.size() + 1) << "batches of " << batch;

  std::vector<std::string> rows;
  rows.push_back("words found " + std::to_string(engine.state.lngTotalNumOccurrences));
  const PhraseTable& table = engine.table;
  for (int32_t i = 1; i <= table.size(); ++i) {
    std::ostringstream row;
    row << U8(table.Phrase(i)) << " x" << table.Frequency(i);
    for (const FileCount& f : table.Files(i)) row << " " << U8(engine.fileNameList.Path(f.fileNumber)) << ":" << f.count;
    rows.push_back(row.str());
  }
  for (int32_t id = 0; id < table.WordCount(); ++id) rows.push_back("word " + U8(table.WordText(static_cast<uint32_t>(id))));
  return rows;
}

TEST(ParallelScan, LinesCutIntoBatchesAnywhereGiveTheTableOfTheLinesScannedInTurn) {
  std::vector<Line> brown = LinesOf("brown_ca01.txt");
  brown.resize(std::min<size_t>(brown.size(), 60));
  std::vector<Line> mixed = MixedLines();
  // Three files, the second of one word: its only phrase begins in the
  // first file, so the file is numbered where a phrase that reaches back
  // is found.
  std::vector<Line> folder = LinesOf("brown_ck05.txt", "one.txt");
  folder.resize(std::min<size_t>(folder.size(), 20));
  folder.push_back({"two.txt", "word"});
  for (Line line : MixedLines("three.txt")) folder.push_back(line);
  for (Line line : MixedLines("four.c")) {
    line.inTurn = true;
    folder.push_back(line);
  }
  for (Line line : LinesOf("brown_cn07.txt", "five.txt")) folder.push_back(line);

  struct Case {
    const char* name;
    ScanSettings setup;
    const std::vector<Line>* lines;
  };
  const Case kCases[] = {
      {"defaults", {}, &brown},
      {"25 words, no terminators", {.minWords = 2, .maxWords = 25, .period = false}, &brown},
      {"single words too", {.minWords = 1, .maxWords = 4}, &brown},
      {"every terminator", {.endOfLine = true, .comma = true, .quote = true, .tab = true}, &mixed},
      {"phrases of words to ignore only excluded", {.ignoreMode = 2, .shortWords = true}, &mixed},
      {"words to ignore removed", {.maxWords = 4, .ignoreMode = 3}, &mixed},
      {"phrases with a word to ignore excluded", {.maxWords = 8, .period = false, .ignoreMode = 4}, &mixed},
      {"7-bit words only", {.sevenBit = true}, &mixed},
      {"a folder's files", {.maxWords = 5, .period = false, .folder = true}, &folder},
      {"a folder's files, ends of line", {.endOfLine = true, .folder = true}, &folder},
  };
  for (const Case& c : kCases) {
    const std::vector<std::string> inTurn = Count(c.setup, *c.lines, 0);
    ASSERT_GT(inTurn.size(), 10u) << c.name;
    // A line a batch, a few words, a few lines, and all of it.
    for (size_t batch : {1, 9, 40, 1000000}) EXPECT_EQ(Count(c.setup, *c.lines, batch), inTurn) << c.name << ", batches of " << batch;
  }
}

TEST(ParallelScan, SourcesThatCarryStateFromLineToLineOrAreWatchedAreScannedInTurn) {
  EngineFrontEnd frontEnd;
  CountEngine engine(frontEnd);
  engine.BeginCount();
  engine.ResetPhraseTable();
  SetCommentMarkers(engine.state, Text());
  EXPECT_TRUE(engine.QueuesLines());
  // Comments may run on from one line into the next.
  SetCommentMarkers(engine.state, T("C"));
  EXPECT_FALSE(engine.QueuesLines());
  SetCommentMarkers(engine.state, Text());
  // A watcher hears every word in order.
  engine.onWord = [](const Text&) {};
  EXPECT_FALSE(engine.QueuesLines());
  engine.onWord = nullptr;
  // A word list is read into the table one word at a time.
  engine.state.blnReadingWords = true;
  EXPECT_FALSE(engine.QueuesLines());
}

}  // namespace
}  // namespace quenlark
