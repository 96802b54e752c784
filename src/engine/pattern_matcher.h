// Matching words against entries of a words-to-ignore list that may be
// patterns: "~" stands for any run of characters, "?" for exactly one, and
// an entry "<" expression ">" is a regular expression (ECMAScript-style
// syntax, case folded, \w \d \b ASCII only) that must occur somewhere in the
// word. Parts of an entry or a text joined by "+" are matched pair by pair.
//
// Expressions are compiled once and kept (the class is a cache); a match is
// bounded by match and depth limits, so no user pattern can hang or crash a
// count: an expression that hits a limit simply does not match.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "base/text.h"

namespace quenlark {

// True and the inner text when `s` is longer than 2 characters and is
// enclosed in "<" and ">"; else false and an empty inner text.
bool StripAngleBrackets(TextView s, Text& inner);

// -1 no match, 0 undecided, 1 match, for one part of an entry that is not in
// angle brackets against one part of the text.
int WildcardPrecheck(TextView textPart, TextView entryPart, char32_t anyRun = U'~',
                     char32_t anyOne = U'?');

class PatternMatcher {
 public:
  PatternMatcher();
  ~PatternMatcher();
  PatternMatcher(const PatternMatcher&) = delete;
  PatternMatcher& operator=(const PatternMatcher&) = delete;

  // True when some entry of entries[first-1 .. first+count-2] (first is
  // 1-based) matches `text`. An invalid expression in angle brackets matches
  // nothing and ends the scan of the list for this text (RegexErrorFlag).
  bool MatchAnyPattern(TextView text, const std::vector<Text>& entries, int32_t first,
                       int32_t count, char32_t anyRun = U'~', char32_t anyOne = U'?',
                       bool caseSignificant = false);
  bool MatchPhrasePattern(TextView text, TextView entry, char32_t anyRun = U'~',
                          char32_t anyOne = U'?', bool caseSignificant = false);
  bool RegexMatches(TextView textPart, TextView entryPart, char32_t anyRun = U'~',
                    char32_t anyOne = U'?', bool caseSignificant = false);
  bool IsValidRegex(TextView expression);

  // Set when the last scan met an entry that is not a valid expression.
  bool RegexErrorFlag = false;

 private:
  struct Compiled;
  const Compiled* Compile(const Text& expression, bool caseSignificant);
  std::unordered_map<Text, std::unique_ptr<Compiled>> cache_[2];
  struct MatchResources;
  std::unique_ptr<MatchResources> resources_;
};

}  // namespace quenlark
