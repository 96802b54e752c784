// Partial count files (runs): a partial phrase table written to disk sorted,
// so that a count larger than memory, or one spread over several machines,
// can be finished by merging them (see phrase_run_merge.h).
//
// Layout (integers are unsigned LEB128 varints unless said otherwise):
//   header   8 magic bytes, then the format version
//   facts    (version 2, optional) one block of what the count that wrote
//            the run knows besides its phrases, as bytes the caller reads
//   blocks   each: payload length, payload, CRC-32 (zlib's) of the length's
//            bytes and the payload, 4 bytes little-endian. The payload's
//            first byte tells its kind:
//     words    the run's words by id, from id 0 on: byte length, UTF-8
//     records  records until the payload ends, each: the number of leading
//              word ids it shares with the record before it in the same
//              block, the number of further ids and those ids; the
//              frequency; the number of files and, per file, the file
//              number's difference from the one before (from 0) and the
//              count
//     end      the number of words and the number of records of the run
//     facts    the facts' bytes
// The facts block, when there is one, comes first; word blocks next, then record blocks, then the one end block, which
// closes the file. A run is written block by block and read back one record
// at a time, so neither side holds more than its words and one block.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "engine/phrase_table.h"

namespace quenlark {

inline constexpr uint32_t kPhraseRunFormatVersion = 2;

// One record of a run: a phrase by the ids of its words, its frequency and,
// for folder counts, its file entries in ascending order of file number.
struct RunRecord {
  std::vector<uint32_t> words;
  int32_t frequency = 0;
  std::vector<FileCount> files;
  bool operator==(const RunRecord&) const = default;
};

// The order of the records in a run: the order the phrase table's key sort
// (SortPhrasesByKey) walks in, which compares phrases by their words' sort
// keys (SortKeyOf) word by word. That is the order the completion lists the
// table in, so a completion reading merged runs meets the records in the
// table's order. A blank sorts before every character a word holds, so it
// is also the order of the phrases' whole sort keys. Different phrases may
// share a key (words that differ only in case or accents); among those the
// phrase text decides, compared word by word in code-point order, which
// makes the order total: each phrase has one place, and the records of one
// phrase from several runs meet in the merge. (The table itself leaves
// records of equal keys where its quicksort puts them, which depends on the
// whole table; that order is for the completion to restore.)
class PhraseRunOrder {
 public:
  explicit PhraseRunOrder(std::span<const Text> words);
  // Whether two of the words are the same text (a run's words are distinct).
  bool repeatedWords() const { return repeatedWords_; }
  // Negative, 0 or positive as phrase `a` sorts before, with or after `b`
  // (word ids below the number of words). The first `same` ids of the two
  // are known to be the same.
  int Compare(std::span<const uint32_t> a, std::span<const uint32_t> b, size_t same = 0) const;
  // Whether two phrases have the same sort key.
  bool SameKey(std::span<const uint32_t> a, std::span<const uint32_t> b) const;

 private:
  // Ranks of the words by sort key (equal keys sharing a rank) and by text.
  std::vector<uint32_t> keyRank_, textRank_;
  bool repeatedWords_ = false;
};

// Where a block of records begins in a run, with the words of its first
// record (which shares none with a record before): a merge may start reading
// a run there, so that the runs can be merged a slice of their order at a
// time, side by side.
struct RunBlockStart {
  uint64_t offset = 0;
  std::vector<uint32_t> firstWords;
};

// A failed run operation: the system's error number (0 when the file's
// content is at fault) and a message that names the file.
struct RunFileError {
  int number = 0;
  Text message;
};

class RunRecordPiece;

// Writes one run. The file is made new (an existing file is never replaced)
// and removed again when the run fails or is abandoned before Finish, so a
// failed run leaves nothing behind.
class PhraseRunWriter {
 public:
  PhraseRunWriter() = default;
  PhraseRunWriter(const PhraseRunWriter&) = delete;
  PhraseRunWriter& operator=(const PhraseRunWriter&) = delete;
  ~PhraseRunWriter();

  // Creates the file and writes the header, the facts (when not empty) and
  // the words (ids are positions in `words`, which must be distinct and
  // stay alive until Finish). Returns false with error() set on failure.
  bool Open(const std::filesystem::path& path, std::span<const Text> words, std::string_view facts = {});
  // Appends a record: at least one word, frequency at least 1, file numbers
  // ascending and counts at least 1, and after the record before it in the
  // run's order. A record that breaks these, or a failed write, fails the
  // run: the file is removed and every later call fails.
  bool Add(const RunRecord& record);
  // Writes the last block and the end and closes the file.
  bool Finish();
  // Stops writing and removes the file.
  void Abandon();

  const RunFileError& error() const { return error_; }
  // The run's blocks of records, in order, as written so far.
  const std::vector<RunBlockStart>& recordBlocks() const { return recordBlocks_; }

  // Appends the records of a piece (made for this writer once it is open),
  // in whole blocks, as if each had been added in turn: the piece's first
  // record must come after the last one added. A piece refused a record
  // fails the run as Add would. The piece is left empty.
  bool AddPiece(RunRecordPiece& piece);

 private:
  friend class RunRecordPiece;
  bool Fail(int number, const Text& message);
  bool FailWrite(int number);
  void BeginBlock(uint8_t kind);
  bool EndBlock();
  bool WriteBytes(const std::string& bytes);

  int fd_ = -1;
  std::filesystem::path path_;
  std::span<const Text> words_;
  std::optional<PhraseRunOrder> order_;
  std::string block_;               // the payload being gathered
  std::vector<uint32_t> previous_;  // the words of the record before
  bool blockHasRecords_ = false;
  uint64_t records_ = 0;
  uint64_t written_ = 0;  // bytes of the file so far
  std::vector<RunBlockStart> recordBlocks_;
  bool failed_ = false;
  RunFileError error_;
};

// Records of a run encoded apart from its writer, so that a run's records
// can be encoded on all cores, a piece on each, and written in order
// (PhraseRunWriter::AddPiece). A piece checks its records as the writer
// does, each against the one before it in the piece.
class RunRecordPiece {
 public:
  explicit RunRecordPiece(const PhraseRunWriter& writer);
  // Adds a record; false when it breaks the writer's rules (the piece then
  // takes no more, and adding it to the writer fails the run).
  bool Add(const RunRecord& record);

 private:
  friend class PhraseRunWriter;
  void CloseBlock();
  size_t wordCount_ = 0;
  const PhraseRunOrder* order_ = nullptr;
  std::string block_;  // the payload being gathered
  std::string bytes_;  // the blocks done, framed
  std::vector<RunBlockStart> blocks_;  // offsets in bytes_
  std::vector<uint32_t> first_, previous_;
  bool blockHasRecords_ = false;
  uint64_t records_ = 0;
  const char* refusal_ = nullptr;
};

// Reads a run back, one record at a time in the order it was written. A file
// that is not a run, comes from another format version, is cut short, fails
// a checksum, or holds records out of order or ids beyond its words is
// reported through error(), never trusted: every length is checked against
// the bytes that remain, so a damaged file cannot make the reader hold more
// than the file's size.
class PhraseRunReader {
 public:
  PhraseRunReader() = default;
  PhraseRunReader(const PhraseRunReader&) = delete;
  PhraseRunReader& operator=(const PhraseRunReader&) = delete;
  ~PhraseRunReader();

  // Opens the file and reads its header and words. Returns false with
  // error() set on failure.
  bool Open(const std::filesystem::path& path);
  // Opens the run `opened` has open once more, to read its records from the
  // block of records at `offset` (a RunBlockStart of the run) on. The words
  // are `opened`'s, which must stay open meanwhile. The records are checked
  // as Next always checks them, but the run's end no longer tells how many
  // there are.
  bool OpenAtBlock(const PhraseRunReader& opened, uint64_t offset);
  // The run's words, by id.
  const std::vector<Text>& words() const { return sharedFrom_ ? sharedFrom_->words_ : words_; }
  // The facts the writer stored (empty when none; version 1 has none).
  const std::string& facts() const { return facts_; }
  // Replaces `record` with the next record. Returns false at the end of the
  // run (error() empty) or on failure (error() set); later calls return
  // false too.
  bool Next(RunRecord& record);
  bool failed() const { return failed_; }
  const RunFileError& error() const { return error_; }

 private:
  bool Fail(int number, const Text& message);
  bool ReadFailed(int number);
  bool Damaged(const std::string& what);
  bool OpenFile();
  bool ReadBlock();
  bool ReadWords();

  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  uint64_t size_ = 0;    // of the file, at opening
  uint64_t offset_ = 0;  // bytes read so far
  const PhraseRunOrder& order() const { return sharedFrom_ ? *sharedFrom_->order_ : *order_; }

  std::vector<Text> words_;
  std::string facts_;
  bool factsSeen_ = false;
  std::optional<PhraseRunOrder> order_;
  // The reader whose words and order this one reads with (OpenAtBlock);
  // such a reader does not start at the first block.
  const PhraseRunReader* sharedFrom_ = nullptr;
  std::string block_;  // the payload of the current block
  size_t at_ = 0;      // the next byte of it to decode
  uint8_t kind_ = 0;   // the current block's kind
  bool ended_ = false;
  std::vector<uint32_t> previous_;
  bool firstInBlock_ = true;
  bool anyRecord_ = false;
  uint64_t records_ = 0;
  bool failed_ = false;
  RunFileError error_;
};

// A count's table as a run: every record in PhraseRunOrder with its words,
// frequency and file entries, the file numbers replaced by
// `fileNumbers[n]` when `fileNumbers` is not empty (it must then cover
// every file number and keep their order). A file mapped to 0 is left
// out: its entries are dropped and their counts taken from the frequencies,
// and a record left with none is not written (a part of a folder reads the
// file before its own for the words that begin its phrases, but counts
// only what ends in its own files). The table is read as it is:
// noted words are counted first, and the table is left in the run's order.
// Returns false with `error` set.
// `recordBlocks`, when given, receives the run's blocks of records.
bool WriteTableAsRun(PhraseTable& table, const std::filesystem::path& path,
                     std::span<const int32_t> fileNumbers, std::string_view facts, RunFileError& error,
                     std::vector<RunBlockStart>* recordBlocks = nullptr);
// A record of a part's count in the file numbers of `fileNumbers`, as
// WriteTableAsRun writes it: false when nothing of it is left to write, or
// (with `uncovered` set) when one of its file numbers is not covered.
bool PutInPartFileNumbers(RunRecord& record, std::span<const int32_t> fileNumbers, bool& uncovered);
Text FileNumberNotCovered();

// Reads the run at `path` into `table` (empty, or holding none of its
// phrases), which is then as if a count had counted its records: the
// completion and the listing work on it unchanged, and give what they give
// for the count the run was made from. File numbers are replaced as in
// WriteTableAsRun. Returns false with `error` set when the run fails or a
// file number is not covered.
bool ReadRunIntoTable(PhraseRunReader& run, PhraseTable& table, std::span<const int32_t> fileNumbers,
                      RunFileError& error);

// What ReadRecordsIntoTable read: every record, the ones it put into the
// table, and whether two of those share a sort key.
struct HeldRecords {
  int64_t read = 0;
  int64_t held = 0;
  bool heldShareKeys = false;
  bool cancelled = false;  // a merge on all cores was stopped
};
// ReadRunIntoTable for the records that reach `minFrequency`; the others
// are only counted. A completion lists no phrase below its minimum
// frequency, and the rest of it reads only the phrases it lists, so it
// gives the whole table's result from these, as long as no two of them
// share a sort key (the key sort's placing of equal keys depends on every
// record). For a merge the records are the merged ones.
class PhraseRunMerge;
bool ReadRecordsIntoTable(PhraseRunReader& run, PhraseTable& table, std::span<const int32_t> fileNumbers,
                          int32_t minFrequency, HeldRecords& figures, RunFileError& error);
bool ReadRecordsIntoTable(PhraseRunMerge& merge, PhraseTable& table, std::span<const int32_t> fileNumbers,
                          int32_t minFrequency, HeldRecords& figures, RunFileError& error);
// The same for the records of a merge on all cores, which are already only
// those that reach its own minimum frequency (the one given here).
class SlicedRunMerge;
bool ReadRecordsIntoTable(SlicedRunMerge& merge, PhraseTable& table, int32_t minFrequency, HeldRecords& figures,
                          RunFileError& error);

// How a completion reads its table back from partial counts: the records
// that reach `minFrequency`, or every record when two of those share a sort
// key. `read(threshold, figures, error)` reads the records from their start
// into the table with ReadRecordsIntoTable, each time it is called. On
// failure the table is emptied of phrases again. With `packedFirst` the
// table holds the records packed (PhraseTable::StartPackedRecords), unless
// two of them share a sort key: every record is then read into the trie.
using ReadRecordsFrom = std::function<bool(int32_t threshold, HeldRecords& figures, RunFileError& error)>;
bool ReadTableForCompletion(PhraseTable& table, int32_t minFrequency, const ReadRecordsFrom& read,
                            HeldRecords& figures, RunFileError& error, bool packedFirst = false);

// The call that writes a run's bytes: ::write, unless a test puts a stand-in
// here to act out a full disk (same contract as ::write: the bytes written,
// or -1 with errno set). nullptr restores ::write.
using PhraseRunWriteCall = ssize_t (*)(int fd, const void* bytes, size_t count);
void SetPhraseRunWriteCall(PhraseRunWriteCall call);

}  // namespace quenlark
