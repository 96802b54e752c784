// A .docx through extraction: the document part is unzipped into a
// temporary folder, its text runs are extracted and written to a text file,
// and the folder is removed. The first byte chooses whether the rest is the
// whole file (arbitrary ZIP bytes) or the document part of a valid ZIP
// (stored or deflated, beside other entries).
#include <zip.h>

#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "sources/docx_document.h"
#include "sources/path_utilities.h"

using namespace quenlark;

namespace {

// A ZIP holding the given document part, written with libzip.
bool WriteDocx(const std::filesystem::path& path, std::string_view part, bool stored, bool extraEntry) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return false;
  static const char kTypes[] = "<Types/>";
  auto add = [&](const char* name, const void* bytes, size_t length) {
    zip_source_t* source = zip_source_buffer(archive, bytes, length, 0);
    if (!source) return false;
    zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      return false;
    }
    if (stored) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    return true;
  };
  bool ok = add("[Content_Types].xml", kTypes, sizeof kTypes - 1) && add(kDocumentPartName, part.data(), part.size()) &&
            (!extraEntry || add("word/styles.xml", part.data(), part.size() / 2));
  if (!ok) {
    zip_discard(archive);
    return false;
  }
  return zip_close(archive) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Choices choices(data, size);
  fuzz::Choices::Flags flags = choices.FlagByte();
  std::string_view rest = choices.Rest();
  SilentFrontEnd frontEnd;

  std::filesystem::path path = fuzz::ScratchFolder() / "input.docx";
  if (flags[0]) {
    fuzz::WriteScratchFile("input.docx", rest);
  } else {
    if (!WriteDocx(path, rest, flags[1], flags[2])) return 0;
    // The text runs of the part straight from memory, as well.
    std::int32_t total = 0;
    TextRunHooks hooks;
    hooks.stopRequested = [] { return false; };
    hooks.stopFlag = [] { return false; };
    hooks.showProgress = [](const Text&) {};
    hooks.yield = [] {};
    ExtractTextRuns(DecodeWindows1252(rest), total, hooks);
  }

  Text input = PathToText(path);
  IsDocxFile(input);
  DocxState docx;
  std::int32_t partSize = PrepareDocx(input, kDocxTempPrefix, true, docx, frontEnd);
  if (partSize >= 0) {
    Text xml;
    TextRunHooks hooks;
    hooks.stopRequested = [] { return false; };
    hooks.stopFlag = [] { return false; };
    hooks.showProgress = [](const Text&) {};
    hooks.yield = [] {};
    Text failure = ExtractDocxText(docx, xml, partSize, hooks, frontEnd);
    if (failure.empty() && !docx.DocxLines.empty()) {
      WriteLinesToFile(docx.DocxTempFolder + U"document.txt", docx.DocxLines, 0, docx.DocxLines.size() - 1,
                       flags[3]);
    }
  }
  DeleteTempFolder(docx);
  return 0;
}
