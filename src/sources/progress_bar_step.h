// Where the within-file progress bar stands while a file is read.
#pragma once

#include <cstdint>

namespace quenlark {

// The rounded share of the file read, in bar steps: the text that
// ProgressBarText draws for `charactersRead` of `fileLength` changes only
// when this number does, so the reader builds the bar's text only then
// rather than for every line.
std::int64_t ProgressBarStep(std::int64_t charactersRead, std::int64_t fileLength);

}  // namespace quenlark
