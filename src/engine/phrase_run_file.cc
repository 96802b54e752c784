/*
 * Stores phrases, as lists of word ids with their counts, in a sorted and checksummed binary file
 * and reads them back one at a time. PhraseRunOrder turns the words into integer ranks once, and
 * the writing and reading sides both use it to insist on ascending records. A writer is opened,
 * takes records singly or as pieces encoded elsewhere, and is closed by Finish; a failure or an
 * early end removes its file. Both ways of adding go through EncodeRecord and so obey the same
 * rules. A reader takes in the words first, then decodes records from one block held in memory
 * until the end block confirms the totals. On either side the first error is the one kept.
 */
#include "engine/phrase_run_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <numeric>

#include "engine/character_rules.h"

namespace quenlark {
namespace {

// "\x89" keeps a text file from passing for a run; CR LF catches a copy
// that changed line ends.
constexpr char kMagic[8] = {'\x89', 'Q', 'L', 'R', 'U', 'N', '\r', '\n'};
// These values are stored in the files, so changing one makes existing runs unreadable.
constexpr uint8_t kWordsBlock = 1, kRecordsBlock = 2, kEndBlock = 3, kFactsBlock = 4;
// Blocks of about this many payload bytes: large enough that the framing
// costs nothing, small enough that a reader holds little.
constexpr size_t kBlockTarget = size_t{1} << 16;

// Shared by all writers and read without a lock, so it has to be set before any thread writes a
// run.
PhraseRunWriteCall writeCall = nullptr;

// Seven bits go into each byte, lowest first, and the top bit says that more follow: 300 becomes
// 0xAC 0x02, and 0 is a single zero byte.
void PutVarint(std::string& out, uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>(0x80 | (value & 0x7F)));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

// Chaining the second call on the first gives the checksum of the two joined, without building the
// joined string.
uint32_t Crc(std::string_view a, std::string_view b) {
  uLong crc = crc32_z(0L, reinterpret_cast<const Bytef*>(a.data()), a.size());
  return static_cast<uint32_t>(crc32_z(crc, reinterpret_cast<const Bytef*>(b.data()), b.size()));
}

// A block as the file holds it: its length, the payload and the checksum.
void AppendFramedBlock(const std::string& payload, std::string& out) {
  std::string length;
  PutVarint(length, payload.size());
  // With the length under the checksum, a changed length that still fits inside the file is caught
  // as well.
  uint32_t crc = Crc(length, payload);
  out += length;
  out += payload;
  // Written byte by byte, lowest first, so the file does not depend on the machine's byte order;
  // ReadBlock puts them together the same way.
  for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((crc >> (8 * b)) & 0xFF));
}

Text PathText(const std::filesystem::path& path) { return DecodeUtf8(path.string()); }

Text SystemError(int number) { return DecodeUtf8(std::strerror(number)); }

}  // namespace

void SetPhraseRunWriteCall(PhraseRunWriteCall call) { writeCall = call; }

// Sorts ids rather than words, and only the ranks outlive the constructor. For "house", "House",
// "tree", where the first two share a sort key, the key ranks are 0, 0, 1 and the text ranks 1, 0,
// 2.
PhraseRunOrder::PhraseRunOrder(std::span<const Text> words) {
  const size_t count = words.size();
  std::vector<Text> keys(count);
  for (size_t w = 0; w < count; ++w) keys[w] = SortKeyOf(words[w]);
  // Dense ranks by `less`; `repeated` (when given) tells whether two tied.
  auto ranks = [count](auto less, auto equal, bool* repeated) {
    std::vector<uint32_t> ids(count), rank(count);
    std::iota(ids.begin(), ids.end(), 0u);
    std::sort(ids.begin(), ids.end(), less);
    uint32_t r = 0;
    for (size_t k = 0; k < count; ++k) {
      if (k > 0) {
        if (!equal(ids[k - 1], ids[k]))
          ++r;
        else if (repeated)
          *repeated = true;
      }
      rank[ids[k]] = r;
    }
    return rank;
  };
  keyRank_ = ranks([&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; },
                   [&](uint32_t a, uint32_t b) { return keys[a] == keys[b]; }, nullptr);
  // Equal keys are normal, but equal texts mean the same word twice, so only this ranking reports
  // ties.
  textRank_ = ranks([&](uint32_t a, uint32_t b) { return words[a] < words[b]; },
                    [&](uint32_t a, uint32_t b) { return words[a] == words[b]; }, &repeatedWords_);
}

// The keys of the whole phrase decide before any text does: "house apple" comes before "House
// tree", although "House" has the lower text rank. Starting at `same` is right only if the ids
// before it are identical.
int PhraseRunOrder::Compare(std::span<const uint32_t> a, std::span<const uint32_t> b, size_t same) const {
  const size_t common = std::min(a.size(), b.size());
  for (size_t k = same; k < common; ++k) {
    uint32_t x = keyRank_[a[k]], y = keyRank_[b[k]];
    if (x != y) return x < y ? -1 : 1;
  }
  // When one phrase begins with the keys of all the other's words, the shorter comes first.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t k = same; k < common; ++k) {
    uint32_t x = textRank_[a[k]], y = textRank_[b[k]];
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

bool PhraseRunOrder::SameKey(std::span<const uint32_t> a, std::span<const uint32_t> b) const {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (keyRank_[a[k]] != keyRank_[b[k]]) return false;
  return true;
}

// --- Writing -----------------------------------------------------------

PhraseRunWriter::~PhraseRunWriter() { Abandon(); }

// Keeps the first error, because later ones may only follow from it, and returns false so that
// callers can pass the result straight on.
bool PhraseRunWriter::Fail(int number, const Text& message) {
  if (!failed_) error_ = {number, message};
  failed_ = true;
  Abandon();
  return false;
}

bool PhraseRunWriter::FailWrite(int number) {
  return Fail(number,
              T("Cannot write the partial count file ") + PathText(path_) + T(": ") + SystemError(number));
}

// Opening again abandons an unfinished run, which removes that run's file. The words are kept as a
// span, not copied.
bool PhraseRunWriter::Open(const std::filesystem::path& path, std::span<const Text> words,
                           std::string_view facts) {
  Abandon();
  failed_ = false;
  error_ = RunFileError{};
  path_ = path;
  words_ = words;
  previous_.clear();
  records_ = 0;
  written_ = 0;
  recordBlocks_.clear();
  order_.emplace(words);
  // Tested before the file is created, so bad words leave nothing on disk.
  if (order_->repeatedWords() ||
      std::any_of(words.begin(), words.end(), [](const Text& w) { return w.empty(); }))
    return Fail(0, T("The words of a partial count must be distinct and not empty: ") + PathText(path));
  // A run never takes the place of an existing file.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    // errno is saved first, since building the message may change it.
    int number = errno;
    return Fail(number,
                T("Cannot create the partial count file ") + PathText(path) + T(": ") + SystemError(number));
  }
  std::string header(kMagic, sizeof kMagic);
  PutVarint(header, kPhraseRunFormatVersion);
  if (!WriteBytes(header)) return false;
  if (!facts.empty()) {
    BeginBlock(kFactsBlock);
    block_ += facts;
    if (!EndBlock()) return false;
  }
  BeginBlock(kWordsBlock);
  for (const Text& word : words) {
    std::string bytes = EncodeUtf8(word);
    PutVarint(block_, bytes.size());
    block_ += bytes;
    // Tested after a whole word is in, so a word is never split between blocks and a block may
    // pass the target by its last word.
    if (block_.size() >= kBlockTarget) {
      if (!EndBlock()) return false;
      BeginBlock(kWordsBlock);
    }
  }
  // The kind byte is there from the start, so a size of 1 means that no word was added and the
  // block is not written.
  if (block_.size() > 1 && !EndBlock()) return false;
  BeginBlock(kRecordsBlock);
  return true;
}

// Clearing blockHasRecords_ makes the next record store all its word ids, as it has no neighbour
// in this block to share with.
void PhraseRunWriter::BeginBlock(uint8_t kind) {
  block_.clear();
  block_.push_back(static_cast<char>(kind));
  blockHasRecords_ = false;
}

// Leaves block_ without a kind byte, so BeginBlock must come before anything else is added.
bool PhraseRunWriter::EndBlock() {
  std::string framed;
  AppendFramedBlock(block_, framed);
  block_.clear();
  return WriteBytes(framed);
}

// A write may take only part of the bytes, so the loop goes on from where it stopped, and an
// interrupted call is repeated.
bool PhraseRunWriter::WriteBytes(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = writeCall ? writeCall(fd_, bytes.data() + done, bytes.size() - done)
                          : ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FailWrite(errno);
    }
    // A device that takes nothing would otherwise be asked forever.
    if (n == 0) return FailWrite(ENOSPC);
    done += static_cast<size_t>(n);
  }
  // Add and AddPiece take this total as the offset of the next block, so it must count every byte
  // written.
  written_ += bytes.size();
  return true;
}

namespace {

// Checks a record against a run's rules and the record before it (when
// there is one), and adds it to the block of records gathered in `block`.
// Returns what is wrong with it, or nullptr.
const char* EncodeRecord(const RunRecord& record, size_t wordCount, const PhraseRunOrder& order,
                         bool hasPrevious, std::vector<uint32_t>& previous, bool blockHasRecords,
                         std::string& block) {
  // All checks come before the first byte is appended, so a refused record leaves `block` and
  // `previous` as they were.
  if (record.words.empty()) return "empty";
  for (uint32_t w : record.words)
    if (w >= wordCount) return "made of an unknown word";
  if (record.frequency < 1) return "without occurrences";
  for (size_t k = 0; k < record.files.size(); ++k) {
    const FileCount& f = record.files[k];
    // The first file number may be 0; each later one must be higher than the one before, or the
    // differences stored below would not be positive.
    if (f.count < 1 || f.fileNumber < 0 || (k > 0 && f.fileNumber <= record.files[k - 1].fileNumber))
      return "given files out of order";
  }
  size_t same = 0;
  const size_t common = std::min(previous.size(), record.words.size());
  while (same < common && previous[same] == record.words[same]) ++same;
  if (hasPrevious && order.Compare(previous, record.words, same) >= 0) return "out of order";
  // The first record of a block shares nothing, which lets a reader start at any block. Later ones
  // store only what changed: after {4, 7, 9}, the record {4, 7, 12, 3} is written as 2 shared, 2
  // further, 12, 3.
  const size_t shared = blockHasRecords ? same : 0;
  PutVarint(block, shared);
  PutVarint(block, record.words.size() - shared);
  for (size_t k = shared; k < record.words.size(); ++k) PutVarint(block, record.words[k]);
  PutVarint(block, static_cast<uint64_t>(record.frequency));
  PutVarint(block, record.files.size());
  // File numbers are stored as differences, which keeps the varints short: 3, 5, 9 become 3, 2, 4.
  int64_t before = 0;
  for (const FileCount& f : record.files) {
    PutVarint(block, static_cast<uint64_t>(f.fileNumber - before));
    PutVarint(block, static_cast<uint64_t>(f.count));
    before = f.fileNumber;
  }
  previous = record.words;
  return nullptr;
}

}  // namespace

// Success means the record is in block_, not yet in the file. A write error can therefore surface
// at a later Add or only at Finish.
bool PhraseRunWriter::Add(const RunRecord& record) {
  if (fd_ < 0 || failed_) return false;
  if (const char* wrong = EncodeRecord(record, words_.size(), *order_, records_ > 0, previous_, blockHasRecords_, block_))
    return Fail(0, T("A record of the partial count file ") + PathText(path_) + T(" is ") + T(wrong));
  // The block gathered now is the next thing the file takes.
  if (!blockHasRecords_) recordBlocks_.push_back({written_, record.words});
  blockHasRecords_ = true;
  ++records_;
  if (block_.size() >= kBlockTarget) {
    if (!EndBlock()) return false;
    BeginBlock(kRecordsBlock);
  }
  return true;
}

// Holds a pointer to the writer's order, so the writer must outlive the piece and not be opened
// again meanwhile. With a writer never opened the pointer is null and Add refuses everything.
RunRecordPiece::RunRecordPiece(const PhraseRunWriter& writer)
    : wordCount_(writer.words_.size()), order_(writer.order_ ? &*writer.order_ : nullptr) {
  block_.push_back(static_cast<char>(kRecordsBlock));
}

bool RunRecordPiece::Add(const RunRecord& record) {
  if (refusal_ || !order_) return false;
  refusal_ = EncodeRecord(record, wordCount_, *order_, records_ > 0, previous_, blockHasRecords_, block_);
  if (refusal_) return false;
  // The place in the file is not known yet, so the offset counts from the start of bytes_;
  // AddPiece shifts it.
  if (!blockHasRecords_) blocks_.push_back({bytes_.size(), record.words});
  // Kept so that AddPiece can compare the piece's start with the last record of the file.
  if (records_ == 0) first_ = record.words;
  blockHasRecords_ = true;
  ++records_;
  if (block_.size() >= kBlockTarget) CloseBlock();
  return true;
}

void RunRecordPiece::CloseBlock() {
  if (!blockHasRecords_) return;
  AppendFramedBlock(block_, bytes_);
  // Keeps the kind byte, so the next block can be filled at once.
  block_.resize(1);
  blockHasRecords_ = false;
}

bool PhraseRunWriter::AddPiece(RunRecordPiece& piece) {
  if (fd_ < 0 || failed_) return false;
  auto refuse = [&](const char* what) {
    return Fail(0, T("A record of the partial count file ") + PathText(path_) + T(" is ") + T(what));
  };
  // Ids and ranks mean the same only under the same word list, so the piece must point at this
  // writer's own order.
  if (piece.order_ != &*order_) return refuse("encoded for another file");
  if (piece.refusal_) return refuse(piece.refusal_);
  if (piece.records_ == 0) return true;
  // Only the seam needs comparing, as the piece has already checked each of its records against
  // the one before.
  if (records_ > 0 && order_->Compare(previous_, piece.first_) >= 0) return refuse("out of order");
  // The last block of a piece is usually below the target size and still waiting in block_.
  piece.CloseBlock();
  // The piece's blocks follow whole blocks of the file.
  if (blockHasRecords_) {
    if (!EndBlock()) return false;
    BeginBlock(kRecordsBlock);
  }
  // Taken after the writer's own block has gone out. With a base of 5000, piece offsets 0 and
  // 70000 become 5000 and 75000.
  const uint64_t base = written_;
  if (!WriteBytes(piece.bytes_)) return false;
  for (RunBlockStart& block : piece.blocks_) {
    block.offset += base;
    recordBlocks_.push_back(std::move(block));
  }
  records_ += piece.records_;
  // The next record or piece is then checked against the last record of this one.
  previous_ = std::move(piece.previous_);
  piece = RunRecordPiece(*this);
  return true;
}

bool PhraseRunWriter::Finish() {
  if (fd_ < 0 || failed_) return false;
  // A block with no records in it is dropped, so an empty run goes from its words straight to the
  // end block.
  if (blockHasRecords_ && !EndBlock()) return false;
  BeginBlock(kEndBlock);
  PutVarint(block_, words_.size());
  PutVarint(block_, records_);
  if (!EndBlock()) return false;
  // Runs are working files of one count: they are not forced to the disk,
  // but a failure the system reports only at closing still fails the run.
  int fd = fd_;
  // Cleared before closing, so that Abandon cannot close the descriptor a second time. FailWrite
  // then finds no open file, which is why the file is removed by hand below.
  fd_ = -1;
  if (::close(fd) != 0) {
    int number = errno;
    ::unlink(path_.c_str());
    return FailWrite(number);
  }
  return true;
}

// Does nothing once Finish has cleared fd_, so the destructor leaves a finished run in place.
void PhraseRunWriter::Abandon() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(path_.c_str());
}

// --- Reading -----------------------------------------------------------

PhraseRunReader::~PhraseRunReader() {
  if (file_) std::fclose(file_);
}

// Closing the file here, along with failed_, makes every later Next return false.
bool PhraseRunReader::Fail(int number, const Text& message) {
  if (!failed_) error_ = {number, message};
  failed_ = true;
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  return false;
}

bool PhraseRunReader::ReadFailed(int number) {
  return Fail(number,
              T("Cannot read the partial count file ") + PathText(path_) + T(": ") + SystemError(number));
}

bool PhraseRunReader::Damaged(const std::string& what) {
  return Fail(
      0, T("The partial count file ") + PathText(path_) + T(" is damaged: ") + DecodeUtf8(what) + T("."));
}

bool PhraseRunReader::Open(const std::filesystem::path& path) {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  path_ = path;
  failed_ = ended_ = anyRecord_ = false;
  error_ = RunFileError{};
  words_.clear();
  sharedFrom_ = nullptr;
  previous_.clear();
  records_ = offset_ = 0;
  if (!OpenFile()) return false;

  char magic[sizeof kMagic];
  if (std::fread(magic, 1, sizeof magic, file_) != sizeof magic ||
      !std::equal(magic, magic + sizeof magic, kMagic))
    return Fail(0, PathText(path) + T(" is not a partial count file."));
  offset_ = sizeof magic;
  uint64_t version = 0;
  // Takes five bytes at most, with shifts 0 to 28, so a run of continuation bytes cannot go on for
  // ever.
  for (int shift = 0;; shift += 7) {
    int c = std::fgetc(file_);
    if (c == EOF || shift > 28) return Damaged("its header is cut short");
    ++offset_;
    version |= static_cast<uint64_t>(c & 0x7F) << shift;
    if (!(c & 0x80)) break;
  }
  // Version 1 is version 2 without the count's facts.
  if (version != kPhraseRunFormatVersion && version != 1)
    return Fail(0, PathText(path) + T(" is a partial count file of format version ") +
                       IntegerText(static_cast<long long>(version)) + T("; this program reads version ") +
                       IntegerText(kPhraseRunFormatVersion) + T("."));
  return ReadWords();
}

bool PhraseRunReader::OpenFile() {
  // Opened without waiting, so that a named pipe cannot hold the reader up.
  int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ReadFailed(errno);
  struct stat st;
  // Asks about the open descriptor rather than the path, so the answer and the size concern the
  // very file that is read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Fail(0, PathText(path_) + T(" is not a partial count file."));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // From here on file_ owns the descriptor; only when this call fails must it be closed
  // separately.
  file_ = ::fdopen(fd, "rb");
  if (!file_) {
    int number = errno;
    ::close(fd);
    return ReadFailed(number);
  }
  size_ = static_cast<uint64_t>(st.st_size);
  return true;
}

// `opened` must have been opened with Open itself, because its own words and order are used, and
// it must outlive this reader.
bool PhraseRunReader::OpenAtBlock(const PhraseRunReader& opened, uint64_t offset) {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  path_ = opened.path_;
  failed_ = ended_ = anyRecord_ = false;
  error_ = RunFileError{};
  words_.clear();
  sharedFrom_ = &opened;
  previous_.clear();
  records_ = 0;
  if (!OpenFile()) return false;
  // A different size means the file has changed since `opened` read it, so the offset can no
  // longer be relied on.
  if (size_ != opened.size_ || offset >= size_ || std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0)
    return Damaged("no block of records begins at byte " + std::to_string(offset));
  offset_ = offset;
  if (!ReadBlock()) return false;
  if (kind_ != kRecordsBlock) return Damaged("no block of records begins at byte " + std::to_string(offset));
  firstInBlock_ = true;
  return true;
}

// On success block_ holds the whole payload, kind_ its first byte, and at_ points just past that
// byte.
bool PhraseRunReader::ReadBlock() {
  const uint64_t start = offset_;
  std::string length;
  uint64_t size = 0;
  for (int shift = 0;; shift += 7) {
    int c = std::fgetc(file_);
    if (c == EOF) {
      if (std::ferror(file_)) return ReadFailed(errno);
      return Damaged("it is cut short at byte " + std::to_string(offset_));
    }
    // Nine bytes at most give 63 bits, so the shifts cannot overflow.
    if (shift > 56)
      return Damaged("the length of the block at byte " + std::to_string(start) + " is out of range");
    ++offset_;
    length.push_back(static_cast<char>(c));
    size |= static_cast<uint64_t>(c & 0x7F) << shift;
    if (!(c & 0x80)) break;
  }
  if (size == 0) return Damaged("the block at byte " + std::to_string(start) + " is empty");
  // Checked against what the file holds before anything is set aside for it.
  if (size > size_ - std::min(size_, offset_) || size_ - offset_ - size < 4)
    return Damaged("it is cut short in the block at byte " + std::to_string(start));
  // Comes after the check against the file size, so a damaged length cannot ask for more memory
  // than the file has bytes.
  block_.resize(size);
  unsigned char crc[4];
  if (std::fread(block_.data(), 1, size, file_) != size || std::fread(crc, 1, 4, file_) != 4) {
    if (std::ferror(file_)) return ReadFailed(errno);
    return Damaged("it is cut short in the block at byte " + std::to_string(start));
  }
  offset_ += size + 4;
  uint32_t stored = static_cast<uint32_t>(crc[0]) | static_cast<uint32_t>(crc[1]) << 8 |
                    static_cast<uint32_t>(crc[2]) << 16 | static_cast<uint32_t>(crc[3]) << 24;
  // Uses the length bytes exactly as read, since the writer's checksum covers them in that form.
  if (stored != Crc(length, block_))
    return Damaged("the block at byte " + std::to_string(start) + " fails its checksum");
  kind_ = static_cast<uint8_t>(block_[0]);
  at_ = 1;
  if (kind_ != kWordsBlock && kind_ != kRecordsBlock && kind_ != kEndBlock && kind_ != kFactsBlock)
    return Damaged("the block at byte " + std::to_string(start) + " is of no known kind");
  return true;
}

namespace {

// Decodes a varint of a block's payload; false when the payload ends first
// or the value passes `limit`.
bool TakeVarint(const std::string& block, size_t& at, uint64_t limit, uint64_t& value) {
  value = 0;
  for (int shift = 0; at < block.size() && shift <= 63; shift += 7) {
    uint64_t c = static_cast<unsigned char>(block[at++]);
    // The tenth byte has room for bit 63 alone; any higher bit would be lost in the shift.
    if (shift == 63 && (c & 0x7E)) return false;
    value |= (c & 0x7F) << shift;
    if (!(c & 0x80)) return value <= limit;
  }
  return false;
}

}  // namespace

// Stops at the first block that holds neither facts nor words. That block stays loaded, and Next
// begins with it instead of reading another.
bool PhraseRunReader::ReadWords() {
  for (;;) {
    if (!ReadBlock()) return false;
    if (kind_ == kFactsBlock) {
      if (factsSeen_ || !words_.empty()) return Damaged("its facts are not where they belong");
      factsSeen_ = true;
      facts_ = block_.substr(1);
      at_ = block_.size();
      continue;
    }
    if (kind_ != kWordsBlock) break;
    while (at_ < block_.size()) {
      uint64_t length = 0;
      if (!TakeVarint(block_, at_, block_.size() - at_, length) || length == 0)
        return Damaged("word " + std::to_string(words_.size() + 1) + " is not whole");
      words_.push_back(DecodeUtf8(std::string_view(block_).substr(at_, length)));
      at_ += length;
      // Word ids are 32-bit, so the list must not outgrow them.
      if (words_.size() > std::numeric_limits<uint32_t>::max() - 1) return Damaged("it holds too many words");
    }
  }
  // The order is worked out from the words again rather than stored, so both sides must rank words
  // alike or good records would seem out of order.
  order_.emplace(words_);
  if (order_->repeatedWords()) return Damaged("a word is there twice");
  firstInBlock_ = true;
  return true;
}

bool PhraseRunReader::Next(RunRecord& record) {
  if (failed_ || ended_ || !file_) return false;
  // A loop and not a single test, because a block may hold just its kind byte and no record.
  while (at_ == block_.size() && kind_ == kRecordsBlock) {
    if (!ReadBlock()) return false;
    if (kind_ == kWordsBlock) return Damaged("words follow its records");
    if (kind_ == kFactsBlock) return Damaged("its facts follow its records");
    firstInBlock_ = true;
  }
  if (kind_ == kEndBlock) {
    uint64_t words = 0, records = 0;
    const uint64_t most = std::numeric_limits<uint64_t>::max();
    if (!TakeVarint(block_, at_, most, words) || !TakeVarint(block_, at_, most, records) ||
        at_ != block_.size() || words != this->words().size() || (!sharedFrom_ && records != records_))
      return Damaged("its end does not match its content");
    // The extra read finds bytes added after the size was taken at opening.
    if (offset_ != size_ || std::fgetc(file_) != EOF) return Damaged("bytes follow its end");
    // Lets later calls return false with no error set, which is how a caller tells the end from a
    // failure.
    ended_ = true;
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }

  // Named only when something is wrong: this runs for every record.
  auto where = [&] { return "record " + std::to_string(records_ + 1); };
  auto remaining = [&] { return static_cast<uint64_t>(block_.size() - at_); };
  uint64_t shared = 0, added = 0, frequency = 0, files = 0;
  // At the start of a block the limit is 0, so a record there cannot lean on the block before.
  // Each further id takes at least one byte, which bounds `added`.
  if (!TakeVarint(block_, at_, firstInBlock_ ? 0 : previous_.size(), shared) ||
      !TakeVarint(block_, at_, remaining(), added) || shared + added == 0)
    return Damaged(where() + " has no valid phrase");
  // Copied from previous_ and not from `record`, which the caller may have changed between calls.
  record.words.assign(previous_.begin(), previous_.begin() + static_cast<std::ptrdiff_t>(shared));
  for (uint64_t k = 0; k < added; ++k) {
    uint64_t id = 0;
    // With no words the limit wraps round to the largest value, and the test for an empty list
    // then refuses the id.
    if (!TakeVarint(block_, at_, words().size() - 1, id) || words().empty())
      return Damaged(where() + " names a word the file does not hold");
    record.words.push_back(static_cast<uint32_t>(id));
  }
  const uint64_t most = std::numeric_limits<int32_t>::max();
  if (!TakeVarint(block_, at_, most, frequency) || frequency == 0)
    return Damaged(where() + " has no valid frequency");
  // Every file entry takes at least two bytes.
  if (!TakeVarint(block_, at_, remaining() / 2, files)) return Damaged(where() + " has no valid file list");
  record.frequency = static_cast<int32_t>(frequency);
  record.files.resize(files);
  uint64_t fileNumber = 0;
  for (uint64_t k = 0; k < files; ++k) {
    uint64_t delta = 0, count = 0;
    // Limiting each difference to what is left below `most` keeps the sum within int32_t. A
    // difference of 0 is allowed for the first file only, as later it would repeat a file.
    if (!TakeVarint(block_, at_, most - fileNumber, delta) || (k > 0 && delta == 0) ||
        !TakeVarint(block_, at_, most, count) || count == 0)
      return Damaged(where() + " has no valid file list");
    fileNumber += delta;
    record.files[k] = {static_cast<int32_t>(fileNumber), static_cast<int32_t>(count)};
  }
  // The first `shared` words are the record before's: the order is decided after them.
  if (anyRecord_ && order().Compare(previous_, record.words, shared) >= 0)
    return Damaged(where() + " is out of order");
  previous_ = record.words;
  // Stays set across blocks: a block's first record shares no ids but must still sort after the
  // last record before it.
  anyRecord_ = true;
  firstInBlock_ = false;
  ++records_;
  return true;
}

}  // namespace quenlark
