// Words to ignore in numbers and shapes that could stall a count: a
// words-to-ignore file of a million lines, an extra-words box of 10 000
// regular expressions, and expressions that backtrack catastrophically. The
// count finishes, or is stopped, and never hangs.
#include <gtest/gtest.h>

#include "wordlists/words_reader.h"
#include "whole_count.h"

namespace quenlark {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;
using testing::WholeCount;

// Made-up words "w" + a number in base 26 written with letters.
std::string Word(int n) {
  std::string w = "w";
  do {
    w += static_cast<char>('a' + n % 26);
    n /= 26;
  } while (n > 0);
  return w;
}

fs::path WriteMillionLines(const ScratchDir& scratch) {
  fs::path path = scratch.path() / "million.txt";
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < 1000000; ++i) out << Word(i) << "\r\n";
  return path;
}

TEST(WordListLimits, MillionLineWordsFileIsReadAndUsed) {
  ScratchDir scratch;
  fs::path file = WriteMillionLines(scratch);
  WholeCount count;
  WordsFileList& list = count.session.wordsToIgnore.wordsFileList();
  list.AddToList(PathToText(file), false, count.frontEnd);
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(ReadWords(count.session.engine, list), ReadWordsResult::kRead) << count.Messages();
  std::printf("a million lines read in %.1f s\n", testing::SecondsSince(start));
  EXPECT_EQ(count.session.engine.ignoreLists.lngNumWordsToIgnore, 1000000);

  // The count looks every word up in the million: made-up words are dropped.
  count.model.count.blnExcludePhrasesConsistingOnlyOfWordsToIgnore = false;
  count.model.count.blnStripPhrases = true;
  std::string text;
  for (int i = 0; i < 2; ++i) text += "green " + Word(4) + " tea " + Word(999999) + " and " + Word(77) + " honey. ";
  EXPECT_EQ(count.CountText(DecodeUtf8(text)), CountOutcome::kCompleted) << count.Messages();
  EXPECT_EQ(count.Phrases(), testing::ReferencePhrases("green tea and honey. green tea and honey."));
}

TEST(WordListLimits, MillionLineWordsFileReadingCanBeStopped) {
  ScratchDir scratch;
  fs::path file = WriteMillionLines(scratch);
  WholeCount count;
  count.frontEnd.stopAfterYields = 50000;
  WordsFileList& list = count.session.wordsToIgnore.wordsFileList();
  list.AddToList(PathToText(file), false, count.frontEnd);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadWords(count.session.engine, list), ReadWordsResult::kStopped);
  EXPECT_LT(testing::SecondsSince(start), 5.0);
  EXPECT_EQ(count.session.engine.ignoreLists.lngNumWordsToIgnore, 0);
}

// 10 000 expressions, each looked at for every distinct word of the text.
TEST(WordListLimits, TenThousandRegularExpressions) {
  std::string box;
  for (int i = 0; i < 10000; ++i) box += "<^" + Word(i) + "[0-9]*$> ";
  box += "<^hon> ";
  std::string text;
  for (int i = 0; i < 2; ++i) text += "green " + Word(4) + " tea " + Word(9999) + " and honey pot. ";

  WholeCount count;
  count.model.txbWordsToIgnoreOrCount = DecodeUtf8(box);
  count.model.count.blnExcludePhrasesConsistingOnlyOfWordsToIgnore = false;
  count.model.count.blnStripPhrases = true;
  Text normalised = count.model.txbWordsToIgnoreOrCount;
  count.session.wordsToIgnore.ExtraWordsLostFocus(normalised, false, BuildAllowedExtraChars(count.model.count), false);
  ASSERT_EQ(count.session.engine.ignoreLists.intNumExtraWordsToIgnore, 10001);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(count.CountText(DecodeUtf8(text)), CountOutcome::kCompleted) << count.Messages();
  std::printf("10 000 expressions: counted in %.1f s\n", testing::SecondsSince(start));
  EXPECT_EQ(count.Phrases(), testing::ReferencePhrases("green tea and pot. green tea and pot."));

  // And a longer text with many distinct words can be stopped.
  std::string many;
  for (int i = 0; i < 12000; ++i) many += Word(100000 + i) + " ";  // within the clipboard's limit
  WholeCount stopped;
  stopped.model.txbWordsToIgnoreOrCount = count.model.txbWordsToIgnoreOrCount;
  Text again = stopped.model.txbWordsToIgnoreOrCount;
  stopped.session.wordsToIgnore.ExtraWordsLostFocus(again, false, BuildAllowedExtraChars(stopped.model.count), false);
  stopped.frontEnd.stopAfterYields = 40;
  stopped.frontEnd.Script({Answer::kNo});  // the stopped count's results are not listed
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(stopped.CountText(DecodeUtf8(many)), CountOutcome::kStopped);
  EXPECT_LT(testing::SecondsSince(start), 10.0);
}

// Nested repetition against words that almost match: the match limits end
// each attempt, such an expression simply does not match, and the other
// entries still do.
TEST(WordListLimits, CatastrophicBacktracking) {
  const char* const kExpressions[] = {"<(a+)+$>", "<(a|aa)+$>", "<(a*)*b$>", "<^(\\w+\\s?)*$>", "<(a+)+b>"};
  // Short enough not to be a long word to ignore, long enough for 2^30 ways.
  std::string word(30, 'a');
  word += "c";
  for (const char* expression : kExpressions) {
    WholeCount count;
    count.model.txbWordsToIgnoreOrCount = DecodeUtf8(std::string(expression) + " honey");
    count.model.count.blnExcludePhrasesConsistingOnlyOfWordsToIgnore = false;
    count.model.count.blnStripPhrases = true;
    Text box = count.model.txbWordsToIgnoreOrCount;
    count.session.wordsToIgnore.ExtraWordsLostFocus(box, false, BuildAllowedExtraChars(count.model.count), false);
    std::string text;
    for (int i = 0; i < 2; ++i) text += "green " + word + " tea and honey. ";
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(count.CountText(DecodeUtf8(text)), CountOutcome::kCompleted) << expression << ": " << count.Messages();
    EXPECT_LT(testing::SecondsSince(start), 5.0) << expression;
    EXPECT_EQ(count.Phrases().find("honey"), std::string::npos) << expression;
  }
}

}  // namespace
}  // namespace quenlark
