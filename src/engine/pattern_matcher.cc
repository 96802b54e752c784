/*
 * Decides whether a text matches an entry of a list by trying cheap comparisons first and PCRE2
 * only for what they leave open. MatchAnyPattern lower-cases both sides and walks the list;
 * MatchPhrasePattern splits text and entry at "+" and takes the parts in pairs. Plain parts pass
 * through WildcardPrecheck, and undecided or bracketed ones reach RegexMatches. The compiled
 * expressions, the match resources and RegexErrorFlag are shared by all calls on one matcher, so
 * two threads must not use the same matcher at once.
 */
#include "engine/pattern_matcher.h"

// Must stand before the include: it selects the PCRE2 functions whose code units are as wide as
// char32_t, which the casts to PCRE2_SPTR below rely on.
#define PCRE2_CODE_UNIT_WIDTH 32
#include <pcre2.h>

#include "engine/character_rules.h"

namespace quenlark {

namespace {

// Bounds on one match: backtracking steps, nesting depth and heap (KiB).
// A pattern that reaches one of them does not match.
constexpr uint32_t kMatchLimit = 200000;
constexpr uint32_t kDepthLimit = 2000;
constexpr uint32_t kHeapLimitKiB = 16 * 1024;

// Counts the "+" separators, leaving out one at the very first or last
// position; with `brackets`, a "+" inside "<" ... ">" is not a separator.
int CountSeparators(TextView s, bool brackets) {
  int n = 0;
  bool inside = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (brackets && c == U'<') inside = true;
    if (brackets && c == U'>') inside = false;
    if (c == U'+' && !inside && i != 0 && i + 1 != s.size()) ++n;
  }
  return n;
}

// Starts with one part, so an empty text gives one empty part. With `brackets`, "a+<b+c>" gives
// "a" and "<b+c>"; without, it gives "a", "<b" and "c>".
std::vector<Text> SplitParts(TextView s, bool brackets) {
  std::vector<Text> parts(1);
  bool inside = false;
  for (char32_t c : s) {
    if (brackets && c == U'<') inside = true;
    if (brackets && c == U'>') inside = false;
    if (c == U'+' && !inside) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// "a~~b" becomes "a~b". Repeated `anyOne` characters stay, since each stands for a character of
// its own.
Text CollapseRuns(TextView entry, char32_t anyRun) {
  Text out;
  for (char32_t c : entry) {
    if (c == anyRun && !out.empty() && out.back() == anyRun) continue;
    out += c;
  }
  return out;
}

}  // namespace

struct PatternMatcher::Compiled {
  pcre2_code* code = nullptr;
  ~Compiled() {
    if (code != nullptr) pcre2_code_free(code);
  }
};

struct PatternMatcher::MatchResources {
  pcre2_match_context* context = nullptr;
  pcre2_jit_stack* jitStack = nullptr;
  pcre2_match_data* data = nullptr;
  MatchResources() {
    context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(context, kMatchLimit);
    pcre2_set_depth_limit(context, kDepthLimit);
    pcre2_set_heap_limit(context, kHeapLimitKiB);
    // JIT code ignores the depth and heap limits; its memory is bounded by this stack, which grows
    // from 32 KiB to at most 1 MiB. Running out of it is a negative result, thus no match.
    jitStack = pcre2_jit_stack_create(32 * 1024, 1024 * 1024, nullptr);
    if (jitStack != nullptr) pcre2_jit_stack_assign(context, nullptr, jitStack);
    // One pair of offsets is enough, as only the return code is read. An expression that captures
    // groups then returns 0 on a match, which is why the callers test for rc >= 0 and not rc > 0.
    data = pcre2_match_data_create(1, nullptr);
  }
  ~MatchResources() {
    pcre2_match_data_free(data);
    if (jitStack != nullptr) pcre2_jit_stack_free(jitStack);
    pcre2_match_context_free(context);
  }
};

PatternMatcher::PatternMatcher() : resources_(std::make_unique<MatchResources>()) {}
// Defined here, where Compiled and MatchResources are complete, as the unique_ptr members need
// that to delete them.
PatternMatcher::~PatternMatcher() = default;

bool StripAngleBrackets(TextView s, Text& inner) {
  if (s.size() > 2 && s.front() == U'<' && s.back() == U'>') {
    inner = Text(s.substr(1, s.size() - 2));
    return true;
  }
  inner.clear();
  return false;
}

int WildcardPrecheck(TextView textPart, TextView entryPart, char32_t anyRun, char32_t anyOne) {
  Text entry = CollapseRuns(entryPart, anyRun);
  if (entry.empty() || textPart.empty()) return -1;
  // A text part that itself holds a wildcard character is refused by every plain entry part, even
  // a lone "~".
  if (textPart.find(anyRun) != TextView::npos || textPart.find(anyOne) != TextView::npos)
    return -1;
  Text runThenOne{anyRun, anyOne};
  if (entry.find(runThenOne) != Text::npos) return 0;
  if (entry.size() == 1 && entry[0] == anyRun) return 1;
  // A longer text is not refused here: "ab" against "?" falls through to 0, and the expression
  // "^.$" then rejects it.
  if (entry.size() == 1 && entry[0] == anyOne && textPart.size() == 1) return 1;
  if (entry.find(anyRun) == Text::npos && entry.find(anyOne) == Text::npos)
    return entry == textPart ? 1 : -1;
  return 0;
}

// The pointer returned belongs to the cache and stays good as the cache grows, since a rehash
// moves only the unique_ptr. Case folding is fixed when an expression is compiled, hence one cache
// for each setting.
const PatternMatcher::Compiled* PatternMatcher::Compile(const Text& expression,
                                                        bool caseSignificant) {
  auto& cache = cache_[caseSignificant ? 1 : 0];
  auto it = cache.find(expression);
  if (it != cache.end()) return it->second.get();
  auto compiled = std::make_unique<Compiled>();
  // ECMAScript-like behaviour: "$" only at the very end, "[]" and "[^]" as
  // in JavaScript, unset back references match the empty string, \u escapes.
  uint32_t options = PCRE2_UTF | PCRE2_DOLLAR_ENDONLY | PCRE2_ALLOW_EMPTY_CLASS |
                     PCRE2_MATCH_UNSET_BACKREF | PCRE2_ALT_BSUX | PCRE2_NEVER_BACKSLASH_C;
  if (!caseSignificant) options |= PCRE2_CASELESS;
  int error = 0;
  PCRE2_SIZE offset = 0;
  compiled->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression.data()),
                                 expression.size(), options, &error, &offset, nullptr);
  // The result can be ignored: without JIT code, pcre2_match falls back to its interpreter.
  if (compiled->code != nullptr) pcre2_jit_compile(compiled->code, PCRE2_JIT_COMPLETE);
  const Compiled* result = compiled->code != nullptr ? compiled.get() : nullptr;
  cache.emplace(expression, std::move(compiled));
  return result;
}

// Compiling is not enough: a trial match on "X" must also end in a match or a plain mismatch, so
// an expression that hits a limit there counts as invalid.
bool PatternMatcher::IsValidRegex(TextView expression) {
  const Compiled* compiled = Compile(Text(expression), false);
  if (compiled == nullptr) return false;
  const char32_t subject[] = U"X";
  int rc = pcre2_match(compiled->code, reinterpret_cast<PCRE2_SPTR>(subject), 1, 0, 0,
                       resources_->data, resources_->context);
  return rc >= 0 || rc == PCRE2_ERROR_NOMATCH;
}

// A bracketed expression is searched for anywhere in the part, while a wildcard part must cover
// all of it: "c?t~" becomes "^c.t.*$", which matches "cats" but not "scat".
bool PatternMatcher::RegexMatches(TextView textPart, TextView entryPart, char32_t anyRun,
                                  char32_t anyOne, bool caseSignificant) {
  Text expression;
  if (!StripAngleBrackets(entryPart, expression)) {
    Text built = U"^";
    for (char32_t c : entryPart) {
      if (c == anyRun) {
        built += U".*";
      } else if (c == anyOne) {
        built += U'.';
      } else {
        built += c;
      }
    }
    built += U'$';
    if (built == U"^.*$") return true;
    expression = std::move(built);
  }
  if (expression.empty()) return false;
  const Compiled* compiled = Compile(expression, caseSignificant);
  if (compiled == nullptr) return false;
  int rc = pcre2_match(compiled->code, reinterpret_cast<PCRE2_SPTR>(textPart.data()),
                       textPart.size(), 0, 0, resources_->data, resources_->context);
  return rc >= 0;
}

bool PatternMatcher::MatchPhrasePattern(TextView text, TextView entry, char32_t anyRun,
                                        char32_t anyOne, bool caseSignificant) {
  if (CountSeparators(text, false) != CountSeparators(entry, true)) return false;
  std::vector<Text> textParts = SplitParts(text, false);
  std::vector<Text> entryParts = SplitParts(entry, true);
  // Equal separator counts do not ensure equal part counts: "a+" and "b" both count 0, yet split
  // into two parts and one. The loop indexes both lists by the same i.
  if (textParts.size() != entryParts.size()) return false;
  for (size_t i = 0; i < textParts.size(); ++i) {
    Text inner;
    if (StripAngleBrackets(entryParts[i], inner)) {
      if (!IsValidRegex(inner)) {
        // Tells the caller that this is not a mere mismatch. Pairs are taken left to right, so
        // "dog+x" against "cat+<(>" fails at "cat" and leaves the flag alone.
        RegexErrorFlag = true;
        return false;
      }
    } else {
      int pre = WildcardPrecheck(textParts[i], entryParts[i], anyRun, anyOne);
      if (pre < 0) return false;
      if (pre > 0) continue;
    }
    if (!RegexMatches(textParts[i], entryParts[i], anyRun, anyOne, caseSignificant))
      return false;
  }
  return true;
}

bool PatternMatcher::MatchAnyPattern(TextView text, const std::vector<Text>& entries,
                                     int32_t first, int32_t count, char32_t anyRun,
                                     char32_t anyOne, bool caseSignificant) {
  if (text.empty() || count <= 0) return false;
  RegexErrorFlag = false;
  Text lowered = LowerCaseFull(text);
  for (int32_t i = first; i < first + count; ++i) {
    // A position outside the list ends the scan instead of being skipped, so a `first` of 0
    // matches nothing.
    if (i < 1 || static_cast<size_t>(i) > entries.size()) break;
    Text entry = LowerCaseFull(entries[static_cast<size_t>(i - 1)]);
    if (MatchPhrasePattern(lowered, entry, anyRun, anyOne, caseSignificant)) return true;
    if (RegexErrorFlag) return false;
  }
  return false;
}

}  // namespace quenlark
