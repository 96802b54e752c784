// The check a file passes before it is read as a list of words to ignore.
#pragma once

#include <cstdint>

#include "base/text.h"
#include "engine/front_end.h"
#include "engine/output_box.h"

namespace quenlark {

// Empties the output box, then classifies the file allowing no anomalous
// character at all. True for a text file: `utf8` and `lineEndType` then tell
// how to read it (TextFile::ReadNextLine). Otherwise shows why it cannot be
// read ("Fatal error" or "Not a text file") and returns false.
bool CheckTextFileForWords(const Text& path, bool& utf8, std::int16_t& lineEndType, OutputBox& output,
                           FrontEnd& frontEnd);

}  // namespace quenlark
