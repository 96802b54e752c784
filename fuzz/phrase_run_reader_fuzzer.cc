// A partial count file through its reader and, merged with itself, through
// the merge. What the reader accepts must be a run the writer takes again
// and reads back the same. The first byte's lowest bit asks for every
// block's checksum to be made right before reading, so that the fuzzer
// reaches the decoding of the blocks' content rather than stopping at the
// checksums.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/phrase_run_file.h"
#include "engine/phrase_run_merge.h"
#include "fuzz/fuzz_support.h"

using namespace quenlark;

namespace {

// Walks the blocks after the magic and the version and writes each one's
// checksum, as far as the framing holds together.
void MakeChecksumsRight(std::string& run) {
  size_t at = 8;
  while (at < run.size() && (run[at] & 0x80)) ++at;
  ++at;
  while (at < run.size()) {
    size_t start = at;
    uint64_t length = 0;
    for (int shift = 0; at < run.size() && shift < 63; shift += 7) {
      uint8_t c = static_cast<uint8_t>(run[at++]);
      length |= static_cast<uint64_t>(c & 0x7F) << shift;
      if (!(c & 0x80)) break;
    }
    if (length > run.size() || run.size() - at < length + 4) return;
    at += length;
    uLong crc = crc32_z(0L, reinterpret_cast<const Bytef*>(run.data() + start), at - start);
    for (int b = 0; b < 4; ++b) run[at++] = static_cast<char>((crc >> (8 * b)) & 0xFF);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Choices choices(data, size);
  fuzz::Choices::Flags flags = choices.FlagByte();
  std::string bytes(choices.Rest());
  if (flags[0]) MakeChecksumsRight(bytes);
  std::filesystem::path path = fuzz::WriteScratchFile("run", bytes);
  PhraseRunReader reader;
  std::vector<RunRecord> records;
  if (reader.Open(path)) {
    RunRecord record;
    while (reader.Next(record)) records.push_back(record);
  }
  if (reader.failed()) return 0;

  std::filesystem::path again = fuzz::ScratchFolder() / "again";
  std::filesystem::remove(again);
  PhraseRunWriter writer;
  bool written = writer.Open(again, reader.words(), reader.facts());
  for (const RunRecord& record : records) written = written && writer.Add(record);
  if (!written || !writer.Finish()) std::abort();
  PhraseRunReader back;
  if (!back.Open(again) || back.words() != reader.words() || back.facts() != reader.facts()) std::abort();
  RunRecord record;
  for (const RunRecord& expected : records)
    if (!back.Next(record) || !(record == expected)) std::abort();
  if (back.Next(record) || back.failed()) std::abort();

  PhraseRunMerge merge;
  if (!merge.Open({path, again})) std::abort();
  size_t merged = 0;
  while (merge.Next(record)) ++merged;
  if (merge.failed() || merged != records.size()) std::abort();
  return 0;
}
