#include "analysis/listed_phrase_at.h"

#include "engine/phrase_table.h"

namespace quenlark {
namespace {

constexpr TextView kListSeparator = U", ";

// A phrase has two words at least, so a field without a blank (a rank, a
// frequency, a file count) is never one.
bool IsListedPhrase(TextView candidate, const PhraseTable& table) {
  if (candidate.find(U' ') == TextView::npos) return false;
  const int32_t position = table.Find(candidate);
  return position > 0 && table.Listed(position);
}

// The item of a comma-separated list that the caret at `column` stands in
// or just after.
TextView ListItemAt(TextView line, size_t column) {
  size_t begin = 0;
  for (;;) {
    const size_t comma = line.find(kListSeparator, begin);
    if (comma == TextView::npos) return line.substr(begin);
    if (column <= comma + 1) return line.substr(begin, comma - begin);
    begin = comma + kListSeparator.size();
  }
}

}  // namespace

Text ListedPhraseAt(TextView line, size_t column, const PhraseTable& table) {
  if (line.find(kListSeparator) != TextView::npos) {
    const TextView item = TrimmedBlanksView(ListItemAt(line, column));
    if (IsListedPhrase(item, table)) return Text(item);
  }
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && line[at] == U' ') ++at;
    size_t end = line.find(U"  ", at);
    if (end == TextView::npos) end = line.size();
    const TextView field = TrimmedBlanksView(line.substr(at, end - at));
    if (IsListedPhrase(field, table)) return Text(field);
    at = end;
  }
  return Text();
}

}  // namespace quenlark
