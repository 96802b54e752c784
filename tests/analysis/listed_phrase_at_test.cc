// Which listed phrase a line of the output box shows: every display format's
// listing of a small folder count, line by line, in absolute and relative
// frequencies, and lines made by hand around phrases the count did not list.
#include "analysis/listed_phrase_at.h"

#include <gtest/gtest.h>

#include "report/display_format.h"

#include "analysis/count_fixture.h"

namespace quenlark {
namespace {

using testing::AcceptingInputBox;
using testing::ScratchDir;
using testing::ScriptedFrontEnd;

// The lines of the box, without their line ends.
std::vector<Text> Lines(const Text& box) {
  std::vector<Text> lines;
  size_t begin = 0;
  while (begin < box.size()) {
    size_t end = box.find(kLineBreak, begin);
    if (end == Text::npos) end = box.size();
    lines.push_back(box.substr(begin, end - begin));
    begin = end + kLineBreak.size();
  }
  return lines;
}

class ListedPhraseAtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Text failure;
    ASSERT_TRUE(LoadProgramText(catalogue_, testing::DataDir(), failure));
    session_ = std::make_unique<CountSession>(frontEnd_, catalogue_, inputBox_, testing::DataDir());
    session_->engine.state.blnStartUpCompleted = true;
    model_ = StartUpSettings();
    model_.count.intMinNumWordsInPhrase = 2;
    model_.count.intMaxNumWordsInPhrase = 3;
    model_.source = TextSource::kFolder;
    model_.txbFolder = PathToText(scratch_.path() / "corpus");
    model_.txbOutputFile = PathToText(scratch_.path() / "out.txt");
    // "far away" and "green hill" are counted, but only as parts of the
    // longer phrases of the same frequency, which are listed instead.
    scratch_.Write("corpus/one.txt", "green hill far away. green hill far away. red wine glass.\n");
    scratch_.Write("corpus/two.txt", "green hill far away. red wine glass. blue sky today.\n");
    ASSERT_EQ(RunCountCommand(*session_, model_, Text()), CountOutcome::kCompleted);
  }

  // The box after listing the results again in `format`.
  const Text& ListIn(int format, bool relative) {
    model_.cboDisplayFormat = static_cast<int16_t>(format);
    model_.chkDisplayRelativeFrequency = relative;
    ApplySettingsToSession(model_, *session_);
    session_->listing.Relist();
    return session_->engine.output.text();
  }
  const PhraseTable& table() const { return session_->engine.table; }

  ScratchDir scratch_;
  ScriptedFrontEnd frontEnd_;
  MessageCatalogue catalogue_;
  AcceptingInputBox inputBox_;
  std::unique_ptr<CountSession> session_;
  SettingsModel model_;
};

const std::vector<Text> kListed = {U"green hill far", U"hill far away", U"red wine glass"};

// Every line of every format, the caret at its start: the lines that show
// a phrase give it, in the order they are listed; the summary, the header,
// rank and frequency alone and the file lines of the blocks give none.
TEST_F(ListedPhraseAtTest, EachFormatsLinesGiveTheirPhrases) {
  for (bool relative : {false, true}) {
    for (int format = 0; format < kDisplayFormatCount; ++format) {
      SCOPED_TRACE("format " + std::to_string(format) + (relative ? ", relative" : ""));
      const Text& box = ListIn(format, relative);
      std::vector<Text> found;
      for (const Text& line : Lines(box)) {
        Text phrase = ListedPhraseAt(line, 0, table());
        if (!phrase.empty()) found.push_back(phrase);
      }
      const bool showsPhrases = format != 2 && format != 4;
      if (format == kCommaListFormat) {
        EXPECT_EQ(found, std::vector<Text>{kListed[0]}) << EncodeUtf8(box);
      } else {
        EXPECT_EQ(found, showsPhrases ? kListed : std::vector<Text>{}) << EncodeUtf8(box);
      }
    }
  }
}

// The comma-separated list: the item the caret stands in, or just after.
TEST_F(ListedPhraseAtTest, TheCommaListGivesTheItemAtTheCaret) {
  const std::vector<Text> lines = Lines(ListIn(kCommaListFormat, false));
  ASSERT_FALSE(lines.empty());
  const Text& line = lines.back();
  ASSERT_EQ(line, U"green hill far, hill far away, red wine glass");
  struct Case {
    size_t column;
    const char32_t* phrase;
  };
  const Case kCases[] = {
      {0, U"green hill far"},   {6, U"green hill far"},  {14, U"green hill far"},  // at the comma
      {15, U"green hill far"},                                                    // after it
      {16, U"hill far away"},   {29, U"hill far away"},  {31, U"red wine glass"},
      {line.size(), U"red wine glass"}, {line.size() + 5, U"red wine glass"},
  };
  for (const Case& c : kCases) EXPECT_EQ(ListedPhraseAt(line, c.column, table()), c.phrase) << c.column;
}

// Only a phrase the count lists is given: not a counted part of a listed
// phrase, not words the count never saw, not a phrase run into a
// neighbouring field by a single blank.
TEST_F(ListedPhraseAtTest, OnlyListedPhrasesAreGiven) {
  struct Case {
    const char32_t* line;
    const char32_t* phrase;
  };
  const Case kCases[] = {
      {U"        1         3  green hill far", U"green hill far"},
      {U"green hill far   3", U"green hill far"},
      {U"   green hill far", U"green hill far"},
      {U"        1         3  green hill", U""},       // counted, not listed
      {U"        1         3  hill green far", U""},   // never counted
      {U"        1         3 green hill far", U""},    // one blank joins it to the frequency
      {U"green hill, far away", U""},
      {U"", U""},
      {U"     ", U""},
  };
  for (const Case& c : kCases) EXPECT_EQ(ListedPhraseAt(c.line, 0, table()), c.phrase) << EncodeUtf8(c.line);
  ASSERT_GT(table().Find(U"green hill"), 0);
}

}  // namespace
}  // namespace quenlark
