// A count under a memory limit writes its table to disk and reads back
// what it can list: the listed phrases, their frequencies, ranks and order
// must be those of the same count in memory, the runs must be gone
// afterwards, and a disk that fills up must stop the count with the reason.
#include "engine/phrase_spill.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/engine_fixture.h"
#include "engine/phrase_run_file.h"
#include "support/test_paths.h"

namespace quenlark {
namespace {

namespace fs = std::filesystem;
using testing::EngineFrontEnd;
using testing::ScratchDir;
using testing::SourceDir;
using testing::U8;

std::string ReadText(const std::string& name) {
  std::ifstream in(SourceDir() / "tests/analysis/texts" / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Three Brown texts, and lines whose words differ only in case, so that a
// case-sensitive count has listed phrases that share a sort key.
std::string Corpus() {
  return ReadText("brown_ca01.txt") + ReadText("brown_ck05.txt") + ReadText("brown_cn07.txt") +
         "The old man and the sea. the old man and the sea. THE OLD MAN and The Sea.\n"
         "The old man and the sea. the old man and the sea. THE OLD MAN and The Sea.\n";
}

// The corpus with words capitalised or written in capitals at random: a
// case-sensitive count of it has many listed phrases sharing a key, whose
// order the key sort's run over every record decides.
std::string CaseVariedCorpus() {
  std::string text = Corpus();
  std::mt19937 random(5);
  bool wordStart = true;
  bool capitals = false;
  for (char& c : text) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter && wordStart) {
      unsigned r = random() % 10;
      capitals = r == 0;
      if (r <= 3 && c >= 'a') c = static_cast<char>(c - 'a' + 'A');
    } else if (letter && capitals && c >= 'a') {
      c = static_cast<char>(c - 'a' + 'A');
    }
    wordStart = c == ' ' || c == '\n';
  }
  return text;
}

struct Listed {
  std::vector<testing::ListedPhrase> byFrequency;  // chain order
  std::vector<std::string> byKey;                  // table order
  int32_t included = 0, occurrences = 0, maxFrequency = 0;
};

Listed CountUnder(uint64_t limit, const fs::path& runs, const std::function<void(CountSettings&)>& set,
                  const std::string& text, size_t* runsWritten = nullptr) {
  EngineFrontEnd fe;
  CountEngine engine(fe);
  set(engine.settings);
  engine.spill.SetMemoryLimit(limit);
  engine.spill.SetFolderMaker([runs] {
    fs::create_directories(runs);
    return runs;
  });
  size_t written = 0;
  fe.onYield = [&] { written = std::max<size_t>(written, engine.spill.progress().runsWritten.load()); };
  Listed listed;
  listed.byFrequency = testing::CountAndList(engine, text);
  for (int32_t i = 1; i <= engine.table.size(); ++i)
    if (engine.table.Listed(i)) listed.byKey.push_back(U8(engine.table.Phrase(i)));
  listed.included = engine.state.lngNumWordsIncluded;
  listed.occurrences = engine.state.lngNumOccurrences;
  listed.maxFrequency = engine.state.lngMaxFrequency;
  EXPECT_TRUE(fe.messages.empty()) << (fe.messages.empty() ? "" : U8(fe.messages[0].text));
  if (runsWritten) *runsWritten = written;
  return listed;
}

TEST(PhraseSpill, ASpilledCountListsWhatTheCountInMemoryLists) {
  ScratchDir scratch;
  const std::string text = Corpus(), varied = CaseVariedCorpus();
  struct Case {
    const char* name;
    std::function<void(CountSettings&)> set;
    const std::string* text;
  };
  const Case kCases[] = {
      {"defaults", [](CountSettings&) {}, &text},
      {"two to six words, at least twice",
       [](CountSettings& s) {
         s.intMinNumWordsInPhrase = 2;
         s.intMaxNumWordsInPhrase = 6;
         s.intMFPThresholdFrequency = 2;
       },
       &text},
      // Every phrase is listed: the whole table comes back.
      {"at least once", [](CountSettings& s) { s.intMFPThresholdFrequency = 1; }, &text},
      {"at least three times, up to 25 words",
       [](CountSettings& s) {
         s.intMaxNumWordsInPhrase = 25;
         s.intMFPThresholdFrequency = 3;
       },
       &text},
      // Listed phrases that share a key need the key sort over every record.
      {"case-sensitive",
       [](CountSettings& s) {
         s.chkCaseSignificant = true;
         s.intMinNumWordsInPhrase = 2;
         s.intMaxNumWordsInPhrase = 4;
         s.intMFPThresholdFrequency = 2;
       },
       &varied},
      {"case-insensitive, the same text",
       [](CountSettings& s) {
         s.intMinNumWordsInPhrase = 2;
         s.intMaxNumWordsInPhrase = 4;
       },
       &varied},
      {"ending at periods", [](CountSettings& s) { s.chkTerminatePhraseAtPeriod = true; }, &text},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path runs = scratch.path() / "runs";
    const Listed inMemory = CountUnder(0, runs, c.set, *c.text);
    ASSERT_FALSE(inMemory.byFrequency.empty());
    for (uint64_t limit : {uint64_t{16} << 10, uint64_t{256} << 10}) {
      SCOPED_TRACE(limit);
      size_t written = 0;
      const Listed spilled = CountUnder(limit, runs, c.set, *c.text, &written);
      EXPECT_GT(written, limit < (uint64_t{64} << 10) ? 32u : 1u) << "the limit must make the count spill";
      EXPECT_EQ(spilled.byFrequency, inMemory.byFrequency);
      EXPECT_EQ(spilled.byKey, inMemory.byKey);
      EXPECT_EQ(spilled.included, inMemory.included);
      EXPECT_EQ(spilled.occurrences, inMemory.occurrences);
      EXPECT_EQ(spilled.maxFrequency, inMemory.maxFrequency);
      EXPECT_FALSE(fs::exists(runs)) << "the runs outlive the count";
    }
  }
}

// Words drawn at random from a large vocabulary, with one sentence that
// recurs: nearly every phrase occurs once, so a count that holds only the
// phrases found twice or more holds a small part of them.
std::string RareWordsText(int words) {
  std::mt19937 random(11);
  std::string text;
  for (int w = 0; w < words; ++w) {
    if (w % 500 == 0) text += "the old man and the sea. ";
    const uint32_t pick = random() % 5000;
    text += "w";
    for (uint32_t rest = pick; rest > 0; rest /= 26) text += static_cast<char>('a' + rest % 26);
    text += w % 12 == 11 ? ".\n" : " ";
  }
  return text;
}

// A count whose phrases would pass the limit, but not the phrases it holds
// at the end (those found at least twice), writes nothing to disk; one
// whose held phrases would pass it too writes its noted words in pieces,
// each within the limit, and lists the same.
TEST(PhraseSpill, ACountWaitsWhileThePhrasesItHoldsFitAndElseWritesItsNotedWordsInPieces) {
  ScratchDir scratch;
  const std::string text = RareWordsText(200000);
  auto set = [](CountSettings& s) {
    s.intMinNumWordsInPhrase = 2;
    s.intMaxNumWordsInPhrase = 5;
    s.intMFPThresholdFrequency = 2;
  };
  size_t full = 0, held = 0;
  {
    EngineFrontEnd fe;
    CountEngine engine(fe);
    set(engine.settings);
    engine.BeginCount();
    DoItFromClipboard(engine, T(text));
    full = engine.table.ApproximateBytes();
    held = engine.table.ApproximateBytesHoldingOnly(2);
    EXPECT_EQ(engine.table.ApproximateBytesHoldingOnly(1), full);
    // Between the two: due for a count that holds every phrase, and for one
    // whose source is foretold to hold many times the words noted so far.
    engine.spill.SetMemoryLimit((held + full) / 2);
    const size_t noted = engine.table.NotedWordCount();
    EXPECT_TRUE(engine.spill.Due(engine.table, 1));
    EXPECT_FALSE(engine.spill.Due(engine.table, 2));
    EXPECT_FALSE(engine.spill.Due(engine.table, 2, noted + noted / 10));
    EXPECT_TRUE(engine.spill.Due(engine.table, 2, noted * 20));
  }
  ASSERT_LT(held * 3, full) << "the text must have far fewer phrases held than counted";
  const fs::path runs = scratch.path() / "runs";
  const Listed inMemory = CountUnder(0, runs, set, text);
  ASSERT_GE(inMemory.byFrequency.size(), 4u);
  struct Limit {
    const char* name;
    uint64_t bytes;
    bool writes;
  };
  for (const Limit& limit : {Limit{"between", (held + full) / 2, false}, Limit{"below", held / 2, true}}) {
    SCOPED_TRACE(limit.name);
    size_t written = 0;
    const Listed limited = CountUnder(limit.bytes, runs, set, text, &written);
    if (limit.writes) {
      EXPECT_GE(written, 4u);
    } else {
      EXPECT_EQ(written, 0u);
    }
    EXPECT_EQ(limited.byFrequency, inMemory.byFrequency);
    EXPECT_EQ(limited.byKey, inMemory.byKey);
    EXPECT_EQ(limited.included, inMemory.included);
    EXPECT_FALSE(fs::exists(runs)) << "the runs outlive the count";
  }
}

// Room for some bytes of runs, then a full disk.
size_t room = 0, used = 0;
ssize_t FillingDisk(int fd, const void* bytes, size_t count) {
  if (room == 0) {
    errno = ENOSPC;
    return -1;
  }
  size_t n = std::min(count, room);
  room -= n;
  used += n;
  return ::write(fd, bytes, n);
}

TEST(PhraseSpill, AFullDiskStopsTheCountWithTheReasonAndLeavesNoRuns) {
  ScratchDir scratch;
  const fs::path runs = scratch.path() / "runs";
  const std::string text = Corpus();
  auto spilling = [&](EngineFrontEnd& fe, CountEngine& engine) {
    engine.spill.SetMemoryLimit(uint64_t{256} << 10);
    engine.spill.SetFolderMaker([runs] {
      fs::create_directories(runs);
      return runs;
    });
  };
  // What the runs of the count take on disk.
  size_t total = 0;
  {
    EngineFrontEnd fe;
    CountEngine engine(fe);
    spilling(fe, engine);
    room = SIZE_MAX;
    used = 0;
    SetPhraseRunWriteCall(FillingDisk);
    testing::CountAndList(engine, text);
    SetPhraseRunWriteCall(nullptr);
    total = used;
    ASSERT_GT(total, size_t{100000}) << "the count must write several runs";
  }
  // Full in the first run, in a later run, and while the rest is written at the end.
  for (size_t bytes : {size_t{100}, total / 3, total - 10}) {
    SCOPED_TRACE(bytes);
    EngineFrontEnd fe;
    CountEngine engine(fe);
    spilling(fe, engine);
    room = bytes;
    SetPhraseRunWriteCall(FillingDisk);
    engine.BeginCount();
    DoItFromClipboard(engine, T(text));
    CompletionResult result = CompleteCount(engine, {});
    SetPhraseRunWriteCall(nullptr);
    EXPECT_EQ(result, CompletionResult::kStoppedNothing);
    ASSERT_EQ(fe.messages.size(), 1u);
    EXPECT_EQ(U8(fe.messages[0].title), "Counting stopped");
    EXPECT_NE(U8(fe.messages[0].text).find("No space left on device"), std::string::npos) << U8(fe.messages[0].text);
    EXPECT_TRUE(fe.questions.empty()) << "a failed count asks nothing";
    EXPECT_FALSE(fs::exists(runs));
    EXPECT_FALSE(engine.state.blnStop);
    // The next count, with room again, is whole.
    fe.messages.clear();
    EXPECT_FALSE(testing::CountAndList(engine, text).empty());
    EXPECT_TRUE(fe.messages.empty());
    EXPECT_FALSE(fs::exists(runs));
  }
}

TEST(PhraseSpill, AStopRemovesTheRunsWhateverTheAnswer) {
  ScratchDir scratch;
  const fs::path runs = scratch.path() / "runs";
  const std::string text = Corpus();
  for (Answer answer : {Answer::kNo, Answer::kYes}) {
    EngineFrontEnd fe;
    CountEngine engine(fe);
    engine.spill.SetMemoryLimit(uint64_t{64} << 10);
    engine.spill.SetFolderMaker([runs] {
      fs::create_directories(runs);
      return runs;
    });
    bool stopped = false;
    fe.onYield = [&] {
      if (!stopped && engine.spill.progress().runsWritten.load() >= 3) fe.stopRequested = stopped = true;
    };
    fe.Script({answer});
    engine.BeginCount();
    DoItFromClipboard(engine, T(text));
    ASSERT_TRUE(fs::exists(runs)) << "stopped before it spilled";
    CompletionResult result = CompleteCount(engine, {});
    ASSERT_EQ(fe.questions.size(), 1u);
    EXPECT_EQ(U8(fe.questions[0].title), "Counting interrupted");
    EXPECT_EQ(result, answer == Answer::kYes ? CompletionResult::kListed : CompletionResult::kStoppedNothing);
    if (answer == Answer::kYes) {
      EXPECT_GT(engine.state.lngNumWordsIncluded, 0);
    }
    EXPECT_FALSE(fs::exists(runs));
  }
}

TEST(PhraseSpill, MemoryLimitsAreReadAsTheUserWritesThem) {
  struct Case {
    const char* text;
    uint64_t bytes;
  };
  const Case kCases[] = {
      {"2G", uint64_t{2} << 30}, {"512M", uint64_t{512} << 20}, {"64k", uint64_t{64} << 10},
      {"3GB", uint64_t{3} << 30}, {"1TiB", uint64_t{1} << 40}, {"1000", 1000},
      {"", 0}, {"0", 0}, {"G", 0}, {"2X", 0}, {"-1G", 0}, {"1.5G", 0}, {"2 G", 0},
      {"99999999999999999999", 0}, {"99999999999T", 0},
  };
  for (const Case& c : kCases) EXPECT_EQ(ParseMemoryLimit(T(c.text)), c.bytes) << c.text;
  EXPECT_GT(DefaultMemoryLimit(), 0u);
}

}  // namespace
}  // namespace quenlark
