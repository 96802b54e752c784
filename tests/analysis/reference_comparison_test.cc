// Comparing a count with a reference: the reference's figures are its own
// count's, and on two genres of real texts the key phrases are the genres'.
#include "analysis/reference_comparison.h"

#include <gtest/gtest.h>

#include <map>

#include "analysis/count_fixture.h"

namespace quenlark {
namespace {

using testing::AcceptingInputBox;

// Count gives a finished session for one text, and ReferenceOf names another text to compare it
// with. model_ is shared by the counts of a test, so a setting changed between two of them affects
// the later one alone.
class ReferenceComparisonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Text failure;
    ASSERT_TRUE(LoadProgramText(catalogue_, testing::DataDir(), failure));
    model_ = StartUpSettings();
    model_.count.intMinNumWordsInPhrase = 2;
    model_.count.intMaxNumWordsInPhrase = 4;
    model_.txbOutputFile = PathToText(scratch_.path() / "out.txt");
  }
  // A finished count of one of the texts.
  std::unique_ptr<CountSession> Count(const char* text) {
    // A session of its own for each count lets a test keep two finished counts side by side. The
    // check below is an EXPECT because an ASSERT cannot be used in a function that returns a
    // value.
    auto session = std::make_unique<CountSession>(frontEnd_, catalogue_, inputBox_, testing::DataDir());
    model_.txbInputFile = PathToText(Texts() / text);
    EXPECT_EQ(RunCountCommand(*session, model_, Text()), CountOutcome::kCompleted);
    return session;
  }
  static std::filesystem::path Texts() { return testing::SourceDir() / "tests/analysis/texts"; }
  // Copies the target's source and changes just the input file, so the reference is read under the
  // settings of the target's count.
  CountedSource ReferenceOf(const CountSession& target, const char* text) {
    CountedSource reference = CountedSourceOf(target);
    reference.boxes.inputFile = PathToText(Texts() / text);
    return reference;
  }

  testing::ScratchDir scratch_;
  testing::ScriptedFrontEnd frontEnd_;
  MessageCatalogue catalogue_;
  AcceptingInputBox inputBox_;
  SettingsModel model_;
};

TEST_F(ReferenceComparisonTest, TheReferenceFiguresAreItsOwnCountsAndTheSizesItsWords) {
  auto target = Count("brown_ca01.txt");
  // The reference's own table holds every phrase it counted only when no
  // minimum frequency leaves phrases out.
  model_.count.intMFPThresholdFrequency = 1;
  auto reference = Count("brown_cn07.txt");
  KeynessSettings all;
  // A threshold of 0 also keeps phrases with little difference between the texts, so that the
  // figures can be checked on more than the strongest ones.
  all.threshold = 0;
  ReferenceComparison comparison =
      CompareWithReference(target->engine, ReferenceOf(*target, "brown_cn07.txt"), frontEnd_, all);
  ASSERT_FALSE(comparison.stopped);
  const KeyPhraseList& list = comparison.keyPhrases;
  EXPECT_EQ(list.targetWords, target->engine.state.lngTotalNumOccurrences);
  EXPECT_EQ(list.referenceWords, reference->engine.state.lngTotalNumOccurrences);
  ASSERT_GT(list.phrases.size(), 5u);
  int inBoth = 0;
  for (const KeyPhrase& key : list.phrases) {
    SCOPED_TRACE(EncodeUtf8(key.phrase));
    const int32_t i = reference->engine.table.Find(key.phrase);
    // Find gives 0 for a phrase missing from the reference's table, and its figure must then be 0,
    // not left out.
    EXPECT_EQ(key.reference, i > 0 ? reference->engine.table.Frequency(i) : 0);
    inBoth += key.reference > 0;
  }
  EXPECT_GT(inBoth, 0);
}

// Press reportage against adventure fiction and back: the figures of a
// phrase change sign, and each side's top key phrases are its genre's.
TEST_F(ReferenceComparisonTest, EachGenresKeyPhrasesAreItsOwn) {
  // Both counts use the same settings, so swapping target and reference changes nothing but the
  // direction of the comparison.
  auto press = Count("brown_ca01.txt");
  auto fiction = Count("brown_cn07.txt");
  ReferenceComparison pressKeys =
      CompareWithReference(press->engine, ReferenceOf(*press, "brown_cn07.txt"), frontEnd_);
  ReferenceComparison fictionKeys =
      CompareWithReference(fiction->engine, ReferenceOf(*fiction, "brown_ca01.txt"), frontEnd_);
  ASSERT_GE(pressKeys.keyPhrases.phrases.size(), 3u);
  ASSERT_GE(fictionKeys.keyPhrases.phrases.size(), 3u);
  EXPECT_EQ(pressKeys.keyPhrases.phrases[0].phrase, U"the jury");
  EXPECT_EQ(pressKeys.keyPhrases.phrases[1].phrase, U"jury said");
  EXPECT_EQ(fictionKeys.keyPhrases.phrases[0].phrase, U"he had");
  EXPECT_EQ(fictionKeys.keyPhrases.phrases[1].phrase, U"he said");

  KeynessSettings all;
  all.threshold = 0;
  std::map<Text, KeyPhrase> fictionAll;
  for (const KeyPhrase& key :
       CompareWithReference(fiction->engine, ReferenceOf(*fiction, "brown_ca01.txt"), frontEnd_, all)
           .keyPhrases.phrases)
    fictionAll[key.phrase] = key;
  int inBoth = 0;
  for (const KeyPhrase& key :
       CompareWithReference(press->engine, ReferenceOf(*press, "brown_cn07.txt"), frontEnd_, all).keyPhrases.phrases) {
    auto other = fictionAll.find(key.phrase);
    // The two lists need not hold the same phrases, so those found in one direction only are
    // passed over.
    if (other == fictionAll.end()) continue;
    SCOPED_TRACE(EncodeUtf8(key.phrase));
    ++inBoth;
    EXPECT_EQ(key.target, other->second.reference);
    // Swapping the texts keeps the size of the difference and turns its sign, as log(a/b) =
    // -log(b/a). The small tolerance allows for rounding, since the sums are done with the figures
    // in the other order.
    EXPECT_NEAR(key.g2, -other->second.g2, 1e-9);
    EXPECT_NEAR(key.logRatio, -other->second.logRatio, 1e-9);
  }
  // Makes sure the loop compared some phrases, as it would pass with none in common.
  EXPECT_GT(inBoth, 3);
}

}  // namespace
}  // namespace quenlark
