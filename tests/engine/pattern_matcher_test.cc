/*
 * Checks how a word is matched against a list of plain, wildcard and expression entries, and how a
 * sorted word list is searched. One matcher serves a whole table of cases, so a case also shows
 * that nothing left over from the cases before it changes the answer. Both calls count list
 * positions from 1, and the search puts its answer in the sign and size of a position.
 */
#include "engine/pattern_matcher.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/word_lookup.h"

namespace quenlark {
namespace {

bool Matches(PatternMatcher& m, const char* text, std::vector<const char*> entries) {
  std::vector<Text> list;
  for (const char* e : entries) list.push_back(T(e));
  return m.MatchAnyPattern(T(text), list, 1, static_cast<int32_t>(list.size()));
}

TEST(MatchAnyPattern, WildcardsAndExpressions) {
  struct Case {
    const char* entry;
    const char* text;
    bool match;
  };
  // In an entry with a wildcard, "~" may stand for nothing ("un~able" takes "unable") and "." for
  // any character, so "e.g~" takes "egg". An entry without wildcards is literal: "3.5" does not
  // take "325". Case is ignored, in expressions between "<" and ">" too.
  const Case kCases[] = {
      {"~", "anything", true},     {"~", "", false},           {"?", "a", true},
      {"?", "an", false},          {"??", "an", true},         {"??", "a", false},
      {"??", "and", false},        {"un~able", "unable", true}, {"un~able", "unbelievable", true},
      {"the~", "theatre", true},   {"?he", "she", true},       {"e.g~", "egg", true},
      {"e.g~", "e.g.", true},      {"3.5", "3.5", true},       {"3.5", "325", false},
      {"x(y", "x(y", true},        {"x(y~", "x(y", false},     {"<^un>", "under", true},
      {"<^un>", "unable", true},   {"<ing$>", "running", true}, {"<ing$>", "ingot", false},
      {"new+york", "new", false},  {"THE", "the", true},       {"<^\\w+$>", "noir", true},
      {"<^\\w+$>", "caf\u00E9", false}, {"<\\bcat>", "cat", true}, {"<[A-Z]+>", "abc", true},
      {"<\\s+>", "word", false},   {"a~?", "ab", true},        {"a~?", "a", false},
      {"<>", "<>", true},
  };
  PatternMatcher m;
  for (const Case& c : kCases) EXPECT_EQ(Matches(m, c.text, {c.entry}), c.match) << c.entry << " " << c.text;
}

// Entries are tried from the front, so "abc" behind the broken expression is not reached, while
// "abc" before it has matched already.
TEST(MatchAnyPattern, InvalidExpressionEndsTheList) {
  PatternMatcher m;
  EXPECT_FALSE(Matches(m, "abc", {"<[a-z>", "abc"}));
  EXPECT_TRUE(m.RegexErrorFlag);
  EXPECT_TRUE(Matches(m, "abc", {"abc", "<[a-z>"}));
  EXPECT_FALSE(m.IsValidRegex(T("(")));
  EXPECT_TRUE(m.IsValidRegex(T("a|b")));
}

TEST(MatchAnyPattern, HugeWordAgainstEveryKindOfEntryIsQuick) {
  PatternMatcher m;
  Text huge(65000, U'a');
  const char* entries[] = {"~", "?", "a~a", "a~?~b", "~a~a~a~a~a~b", "<^(a+)+$>",
                           "<(a|aa)*c>", "<(?:a*)*b>", "<(a*)*\\1b>", "<^(\\w+\\s?)*$x>", "<a{1,65000}b>"};
  auto start = std::chrono::steady_clock::now();
  // Expressions like "(a+)+" can make a backtracking search try exponentially many splits. The
  // limit is on the sum over all entries; their results are not looked at.
  for (const char* e : entries) {
    std::vector<Text> list{T(e)};
    (void)m.MatchAnyPattern(huge, list, 1, 1);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 2.0);
  // A long word still has to match, so the speed cannot come from refusing it outright.
  std::vector<Text> any{T("~")};
  EXPECT_TRUE(m.MatchAnyPattern(huge, any, 1, 1));
}

TEST(BinarySearchWord, FoundAndInsertionPositions) {
  std::vector<Text> list{T("and"), T("of"), T("the")};
  struct Case {
    const char* key;
    bool found;
    int32_t position;
  };
  // A word not found gives minus the position where it would go: "or" belongs before "the", the
  // third entry, hence -3, and "zoo" after the last, hence -4.
  const Case kCases[] = {{"of", true, 2},   {"or", false, -3}, {"and", true, 1}, {"the", true, 3},
                         {"a", false, -1},  {"zoo", false, -4}, {"b", false, -2}};
  for (const Case& c : kCases) {
    WordSearchResult r = BinarySearchWord(T(c.key), list, 3, 1);
    EXPECT_EQ(r.found, c.found) << c.key;
    EXPECT_EQ(r.position, c.position) << c.key;
  }
  EXPECT_EQ(BinarySearchWord(T("x"), list, 0, 1).position, -1);
}

}  // namespace
}  // namespace quenlark
