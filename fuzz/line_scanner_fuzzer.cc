// Arbitrary text through the line scanner and phrase assembly, and the
// completion of the count, with settings taken from the input: the allowed
// extra characters, the words-to-ignore mode and rules, the phrase ends,
// case, 7-bit, the phrase lengths, the mark-up kind, and extra words to
// ignore (the first field). The text is read as UTF-8 (clipboard text) or
// byte by byte as Windows-1252 (file text), and split into lines at LF.
#include <algorithm>
#include <cstdint>

#include "engine/character_rules.h"
#include "engine/comment_markers.h"
#include "engine/count_engine.h"
#include "fuzz/fuzz_support.h"
#include "wordlists/extra_words.h"

using namespace quenlark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Choices choices(data, size);
  fuzz::Choices::Flags chars = choices.FlagByte();
  fuzz::Choices::Flags more = choices.FlagByte();
  fuzz::Choices::Flags rules = choices.FlagByte();
  uint8_t shape = choices.Byte();
  uint8_t kindAndMode = choices.Byte();

  SilentFrontEnd frontEnd;
  CountEngine engine(frontEnd);
  engine.output.SetFrontEnd(&frontEnd);
  engine.labels.SetFrontEnd(&frontEnd);
  CountSettings& s = engine.settings;
  s.chkAllowWordsWithHyphens = chars[0];
  s.chkAllowWordsWithApostrophes = chars[1];
  s.chkAllowWordsWithUnderscores = chars[2];
  s.chkAllowWordsWithColons = chars[3];
  s.chkAllowWordsWithBackslashes = chars[4];
  s.chkAllowWordsWithForwardslashes = chars[5];
  s.chkAllowWordsWithPeriods = chars[6];
  s.chkAllowWordsWithAtSigns = chars[7];
  s.chkAllowWordsWithNumerals = more[0];
  s.chkAllowWordsWithParentheses = more[1];
  s.chkAllowWordsWithAmpersands = more[2];
  s.chkAllowWordsWithCommas = more[3];
  s.chkCaseSignificant = more[4];
  s.chkOnly7bitASCII = more[5];
  bool utf8 = more[6];
  bool extraWordsArePatterns = more[7];
  s.chkIgnoreShortWords = rules[0];
  s.chkIgnoreNoLetter = rules[1];
  s.chkIgnoreRepetitions = rules[2];
  s.chkTerminatePhraseAtEndOfLine = rules[3];
  s.chkTerminatePhraseAtPeriod = rules[4];
  s.chkTerminatePhraseAtDoubleQuote = rules[5];
  s.chkTerminatePhraseAtTab = rules[6];
  s.chkTerminatePhraseAtComma = rules[7];
  s.intMinNumWordsInPhrase = static_cast<int16_t>(kMinPhraseLength + shape % 4);
  s.intMaxNumWordsInPhrase = static_cast<int16_t>(s.intMinNumWordsInPhrase + (shape >> 2) % 4);
  s.intMFPThresholdFrequency = static_cast<int16_t>(1 + (shape >> 4) % 3);
  s.intShortWordSize = static_cast<int16_t>(2 + (shape >> 6));
  int mode = kindAndMode & 3;
  s.blnAllowPhrasesConsistingOnlyOfWordsToIgnore = mode == 0;
  s.blnExcludePhrasesConsistingOnlyOfWordsToIgnore = mode == 1;
  s.blnStripPhrases = mode == 2;
  s.blnExcludePhrasesContainingAWordToIgnore = mode == 3;
  static const char32_t* const kKinds[] = {U"None", U"C", U"XML", U"HTML", U"PHP"};
  TextView kind = kKinds[(kindAndMode >> 2) % 5];

  // Extra words to ignore, as the settings window normalises them; as
  // patterns they are matched with "~", "?" and "<regex>".
  Text box = DecodeUtf8(choices.Field());
  if (!box.empty()) {
    std::vector<Text> words;
    GetExtraWords(box, words);
    // Plain words only, unless patterns were chosen.
    if (!extraWordsArePatterns &&
        std::any_of(words.begin(), words.end(), [](const Text& w) { return w.find_first_of(U"~?<") != Text::npos; }))
      words.clear();
    engine.ignoreLists.ExtraWordsToIgnore = words;
    engine.ignoreLists.intNumExtraWordsToIgnore = static_cast<int16_t>(words.size());
  }

  engine.BeginCount();
  engine.ResetPhraseTable();
  SetCommentMarkers(engine.state, kind);
  engine.state.blnCharacterEntitiesPossible = kind == U"XML" || kind == U"HTML" || kind == U"PHP";
  engine.state.intWithinComment = -1;

  std::string_view rest = choices.Rest();
  while (!rest.empty() && !engine.state.blnStop) {
    size_t end = rest.find('\n');
    std::string_view bytes = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    Text line = utf8 ? DecodeUtf8(bytes) : DecodeWindows1252(bytes);
    if (!s.chkCaseSignificant) line = LowerCaseFull(line);
    if (s.chkTerminatePhraseAtEndOfLine) engine.ResetPhrases();
    engine.ScanText(line);
  }
  engine.SortPhrasesByKey();
  engine.MarkListedPhrases();
  engine.ExcludeRedundantSubphrases();
  engine.ComputePhraseStatistics();
  engine.BuildFrequencyChain();
  return 0;
}
