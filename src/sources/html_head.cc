/*
 * Reads lines until the head's closing tag and returns the rest of that line, raising `utf8`, but
 * never clearing it, if a charset declaration turns up.
 */
#include "sources/html_head.h"

namespace quenlark {

Text SkipHtmlHead(const Text& firstLine, TextFile& file, int lineEndType, bool& utf8) {
  Text line = firstLine;
  for (;;) {
    Text upper = ToUpper(line);
    if (!utf8 && (upper.find(U"CHARSET=UTF-8") != Text::npos ||
                  upper.find(U"CHARSET=\"UTF-8\"") != Text::npos))
      utf8 = true;
    size_t end = upper.find(U"</HEAD>");
    // "</HEAD>" has 7 characters.
    if (end != Text::npos) return line.substr(end + 7);
    if (file.LinesAtEnd(lineEndType) || !file.ReadNextLine(lineEndType, line)) return Text();
  }
}

}  // namespace quenlark
