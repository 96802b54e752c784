// Arbitrary extra words and patterns (wildcards "~" and "?", regular
// expressions in "<" and ">") matched against arbitrary words. The first
// field is the extra-words box, normalised as the settings window does; the
// rest is words (and "+"-joined phrases) separated by blanks.
#include <cstdint>

#include "engine/count_settings.h"
#include "engine/pattern_matcher.h"
#include "engine/word_lookup.h"
#include "fuzz/fuzz_support.h"
#include "wordlists/extra_words.h"

using namespace quenlark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Choices choices(data, size);
  fuzz::Choices::Flags flags = choices.FlagByte();
  Text box = DecodeUtf8(choices.Field());
  Text words = DecodeUtf8(choices.Rest());

  SilentFrontEnd frontEnd;
  CountSettings settings;
  settings.chkAllowWordsWithApostrophes = flags[1];
  settings.chkAllowWordsWithNumerals = flags[2];
  CheckAllowedExtraChars(box, settings, frontEnd);
  std::vector<Text> entries;
  GetExtraWords(box, entries);
  if (entries.size() > 64) entries.resize(64);  // keeps one input's work small

  PatternMatcher matcher;
  bool caseSignificant = flags[0];
  size_t start = 0;
  int checked = 0;
  while (start < words.size() && checked < 64) {
    size_t end = words.find(U' ', start);
    if (end == Text::npos) end = words.size();
    Text word = words.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    ++checked;
    matcher.MatchAnyPattern(word, entries, 1, static_cast<int32_t>(entries.size()), U'~', U'?',
                            caseSignificant);
    BinarySearchWord(word, entries, static_cast<int32_t>(entries.size()));
    if (!entries.empty()) {
      const Text& entry = entries[checked % entries.size()];
      matcher.MatchPhrasePattern(word, entry, U'~', U'?', caseSignificant);
      Text inner;
      if (StripAngleBrackets(entry, inner)) matcher.IsValidRegex(inner);
      WildcardPrecheck(word, entry);
    }
  }
  return 0;
}
