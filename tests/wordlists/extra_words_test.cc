/*
 * Checks the two steps that the extra words-to-ignore go through. GetExtraWords turns the text of
 * a box into a sorted list of lower-case words, and CheckAllowedExtraChars looks for a character
 * that no counted word could hold, reporting it through the front end. ScriptedFrontEnd records
 * the messages, so the tests can compare text, title and icon as well as the returned flag.
 */
#include "wordlists/extra_words.h"

#include <gtest/gtest.h>

#include "support/scripted_front_end.h"

namespace quenlark {
namespace {

using testing::ScriptedFrontEnd;

TEST(GetExtraWords, NormalisesTheBox) {
  struct Case {
    const char* box;
    const char* trimmedBox;
    const char* result;
    int count;
  };
  // The box itself is only trimmed at its ends, while the result is rebuilt: "Ibid," loses its
  // comma, "(sans)" its brackets and "-ising" its hyphen, then all are lower-cased and sorted.
  // Punctuation inside a word stays, as in "o'clock".
  const Case kCases[] = {
      {"Ibid,  Viz (sans) -ising", "Ibid,  Viz (sans) -ising", "ibid ising sans viz", 4},
      {"  the  the ", "the  the", "the the", 2},               // duplicates stay
      {"ÉTÉ Über", "ÉTÉ Über", "été über", 2},                 // accented capitals
      {"'.,()+-x-+)(,.' o'clock", "'.,()+-x-+)(,.' o'clock", "o'clock x", 2},
      {"- viz ()", "- viz ()", "viz", 1},                      // nothing left of two words
      {"<ING$> Z~", "<ING$> Z~", "<ing$> z~", 2},
      {"", "", "", 0},
  };
  for (const Case& c : kCases) {
    Text box = T(c.box);
    std::vector<Text> words;
    EXPECT_EQ(GetExtraWords(box, words), T(c.result)) << c.box;
    EXPECT_EQ(box, T(c.trimmedBox)) << c.box;
    EXPECT_EQ(static_cast<int>(words.size()), c.count) << c.box;
    // Equal neighbours count as sorted, so the kept duplicates in "the the" pass.
    EXPECT_TRUE(std::is_sorted(words.begin(), words.end())) << c.box;
  }
}

TEST(CheckAllowedExtraChars, ReportsTheFirstCharacterNoWordCanHold) {
  const char* kLineOne = " occurs in some extra word-to-ignore\r\nbut is not ";
  struct Case {
    const char* box;
    const char* allowed;  // from the "Allow 'words' with" boxes
    const char* message;  // empty: nothing reported
  };
  // The wording depends on the character: comma and caret each add a hint, and only comma and
  // digit say "currently set", two characters that other rows accept once they are in the allowed
  // list.
  const std::string comma = std::string("The character ','") + kLineOne +
                            "currently set as a character allowed in a word.\r\n\r\n"
                            "Words-to-ignore must be separated by a space, not by a comma.";
  const std::string caret = std::string("The character '^'") + kLineOne +
                            "a character allowed in a word.\r\n\r\nPerhaps some Word-to-ignore is a "
                            "regular expression\r\nwithout angle brackets.";
  const std::string digit = std::string("The character '3'") + kLineOne +
                            "currently set as a character allowed in a word.";
  const std::string semicolon =
      std::string("The character ';'") + kLineOne + "a character allowed in a word.";
  const std::string gt = std::string("The character '>'") + kLineOne + "a character allowed in a word.";
  // The message pointers borrow from the strings above, which must outlive this table. The last
  // two rows hold two bad characters each, and only the first is reported: ';' or '>' and not '3'.
  const Case kCases[] = {
      {"ibid ising sans viz", "-", ""},
      {"a,b", "-", comma.c_str()},
      {"a,b", "-,", ""},
      {"^un", "-", caret.c_str()},
      {"<^un> <[0-9]+;,>", "-", ""},  // regular expressions are not looked at
      {"3rd", "-", digit.c_str()},
      {"3rd", "0123456789", ""},
      {"th~ ?he", "", ""},            // wildcards always allowed
      {"été ŒUVRE straße ÿ", "", ""},  // accented letters of the code page
      {"a;b 3", "-", semicolon.c_str()},
      {"x> 3", "-", gt.c_str()},
  };
  for (const Case& c : kCases) {
    ScriptedFrontEnd fe;
    bool ok = CheckAllowedExtraChars(T(c.box), T(c.allowed), fe);
    if (*c.message == '\0') {
      EXPECT_TRUE(ok) << c.box;
      EXPECT_TRUE(fe.messages.empty()) << c.box;
      continue;
    }
    EXPECT_FALSE(ok) << c.box;
    // Must be an ASSERT, since messages[0] is read next.
    ASSERT_EQ(fe.messages.size(), 1u) << c.box;
    EXPECT_EQ(fe.messages[0].text, T(c.message)) << c.box;
    EXPECT_EQ(fe.messages[0].title, T("Character not allowed"));
    EXPECT_EQ(fe.messages[0].icon, MessageIcon::kExclamation);
  }
}

}  // namespace
}  // namespace quenlark

namespace quenlark {
namespace {

// The hyphen in "co-op" passes with the default settings, so the check gets as far as the
// apostrophe in "o'clock".
TEST(CheckAllowedExtraChars, FollowsTheCountSettingsBoxes) {
  CountSettings settings;  // hyphens only
  testing::ScriptedFrontEnd fe;
  EXPECT_FALSE(CheckAllowedExtraChars(T("co-op o'clock"), settings, fe));
  ASSERT_EQ(fe.messages.size(), 1u);
  // The first 17 characters reach just past the quoted apostrophe, leaving the rest of the message
  // out of the comparison.
  EXPECT_EQ(fe.messages[0].text.substr(0, 17), T("The character '''"));
  settings.chkAllowWordsWithApostrophes = true;
  EXPECT_TRUE(CheckAllowedExtraChars(T("co-op o'clock"), settings, fe));
  // The front end is shared by both calls, so a count still at 1 shows that the second one
  // reported nothing.
  EXPECT_EQ(fe.messages.size(), 1u);
}

}  // namespace
}  // namespace quenlark
