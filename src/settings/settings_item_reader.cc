/*
 * Decodes the whole file once and then walks the text with a single position that every read moves
 * forward. Each read ends at the start of a later line, so the items must be asked for in the
 * order in which they were written. ReadNumber works on a line from NextLine, while ReadCheckValue
 * takes a text from ReadText and passes it through LeadingNumber and ToInt16. A failed conversion
 * has already used up its item, so it cannot be read again.
 */
#include "settings/settings_item_reader.h"

#include <cmath>
#include <limits>

namespace quenlark {
namespace {

bool IsLineEnd(char32_t c) { return c == U'\r' || c == U'\n'; }
bool IsBlankOrTab(char32_t c) { return c == U' ' || c == U'\t'; }
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

Text TrimBlanksAndTabs(TextView text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlankOrTab(text[begin])) ++begin;
  while (end > begin && IsBlankOrTab(text[end - 1])) --end;
  return Text(text.substr(begin, end - begin));
}

// With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
ItemError ToInt16(double value, int16_t& out) {
  // Rounded as the program's integer conversion rounds: halves to even.
  double rounded = std::nearbyint(value);
  // Written as a negated range test so that NaN, for which every comparison is false, is refused
  // too: "0e999" gives 0 times infinity. The test must come before the cast, which is undefined
  // for values out of range.
  if (!(rounded >= std::numeric_limits<int16_t>::min() &&
        rounded <= std::numeric_limits<int16_t>::max()))
    return ItemError::kOverflow;
  out = static_cast<int16_t>(rounded);
  return ItemError::kNone;
}

}  // namespace

Text ItemErrorDescription(ItemError error) {
  switch (error) {
    case ItemError::kNone: return Text();
    case ItemError::kPastEndOfFile: return T("Input past end of file");
    case ItemError::kTypeMismatch: return T("Type mismatch");
    case ItemError::kOverflow: return T("Overflow");
  }
  return Text();
}

SettingsItemReader::SettingsItemReader(std::string_view bytes) : text_(DecodeWindows1252(bytes)) {}

// Moves past one line end at most, so an empty line still counts as an item.
void SettingsItemReader::SkipLineEnd() {
  if (pos_ < text_.size() && text_[pos_] == U'\r') {
    ++pos_;
    if (pos_ < text_.size() && text_[pos_] == U'\n') ++pos_;
  } else if (pos_ < text_.size() && text_[pos_] == U'\n') {
    ++pos_;
  }
}

bool SettingsItemReader::NextLine(Text& line) {
  if (AtEnd()) return false;
  size_t start = pos_;
  while (pos_ < text_.size() && !IsLineEnd(text_[pos_])) ++pos_;
  line.assign(text_, start, pos_ - start);
  SkipLineEnd();
  return true;
}

ItemError SettingsItemReader::ReadText(Text& out) {
  if (AtEnd()) return ItemError::kPastEndOfFile;
  // Looks ahead with its own index: pos_ must still be at the line start if the unquoted branch
  // calls NextLine.
  size_t look = pos_;
  while (look < text_.size() && IsBlankOrTab(text_[look])) ++look;
  if (look >= text_.size() || text_[look] != U'"') {
    Text line;
    NextLine(line);
    out = TrimBlanksAndTabs(line);
    return ItemError::kNone;
  }
  out.clear();
  pos_ = look + 1;
  // Also ends at the end of the file, so a text without a closing quote is returned as far as it
  // goes.
  while (pos_ < text_.size()) {
    char32_t c = text_[pos_];
    if (c == U'"') {
      // A doubled quote is data: "a""b" in the file yields a"b.
      if (pos_ + 1 < text_.size() && text_[pos_ + 1] == U'"') {
        out.push_back(U'"');
        pos_ += 2;
        continue;
      }
      ++pos_;
      break;
    }
    out.push_back(c);
    ++pos_;
  }
  // Whatever follows the closing quote on its line is not part of the item.
  while (pos_ < text_.size() && !IsLineEnd(text_[pos_])) ++pos_;
  SkipLineEnd();
  return ItemError::kNone;
}

ItemError SettingsItemReader::ReadNumber(int16_t& out) {
  Text line;
  if (!NextLine(line)) return ItemError::kPastEndOfFile;
  Text digits = TrimBlanksAndTabs(line);
  size_t i = 0;
  bool negative = false;
  if (i < digits.size() && (digits[i] == U'-' || digits[i] == U'+')) negative = digits[i++] == U'-';
  if (i == digits.size()) return ItemError::kTypeMismatch;
  long long value = 0;
  for (; i < digits.size(); ++i) {
    if (!IsDigit(digits[i])) return ItemError::kTypeMismatch;
    value = value * 10 + (digits[i] - U'0');
    // Stops long digit strings before they overflow the accumulator. The bound lies above the
    // 16-bit range, so no valid number is refused, and leading zeros do no harm. The first problem
    // met decides the error: 999999x is an overflow, not a type mismatch.
    if (value > 100000) return ItemError::kOverflow;
  }
  // The sign is applied before the range test, so -32768 is accepted while 32768 is not.
  if (negative) value = -value;
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
    return ItemError::kOverflow;
  out = static_cast<int16_t>(value);
  return ItemError::kNone;
}

ItemError SettingsItemReader::ReadCheckValue(int16_t& out) {
  Text text;
  ItemError error = ReadText(text);
  if (error != ItemError::kNone) return error;
  return ToInt16(LeadingNumber(text), out);
}

double LeadingNumber(TextView text) {
  size_t i = 0;
  while (i < text.size() && IsBlankOrTab(text[i])) ++i;
  double sign = 1;
  if (i < text.size() && (text[i] == U'-' || text[i] == U'+')) sign = text[i++] == U'-' ? -1 : 1;
  double value = 0;
  bool hasDigits = false;
  for (; i < text.size() && IsDigit(text[i]); ++i, hasDigits = true) value = value * 10 + (text[i] - U'0');
  if (i < text.size() && text[i] == U'.') {
    double scale = 0.1;
    for (++i; i < text.size() && IsDigit(text[i]); ++i, scale /= 10, hasDigits = true)
      value += (text[i] - U'0') * scale;
  }
  // A lone sign or point gives 0, whatever follows it.
  if (!hasDigits) return 0;
  // An exponent counts only when digits follow its letter.
  if (i < text.size() && (text[i] == U'e' || text[i] == U'E' || text[i] == U'd' || text[i] == U'D')) {
    size_t j = i + 1;
    int expSign = 1;
    if (j < text.size() && (text[j] == U'-' || text[j] == U'+')) expSign = text[j++] == U'-' ? -1 : 1;
    int exponent = 0;
    // The value stops growing at four digits, which keeps the int from overflowing, while the
    // remaining digits are still passed over. "1.5e3" gives 1500; "2e" has exponent 0 and stays 2.
    for (; j < text.size() && IsDigit(text[j]); ++j)
      if (exponent < 1000) exponent = exponent * 10 + (text[j] - U'0');
    value *= std::pow(10.0, expSign * exponent);
  }
  return sign * value;
}

}  // namespace quenlark
