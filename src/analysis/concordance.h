// The concordance of a phrase: its occurrences as lines of left context,
// phrase and right context, sorted as concordancers sort them, narrowed to
// one file, and written out as tab-separated text.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/phrase_occurrences.h"
#include "base/text.h"

namespace quenlark {

// The orders of the lines: as the text runs, or by the first, second or
// third word to the left of the phrase (counted from the phrase outward) or
// to its right. The words are those of the context split at blanks, compared
// by the report's sorting key of phrases; a line whose context lacks the
// word comes first, and lines of equal words keep their text order.
enum class ConcordanceOrder { kTextOrder, kLeft1, kLeft2, kLeft3, kRight1, kRight2, kRight3 };

// The positions in `found.occurrences` of the lines to show: those of file
// `file` (every file when it is SIZE_MAX), in `order`.
std::vector<size_t> ConcordanceLines(const PhraseOccurrences& found, ConcordanceOrder order,
                                     size_t file = SIZE_MAX);

enum class TextEncoding { kWindows1252, kUtf8 };

// The lines as tab-separated text: file, line, left context, phrase, right
// context (the file empty for the clipboard); CR LF line ends, or "\n" when
// `crLf` is false. Windows-1252 writes "?" for what it cannot hold. No field
// holds a tab or a line end.
std::string ConcordanceTsv(const PhraseOccurrences& found, const std::vector<size_t>& lines,
                           TextEncoding encoding, bool crLf = true);

// Writes the TSV to `path` through a temporary file that replaces it whole;
// false with `error` set when that fails (the file is then as it was).
bool SaveConcordance(const std::filesystem::path& path, const PhraseOccurrences& found,
                     const std::vector<size_t>& lines, TextEncoding encoding, Text& error);

}  // namespace quenlark
