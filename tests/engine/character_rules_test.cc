/*
 * Pins down the rules for characters, words and settings that counting rests on: what may stand in
 * a word, how text is folded for case and sorting, and how flags turn into allowed characters and
 * an ignore mode. The functions are called directly on literals, without an engine, so the tests
 * share no state and need no order. Expected values are written out, except in one sweep that
 * compares a function with the set it must agree with.
 */
#include "engine/character_rules.h"

#include <gtest/gtest.h>

#include "engine/count_settings.h"
#include "engine/engine_fixture.h"

namespace quenlark {
namespace {

using testing::U8;

TEST(IsWordCharacter, ByteCodesDecide) {
  struct Case {
    char32_t c;
    const char* extra;
    bool word;
  };
  // Several results follow from the low byte of the code: U+0153 ends in 0x53, "S", and is a word
  // character, while U+0160 ends in 0x60, a grave accent, and is not. U+2026 ends in 0x26, so it
  // passes once "&" is among the extra characters.
  const Case kCases[] = {
      {U'a', "", true},        {U'Z', "", true},        {U'\u00D7', "", false},  // ×
      {U'\u00F7', "", false},  {U'\u00FF', "", true},   {U'\u0153', "", true},   // ÿ œ
      {U'\u0160', "", false},  {U'7', "", false},       {U'7', "0123456789", true},
      {U'\u2026', "&", true},  {U'\u2026', "", false},  {U'\u2019', "'\u2018", false},
      {U'-', "-", true},       {U'\u00E9', "", true},   {U'\u0141', "", true},  // Ł: low byte "A"
  };
  for (const Case& c : kCases)
    EXPECT_EQ(IsWordCharacter(c.c, false, T(c.extra)), c.word) << static_cast<uint32_t>(c.c);
}

// Repeats are compared without regard to case, and digits do not count as letters. The empty text
// is an edge case on both sides: it lacks a letter, yet it is not seven-bit text.
TEST(CharacterRules, WordPredicates) {
  EXPECT_TRUE(HasFourRepeatedLetters(T("zzzz")));
  EXPECT_TRUE(HasFourRepeatedLetters(T("aAaa")));
  EXPECT_FALSE(HasFourRepeatedLetters(T("aaa")));
  EXPECT_FALSE(HasFourRepeatedLetters(T("1111")));
  EXPECT_TRUE(LacksLetter(T("1-2")));
  EXPECT_TRUE(LacksLetter(T("")));
  EXPECT_FALSE(LacksLetter(T("1a")));
  EXPECT_TRUE(IsSevenBitText(T("plain")));
  EXPECT_FALSE(IsSevenBitText(T("café")));
  EXPECT_FALSE(IsSevenBitText(T("")));
}

TEST(CharacterRules, ProhibitedInitialOrFinalCharsAreTheSetsCharacters) {
  for (char32_t c = 0; c < 0x3000; ++c)
    EXPECT_EQ(IsProhibitedInitialOrFinalChar(c), strProhibitedInitialOrFinalChars.find(c) != Text::npos)
        << static_cast<uint32_t>(c);
}

TEST(CharacterRules, ContractionStemsAreWholeStems) {
  for (const char* stem : {"couldn", "ISN", "wouldn", "aren"}) EXPECT_TRUE(IsContractionStem(T(stem))) << stem;
  // Ends of stems are words of their own (French "en", Dutch "n").
  for (const char* word : {"en", "n", "ldn", "ouldn", "is"}) EXPECT_FALSE(IsContractionStem(T(word))) << word;
}

// FoldForSorting keeps capitals and SortKeyOf lowers them too. Ligatures and "ß" become two
// letters, so a key can be longer than its word; the full case functions keep accents and length.
TEST(CharacterRules, FoldingAndCase) {
  EXPECT_EQ(U8(FoldForSorting(T("Ærø"))), "Aero");
  EXPECT_EQ(U8(SortKeyOf(T("Ærø"))), "aero");
  EXPECT_EQ(U8(SortKeyOf(T("Straße Œuvre"))), "strasse oeuvre");
  EXPECT_EQ(U8(SortKeyOf(T("café"))), "cafe");
  EXPECT_EQ(U8(LowerCaseFull(T("ÀÉÎÕÜŸŠ ABC"))), "àéîõüÿš abc");
  EXPECT_EQ(U8(UpperCaseFull(T("àéîõüÿš abc"))), "ÀÉÎÕÜŸŠ ABC");
}

TEST(CountSettings, AllowedExtraCharsInFixedOrder) {
  CountSettings s;
  EXPECT_EQ(U8(BuildAllowedExtraChars(s)), "-");
  s.chkAllowWordsWithHyphens = false;
  EXPECT_EQ(BuildAllowedExtraChars(s), Text());
  s.chkAllowWordsWithApostrophes = true;
  EXPECT_EQ(BuildAllowedExtraChars(s), U"'\u2018");
  // The flags are set in another order than the result shows: apostrophes, colon, digits, comma is
  // fixed by the builder. The apostrophe flag brings in U+2018 as well.
  s.chkAllowWordsWithCommas = s.chkAllowWordsWithNumerals = s.chkAllowWordsWithColons = true;
  EXPECT_EQ(U8(BuildAllowedExtraChars(s)), "'\u2018:0123456789,");
}

TEST(CountSettings, IgnoreModeTakesFirstSetFlag) {
  CountSettings s;
  EXPECT_EQ(DeriveIgnoreMode(s), 2);
  s.blnExcludePhrasesConsistingOnlyOfWordsToIgnore = false;
  EXPECT_EQ(DeriveIgnoreMode(s), 1);
  // Flags are added without clearing the earlier one, so the last check shows that blnStripPhrases
  // wins over blnExcludePhrasesContainingAWordToIgnore.
  s.blnExcludePhrasesContainingAWordToIgnore = true;
  EXPECT_EQ(DeriveIgnoreMode(s), 4);
  s.blnStripPhrases = true;
  EXPECT_EQ(DeriveIgnoreMode(s), 3);
}

}  // namespace
}  // namespace quenlark
