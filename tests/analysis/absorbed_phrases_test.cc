// The phrases the subphrase rule dropped, each with a longer listed phrase
// of its frequency that holds it.
#include "analysis/absorbed_phrases.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "analysis/count_fixture.h"

namespace quenlark {
namespace {

using testing::AcceptingInputBox;

// Runs a whole count over a short text or a corpus extract and checks what AbsorbedPhrases reports
// from the phrase table the count leaves. Count has to run first in each test, since Table and
// Threshold read the session it creates. One test compares the finished listing with an expected
// text; the other works out the dropped phrases from the table itself and checks each reported
// absorber against it.
class AbsorbedPhrasesTest : public ::testing::Test {
 protected:
  void Count(const std::filesystem::path& file, int minimum, int maximum) {
    Text failure;
    ASSERT_TRUE(LoadProgramText(catalogue_, testing::DataDir(), failure));
    // Each count gets a new session, so a reference taken from Table holds only until the next
    // call.
    session_ = std::make_unique<CountSession>(frontEnd_, catalogue_, inputBox_, testing::DataDir());
    SettingsModel model = StartUpSettings();
    model.count.intMinNumWordsInPhrase = static_cast<int16_t>(minimum);
    model.count.intMaxNumWordsInPhrase = static_cast<int16_t>(maximum);
    model.txbInputFile = PathToText(file);
    model.txbOutputFile = PathToText(scratch_.path() / "out.txt");
    ASSERT_EQ(RunCountCommand(*session_, model, Text()), CountOutcome::kCompleted);
  }
  const PhraseTable& Table() const { return session_->engine.table; }
  int32_t Threshold() const { return session_->engine.state.intThresholdFrequency; }

  testing::ScratchDir scratch_;
  testing::ScriptedFrontEnd frontEnd_;
  MessageCatalogue catalogue_;
  AcceptingInputBox inputBox_;
  std::unique_ptr<CountSession> session_;
};

struct ListingCase {
  const char* name;
  std::string text;
  int minimum, maximum;
  const char32_t* listing;
};

TEST_F(AbsorbedPhrasesTest, EachDroppedPhraseIsListedWithTheLongerPhraseThatHoldsIt) {
  // The words of "a red house" occur together only once, so none of its phrases appear. "green
  // hill" also lies inside "the green hill", yet just one absorber is expected for it.
  const ListingCase cases[] = {
      {"runs of words", "the green hill far away.\nthe green hill far away.\na red house\n", 2, 3,
       U"Absorbed phrases:\n"
       U"far away\t2\thill far away\n"
       U"green hill\t2\tgreen hill far\n"
       U"hill far\t2\tgreen hill far\n"
       U"the green\t2\tthe green hill\n"},
      // The rule compares characters: "to it" lies inside "into it".
      {"inside a word", "we go to it. they went into it.\nwe go to it. they went into it.\n", 2, 2,
       U"Absorbed phrases:\n"
       U"to it\t2\tinto it\n"},
  };
  for (const ListingCase& c : cases) {
    SCOPED_TRACE(c.name);
    Count(scratch_.Write("a.txt", c.text), c.minimum, c.maximum);
    EXPECT_EQ(AbsorbedPhrasesListing(AbsorbedPhrases(Table(), Threshold()), U"\n"), c.listing);
  }
}

// On a real text every phrase at the minimum frequency or above that is not
// listed has an absorber, listed, of its frequency, holding it.
TEST_F(AbsorbedPhrasesTest, EveryPhraseTheRuleDroppedHasItsAbsorber) {
  Count(testing::SourceDir() / "tests/analysis/texts/brown_ck05.txt", 2, 6);
  const PhraseTable& table = Table();
  int32_t dropped = 0;
  // Table indexes run from 1 to size() inclusive. A phrase under the threshold is missing for its
  // frequency, not because of the subphrase rule, so it is left out of the tally.
  for (int32_t i = 1; i <= table.size(); ++i)
    if (!table.Listed(i) && table.Frequency(i) >= Threshold()) ++dropped;
  std::vector<AbsorbedPhrase> absorbed = AbsorbedPhrases(table, Threshold());
  ASSERT_EQ(static_cast<int32_t>(absorbed.size()), dropped);
  ASSERT_GT(dropped, 10);
  for (const AbsorbedPhrase& a : absorbed) {
    SCOPED_TRACE(EncodeUtf8(a.phrase));
    const int32_t longer = table.Find(a.absorbedBy);
    ASSERT_GT(longer, 0);
    EXPECT_TRUE(table.Listed(longer));
    EXPECT_EQ(table.Frequency(longer), a.frequency);
    EXPECT_NE(a.absorbedBy.find(a.phrase), Text::npos);
    // The find above would also accept a phrase as its own absorber; the length rules that out.
    EXPECT_GT(a.absorbedBy.size(), a.phrase.size());
  }
}

}  // namespace
}  // namespace quenlark
