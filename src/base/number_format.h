// Number texts as the program shows them. Digit grouping and the decimal
// point follow the user's locale (LC_NUMERIC); in the C locale there is no
// grouping and the point is ".".
#pragma once

#include "base/text.h"

namespace quenlark {

// A whole number with digit grouping: "1,234,567" in an English locale.
Text GroupedInteger(long long value);

// A number with a fixed count of decimals, rounded as printf rounds the
// double, with the locale's decimal point and, when asked, digit grouping.
Text FixedDecimals(double value, int decimals, bool grouping);

// A signed decimal "written with a space": a blank in the sign position for
// numbers that are not negative (" 5"), the minus sign otherwise ("-5").
Text SignedWithSpace(long long value);

}  // namespace quenlark
