/*
 * Checks the formatting of numbers in the C locale, then under an English one. The locale belongs
 * to the whole process, so the last test sets "C" again before it skips or ends, and the other
 * expectations depend on that.
 */
#include "base/number_format.h"

#include <gtest/gtest.h>

#include <clocale>

namespace quenlark {
namespace {

// The tests run in the C locale: no digit grouping, "." as the point.
TEST(NumberFormat, InTheCLocale) {
  EXPECT_EQ(GroupedInteger(1234567), U"1234567");
  EXPECT_EQ(GroupedInteger(-42), U"-42");
  EXPECT_EQ(FixedDecimals(12.5, 2, true), U"12.50");
  EXPECT_EQ(FixedDecimals(0.125, 2, false), U"0.12");  // printf rounds the double
  EXPECT_EQ(FixedDecimals(2.0 / 3.0, 3, false), U"0.667");
  // 1.5 is an exact tie and goes to the even digit, 2, just as 0.125 goes to 0.12.
  EXPECT_EQ(FixedDecimals(1536.0 / 1024.0, 0, true), U"2");
}

TEST(NumberFormat, SignedWithASpace) {
  EXPECT_EQ(SignedWithSpace(5), U" 5");
  EXPECT_EQ(SignedWithSpace(0), U" 0");
  EXPECT_EQ(SignedWithSpace(-3), U"-3");
}

TEST(NumberFormat, FollowsTheUsersLocaleWhenOneIsSet) {
  const char* locales[] = {"en_US.UTF-8", "en_US.utf8", "C.UTF-8"};
  const char* set = nullptr;
  for (const char* name : locales) {
    if ((set = std::setlocale(LC_NUMERIC, name)) && std::string(name).rfind("en_US", 0) == 0) break;
    // C.UTF-8 may be set successfully but groups no digits, so only an en_US name leaves the loop
    // with set non-null.
    set = nullptr;
  }
  if (!set) {
    std::setlocale(LC_NUMERIC, "C");
    GTEST_SKIP() << "no English locale installed";
  }
  EXPECT_EQ(GroupedInteger(1234567), U"1,234,567");
  EXPECT_EQ(FixedDecimals(12345.678, 2, true), U"12,345.68");
  EXPECT_EQ(FixedDecimals(12345.678, 2, false), U"12345.68");
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
}  // namespace quenlark
