// The charts' data: the listed phrases in the report's order by frequency,
// and every listed frequency by rank.
#include "analysis/listed_frequencies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>

#include "analysis/count_fixture.h"

namespace quenlark {
namespace {

using testing::AcceptingInputBox;
using testing::ScratchDir;
using testing::ScriptedFrontEnd;

// Counts single words in texts written to a scratch folder and checks the two series
// ListedFrequenciesOf draws from the session's engine: the top phrases in report order and the
// frequencies by rank. SetUp loads the message catalogue, which Count then hands to a new session
// before running the count command. Small cases pin exact results, and a corpus extract is checked
// against frequencies gathered straight from the phrase table.
class ListedFrequenciesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Text failure;
    ASSERT_TRUE(LoadProgramText(catalogue_, testing::DataDir(), failure));
  }

  // Counts one-word phrases of the files (one file: a single-file count;
  // more: a folder count).
  void Count(const std::map<std::string, std::string>& files, int threshold, bool sortByFiles) {
    // Each count reads a folder of its own.
    const std::string folder = "source" + std::to_string(++counts_);
    // Files of earlier cases stay in the scratch folder until the test ends, and in a shared
    // folder a later folder count could take them in as well.
    for (const auto& [name, text] : files) scratch_.Write(folder + "/" + name, text);
    session_ = std::make_unique<CountSession>(frontEnd_, catalogue_, inputBox_, testing::DataDir());
    session_->engine.state.blnStartUpCompleted = true;
    SettingsModel model = StartUpSettings();
    model.count.intMinNumWordsInPhrase = 1;
    model.count.intMaxNumWordsInPhrase = 1;
    model.count.intMFPThresholdFrequency = static_cast<int16_t>(threshold);
    model.count.chkSortByNumberOfFiles = sortByFiles;
    // The output goes beside the source folders, not into one, so it does not lie among the texts
    // a folder count is given.
    model.txbOutputFile = PathToText(scratch_.path() / "out.txt");
    if (files.size() == 1) {
      model.source = TextSource::kSingleFile;
      model.txbInputFile = PathToText(scratch_.path() / folder / files.begin()->first);
    } else {
      model.source = TextSource::kFolder;
      model.txbFolder = PathToText(scratch_.path() / folder);
    }
    frontEnd_.messages.clear();
    ASSERT_EQ(RunCountCommand(*session_, model, Text()), CountOutcome::kCompleted)
        << (frontEnd_.questions.empty() ? std::string() : EncodeUtf8(frontEnd_.questions.back().text));
  }

  ScratchDir scratch_;
  int counts_ = 0;
  ScriptedFrontEnd frontEnd_;
  MessageCatalogue catalogue_;
  AcceptingInputBox inputBox_;
  // Declared last, so it is destroyed before the front end, catalogue and input box it was
  // constructed with.
  std::unique_ptr<CountSession> session_;
};

// Pairs with UTF-8 names compare directly with the expected lists and print readably when a case
// fails.
std::vector<std::pair<std::string, int32_t>> Named(const std::vector<ListedPhrase>& top) {
  std::vector<std::pair<std::string, int32_t>> named;
  for (const ListedPhrase& p : top) named.emplace_back(EncodeUtf8(p.phrase), p.frequency);
  return named;
}

TEST_F(ListedFrequenciesTest, TopPhrasesFollowTheReportsOrderAndRanksGoByFrequency) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    int threshold;
    bool sortByFiles;
    size_t topCount;
    std::vector<std::pair<std::string, int32_t>> top;
    std::vector<int32_t> byRank;
  };
  // In the last case "beta" occurs once in each of three files (3) and "alpha" four times in one,
  // so the top list starts with beta while the ranks read 4, 3; "gamma", found once, is under the
  // threshold of 2.
  const Case cases[] = {
      {"by frequency",
       {{"a.txt", "gamma alpha beta alpha beta alpha\n"}},
       1,
       false,
       kTopPhrasesCharted,
       {{"alpha", 3}, {"beta", 2}, {"gamma", 1}},
       {3, 2, 1}},
      {"the bar chart's share is bounded, the ranks are not",
       {{"a.txt", "gamma alpha beta alpha beta alpha delta\n"}},
       1,
       false,
       2,
       {{"alpha", 3}, {"beta", 2}},
       {3, 2, 1, 1}},
      {"phrases under the threshold are not listed",
       {{"a.txt", "gamma alpha beta alpha beta alpha\n"}},
       2,
       false,
       kTopPhrasesCharted,
       {{"alpha", 3}, {"beta", 2}},
       {3, 2}},
      {"nothing listed", {{"a.txt", "gamma alpha beta\n"}}, 2, false, kTopPhrasesCharted, {}, {}},
      // The report lists the phrase in more files first; rank 1 is still
      // the most frequent phrase.
      {"sorted by number of files",
       {{"a.txt", "alpha alpha alpha alpha beta gamma\n"}, {"b.txt", "beta\n"}, {"c.txt", "beta\n"}},
       2,
       true,
       kTopPhrasesCharted,
       {{"beta", 3}, {"alpha", 4}},
       {4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Count(c.files, c.threshold, c.sortByFiles);
    ListedFrequencies data = ListedFrequenciesOf(session_->engine, c.topCount);
    EXPECT_EQ(Named(data.top), c.top);
    EXPECT_EQ(data.byRank, c.byRank);
    EXPECT_EQ(data.listedPhrases(), static_cast<int64_t>(c.byRank.size()));
  }
}

// On a real text the chain walk reaches every listed phrase of the table.
TEST_F(ListedFrequenciesTest, RanksHoldEveryListedPhraseOfARealText) {
  std::ifstream in(testing::SourceDir() / "tests/analysis/texts/brown_ca01.txt", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened also gives an empty string, so the test stops here instead of
  // counting nothing.
  ASSERT_FALSE(text.empty());
  Count({{"brown.txt", text}}, 2, false);

  const PhraseTable& table = session_->engine.table;
  // The expected ranks come from a plain scan of the table, independent of the code under test.
  std::vector<int32_t> listed;
  for (int32_t i = 1; i <= table.size(); ++i)
    if (table.Listed(i)) listed.push_back(table.Frequency(i));
  std::sort(listed.begin(), listed.end(), std::greater<int32_t>());
  // There must be more listed phrases than the chart takes, or the size check on the top list
  // would not show that it is cut.
  ASSERT_GT(listed.size(), kTopPhrasesCharted);

  ListedFrequencies data = ListedFrequenciesOf(session_->engine);
  EXPECT_EQ(data.byRank, listed);
  ASSERT_EQ(data.top.size(), kTopPhrasesCharted);
  for (size_t k = 0; k < data.top.size(); ++k) {
    // This holds only because the count is not sorted by number of files; in that order a lower
    // frequency can come first.
    EXPECT_EQ(data.top[k].frequency, listed[k]) << k;
    // Looking the phrase up again ties the name to its figure, which the rank comparison alone
    // would not do.
    EXPECT_EQ(table.Frequency(table.Find(data.top[k].phrase)), data.top[k].frequency) << EncodeUtf8(data.top[k].phrase);
  }
}

}  // namespace
}  // namespace quenlark
