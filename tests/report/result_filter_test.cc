/*
 * Checks how the text of the filter box becomes a list of words and how that list accepts or
 * rejects a phrase. NormalizeFilterWords comes first, since it stores the words that FilterAccepts
 * then uses in one of three modes. The last test covers the state of the filter controls for given
 * words-to-ignore modes.
 */
#include "report/result_filter.h"

#include <gtest/gtest.h>

namespace quenlark {
namespace {

TEST(ResultFilter, NormalizingTheBoxLowerCasesAndSplitsAtSeparators) {
  struct Case {
    const char* box;
    const char* newBox;
    std::vector<Text> words;
  };
  const Case kCases[] = {
      {"Red, WINE", "red wine", {U"red", U"wine"}},
      {"  rock'n'roll  BÉBÉ;x-ray ", "rock'n'roll bébé x-ray", {U"rock'n'roll", U"bébé", U"x-ray"}},
      {"ÆRØ 42÷3", "ærø 42 3", {U"ærø", U"42", U"3"}},
  };
  for (const Case& c : kCases) {
    ResultFilter filter;
    // The returned text is the words joined by single blanks. Apostrophes and hyphens stay inside
    // a word, while the comma, the semicolon and the division sign end one, so "42÷3" gives two
    // words.
    EXPECT_EQ(filter.NormalizeFilterWords(T(c.box)), T(c.newBox)) << c.box;
    EXPECT_EQ(filter.FilterWords(), c.words) << c.box;
    EXPECT_EQ(filter.intNumFilterWords(), static_cast<int>(c.words.size()));
  }
}

TEST(ResultFilter, AnEmptyBoxKeepsThePreviousWords) {
  ResultFilter filter;
  filter.NormalizeFilterWords(U"red wine");
  // The blank text comes back unchanged, not trimmed, and the stored words stay in force for the
  // filter.
  EXPECT_EQ(filter.NormalizeFilterWords(U"   "), U"   ");
  EXPECT_EQ(filter.FilterWords(), (std::vector<Text>{U"red", U"wine"}));
  EXPECT_TRUE(filter.FilterAccepts(U"red wine glass", FilterMode::kSubphrase));
}

TEST(ResultFilter, TheThreeModes) {
  struct Case {
    const char* words;
    const char* phrase;
    bool all, sameOrder, subphrase;
  };
  const Case kCases[] = {
      {"red wine", "red wine glass", true, true, true},
      {"red wine", "wine red", true, false, false},
      {"red wine", "red winery glass", false, false, false},
      {"red wine", "a red glass of wine", true, true, false},
      {"Red Wine", "  RED WINE\t", true, true, true},
      // The order check finds plain occurrences: the b of "cab" follows a.
      {"a b", "a cab b", true, true, false},
      {"a b", "b ab a", true, true, false},
      {"a b", "b a", true, false, false},
      // One word: the first two modes agree.
      {"wine", "the wine", true, true, true},
      {"wine", "the wines", false, false, false},
      // The subphrase must stand as whole words, wherever it recurs.
      {"red wine", "tired wine red wine", true, true, true},
      {"red wine", "tired wines", false, false, false},
  };
  for (const Case& c : kCases) {
    ResultFilter filter;
    filter.NormalizeFilterWords(T(c.words));
    EXPECT_EQ(filter.FilterAccepts(T(c.phrase), FilterMode::kAllWords), c.all) << c.words << " / " << c.phrase;
    // The order check comes on top of the whole-word check: "red winery glass" holds "red" and
    // then "wine" as plain text, yet it fails because "wine" is no word of it.
    EXPECT_EQ(filter.FilterAccepts(T(c.phrase), FilterMode::kSameOrder), c.sameOrder) << c.words << " / " << c.phrase;
    // In "tired wine red wine" the first match starts inside "tired", so the search has to go on
    // to the one at offset 11.
    EXPECT_EQ(filter.FilterAccepts(T(c.phrase), FilterMode::kSubphrase), c.subphrase) << c.words << " / " << c.phrase;
  }
}

TEST(ResultFilter, ControlsFollowTheWordsToIgnoreModeOfTheResults) {
  ResultFilter filter;
  filter.NormalizeFilterWords(U"Red, WINE");
  // Changing from "remove" (3) to another mode empties and disables the box.
  FilterControls controls = SetFilterControls(filter, 2, 3);
  EXPECT_FALSE(controls.enabled);
  EXPECT_EQ(controls.boxText, U"");
  controls = SetFilterControls(filter, 3, 3);
  EXPECT_TRUE(controls.enabled);
  // The words outlived the emptied box above, and here they are joined with a comma and a blank,
  // unlike the text NormalizeFilterWords returns.
  EXPECT_EQ(controls.boxText, U"red, wine");
  EXPECT_FALSE(FilterControlsEnabled(2, 0));
}

}  // namespace
}  // namespace quenlark
