#include "base/number_format.h"

#include <climits>
#include <clocale>
#include <cstdio>
#include <string>

namespace quenlark {
namespace {

struct NumericLocale {
  Text decimalPoint;
  Text thousandsSeparator;
  std::string grouping;  // as localeconv() gives it
};

NumericLocale CurrentNumericLocale() {
  const std::lconv* lc = std::localeconv();
  NumericLocale locale;
  locale.decimalPoint = DecodeUtf8(lc->decimal_point && *lc->decimal_point ? lc->decimal_point : ".");
  locale.thousandsSeparator = DecodeUtf8(lc->thousands_sep ? lc->thousands_sep : "");
  locale.grouping = lc->grouping ? lc->grouping : "";
  return locale;
}

// Inserts the separator into a run of digits, from the right, in the sizes
// the locale's grouping string names (the last size repeats).
Text GroupDigits(const std::string& digits, const NumericLocale& locale) {
  if (locale.thousandsSeparator.empty() || locale.grouping.empty() || locale.grouping[0] <= 0)
    return Text(digits.begin(), digits.end());
  Text out;
  size_t groupIndex = 0;
  int groupSize = locale.grouping[0];
  int inGroup = 0;
  for (size_t i = digits.size(); i-- > 0;) {
    if (inGroup == groupSize && groupSize > 0) {
      out.insert(out.begin(), locale.thousandsSeparator.begin(), locale.thousandsSeparator.end());
      inGroup = 0;
      if (groupIndex + 1 < locale.grouping.size()) {
        ++groupIndex;
        char next = locale.grouping[groupIndex];
        if (next == CHAR_MAX) groupSize = 0;  // no further grouping
        else if (next > 0) groupSize = next;
      }
    }
    out.insert(out.begin(), static_cast<char32_t>(digits[i]));
    ++inGroup;
  }
  return out;
}

}  // namespace

Text GroupedInteger(long long value) {
  NumericLocale locale = CurrentNumericLocale();
  std::string digits = std::to_string(value);
  bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
  Text out = GroupDigits(digits, locale);
  if (negative) out.insert(out.begin(), U'-');
  return out;
}

Text FixedDecimals(double value, int decimals, bool grouping) {
  NumericLocale locale = CurrentNumericLocale();
  char buffer[512];
  // The C library rounds and writes the locale's point; split the text at
  // the first character that is neither a digit nor the sign.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  size_t intEnd = 0;
  while (intEnd < text.size() && text[intEnd] >= '0' && text[intEnd] <= '9') ++intEnd;
  std::string intPart = text.substr(0, intEnd);
  size_t fracStart = intEnd;
  while (fracStart < text.size() && !(text[fracStart] >= '0' && text[fracStart] <= '9')) ++fracStart;
  std::string fracPart = text.substr(fracStart);
  Text out = grouping ? GroupDigits(intPart, locale) : Text(intPart.begin(), intPart.end());
  if (!fracPart.empty()) {
    out += locale.decimalPoint;
    out.append(fracPart.begin(), fracPart.end());
  }
  if (negative) out.insert(out.begin(), U'-');
  return out;
}

Text SignedWithSpace(long long value) {
  Text digits = IntegerText(value);
  if (value >= 0) digits.insert(digits.begin(), U' ');
  return digits;
}

}  // namespace quenlark
