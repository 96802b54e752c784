#include "analysis/concordance.h"

#include <algorithm>

#include "engine/character_rules.h"
#include "settings/replace_file.h"

namespace quenlark {
namespace {

// The words of a context, split at blanks.
std::vector<TextView> ContextWords(TextView context) {
  std::vector<TextView> words;
  size_t start = 0;
  while (start < context.size()) {
    if (context[start] == U' ') {
      ++start;
      continue;
    }
    size_t end = context.find(U' ', start);
    if (end == TextView::npos) end = context.size();
    words.push_back(context.substr(start, end - start));
    start = end;
  }
  return words;
}

// The word a line sorts by: the `rank`th word (1 = nearest) to the left or
// to the right of the phrase, as the report's phrase key folds it.
struct LineKey {
  bool missing = true;  // the context holds fewer words: such lines come first
  Text key;
};

LineKey KeyOf(const Occurrence& o, bool left, size_t rank) {
  std::vector<TextView> words = ContextWords(left ? o.left : o.right);
  LineKey k;
  if (words.size() < rank) return k;
  k.missing = false;
  k.key = SortKeyOf(left ? words[words.size() - rank] : words[rank - 1]);
  return k;
}

// A field of a row never holds the row's separators: a file's path may
// hold a tab or a line end, which becomes a blank.
Text Field(TextView text) {
  Text field(text);
  for (char32_t& c : field)
    if (c == U'\t' || c == U'\r' || c == U'\n') c = U' ';
  return field;
}

}  // namespace

std::vector<size_t> ConcordanceLines(const PhraseOccurrences& found, ConcordanceOrder order, size_t file) {
  std::vector<size_t> lines;
  for (size_t i = 0; i < found.occurrences.size(); ++i)
    if (file == SIZE_MAX || found.occurrences[i].file == file) lines.push_back(i);
  if (order == ConcordanceOrder::kTextOrder) return lines;

  const bool left = order == ConcordanceOrder::kLeft1 || order == ConcordanceOrder::kLeft2 ||
                    order == ConcordanceOrder::kLeft3;
  size_t rank = 1;
  if (order == ConcordanceOrder::kLeft2 || order == ConcordanceOrder::kRight2) rank = 2;
  if (order == ConcordanceOrder::kLeft3 || order == ConcordanceOrder::kRight3) rank = 3;

  // The keys are made once, not at every comparison; the lines are in text
  // order, which a stable sort keeps among equal keys.
  std::vector<LineKey> keys;
  keys.reserve(lines.size());
  for (size_t i : lines) keys.push_back(KeyOf(found.occurrences[i], left, rank));
  std::vector<size_t> byKey(lines.size());
  for (size_t k = 0; k < byKey.size(); ++k) byKey[k] = k;
  std::stable_sort(byKey.begin(), byKey.end(), [&keys](size_t a, size_t b) {
    if (keys[a].missing != keys[b].missing) return keys[a].missing;
    return keys[a].key < keys[b].key;
  });
  std::vector<size_t> sorted;
  sorted.reserve(lines.size());
  for (size_t k : byKey) sorted.push_back(lines[k]);
  return sorted;
}

std::string ConcordanceTsv(const PhraseOccurrences& found, const std::vector<size_t>& lines, TextEncoding encoding,
                           bool crLf) {
  std::string bytes;
  for (size_t i : lines) {
    const Occurrence& o = found.occurrences[i];
    const Text path = o.file < found.files.size() ? found.files[o.file].path : Text();
    Text row = Field(path) + U'\t' + IntegerText(o.line) + U'\t' + Field(o.left) + U'\t' + Field(o.phrase) + U'\t' +
               Field(o.right);
    row += crLf ? kLineBreak : Text(U"\n");
    bytes += encoding == TextEncoding::kUtf8 ? EncodeUtf8(row) : EncodeWindows1252(row);
  }
  return bytes;
}

bool SaveConcordance(const std::filesystem::path& path, const PhraseOccurrences& found,
                     const std::vector<size_t>& lines, TextEncoding encoding, Text& error) {
  error = ReplaceFileWhole(path, ConcordanceTsv(found, lines, encoding));
  return error.empty();
}

}  // namespace quenlark
