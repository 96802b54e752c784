// The common-word files that ship beside the program, one per entry of the
// settings window's language list (English ... French, all six languages),
// and the list's last entry that selects none.
#pragma once

#include "base/text.h"

namespace quenlark {

inline constexpr int kNumLanguageEntries = 8;
inline constexpr int kAllSixLanguages = 6;
inline constexpr int kNoLanguageSelected = 7;

// The English file, which start-up offers and falls back to.
inline constexpr int kEnglish = 0;

// The language list's caption of entry `index` ("English" ... "All six
// languages", "[No language selected]"); empty outside 0 to 7.
Text LanguageCaption(int index);

// The language's name inside the question "Load common words file for ...?":
// the caption, but "all six languages" in lower case for entry 6.
Text LanguageNameInQuestion(int index);

// The bare file name of entry `index` ("cwds_en.txt" ...); empty for entry 7
// and outside the list.
Text CommonWordsFileName(int index);

// The entry whose file is exactly `bareFileName` (no folder, case
// significant), or kNoLanguageSelected for any other name.
int LanguageIndexOfFile(const Text& bareFileName);

}  // namespace quenlark
