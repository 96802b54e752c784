/*
 * Runs lines of text through the engine's scanner and compares the words that come out with the
 * expected ones. The first two tests are tables of cases: Check gives each case its own engine,
 * and ScannedWords sets the comment markers for the kind and collects the words through onWord.
 * The word-list test calls ScanText itself and reads the phrase table instead. The cleaning steps
 * are called directly, as static functions of CountEngine.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/character_rules.h"
#include "engine/engine_fixture.h"

namespace quenlark {
namespace {

using testing::EngineFrontEnd;
using testing::ScannedWords;
using testing::U8;
using Words = std::vector<std::string>;

// The lines of a case go through one engine in order, so a comment opened in one line can close in
// a later one. An empty kind stands for none, and a null set leaves the engine's settings as they
// start.
struct Case {
  const char* name;
  std::vector<std::string> lines;
  const char* kind;
  std::function<void(CountSettings&)> set;
  Words words;
};

void Check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // A new engine for each case keeps a changed setting from reaching the next one.
    EngineFrontEnd fe;
    CountEngine engine(fe);
    if (c.set) c.set(engine.settings);
    EXPECT_EQ(ScannedWords(engine, c.lines, c.kind), c.words) << c.name;
  }
}

auto Apostrophes = [](CountSettings& s) { s.chkAllowWordsWithApostrophes = true; };
auto Periods = [](CountSettings& s) { s.chkAllowWordsWithPeriods = true; };
auto Ampersands = [](CountSettings& s) { s.chkAllowWordsWithAmpersands = true; };

// Without the apostrophe option a word splits at the apostrophe and some pieces are dropped:
// "don't couldn't it's" leaves only "don" and "it". Of the control characters, \r, \n and \f part
// words, while \b vanishes, so that X and Y join to "XY".
TEST(ScanLine, WordsOfPlainText) {
  Check({
      {"double hyphen", {"well--known"}, "", nullptr, {"well", "known"}},
      {"double hyphen at start", {"--word here"}, "", nullptr, {"word", "here"}},
      {"hyphen kept inside", {"co-op -lead trail-"}, "", nullptr, {"co-op", "lead", "trail"}},
      {"apostrophe splits", {"o'clock"}, "", nullptr, {"o", "clock"}},
      {"apostrophe allowed", {"o'clock"}, "", Apostrophes, {"o'clock"}},
      {"contraction pieces", {"don't couldn't it's"}, "", nullptr, {"don", "it"}},
      {"stem ends stay words", {"en n un"}, "", nullptr, {"en", "n", "un"}},
      {"periods allowed", {"e.g. the end."}, "", Periods, {"e.g", "the", "end"}},
      {"times sign separates", {"a\u00D7b \u00FFes \u0153uf"}, "", nullptr, {"a", "b", "\u00FFes", "\u0153uf"}},
      {"ellipsis counts as ampersand", {"wait\u2026 now"}, "", Ampersands, {"wait\u2026", "now"}},
      {"control characters are blanks", {"one\rtwo\nthree\fX\bY"}, "", nullptr, {"one", "two", "three", "XY"}},
      {"no-break space separates", {"a\u00A0b"}, "", nullptr, {"a", "b"}},
  });
}

TEST(ScanLine, MarkupAndComments) {
  Check({
      {"bold tag", {"<b>bold</b> text"}, "HTML", nullptr, {"bold", "text"}},
      {"comment over three lines", {"before <!-- one", "two", "three --> after"}, "HTML", nullptr, {"before", "after"}},
      {"entity inside word", {"caf&eacute; noir"}, "HTML", nullptr, {"caf\u00E9", "noir"}},
      {"amp separates", {"R&amp;D"}, "HTML", nullptr, {"R", "D"}},
      {"amp joins when allowed", {"R&amp;D"}, "HTML", Ampersands, {"R&D"}},
      {"undecoded entity separates", {"x&mdash;y"}, "HTML", Ampersands, {"x", "y"}},
      {"short entity stays in word", {"at&t; go"}, "HTML", Ampersands, {"at&t;", "go"}},
      {"numeric entity skipped", {"a&#8230; b"}, "HTML", nullptr, {"a", "b"}},
      {"numeric entity takes letters after it", {"a&#8230;b c"}, "HTML", nullptr, {"a", "c"}},
      {"script skipped", {"x <script>var y</script> z"}, "HTML", nullptr, {"x", "z"}},
      {"html cdata is a tag", {"a <![CDATA[inner]]> b"}, "HTML", nullptr, {"a", "b"}},
      {"xml cdata is text", {"<t><![CDATA[inner text]]></t>"}, "XML", nullptr, {"inner", "text"}},
      {"xml declaration", {"<?xml version=\"1.0\"?><a>word</a>"}, "XML", nullptr, {"word"}},
      {"c line comment", {"code here // not this"}, "C", nullptr, {"code", "here"}},
      {"c block comment over lines", {"a /* b", "c */ d"}, "C", nullptr, {"a", "d"}},
      {"end marker only after the start marker", {"a /*/ b */ c"}, "C", nullptr, {"a", "c"}},
      {"comment closes before trailing blank", {"<!-- all -->"}, "HTML", nullptr, {}},
      {"php block", {"<?php echo $x; ?> text"}, "PHP", nullptr, {"text"}},
      {"php blocks around prose", {"<?php include 'head.php'; ?> Hello <?php echo 2; ?> world"}, "PHP", nullptr,
       {"Hello", "world"}},
      {"php block over lines", {"<?php", "$a = 'php';", "?> after"}, "PHP", nullptr, {"after"}},
  });
}

TEST(ScanLine, LongRunIsCutAt65000) {
  EngineFrontEnd fe;
  CountEngine engine(fe);
  Words words = ScannedWords(engine, {std::string(65001, 'a')});
  // Ends the test on any other count, since the checks below index both words.
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].size(), 65000u);
  EXPECT_EQ(words[1], "a");
}

TEST(ScanLine, ReadingWordListsTakesEveryExtraCharacter) {
  EngineFrontEnd fe;
  CountEngine engine(fe);
  engine.ResetPhraseTable();
  // In this mode the words are looked for in the phrase table, not through onWord. The C markers
  // set next still hide "comment" and "block".
  engine.state.blnReadingWords = true;
  SetCommentMarkers(engine.state, T("C"));
  engine.settings.AllowedExtraChars = strAllPossibleExtraChars + U"~?";
  for (const char* line : {"the the o'clock 3rd", "co-op // comment", "/* block", "*/ un~able <x> a\tb"})
    engine.ScanText(LowerCaseFull(T(line)));
  // "the" is scanned twice but listed once, and the order is by character, not by arrival: "3rd"
  // comes first.
  EXPECT_EQ(testing::TableOrder(engine),
            (Words{"3rd", "a", "b", "co-op", "o'clock", "the", "un~able", "x"}));
}

TEST(ScanLine, CleaningStepsFindTheirCharactersAnywhereInALongLine) {
  // Each character to clean in turn at every position of a line longer than
  // the blocks that lines are searched in.
  const Text plain = U"abcdefghijklmnopqrstuvwxyz";
  for (size_t at = 0; at < plain.size(); ++at) {
    Text line = plain;
    line[at] = U'\b';
    Text without = plain;
    // A backspace is taken out, so the line gets one shorter; a no-break space below becomes a
    // blank and keeps the length.
    without.erase(at, 1);
    EXPECT_EQ(CountEngine::PrepareLine(line, true), without) << at;
    line[at] = U'\u00A0';
    Text blank = plain;
    blank[at] = U' ';
    EXPECT_EQ(CountEngine::PrepareLine(line, true), blank) << at;
    if (at + 1 < plain.size()) {
      line = plain;
      line[at] = line[at + 1] = U'-';
      Text replaced = plain;
      // A pair starting at position 0 or 1 is kept; from position 2 on it becomes two blanks, as
      // in "ab--ef" to "ab  ef".
      if (at >= 2) replaced[at] = replaced[at + 1] = U' ';
      else replaced[at] = replaced[at + 1] = U'-';
      EXPECT_EQ(CountEngine::ReplaceDoubleHyphens(line), replaced) << at;
    }
  }
}

TEST(ScanLine, CleaningSteps) {
  // "\r\n" shrinks to a single blank. The second argument decides about tabs: true keeps them,
  // false turns them into blanks.
  EXPECT_EQ(U8(CountEngine::PrepareLine(U"a\r\nb\tc\bd", true)), "a b\tcd");
  EXPECT_EQ(U8(CountEngine::PrepareLine(U"a\r\nb\tc", false)), "a b c");
  EXPECT_EQ(U8(CountEngine::ReplaceDoubleHyphens(U"--a--b <!-- c --> d----e")), "--a  b <!-- c --> d    e");
  EXPECT_EQ(U8(CountEngine::DecodeCharacterEntities(
                U"&quot;x&quot; &Auml;&szlig; &unknown; &amp;amp; &nbsp;")),
            "\"x\" \u00C4\u00DF &unknown; &amp;  ");
  // An "&" that starts no entity is passed over up to the next ";".
  EXPECT_EQ(U8(CountEngine::DecodeCharacterEntities(U"a & b; &amp; &a&amp; x&amp;y&eacute; &nbsp")),
            "a & b; & &a&amp; x&y\u00E9 &nbsp");
  struct Case {
    const char* text;
    int length;
  };
  // The length takes in "&" and ";", so "&eacute;" gives 8, but a numeric entity gives just 1.
  // Zero means no entity starts the text: too few or too many letters, a blank or leading digit
  // inside, or another character before the "&".
  for (const Case& c : std::vector<Case>{{"&#12;", 1}, {"&eacute;x", 8}, {"&t;", 0}, {"&a b;", 0},
                                        {"&1bc;", 0}, {"&abcdefghijklmnopqrstu;", 0}, {"x&ab;", 0}})
    EXPECT_EQ(CountEngine::EntityLength(T(c.text)), c.length) << c.text;
}

}  // namespace
}  // namespace quenlark
