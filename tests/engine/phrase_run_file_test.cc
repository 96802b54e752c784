// Partial count files: what is written is read back record for record, and
// a file that is damaged, cut short or not a run at all is reported, never
// trusted; a write that fails (a full disk) fails the run and leaves no file.
#include "engine/phrase_run_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <limits>
#include <random>
#include <set>

#include "support/test_paths.h"

namespace quenlark {
namespace {

using testing::ScratchDir;

std::string U8(TextView text) { return EncodeUtf8(text); }

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Distinct words of ASCII, Latin letters with accents, Greek, CJK and
// characters beyond the Basic Multilingual Plane, in several cases.
std::vector<Text> RandomWords(std::mt19937& random, size_t count) {
  // Letters that differ only in case or accent are there on purpose, as words may then share a
  // sort key and be told apart by their text alone.
  static const char32_t kAlphabet[] = {U'a',      U'b',          U'e',      U'E',      U'\u00E9',
                                       U'\u00C9', U'\u00DF',     U'\u03A9', U'\u03C9', U'\u65E5',
                                       U'\u672C', U'\U0001F600', U'\'',     U'-'};
  std::set<Text> seen;
  std::vector<Text> words;
  while (words.size() < count) {
    Text word;
    size_t length = 1 + random() % 12;
    for (size_t k = 0; k < length; ++k) word.push_back(kAlphabet[random() % std::size(kAlphabet)]);
    // Only a word not seen before is kept, because the writer refuses a list that holds a word
    // twice. The vector keeps the order of drawing, so a word's number says nothing about its
    // place in the sort order.
    if (seen.insert(word).second) words.push_back(word);
  }
  return words;
}

// Upper bounds rather than exact figures, except for the words: equal phrases are dropped, and
// each record draws its own length and number of files. longestPhrase must be at least 1, as it is
// used as a divisor, and mostFiles 0 gives records without files.
struct Shape {
  size_t words, records, longestPhrase, mostFiles;
};

// Distinct random records in the run's order.
std::vector<RunRecord> RandomRecords(std::mt19937& random, const std::vector<Text>& words,
                                     const Shape& shape) {
  PhraseRunOrder order(words);
  std::vector<RunRecord> records;
  // Without words there is nothing to draw from, and the remainder by words.size() would divide by
  // zero.
  for (size_t r = 0; r < shape.records && !words.empty(); ++r) {
    RunRecord record;
    // One record in four may be as long as the shape allows; the others have one to three words,
    // even if longestPhrase is smaller.
    size_t length = random() % 4 == 0 ? 1 + random() % shape.longestPhrase : 1 + random() % 3;
    for (size_t k = 0; k < length; ++k)
      record.words.push_back(static_cast<uint32_t>(random() % words.size()));
    record.frequency = 1 + static_cast<int32_t>(random() % 1000);
    // Now and then the largest frequency an int32_t can hold, so that the top of the range is
    // written and read back too.
    if (random() % 50 == 0) record.frequency = std::numeric_limits<int32_t>::max();
    size_t files = shape.mostFiles == 0 ? 0 : random() % (shape.mostFiles + 1);
    // File numbers must rise strictly within a record, so each step is at least 1: from file 2 a
    // draw of 2 leads to file 5. One step in ten may be as wide as 100000, so that small and large
    // gaps both occur.
    int32_t number = static_cast<int32_t>(random() % 3);
    for (size_t f = 0; f < files; ++f) {
      record.files.push_back({number, 1 + static_cast<int32_t>(random() % 99999)});
      number += 1 + static_cast<int32_t>(random() % (random() % 10 == 0 ? 100000 : 3));
    }
    records.push_back(record);
  }
  // The writer takes records only in this order and refuses a phrase given twice. Sorting puts
  // equal phrases side by side, which is what std::unique needs to find them; the order works on
  // word numbers but compares the words behind them.
  std::sort(records.begin(), records.end(),
            [&](const RunRecord& a, const RunRecord& b) { return order.Compare(a.words, b.words) < 0; });
  records.erase(std::unique(records.begin(), records.end(),
                            [&](const RunRecord& a, const RunRecord& b) { return a.words == b.words; }),
                records.end());
  return records;
}

// Returns whether every step succeeded. After the first failure no further record is added and
// Finish is not called, so the error read out is that of the step that failed. The writer is gone
// when this returns, so callers see what it leaves on the disk.
bool WriteRun(const std::filesystem::path& path, const std::vector<Text>& words,
              const std::vector<RunRecord>& records, RunFileError* error = nullptr,
              std::string_view facts = {}) {
  PhraseRunWriter writer;
  bool ok = writer.Open(path, words, facts);
  for (const RunRecord& record : records) ok = ok && writer.Add(record);
  ok = ok && writer.Finish();
  if (error) *error = writer.error();
  return ok;
}

struct ReadBack {
  bool ok = false;
  std::vector<Text> words;
  std::vector<RunRecord> records;
  std::string message;
};

// Next returns false both at the end and on damage, so failed() is asked after the loop to tell
// them apart. Records read before the damage stay in the result, and only ok says whether the run
// was read whole.
ReadBack ReadRun(const std::filesystem::path& path) {
  ReadBack back;
  PhraseRunReader reader;
  if (reader.Open(path)) {
    back.words = reader.words();
    RunRecord record;
    while (reader.Next(record)) back.records.push_back(record);
  }
  back.ok = !reader.failed();
  back.message = U8(reader.error().message);
  return back;
}

TEST(PhraseRunFile, RecordsComeBackAsWritten) {
  struct Case {
    const char* name;
    Shape shape;
  };
  const Case kCases[] = {
      {"nothing at all", {0, 0, 1, 0}},
      {"words without records", {50, 0, 1, 0}},
      {"a single-file count, several blocks", {3000, 40000, 6, 0}},
      {"long phrases", {200, 500, 400, 2}},
      {"many files", {100, 60, 3, 12000}},
  };
  ScratchDir scratch;
  uint32_t seed = 1;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fixed seed for each case makes the same words and records every time, so that a failure
    // can be repeated.
    std::mt19937 random(seed++);
    std::vector<Text> words = RandomWords(random, c.shape.words);
    std::vector<RunRecord> records = RandomRecords(random, words, c.shape);
    std::filesystem::path path = scratch.path() / c.name;
    RunFileError error;
    ASSERT_TRUE(WriteRun(path, words, records, &error)) << U8(error.message);
    ReadBack back = ReadRun(path);
    ASSERT_TRUE(back.ok) << back.message;
    EXPECT_EQ(back.words, words);
    ASSERT_EQ(back.records.size(), records.size());
    // Compared one by one, so that a failure names the first record that differs instead of
    // printing tens of thousands.
    for (size_t k = 0; k < records.size(); ++k) ASSERT_EQ(back.records[k], records[k]) << "record " << k;
  }
}

// A run written partly record by record and partly in pieces encoded apart
// reads back the same; every block of records it lists is where a reader
// opened there meets the block's first record and goes on to the end.
TEST(PhraseRunFile, RecordsWrittenInPiecesComeBackAsWrittenFromEveryBlock) {
  const Shape kShapes[] = {{3000, 40000, 6, 0}, {100, 3000, 3, 40}};
  ScratchDir scratch;
  uint32_t seed = 11;
  for (const Shape& shape : kShapes) {
    std::mt19937 random(seed++);
    std::vector<Text> words = RandomWords(random, shape.words);
    std::vector<RunRecord> records = RandomRecords(random, words, shape);
    std::filesystem::path path = scratch.path() / ("pieces" + std::to_string(seed));
    PhraseRunWriter writer;
    ASSERT_TRUE(writer.Open(path, words));
    // Cuts the records into stretches of 1 to 5000. About one stretch in three goes in record by
    // record and the others as a piece, so the two ways follow each other in any order and the
    // joins fall anywhere.
    for (size_t from = 0; from < records.size();) {
      const size_t to = std::min(records.size(), from + 1 + random() % 5000);
      if (random() % 3 == 0) {
        for (size_t k = from; k < to; ++k) ASSERT_TRUE(writer.Add(records[k])) << U8(writer.error().message);
      } else {
        // The piece is made from the open writer and filled on its own; its records become part of
        // the run only with AddPiece.
        RunRecordPiece piece(writer);
        for (size_t k = from; k < to; ++k) ASSERT_TRUE(piece.Add(records[k]));
        ASSERT_TRUE(writer.AddPiece(piece)) << U8(writer.error().message);
      }
      from = to;
    }
    ASSERT_TRUE(writer.Finish()) << U8(writer.error().message);
    ReadBack back = ReadRun(path);
    ASSERT_TRUE(back.ok) << back.message;
    ASSERT_EQ(back.records, records);

    const std::vector<RunBlockStart>& blocks = writer.recordBlocks();
    // With three blocks or more, a reader also starts in the middle of the run, and blocks[1]
    // below exists.
    ASSERT_GE(blocks.size(), 3u);
    PhraseRunReader whole;
    ASSERT_TRUE(whole.Open(path));
    // Moves only forward through the records. That is enough because the blocks are listed in the
    // order of the run and no phrase occurs twice, so a block's first words point to one record.
    size_t first = 0;
    for (const RunBlockStart& block : blocks) {
      while (first < records.size() && records[first].words != block.firstWords) ++first;
      ASSERT_LT(first, records.size()) << "a block begins at no record, byte " << block.offset;
      PhraseRunReader reader;
      ASSERT_TRUE(reader.OpenAtBlock(whole, block.offset)) << U8(reader.error().message);
      RunRecord record;
      // Counts on from the block's first record, so reaching records.size() means that nothing up
      // to the end was left out.
      size_t k = first;
      while (reader.Next(record)) ASSERT_EQ(record, records[k++]) << "from byte " << block.offset;
      EXPECT_FALSE(reader.failed()) << U8(reader.error().message);
      EXPECT_EQ(k, records.size());
    }
    // A place where no block begins is refused.
    PhraseRunReader reader;
    // One byte past the start of a block lies inside it.
    EXPECT_FALSE(reader.OpenAtBlock(whole, blocks[1].offset + 1));
  }
}

TEST(PhraseRunFile, APieceOutOfOrderOrWithABadRecordFailsTheRun) {
  ScratchDir scratch;
  const std::vector<Text> words = {T("b"), T("a"), T("A")};
  // The numbers are places in the list above: 1 is "a", 2 is "A" and 0 is "b". The order of the
  // run is "A", "a", "b", not that of the numbers.
  const RunRecord a{{1}, 1, {}}, bigA{{2}, 1, {}}, b{{0}, 1, {}};
  struct Case {
    const char* name;
    std::vector<RunRecord> added, piece;
  };
  const Case kCases[] = {
      {"a piece that begins before the records added", {bigA, a}, {bigA, b}},
      {"a piece that begins with the last record added", {bigA}, {bigA}},
      {"a piece out of order in itself", {}, {a, bigA}},
      {"a piece with a record of no occurrences", {bigA}, {{{0}, 0, {}}}},
  };
  std::filesystem::path path = scratch.path() / "run";
  for (const Case& c : kCases) {
    PhraseRunWriter writer;
    ASSERT_TRUE(writer.Open(path, words)) << c.name;
    for (const RunRecord& record : c.added) ASSERT_TRUE(writer.Add(record)) << c.name;
    RunRecordPiece piece(writer);
    // The result of Add is passed over on purpose: a piece that has refused a record must still be
    // refused by AddPiece.
    for (const RunRecord& record : c.piece) piece.Add(record);
    EXPECT_FALSE(writer.AddPiece(piece)) << c.name;
    EXPECT_NE(U8(writer.error().message).find("A record of the partial count file"), std::string::npos) << c.name;
    // The failure lasts: Finish cannot turn it into a success, and the file is gone while the
    // writer still exists.
    EXPECT_FALSE(writer.Finish()) << c.name;
    EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
  }
}

// The facts a count stores beside its phrases come back whole, however
// large; a run without them (as version 1 wrote it) reads with none.
TEST(PhraseRunFile, TheCountsFactsComeBack) {
  ScratchDir scratch;
  std::mt19937 random(7);
  std::vector<Text> words = RandomWords(random, 30);
  std::vector<RunRecord> records = RandomRecords(random, words, {30, 100, 3, 4});
  // Line breaks and a length of over 200000 bytes show that the facts are kept as plain bytes and
  // not limited to something short.
  const std::string facts = "folder\nfile 1 /a\n" + std::string(200000, 'x');
  std::filesystem::path path = scratch.path() / "facts.run";
  RunFileError error;
  ASSERT_TRUE(WriteRun(path, words, records, &error, facts)) << U8(error.message);
  {
    PhraseRunReader reader;
    ASSERT_TRUE(reader.Open(path)) << U8(reader.error().message);
    EXPECT_EQ(reader.facts(), facts);
  }
  ReadBack back = ReadRun(path);
  ASSERT_TRUE(back.ok) << back.message;
  EXPECT_EQ(back.records, records);

  std::filesystem::path plain = scratch.path() / "plain.run";
  ASSERT_TRUE(WriteRun(plain, words, records));
  std::string bytes = Bytes(plain);
  // The format version stands in byte 8, right after the eight bytes that mark the file as a run.
  // Changing it alone is enough for the reader to take the file as version 1.
  bytes[8] = '\x01';
  PhraseRunReader old;
  ASSERT_TRUE(old.Open(scratch.Write("version1.run", bytes))) << U8(old.error().message);
  EXPECT_TRUE(old.facts().empty());
}

// A small run of every kind of block, for the damage cases.
std::string SmallRun(const ScratchDir& scratch) {
  // Numbers in the records below are places in this list, so {1, 3} is "Cafe zebra". The phrases
  // vary from one word to three, and the last has no files at all.
  std::vector<Text> words = {T("caf\u00E9"), T("Cafe"), T("\u65E5\u672C"), T("zebra")};
  // "Cafe" and "café" share a key; "Cafe" comes first by its text.
  std::vector<RunRecord> records = {{{1}, 3, {{1, 2}, {4, 1}}}, {{0}, 5, {{2, 5}}}, {{1, 3}, 2, {{4, 2}}},
                                    {{0, 2, 3}, 1, {{7, 1}}},   {{3}, 1, {{9, 1}}}, {{2}, 4, {}}};
  std::filesystem::path path = scratch.path() / "small.run";
  RunFileError error;
  EXPECT_TRUE(WriteRun(path, words, records, &error)) << U8(error.message);
  std::string bytes = Bytes(path);
  // The writer does not replace a file that exists, so the path is cleared for the next call once
  // the bytes are in memory.
  std::filesystem::remove(path);
  return bytes;
}

TEST(PhraseRunFile, EveryFlippedByteAndEveryCutIsReported) {
  ScratchDir scratch;
  const std::string run = SmallRun(scratch);
  ASSERT_GT(run.size(), 40u);
  for (size_t at = 0; at < run.size(); ++at) {
    std::string damaged = run;
    // The exclusive or turns over a single bit, so the byte is sure to change whatever its value.
    damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
    ReadBack back = ReadRun(scratch.Write("flipped", damaged));
    ASSERT_FALSE(back.ok) << "byte " << at;
    // The message depends on where the damage lies: in the first eight bytes the file is not known
    // as a run, in byte 8 its version is unknown, and from there on it is a run with damage.
    const char* expected = at < 8 ? "is not a partial count file" : at == 8 ? "format version" : "is damaged";
    EXPECT_NE(back.message.find(expected), std::string::npos) << "byte " << at << ": " << back.message;
  }
  for (size_t length = 0; length < run.size(); ++length) {
    ReadBack back = ReadRun(scratch.Write("cut", run.substr(0, length)));
    ASSERT_FALSE(back.ok) << length << " bytes";
    // With all eight opening bytes present the file is known as a run, so a cut right behind them
    // already counts as cut short. The full length is left out of the loop, since that file is
    // whole.
    const char* expected = length < 8 ? "is not a partial count file" : "cut short";
    EXPECT_NE(back.message.find(expected), std::string::npos) << length << " bytes: " << back.message;
  }
}

TEST(PhraseRunFile, WhatIsNoRunIsReported) {
  ScratchDir scratch;
  const std::string run = SmallRun(scratch);
  // The length of a block claims more than a terabyte.
  std::string huge = run.substr(0, 9) + std::string("\x80\x80\x80\x80\x80\x20", 6) + run.substr(9);
  std::string payload = run;
  payload[run.size() / 2] = static_cast<char>(payload[run.size() / 2] ^ 1);
  std::filesystem::path fifo = scratch.path() / "pipe";
  // Nobody opens the other end of the pipe, so a reader that opened it in the ordinary blocking
  // way would wait forever and hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::filesystem::path path;
    const char* message;
  };
  const Case kCases[] = {
      {"a text file", scratch.Write("text.txt", "the old man and the sea\r\n"),
       "is not a partial count file"},
      {"an empty file", scratch.Write("empty", ""), "is not a partial count file"},
      {"a later format", scratch.Write("later", run.substr(0, 8) + "\x03" + run.substr(9)),
       "format version 3"},
      {"a flipped bit in a record", scratch.Write("bit", payload), "fails its checksum"},
      {"a length beyond the file", scratch.Write("huge", huge), "cut short"},
      {"bytes after the end", scratch.Write("longer", run + "x"), "bytes follow its end"},
      {"a missing file", scratch.path() / "missing", "No such file or directory"},
      {"a folder", scratch.path(), "is not a partial count file"},
      {"a named pipe (opened without waiting)", fifo, "is not a partial count file"},
  };
  for (const Case& c : kCases) {
    ReadBack back = ReadRun(c.path);
    EXPECT_FALSE(back.ok) << c.name;
    EXPECT_NE(back.message.find(c.message), std::string::npos) << c.name << ": " << back.message;
    // Whatever the reason, the message must also name the file concerned.
    EXPECT_NE(back.message.find(c.path.string()), std::string::npos) << c.name << ": " << back.message;
  }
}

// Writes as a device would that takes `room` bytes in all, a few at a time
// (so that the writer has to go on after short writes), and then reports a
// full disk.
size_t room = 0;
// Has the form of write(), which leaves no place to pass the room in, hence the variable outside.
// With 10 bytes of room the calls take 7 bytes, then 3, and then fail with ENOSPC.
ssize_t NearlyFullDisk(int fd, const void* bytes, size_t count) {
  if (room == 0) {
    errno = ENOSPC;
    return -1;
  }
  size_t n = std::min({count, room, size_t{7}});
  room -= n;
  return ::write(fd, bytes, n);
}

TEST(PhraseRunFile, AFullDiskFailsTheRunAndLeavesNoFile) {
  ScratchDir scratch;
  std::mt19937 random(7);
  std::vector<Text> words = RandomWords(random, 20000);
  // The shape's number of words is 0 because RandomRecords draws from the list it is given and
  // does not look at that figure.
  std::vector<RunRecord> records = RandomRecords(random, words, {0, 30000, 5, 3});
  std::filesystem::path path = scratch.path() / "run";
  // A first run without any limit gives the exact size. The same words and records must take the
  // same number of bytes again, since the last round below offers just that much room.
  ASSERT_TRUE(WriteRun(path, words, records));
  const size_t size = std::filesystem::file_size(path);
  std::filesystem::remove(path);
  SetPhraseRunWriteCall(NearlyFullDisk);
  // In the header, in the words, in the records, in the end block, and room
  // for all of it (short writes only).
  for (size_t bytes : {size_t{0}, size_t{5}, size / 10, size / 2, size - 3, size}) {
    room = bytes;
    RunFileError error;
    bool written = WriteRun(path, words, records, &error);
    // Only the round with room for the whole file may succeed; three bytes too few must already
    // fail the run.
    EXPECT_EQ(written, bytes == size) << bytes << " bytes of room";
    if (written) {
      ReadBack back = ReadRun(path);
      EXPECT_TRUE(back.ok) << back.message;
      EXPECT_EQ(back.records, records);
      std::filesystem::remove(path);
      continue;
    }
    EXPECT_EQ(error.number, ENOSPC);
    EXPECT_NE(U8(error.message).find("No space left on device"), std::string::npos) << U8(error.message);
    EXPECT_NE(U8(error.message).find(path.string()), std::string::npos) << U8(error.message);
    EXPECT_FALSE(std::filesystem::exists(path)) << bytes << " bytes of room";
  }
  // The replaced call applies to every writer, not just to those of this test. Left in place with
  // its room used up, it would fail the runs written by later tests.
  SetPhraseRunWriteCall(nullptr);
}

TEST(PhraseRunFile, TheWriterRefusesWhatWouldMakeABadRun) {
  ScratchDir scratch;
  const std::vector<Text> words = {T("b"), T("a"), T("A")};
  struct Case {
    const char* name;
    std::vector<RunRecord> records;
  };
  // "a" and "A" share a key; the text puts "A" first.
  const RunRecord a{{1}, 1, {}}, bigA{{2}, 1, {}}, b{{0}, 1, {}};
  // Each case breaks one rule. In the second, "A b" comes before "A", though a phrase goes ahead
  // of the longer ones that begin with it. The unknown word is number 3, one past the end of a
  // list of three.
  const Case kCases[] = {
      {"out of order", {a, bigA}},
      {"out of order after a longer phrase", {{{2, 0}, 1, {}}, bigA}},
      {"twice the same phrase", {bigA, bigA}},
      {"no words", {{{}, 1, {}}}},
      {"an unknown word", {{{3}, 1, {}}}},
      {"no occurrences", {{{0}, 0, {}}}},
      {"files out of order", {{{0}, 2, {{2, 1}, {1, 1}}}}},
      {"a file twice", {{{0}, 2, {{2, 1}, {2, 1}}}}},
  };
  std::filesystem::path path = scratch.path() / "run";
  // The same three phrases in the right order are accepted first, so the refusals below are due to
  // the records and not to the words or the path.
  ASSERT_TRUE(WriteRun(path, words, {bigA, a, b}));
  std::filesystem::remove(path);
  for (const Case& c : kCases) {
    RunFileError error;
    EXPECT_FALSE(WriteRun(path, words, c.records, &error)) << c.name;
    EXPECT_NE(U8(error.message).find("A record of the partial count file"), std::string::npos) << c.name;
    EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
  }
  RunFileError error;
  // The word list is checked even when no record uses it.
  EXPECT_FALSE(WriteRun(path, {T("a"), T("a")}, {}, &error)) << "a word twice";
  EXPECT_FALSE(std::filesystem::exists(path));
  // An existing file is never replaced.
  std::filesystem::path existing = scratch.Write("existing", "keep me");
  EXPECT_FALSE(WriteRun(existing, words, {}, &error));
  EXPECT_NE(U8(error.message).find("File exists"), std::string::npos) << U8(error.message);
  // A failed run removes its own file, but here the file was there before, so it must be left with
  // its contents unchanged.
  EXPECT_EQ(Bytes(existing), "keep me");
}

}  // namespace
}  // namespace quenlark
