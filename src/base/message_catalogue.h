// The message catalogue: the numbered interface texts of the program, read
// once at start-up from the file "zova.dat" in the program's folder.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "base/text.h"

namespace quenlark {

inline constexpr int kMaxCatalogueTextLength = 1024;
inline constexpr const char* kProgramTextFileName = "zova.dat";

// Load results below 1 (see LoadProgramText for their messages).
enum CatalogueError : int {
  kCatalogueNoText = 0,
  kCatalogueCannotOpen = -1,
  kCatalogueTooMuchText = -3,
  kCatalogueTextNotRecovered = -4,
  kCatalogueFileEmpty = -6,
  kCatalogueReadError = -7,
};
// Codes that name a line: base minus the 1-based line number.
inline constexpr int kCatalogueMissingStringBase = -500;   // -501 .. -1000
inline constexpr int kCatalogueStringTooLongBase = -1000;  // -1001 .. -1500
inline constexpr int kCatalogueDuplicateBase = -1500;      // below -1500

class MessageCatalogue {
 public:
  // Reads the catalogue file. Returns the number of texts loaded (> 0), or
  // one of the error codes above; after an error the catalogue is empty.
  int Load(const std::filesystem::path& path);

  // Text number n; empty when there is none or when it is exactly "~".
  Text Get(int n) const;

  int size() const { return static_cast<int>(texts_.size()); }

 private:
  std::map<int, Text> texts_;
};

// The message for a load result below 1, as the start-up message box shows
// it; `path` is the catalogue's path, named in the cannot-open message.
Text CatalogueFailureMessage(int code, const Text& path);

// Builds the catalogue's path from the program folder and loads it. On
// success returns true; otherwise `failureMessage` holds the message that
// start-up shows (critical icon, empty title) before the program ends.
bool LoadProgramText(MessageCatalogue& catalogue, const std::filesystem::path& programFolder,
                     Text& failureMessage);

}  // namespace quenlark
