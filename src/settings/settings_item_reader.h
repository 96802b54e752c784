// Reads the items of a settings file or the state file one at a time, in the
// three forms the file uses: texts, numbers and check values.
//
// The file is Windows-1252 text with one item per line. Line ends may be
// CR LF (as the program writes them), LF or CR alone, so that files edited by
// hand on any system still load. A quoted text runs to its closing quote,
// across line ends if need be; "" inside it stands for one double quote.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/text.h"

namespace quenlark {

// Why an item could not be read. Each has the description that the load
// command's message shows.
enum class ItemError {
  kNone,
  kPastEndOfFile,  // "Input past end of file": the file holds fewer items
  kTypeMismatch,   // a number item that is not a decimal integer
  kOverflow,       // a number outside the 16-bit range
};

// The description of an error, in the program's wording.
Text ItemErrorDescription(ItemError error);

class SettingsItemReader {
 public:
  // `bytes` is the whole content of the file; it must outlive the reader.
  explicit SettingsItemReader(std::string_view bytes);

  // A text item: the text between the double quotes, with "" read as one
  // quote. A line without an opening quote is taken whole, trimmed of blanks.
  ItemError ReadText(Text& out);

  // A number item: a decimal integer, optionally signed and surrounded by
  // blanks, within the 16-bit range.
  ItemError ReadNumber(int16_t& out);

  // A check value: the line read as text, then its leading number taken
  // (0 when it has none) and rounded to a 16-bit integer, halves to even.
  ItemError ReadCheckValue(int16_t& out);

  // True when every character of the file has been read.
  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  // The rest of the current line, without its line end; moves past the line
  // end. False at the end of the file.
  bool NextLine(Text& line);
  void SkipLineEnd();

  Text text_;
  size_t pos_ = 0;
};

// The leading number of a text, as the check values are converted: blanks
// and tabs first are skipped; then an optional sign, digits, an optional
// fraction and an optional exponent. Returns 0 when the text starts with no
// number.
double LeadingNumber(TextView text);

}  // namespace quenlark
