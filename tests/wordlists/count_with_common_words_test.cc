// A real English text counted with the English common-word file in each of
// the four words-to-ignore modes, against counts derived here from first
// principles.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "engine/count_driver.h"
#include "support/test_paths.h"
#include "sources/path_utilities.h"
#include "support/test_paths.h"
#include "wordlists/word_lists_harness.h"

namespace quenlark {
namespace {

using testing::WordListsHarness;

// Plain words and sentence-ending periods only, so that the words and the
// phrase ends can be found here without the program's scanner.
constexpr char kText[] =
    "It was the best of times and it was the worst of times. "
    "The children of the village ran down to the river and the children of the town ran up to "
    "the hills. Nobody in the village knew what the river would bring to them. "
    "The river was wide and the river was deep and the children of the village were afraid of it.";

std::set<std::string> EnglishCommonWords() {
  std::ifstream in(testing::DataDir() / "cwds_en.txt", std::ios::binary);
  std::set<std::string> words;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && !line.starts_with("//")) words.insert(line);
  }
  return words;
}

struct Token {
  std::string word;
  bool endsSentence;
};

std::vector<Token> Tokens() {
  std::vector<Token> tokens;
  std::string word;
  for (char ch : std::string(kText) + " ") {
    if (std::isalpha(static_cast<unsigned char>(ch))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    } else if (!word.empty()) {
      tokens.push_back({word, ch == '.'});
      word.clear();
    }
  }
  return tokens;
}

// mode: 1 allow, 2 exclude phrases made only of words to ignore, 3 remove
// words to ignore, 4 exclude phrases with any word to ignore.
std::map<std::string, int> ExpectedCounts(int mode, int minLength, int maxLength) {
  std::set<std::string> ignore = EnglishCommonWords();
  std::map<std::string, int> counts;
  std::vector<Token> run;  // the words since the last phrase end
  for (const Token& t : Tokens()) {
    bool ignored = ignore.count(t.word) > 0;
    // In the remove mode a word to ignore never reaches the phrases, and
    // neither does the period after it.
    if (mode == 3 && ignored) continue;
    run.push_back(t);
    for (int length = minLength; length <= maxLength; ++length) {
      if (static_cast<int>(run.size()) < length) break;
      std::string phrase;
      int ignoredWords = 0;
      for (size_t i = run.size() - length; i < run.size(); ++i) {
        if (!phrase.empty()) phrase += ' ';
        phrase += run[i].word;
        ignoredWords += ignore.count(run[i].word) ? 1 : 0;
      }
      if (mode == 2 && ignoredWords == length) continue;
      if (mode == 4 && ignoredWords > 0) continue;
      ++counts[phrase];
    }
    if (t.endsSentence) run.clear();
  }
  return counts;
}

TEST(CountWithCommonWords, EachModeMatchesCountsDerivedIndependently) {
  struct Case {
    const char* name;
    int mode;
  };
  const Case kCases[] = {{"allow", 1}, {"exclude entirely", 2}, {"remove", 3}, {"exclude containing", 4}};
  for (const Case& c : kCases) {
    WordListsHarness h(testing::DataDir());
    h.settings.SetPathToCWDs_Eng();
    ASSERT_TRUE(h.settings.AttemptToReadWords());
    ASSERT_EQ(h.lists.lngNumWordsToIgnore, 153);

    CountSettings& s = h.engine.settings;
    s.intMinNumWordsInPhrase = 2;
    s.intMaxNumWordsInPhrase = 3;
    s.chkIgnoreShortWords = false;  // only the file decides what is ignored
    s.blnAllowPhrasesConsistingOnlyOfWordsToIgnore = c.mode == 1;
    s.blnExcludePhrasesConsistingOnlyOfWordsToIgnore = c.mode == 2;
    s.blnStripPhrases = c.mode == 3;
    s.blnExcludePhrasesContainingAWordToIgnore = c.mode == 4;
    h.engine.BeginCount();
    ASSERT_TRUE(DoItFromClipboard(h.engine, T(kText))) << c.name;

    std::map<std::string, int> counted;
    for (int32_t i = 1; i <= h.engine.table.size(); ++i)
      counted[EncodeUtf8(h.engine.table.Phrase(i))] = h.engine.table.Frequency(i);
    std::map<std::string, int> expected = ExpectedCounts(c.mode, 2, 3);
    EXPECT_EQ(counted, expected) << c.name;
    EXPECT_FALSE(expected.empty()) << c.name;
  }
}

TEST(CountWithCommonWords, TheModesDifferOnThisText) {
  // Guards the fixture: each mode must count something the others do not.
  std::set<std::map<std::string, int>> distinct;
  for (int mode = 1; mode <= 4; ++mode) distinct.insert(ExpectedCounts(mode, 2, 3));
  EXPECT_EQ(distinct.size(), 4u);
  EXPECT_EQ(ExpectedCounts(2, 2, 3).count("of the"), 0u);
  EXPECT_EQ(ExpectedCounts(2, 2, 3).at("of the village"), 2);
  EXPECT_EQ(ExpectedCounts(3, 2, 3).at("children village"), 2);
}

// The phrases of `text` counted under "exclude phrases containing a word to
// ignore", with a words-to-ignore file and extra words set as the settings
// window sets them.
std::set<std::string> CountedPhrases(const std::string& fileWords, bool patternMatching,
                                     const char* extraWords, const char* text) {
  testing::ScratchDir dir;
  WordListsHarness h(testing::DataDir());
  auto file = dir.Write("list.txt", fileWords);
  h.settings.AddWordsFile([&] { return std::optional<Text>(PathToText(file)); });
  Text box = T(extraWords);
  h.settings.ExtraWordsLostFocus(box, false, T("-"), false);
  CountSettings& s = h.engine.settings;
  s.intMinNumWordsInPhrase = 2;
  s.intMaxNumWordsInPhrase = 2;
  s.blnExcludePhrasesConsistingOnlyOfWordsToIgnore = false;
  s.blnExcludePhrasesContainingAWordToIgnore = true;
  s.chkPatternMatchingInWordsToIgnoreFile = patternMatching;
  h.engine.BeginCount();
  EXPECT_TRUE(DoItFromClipboard(h.engine, T(text)));
  std::set<std::string> phrases;
  for (int32_t i = 1; i <= h.engine.table.size(); ++i) phrases.insert(EncodeUtf8(h.engine.table.Phrase(i)));
  return phrases;
}

TEST(CountWithWordsToIgnore, FileWordsAreWildcardsOnlyWithPatternMatching) {
  struct Case {
    const char* name;
    const char* fileWords;
    bool patternMatching;
    const char* extraWords;
    std::set<std::string> phrases;
  };
  const char* kText = "the theatre was open and wide";
  const Case kCases[] = {
      {"exact file words", "THE wide\r\n", false, "", {"theatre was", "was open", "open and"}},
      {"wildcards taken literally", "th~ wid?\r\n", false, "",
       {"the theatre", "theatre was", "was open", "open and", "and wide"}},
      {"wildcards with pattern matching", "th~ wid?\r\n", true, "", {"was open", "open and"}},
      {"extra words are always patterns", "zzz\r\n", false, "<^o> TH~", {"and wide"}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(CountedPhrases(c.fileWords, c.patternMatching, c.extraWords, kText), c.phrases) << c.name;
  }
}

}  // namespace
}  // namespace quenlark
