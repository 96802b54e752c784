/*
 * Maps an entry number of the language list to its caption and file name, and a file name back to
 * its number. Both directions use one table, in which a row's position is its entry number.
 */
#include "wordlists/common_words.h"

#include <array>

namespace quenlark {
namespace {

struct LanguageEntry {
  const char* caption;
  const char* fileName;
};

// The row order must agree with kEnglish, kAllSixLanguages and kNoLanguageSelected. Raising
// kNumLanguageEntries without adding a row would leave null pointers in the last one.
constexpr std::array<LanguageEntry, kNumLanguageEntries> kLanguages = {{
    {"English", "cwds_en.txt"},
    {"German", "cwds_de.txt"},
    {"Spanish", "cwds_es.txt"},
    {"Portuguese", "cwds_pt.txt"},
    {"Italian", "cwds_it.txt"},
    {"French", "cwds_fr.txt"},
    {"All six languages", "cwds_en_de_es_pt_it_fr.txt"},
    {"[No language selected]", ""},
}};

bool InList(int index) { return index >= 0 && index < kNumLanguageEntries; }

}  // namespace

Text LanguageCaption(int index) { return InList(index) ? T(kLanguages[index].caption) : Text(); }

Text LanguageNameInQuestion(int index) {
  if (index == kAllSixLanguages) return T("all six languages");
  return LanguageCaption(index);
}

Text CommonWordsFileName(int index) {
  return InList(index) ? T(kLanguages[index].fileName) : Text();
}

int LanguageIndexOfFile(const Text& bareFileName) {
  for (int i = 0; i < kNoLanguageSelected; ++i) {
    if (bareFileName == T(kLanguages[i].fileName)) return i;
  }
  return kNoLanguageSelected;
}

}  // namespace quenlark
