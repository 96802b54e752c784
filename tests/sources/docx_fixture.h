// Builds .docx test fixtures with libzip: a ZIP holding the given entries.
#pragma once

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace quenlark::testing {

inline bool WriteZip(const std::filesystem::path& path,
                     const std::vector<std::pair<std::string, std::string>>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return false;
  for (const auto& [name, data] : entries) {
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(source);
      zip_discard(archive);
      return false;
    }
  }
  return zip_close(archive) == 0;
}

// The document part of a document whose paragraphs hold the given runs.
inline std::string DocumentXml(const std::vector<std::vector<std::string>>& paragraphs) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
  for (const auto& runs : paragraphs) {
    xml += "<w:p>";
    for (const std::string& run : runs) xml += "<w:r><w:t xml:space=\"preserve\">" + run + "</w:t></w:r>";
    xml += "</w:p>";
  }
  return xml + "</w:body></w:document>";
}

inline std::filesystem::path WriteDocx(const std::filesystem::path& path, const std::string& documentXml) {
  WriteZip(path, {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", documentXml}});
  return path;
}

// Makes the ZIP state `statedSize` as the uncompressed size of every entry,
// in the local headers and the central directory, as a hostile file may.
inline void FalsifyStatedSizes(const std::filesystem::path& path, uint32_t statedSize) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  auto put = [&](size_t at) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((statedSize >> (8 * i)) & 0xFF);
  };
  for (size_t at = bytes.find("PK\x03\x04"); at != std::string::npos; at = bytes.find("PK\x03\x04", at + 4))
    put(at + 22);
  for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4))
    put(at + 24);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace quenlark::testing
