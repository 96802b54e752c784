// Explaining what became of a phrase in the last count: each verdict and its
// reason on a small text, and every verdict checked against the count's own
// table on real texts under random settings.
#include "analysis/phrase_explanation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "analysis/count_fixture.h"

namespace quenlark {
namespace {

using testing::AcceptingInputBox;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::ScriptedFrontEnd;

// Joined() gives the whole explanation as one text with its sentences parted by line breaks, so
// the part sought may begin in mid-sentence or span a break, as in "occurs 2 times.\nIt is
// listed".
bool Says(const PhraseExplanation& e, const char* part) { return e.Joined().find(T(part)) != Text::npos; }

// A test changes model_ or session_, calls CountText, then Explain, which reads the session and
// source_ that the count left behind. The members are public because the setUp functions in the
// table of cases are plain lambdas outside the class and reach into model_ and session_.
class PhraseExplanationTest : public ::testing::Test {
 public:
  void SetUp() override {
    Text failure;
    ASSERT_TRUE(LoadProgramText(catalogue_, testing::DataDir(), failure));
    NewSession();
  }
  // Replaces the session and puts model_ back to the start-up settings, so whatever a test has
  // changed in either is lost: changes belong after this call and before CountText. source_ and
  // wordsFile_ are not reset.
  void NewSession() {
    session_ = std::make_unique<CountSession>(frontEnd_, catalogue_, inputBox_, testing::DataDir());
    session_->engine.state.blnStartUpCompleted = true;
    model_ = StartUpSettings();
    // The cases rely on this range of 2 to 3 words: "green hill" can be absorbed by a phrase of
    // three words, while "the green hill far" has four and is too long to be formed.
    model_.count.intMinNumWordsInPhrase = 2;
    model_.count.intMaxNumWordsInPhrase = 3;
    model_.txbOutputFile = PathToText(scratch_.path() / "out.txt");
  }
  // Writes the text to a file, points the settings at it and runs a whole count on the present
  // session. It returns nothing because ASSERT_EQ can only stand in a void function.
  void CountText(const std::string& text) {
    model_.source = TextSource::kSingleFile;
    model_.txbInputFile = PathToText(scratch_.Write("text.txt", text));
    ASSERT_EQ(RunCountCommand(*session_, model_, Text()), CountOutcome::kCompleted);
    // Taken once the count is completed, as it describes what that count read. Explain uses this
    // copy, so a new count must come through here before its phrases can be explained.
    source_ = CountedSourceOf(*session_);
  }
  // Needs a CountText before it. Without a filter the question is about the count alone; with one,
  // a phrase that the count listed may still be reported as hidden.
  PhraseExplanation Explain(const char* phrase, const ResultFilter* filter = nullptr) {
    ExplanationInputs inputs{session_->engine, source_, wordsFile_, filter};
    return ExplainPhrase(inputs, T(phrase), frontEnd_);
  }

  ScratchDir scratch_;
  ScriptedFrontEnd frontEnd_;
  MessageCatalogue catalogue_;
  AcceptingInputBox inputBox_;
  // Declared after the front end, the catalogue and the input box it is built with, so it is
  // destroyed before them.
  std::unique_ptr<CountSession> session_;
  SettingsModel model_;
  CountedSource source_;
  // Stays empty except in the test that gives the explanation a words-to-ignore file to search for
  // line numbers.
  Text wordsFile_;
};

// One phrase asked about after one count. `says` is a piece of the expected explanation, not the
// whole, and `phrase` is as a user might type it, so it need not match the text in case or
// spacing.
struct VerdictCase {
  const char* name;
  std::function<void(PhraseExplanationTest&)> setUp;  // before the count
  std::string text;
  const char* phrase;
  PhraseVerdict verdict;
  const char* says;
};

TEST_F(PhraseExplanationTest, EachVerdictIsToldWithItsReason) {
  // Two equal lines give every phrase in them the frequency 2, which just reaches the minimum of
  // 2. The period keeps phrases from running on from the first line into the second.
  const std::string twice = "the green hill far away.\nthe green hill far away.\n";
  // The loop calls setUp for every case, and calling an empty std::function would throw, so a case
  // with nothing to set still needs this one.
  auto none = [](PhraseExplanationTest&) {};
  // Makes a setUp that ignores the given extra words. As the cases' expected reasons show, mode 2
  // excludes phrases made up only of such words, 3 removes the words from phrases, and 4 excludes
  // any phrase containing one. The inner lambda copies its captures because it is called long
  // after this one has returned.
  auto ignoring = [](const char* words, int mode) {
    return [=](PhraseExplanationTest& t) {
      t.model_.txbWordsToIgnoreOrCount = T(words);
      SetIgnoreMode(t.model_.count, mode);
      // Setting the text in the model is not enough: this call hands the words to the session, as
      // leaving the text box would. It therefore has to follow NewSession and come before the
      // count.
      t.session_->wordsToIgnore.ExtraWordsLostFocus(t.model_.txbWordsToIgnoreOrCount, false,
                                                    BuildAllowedExtraChars(t.model_.count), false);
    };
  };
  // In the absorbed case "green hill" occurs twice, and so do "green hill far" and "the green
  // hill", which leaves it no occurrence of its own. In the period case "away" and "green" are
  // neighbours, yet the period between them ends the phrase. The extra word "zzz" matches nothing
  // in its text, so "go to" can be lost only through the short-word rule. "blue hill" and "hill
  // green" part two reasons: a word missing from the text, and words that are present but not in
  // that order.
  const VerdictCase cases[] = {
      {"listed", none, twice, "Green  HILL far", PhraseVerdict::kListed, "occurs 2 times.\nIt is listed, at rank 1."},
      {"below the minimum", none, twice + "a red house\n", "red house", PhraseVerdict::kBelowMinimum,
       "occurs once.\nThat is fewer than the minimum frequency, 2."},
      {"absorbed by a longer phrase", none, twice, "green hill", PhraseVerdict::kAbsorbed,
       "dropped as a part of the longer phrases \u201Cgreen hill far\u201D and \u201Cthe green hill\u201D"},
      {"too many words", none, twice, "the green hill far", PhraseVerdict::kNeverFormed,
       "has 4 words; this count forms phrases of 2 to 3 words."},
      {"cut by a period", none, "far away. green hill\nfar away. red hill\n", "away green", PhraseVerdict::kNeverFormed,
       "Each time a period after \u201Caway\u201D ends the phrase."},
      {"cut by the end of a line",
       [](PhraseExplanationTest& t) { t.model_.count.chkTerminatePhraseAtEndOfLine = true; },
       "green hill far\naway now\n", "far away", PhraseVerdict::kNeverFormed,
       "Each time the end of the line after \u201Cfar\u201D ends the phrase"},
      {"a word to ignore excludes it", ignoring("hil~", 4), twice, "green hill", PhraseVerdict::kNeverFormed,
       "The word \u201Chill\u201D is a word to ignore: it matches the extra word to ignore \u201Chil~\u201D. Phrases "
       "containing a word to ignore are excluded."},
      {"removed words", ignoring("far", 3), twice, "hill far", PhraseVerdict::kNeverFormed,
       "Words to ignore are removed from phrases"},
      {"only words to ignore", ignoring("green hill", 2), twice, "green hill", PhraseVerdict::kNeverFormed,
       "Phrases consisting only of words to ignore are excluded."},
      {"the short-word rule, removing", ignoring("zzz", 3), "go to the top\ngo to the top\n", "go to",
       PhraseVerdict::kNeverFormed, "it has fewer than 3 characters (the short-word rule)"},
      {"a character not allowed", none, "it is five o'clock now\n", "o'clock now", PhraseVerdict::kNeverFormed,
       "the character \u201C'\u201D is not allowed in a word"},
      {"a contraction piece", none, "we don't know\n", "don't know", PhraseVerdict::kNeverFormed,
       "the character \u201C'\u201D is not allowed"},
      {"absent words", none, twice, "blue hill", PhraseVerdict::kNeverFormed,
       "does not occur in the text as a run of words.\nThe text holds no word \u201Cblue\u201D at all."},
      {"words apart", none, twice, "hill green", PhraseVerdict::kNeverFormed,
       "does not occur in the text as a run of words."},
  };
  for (const VerdictCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh session for each case, made before setUp, keeps one case's ignored words and
    // settings from reaching the next.
    NewSession();
    c.setUp(*this);
    CountText(c.text);
    PhraseExplanation e = Explain(c.phrase);
    EXPECT_EQ(e.verdict, c.verdict);
    EXPECT_TRUE(Says(e, c.says)) << EncodeUtf8(e.Joined());
  }
}

TEST_F(PhraseExplanationTest, AWordsToIgnoreEntryIsNamedWithItsLine) {
  wordsFile_ = PathToText(scratch_.Write("ignore.txt", "# common words\nof, and\nthe\n"));
  IgnoreLists& lists = session_->engine.ignoreLists;
  lists.WordsToIgnore = {U"and", U"of", U"the"};
  // The number is held beside the list and has to agree with its three entries.
  lists.lngNumWordsToIgnore = 3;
  SetIgnoreMode(model_.count, 4);
  CountText("the green hill far away\nthe green hill far away\n");
  PhraseExplanation e = Explain("the green");
  EXPECT_EQ(e.verdict, PhraseVerdict::kNeverFormed);
  EXPECT_TRUE(Says(e, "it is the entry \u201Cthe\u201D of the words-to-ignore file")) << EncodeUtf8(e.Joined());
  EXPECT_TRUE(Says(e, "ignore.txt\u201D, line 3")) << EncodeUtf8(e.Joined());
}

// The window puts its controls' settings into the engine when it lists
// again; an explanation still speaks of the settings the count ran with.
TEST_F(PhraseExplanationTest, TheSettingsAreThoseTheCountRanWith) {
  CountText("the green hill far away\nthe green hill far away\n");
  // Changed after the count on purpose. Judged by these later values, "hill green far" would be
  // too long, with 3 words against 2, or would hold the ignored word "hill". The expected answer
  // speaks only of the text, so it must come from the settings in force during the count.
  session_->engine.settings.intMaxNumWordsInPhrase = 2;
  session_->engine.ignoreLists.ExtraWordsToIgnore = {U"hill"};
  session_->engine.ignoreLists.intNumExtraWordsToIgnore = 1;
  PhraseExplanation e = Explain("hill green far");
  EXPECT_EQ(e.verdict, PhraseVerdict::kNeverFormed);
  EXPECT_TRUE(Says(e, "does not occur in the text as a run of words.")) << EncodeUtf8(e.Joined());
}

// Both phrases occur twice and are listed by the count. The filter word "roses" is missing from
// "green hill far", which changes that phrase's verdict alone.
TEST_F(PhraseExplanationTest, TheFilterWordsOfTheListShownCanHideAListedPhrase) {
  CountText("the green hill far away\nthe green hill far away\nred roses bloom\nred roses bloom\n");
  ResultFilter filter;
  filter.NormalizeFilterWords(U"roses");
  EXPECT_EQ(Explain("green hill far", &filter).verdict, PhraseVerdict::kHiddenByFilter);
  EXPECT_EQ(Explain("red roses bloom", &filter).verdict, PhraseVerdict::kListed);
}

// Every verdict agrees with the count's table: a phrase in it is listed,
// below the minimum or absorbed by the longer listed phrases named; a phrase
// not in it is never formed, and the reason is found.
TEST_F(PhraseExplanationTest, VerdictsAgreeWithTheCountOnRealTexts) {
  const char* texts[] = {"brown_ca01.txt", "brown_cf03.html", "brown_ck05.txt", "brown_cn07.c"};
  const std::filesystem::path dir = testing::AnalysisTexts();
  // A fixed seed makes the draws the same from run to run, so a failure can be repeated.
  std::mt19937 random(1219);
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
  // One tally for each verdict, indexed by its enum value. A sixth verdict would need a larger
  // array.
  int verdicts[5] = {};
  // Sixteen runs over four texts take each text four times, each time under newly drawn settings.
  for (int run = 0; run < 16; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    NewSession();
    const std::string bytes = ReadBytes(dir / texts[run % std::size(texts)]);
    // Has to follow NewSession, which would put the start-up settings back over the random ones.
    testing::RandomizeCountSettings(model_.count, random);
    if (chance(60)) session_->wordsToIgnore.ChooseLanguage(0);
    CountText(bytes);
    const PhraseTable& table = session_->engine.table;

    // Phrases of the table, a few the subphrase rule dropped, and runs of
    // the text's own tokens. (The table holds only phrases that reach the
    // minimum frequency, and maybe none.)
    std::vector<Text> phrases;
    // Phrases are numbered from 1, so the remainder, 0 to size - 1, is moved up by one. The size
    // is tested before the draw because an empty table would mean a division by zero.
    for (int k = 0; k < 10 && table.size() > 0; ++k) phrases.push_back(table.Phrase(1 + static_cast<int32_t>(random() % table.size())));
    // Random picks could miss the absorbed phrases, so up to three are looked for in order: those
    // not listed although their frequency reaches the minimum.
    for (int32_t i = 1, dropped = 0; i <= table.size() && dropped < 3; ++i) {
      if (table.Listed(i) || table.Frequency(i) < session_->engine.state.intThresholdFrequency) continue;
      phrases.push_back(table.Phrase(i));
      ++dropped;
    }
    std::istringstream tokens(bytes);
    // Splits at white space only, so punctuation and mark-up stay attached to the words. That
    // makes some of the runs below phrases that the count could not form.
    std::vector<std::string> words{std::istream_iterator<std::string>(tokens), {}};
    for (int k = 0; k < 10; ++k) {
      // Leaves room for the words added below: `at` is at most size - 5 and moves on by at most 3,
      // which stays inside the list. The text must have more than four tokens.
      size_t at = random() % (words.size() - 4);
      std::string run = words[at];
      // Adds one to three words, so the runs have 2 to 4.
      for (size_t more = 1 + random() % 3; more > 0; --more) run += " " + words[++at];
      phrases.push_back(DecodeWindows1252(run));
    }
    for (const Text& phrase : phrases) {
      SCOPED_TRACE(EncodeUtf8(phrase));
      // No words file and no filter are given, so the filter's verdict cannot come up here.
      ExplanationInputs inputs{session_->engine, source_, Text()};
      PhraseExplanation e = ExplainPhrase(inputs, phrase, frontEnd_);
      ++verdicts[static_cast<int>(e.verdict)];
      // Looks up the phrase in the form the explanation settled on, since the raw tokens may
      // differ from it in case or punctuation. The result is 0 when the table does not hold it.
      const int32_t i = table.Find(e.phrase);
      const int32_t minimum = session_->engine.state.intThresholdFrequency;
      if (i == 0 && e.verdict == PhraseVerdict::kBelowMinimum) {
        // Found fewer times than the minimum, the count left it out of the
        // table: the text is read again for it.
        EXPECT_GT(session_->engine.PhrasesNotHeld(), 0);
        EXPECT_GT(e.frequency, 0);
        EXPECT_LT(e.frequency, minimum);
      } else if (i == 0) {
        EXPECT_EQ(e.verdict, PhraseVerdict::kNeverFormed);
        // An explanation with these words would leave the phrase's absence without a reason.
        EXPECT_FALSE(Says(e, "yet it was not counted")) << EncodeUtf8(e.Joined());
      } else if (table.Listed(i)) {
        EXPECT_EQ(e.verdict, PhraseVerdict::kListed);
        EXPECT_EQ(e.rank, table.FrequencyRank(i));
      } else if (table.Frequency(i) < minimum) {
        EXPECT_EQ(e.verdict, PhraseVerdict::kBelowMinimum);
      } else {
        EXPECT_EQ(e.verdict, PhraseVerdict::kAbsorbed);
        EXPECT_FALSE(e.absorbedBy.empty());
        // A shorter phrase is dropped only if a longer one accounts for all its occurrences, so
        // the two frequencies must be equal. Had "green hill" occurred 3 times and "the green
        // hill" 2, one occurrence would stand alone and absorption would be wrong.
        for (const Text& longer : e.absorbedBy) EXPECT_EQ(table.Frequency(table.Find(longer)), table.Frequency(i));
      }
      if (i > 0) {
        EXPECT_EQ(e.frequency, table.Frequency(i));
      }
    }
  }
  // The runs reach every verdict but the filter's.
  EXPECT_GT(verdicts[static_cast<int>(PhraseVerdict::kListed)], 0);
  // Without these checks the loop could pass with a whole branch above unvisited.
  EXPECT_GT(verdicts[static_cast<int>(PhraseVerdict::kBelowMinimum)], 0);
  EXPECT_GT(verdicts[static_cast<int>(PhraseVerdict::kAbsorbed)], 0);
  EXPECT_GT(verdicts[static_cast<int>(PhraseVerdict::kNeverFormed)], 0);
}

// A phrase never formed, in a count that left phrases out: one reading of
// the text both looks for it and sees where its words stand.
TEST_F(PhraseExplanationTest, APhraseNeverFormedInACountThatLeftPhrasesOutIsLookedForInOneReading) {
  model_.count.intMFPThresholdFrequency = 2;
  CountText(ReadBytes(testing::AnalysisTexts() / "brown_ck05.txt"));
  // Only when phrases were left out does an absence from the table fail to settle the matter and
  // force the text to be read.
  ASSERT_GT(session_->engine.PhrasesNotHeld(), 0);
  const auto start = frontEnd_.yields;
  // A plain search for the same phrase sets the measure: the yields it makes to the front end
  // stand for the work of one reading.
  ASSERT_TRUE(FindPhraseOccurrences(source_, T("sea the old"), frontEnd_).occurrences.empty());
  const auto oneReading = frontEnd_.yields - start;
  ASSERT_GT(oneReading, 0);
  PhraseExplanation e = Explain("sea the old");
  const auto explaining = frontEnd_.yields - start - oneReading;
  EXPECT_EQ(e.verdict, PhraseVerdict::kNeverFormed);
  EXPECT_TRUE(Says(e, "does not occur in the text as a run of words")) << EncodeUtf8(e.Joined());
  // If one reading yields 100 times, explaining must stay under 150. Reading the text a second
  // time would bring it to about 200.
  EXPECT_LT(explaining, oneReading * 3 / 2);
}

// A count under a memory limit keeps only the phrases it can list: the
// others, read back from the text, are explained as in a count in memory.
TEST_F(PhraseExplanationTest, ACountThatWroteItsTableToDiskExplainsAsOneInMemory) {
  const std::string bytes = ReadBytes(testing::AnalysisTexts() / "brown_ck05.txt");
  // Copied before the minimum is lowered, so both later counts start from the same settings.
  const SettingsModel model = model_;
  // Phrases of every frequency, from a count with no minimum, which holds
  // them all.
  model_.count.intMFPThresholdFrequency = 1;
  CountText(bytes);
  std::vector<Text> phrases;
  const PhraseTable& all = session_->engine.table;
  // Takes phrases spread over the whole table: with 6000 the step is 100 and 60 are taken. Below
  // 60 phrases the division gives 0, and the max keeps the step at 1 so that the loop moves on.
  // The phrases are copied because `all` refers into a session that the next NewSession destroys.
  for (int32_t i = 1; i <= all.size(); i += std::max(1, all.size() / 60)) phrases.push_back(all.Phrase(i));
  phrases.push_back(T("the old sea captain"));

  // NewSession resets model_, so the saved settings go back in after it. The two counts then
  // differ in nothing but the memory limit.
  auto countWithMinimum = [&] {
    NewSession();
    model_ = model;
    model_.count.intMFPThresholdFrequency = 2;
  };
  countWithMinimum();
  CountText(bytes);
  std::vector<std::string> inMemory;
  for (const Text& phrase : phrases) inMemory.push_back(EncodeUtf8(Explain(EncodeUtf8(phrase).c_str()).Joined()));

  countWithMinimum();
  // The limit belongs to the new session's engine, so it is set after that session is made and
  // before the count that must obey it.
  session_->engine.spill.SetMemoryLimit(uint64_t{16} << 10);
  CountText(bytes);
  ASSERT_GT(session_->engine.PhrasesNotHeld(), 0) << "the count must leave phrases on disk";
  int belowMinimum = 0;
  for (size_t k = 0; k < phrases.size(); ++k) {
    PhraseExplanation e = Explain(EncodeUtf8(phrases[k]).c_str());
    // Compares the full wording and not just the verdict, so frequencies, ranks and reasons given
    // in the text must agree as well.
    EXPECT_EQ(EncodeUtf8(e.Joined()), inMemory[k]);
    belowMinimum += e.verdict == PhraseVerdict::kBelowMinimum;
  }
  // Shows that phrases under the minimum were among those compared, the ones that have to be read
  // back from the text.
  EXPECT_GT(belowMinimum, 0);
}

}  // namespace
}  // namespace quenlark
