// File sizes as the count command and the file and folder listings show
// them.
#pragma once

#include <cstdint>

#include "base/text.h"

namespace quenlark {

// The file's length in bytes, or with `kilobytes` the length divided by 1024
// and rounded to the nearest whole number (halves to even). A length beyond
// a signed 32-bit number gives 2147483647; an error gives the negated system
// error number.
std::int32_t FileSizeInUnits(const Text& path, bool kilobytes);

// "0 bytes", "<n> bytes" below 1024, else the size in Kb, Mb or Gb (dividing
// by 1024 at most three times) with `decimals` decimals and digit grouping.
Text FormatSize(std::int64_t bytes, int decimals);
// FormatSize of an existing file's length; empty for an empty or missing path.
Text FormatFileSize(const Text& path, int decimals);

// The captions of the size labels beside the input box: "Filesize: " for the
// file (lblFilesize) and "Text: " for the text taken out of a document
// (lblXMLsize), followed by the size in bytes, Kb or Mb.
Text FileSizeCaption(std::int64_t bytes);
Text TextSizeCaption(std::int64_t characters);

}  // namespace quenlark
