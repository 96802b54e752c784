/*
 * Counts short texts through a real engine and compares the phrases it forms, in order, with lists
 * written out by hand. The tests set the phrase lengths first, then the terminators or the words
 * to ignore, and then count, since the settings and lists must be in place when the count runs.
 * Where a table of cases is run, each case gets an engine of its own, so no setting carries over.
 * The last test listens to the count while it runs and stops it midway.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/engine_fixture.h"

namespace quenlark {
namespace {

using testing::CountedPhrases;
using testing::EngineFrontEnd;
using Phrases = std::vector<std::string>;

// Short words are let through here because the texts use words of one or two letters, which would
// otherwise count as words to ignore. A test that needs that rule turns it on after this call.
void Shape(CountSettings& s, int min, int max) {
  s.intMinNumWordsInPhrase = static_cast<int16_t>(min);
  s.intMaxNumWordsInPhrase = static_cast<int16_t>(max);
  s.chkIgnoreShortWords = false;
}

TEST(GetWords2, PhrasesEndingWithEachWordInOrder) {
  EngineFrontEnd fe;
  CountEngine engine(fe);
  Shape(engine.settings, 2, 3);
  // Each word closes the phrases that end with it, the shorter first: "c" gives "b c" and then "a
  // b c", before "d" gives any.
  EXPECT_EQ(CountedPhrases(engine, "a b c d"), (Phrases{"a b", "b c", "a b c", "c d", "b c d"}));
  // The same engine counts again under the new lengths, and the result must hold nothing of the
  // first count.
  Shape(engine.settings, 3, 3);
  EXPECT_EQ(CountedPhrases(engine, "a b c d"), (Phrases{"a b c", "b c d"}));
}

TEST(GetWords2, Terminators) {
  struct Case {
    const char* text;
    std::function<void(CountSettings&)> set;
    Phrases phrases;
  };
  // A null function leaves the engine's defaults. A period with a blank before it does not end a
  // phrase, so "two . three" still gives "two three"; likewise the quote before "two" lets "one
  // two" stand, and only the one right behind it cuts off "three".
  const std::vector<Case> kCases = {
      {"one two. three four", nullptr, {"one two", "three four"}},
      {"one two . three", nullptr, {"one two", "two three"}},
      {"one two. three", [](CountSettings& s) { s.chkTerminatePhraseAtPeriod = false; },
       {"one two", "two three"}},
      {"one \"two\" three", nullptr, {"one two"}},
      {"one\ttwo three", nullptr, {"two three"}},
      {"one, two three", nullptr, {"one two", "two three"}},
      {"one, two three", [](CountSettings& s) { s.chkTerminatePhraseAtComma = true; }, {"two three"}},
      {"one e.g. two", [](CountSettings& s) { s.chkAllowWordsWithPeriods = true; },
       {"one e.g", "e.g two"}},
      // A dropped 7-bit word does not end the phrase, even before a period.
      {"one caf\u00E9. two", [](CountSettings& s) { s.chkOnly7bitASCII = true; }, {"one two"}},
      // Line ends inside a clipboard text are ordinary separators.
      {"one\r\ntwo", [](CountSettings& s) { s.chkTerminatePhraseAtEndOfLine = true; }, {"one two"}},
  };
  for (const Case& c : kCases) {
    EngineFrontEnd fe;
    CountEngine engine(fe);
    Shape(engine.settings, 2, 2);
    if (c.set) c.set(engine.settings);
    EXPECT_EQ(CountedPhrases(engine, c.text), c.phrases) << c.text;
  }
}

TEST(GetWords2, WordsToIgnoreModes) {
  // kAllow keeps every phrase, kExcludeAll drops those made of nothing but words to ignore,
  // kRemove takes such words out so that their neighbours join, and kExcludeAny drops each phrase
  // that holds one.
  enum Mode { kAllow, kExcludeAll, kRemove, kExcludeAny };
  struct Case {
    Mode mode;
    const char* text;
    Phrases phrases;
  };
  // With "of the cat", kExcludeAll loses only "of the", as "cat" saves the longer phrase, but
  // kExcludeAny loses all three. With kRemove, "cat on the mat" becomes "cat mat", a phrase whose
  // words never stood side by side.
  const std::vector<Case> kCases = {
      {kAllow, "of the cat", {"of the", "the cat", "of the cat"}},
      {kExcludeAll, "of the cat", {"the cat", "of the cat"}},
      {kExcludeAny, "the cat sat", {"cat sat"}},
      {kExcludeAny, "of the cat", {}},
      {kRemove, "cat on the mat", {"cat mat"}},
      // The ignore-word rules count as words to ignore: "zzzz" repeats a
      // letter four times, "12" lacks a letter.
      {kExcludeAny, "big zzzz cat 12 dog", {}},
      {kExcludeAll, "zzzz of cat", {"of cat", "zzzz of cat"}},
      {kRemove, "big zzzz cat 12 dog", {"big cat", "cat dog", "big cat dog"}},
  };
  for (const Case& c : kCases) {
    EngineFrontEnd fe;
    CountEngine engine(fe);
    Shape(engine.settings, 2, 3);
    engine.settings.chkAllowWordsWithNumerals = true;
    CountSettings& s = engine.settings;
    // All four flags are written for each case, so that exactly one is set whatever the defaults
    // are.
    s.blnExcludePhrasesConsistingOnlyOfWordsToIgnore = c.mode == kExcludeAll;
    s.blnAllowPhrasesConsistingOnlyOfWordsToIgnore = c.mode == kAllow;
    s.blnStripPhrases = c.mode == kRemove;
    s.blnExcludePhrasesContainingAWordToIgnore = c.mode == kExcludeAny;
    engine.ignoreLists.WordsToIgnore = {T("of"), T("on"), T("the")};
    engine.ignoreLists.lngNumWordsToIgnore = 3;
    EXPECT_EQ(CountedPhrases(engine, c.text), c.phrases) << c.mode << " " << c.text;
  }
}

TEST(GetWords2, NoListsMeansOnlyRemoveModeDropsWords) {
  // "an" has two letters and so is short. Without lists it stays in the phrases even though
  // phrases of only such words are to be excluded; in remove mode it goes, and "big cat" is formed
  // across the gap.
  for (bool remove : {false, true}) {
    EngineFrontEnd fe;
    CountEngine engine(fe);
    Shape(engine.settings, 2, 2);
    engine.settings.blnExcludePhrasesConsistingOnlyOfWordsToIgnore = !remove;
    engine.settings.blnExcludePhrasesContainingAWordToIgnore = false;
    engine.settings.blnStripPhrases = remove;
    engine.settings.chkIgnoreShortWords = true;  // fewer than 3 characters
    Phrases expected = remove ? Phrases{"big cat"} : Phrases{"big an", "an cat"};
    EXPECT_EQ(CountedPhrases(engine, "big an cat"), expected) << remove;
    // Every word the scanner found counts, also one that is then dropped.
    EXPECT_EQ(engine.state.lngTotalNumOccurrences, 3);
  }
}

TEST(GetWords2, ExtraWordsArePatternsAndFileWordsExact) {
  EngineFrontEnd fe;
  CountEngine engine(fe);
  Shape(engine.settings, 2, 2);
  engine.settings.blnExcludePhrasesConsistingOnlyOfWordsToIgnore = false;
  engine.settings.blnExcludePhrasesContainingAWordToIgnore = true;
  engine.ignoreLists.ExtraWordsToIgnore = {T("<ing$>")};
  engine.ignoreLists.intNumExtraWordsToIgnore = 1;
  // As an exact word "the~" equals nothing in the text, so "these dogs" is counted at first. Once
  // patterns are allowed in the file's words it takes "these", and that phrase goes too.
  engine.ignoreLists.WordsToIgnore = {T("the~")};
  engine.ignoreLists.lngNumWordsToIgnore = 1;
  EXPECT_EQ(CountedPhrases(engine, "Running these dogs bark"), (Phrases{"these dogs", "dogs bark"}));
  engine.settings.chkPatternMatchingInWordsToIgnoreFile = true;
  EXPECT_EQ(CountedPhrases(engine, "Running these dogs bark"), (Phrases{"dogs bark"}));
  // Plain and wildcard entries of the file together.
  engine.ignoreLists.WordsToIgnore = {T("b?rk"), T("dogs")};
  engine.ignoreLists.lngNumWordsToIgnore = 2;
  EXPECT_EQ(CountedPhrases(engine, "these dogs bark loud cats"), (Phrases{"loud cats"}));
  // The count, not the size of the list, decides which entries apply: "dogs" is still in the list
  // but no longer ignored, while "b?rk" still drops "bark".
  engine.ignoreLists.lngNumWordsToIgnore = 1;  // only the first entry in force
  EXPECT_EQ(CountedPhrases(engine, "these dogs bark loud cats"), (Phrases{"these dogs", "loud cats"}));
}

TEST(GetWords2, StopDuringLongLineCountsNoFurtherPhrase) {
  EngineFrontEnd fe;
  CountEngine engine(fe);
  Shape(engine.settings, 2, 3);
  Phrases phrases;
  // The callback runs within the count, so the request comes in the middle of a line. It must be
  // set before the count begins, or the first phrases would be missed.
  engine.onPhraseCounted = [&](const Text& p) {
    phrases.push_back(testing::U8(p));
    if (phrases.size() == 4) fe.stopRequested = true;
  };
  engine.BeginCount();
  DoItFromClipboard(engine, T("a b a b a b a b c d e f g"));
  // "a b" is counted again as the fourth phrase; the yield after it stops
  // the count before "b a b" and everything after.
  EXPECT_EQ(phrases, (Phrases{"a b", "b a", "a b a", "a b"}));
  EXPECT_TRUE(engine.state.blnStop);
}

}  // namespace
}  // namespace quenlark
