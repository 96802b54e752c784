// Reading a words-to-ignore file into the sorted list the count looks words
// up in. The file is read with the count's own scanner and phrase table in
// their word-list mode, so a file's words are split exactly as words are
// split in counts, except that every extra character and the wildcards "~"
// and "?" may stand inside words, no word is too long, "/* */" and "//"
// comments are skipped and case is folded. Reading empties the phrase table:
// the last count's results can no longer be listed again.
#pragma once

#include <functional>

#include "engine/count_engine.h"
#include "wordlists/words_file_list.h"

namespace quenlark {

// What the main window does around a reading: its count button shows the
// stop caption and its other controls are disabled while the file is read.
// Either hook may be empty.
struct ReadingHooks {
  std::function<void()> beginReading;
  std::function<void()> endReading;
};

enum class ReadWordsResult {
  kRead,     // the file's words are now the words to ignore
  kRefused,  // the file is not a readable text file (already reported); nothing changed
  kStopped,  // the user stopped the reading: the file has left the list and
             // no file words are in force
};

// Reads the selected file of `list` into engine.ignoreLists.
ReadWordsResult ReadWords(CountEngine& engine, WordsFileList& list, const ReadingHooks& hooks = {});

// The main window's four result labels are hidden and the word counter is
// emptied (after a reading has shown its progress there).
void ConcealNumWords(CountEngine& engine);

}  // namespace quenlark
