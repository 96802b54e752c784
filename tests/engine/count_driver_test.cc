/*
 * Checks the path of a count from the clipboard text to the finished result, with a scripted front
 * end in place of the window. The usual order is BeginCount, then DoItFromClipboard to take in the
 * text, then CompleteCount to run the passes and call the hooks that summarise and list. Stops are
 * brought in at different points of that path, through the front end's stopRequested or the
 * engine's blnStop, and the outcome is read from the result, the labels, the box and the table.
 * The texts of elapsed time and progress are checked apart from any count.
 */
#include "engine/count_driver.h"

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"

namespace quenlark {
namespace {

using testing::EngineFrontEnd;
using testing::TableOrder;
using testing::U8;

TEST(DoItFromClipboard, RefusesControlCharactersAmongTheFirst3000) {
  struct Case {
    const char* name;
    Text text;
    bool accepted;
  };
  // With 2999 letters in front, "\x02" is character 3000 and is refused; one more letter moves it
  // to 3001, past the part that is looked at. In the "control character" case the space after \x01
  // ends the escape, since "b" is a hexadecimal digit and would be read as part of it.
  const Text filler(2999, U'a');
  const std::vector<Case> kCases = {
      {"empty", Text(), true},
      {"tabs and line ends", U"a\tb\r\nc\fd", true},
      {"control character", U"a\x01 b", false},
      {"control character at 3000", filler + U"\x02", false},
      {"control character at 3001", filler + U"a\x02", true},
      // Curly quotation marks and dashes are text, whatever their low byte.
      {"curly quotes and dashes", U"\u201Cquoted\u201D \u2018it\u2019s\u2019 \u2013 \u2014 \u2026", true},
  };
  for (const Case& c : kCases) {
    EngineFrontEnd fe;
    CountEngine engine(fe);
    engine.BeginCount();
    EXPECT_EQ(DoItFromClipboard(engine, c.text), c.accepted) << c.name;
    if (!c.accepted) {
      ASSERT_EQ(fe.messages.size(), 1u) << c.name;
      EXPECT_EQ(U8(fe.messages[0].text),
                "The text on the clipboard does not consist\r\nsolely of natural language words.");
      EXPECT_EQ(U8(fe.messages[0].title), "Invalid input");
    }
  }
}

// The accented capitals show that lowering reaches beyond ASCII. With both limits at 2, the two
// words make exactly one phrase, so the table has a single entry to compare.
TEST(DoItFromClipboard, LowerCasesUnlessCaseIsSignificant) {
  for (bool significant : {false, true}) {
    EngineFrontEnd fe;
    CountEngine engine(fe);
    engine.settings.intMinNumWordsInPhrase = 2;
    engine.settings.intMaxNumWordsInPhrase = 2;
    engine.settings.chkCaseSignificant = significant;
    engine.BeginCount();
    DoItFromClipboard(engine, T("\u00C9T\u00C9 Big"));
    EXPECT_EQ(TableOrder(engine), std::vector<std::string>{significant ? "\u00C9T\u00C9 Big" : "\u00E9t\u00E9 big"});
  }
}

TEST(ElapsedTimeText, Formats) {
  struct Case {
    int32_t seconds;
    const char* text;
  };
  // Seconds are left out when they are zero, except in "0s", while minutes and hours are shown
  // even at zero once a larger unit is present. So 90000 = 86400 + 3600 gives "1d 1h 0m".
  const Case kCases[] = {{0, "0s"},         {59, "59s"},       {60, "1m"},         {61, "1m 1s"},
                         {120, "2m"},       {3600, "1h 0m"},   {3661, "1h 1m 1s"}, {86401, "1d 0h 0m 1s"},
                         {90000, "1d 1h 0m"}};
  for (const Case& c : kCases) EXPECT_EQ(U8(ElapsedTimeText(c.seconds)), c.text) << c.seconds;
}

TEST(ProgressBarText, BarLength) {
  // Builds the expected bar, which is 40 characters wide between the brackets: n - 1 dashes, the
  // arrow, then 40 - n spaces. Lengths 0 and 1 draw the same bar, with the arrow at the left edge.
  auto bar = [](int n) {
    return n >= 2 ? "[" + std::string(static_cast<size_t>(n - 1), '-') + ">" + std::string(static_cast<size_t>(40 - n), ' ') + "]"
                  : "[>" + std::string(39, ' ') + "]";
  };
  struct Case {
    int type;
    int64_t read, length;
    int n;
  };
  // For type 1 the length is 40 * read / length, rounded: 500 of 1000 gives 20, and 75 of 2000
  // gives 1.5 and so 2. Reading beyond the length stays at 40. Type 2 draws a longer bar for the
  // same figures.
  const Case kCases[] = {{1, 0, 1000, 0}, {1, 500, 1000, 20}, {1, 1000, 1000, 40},
                         {1, 2000, 1000, 40}, {2, 500, 1000, 24}, {1, 25, 2000, 0},
                         {1, 75, 2000, 2}};
  for (const Case& c : kCases)
    EXPECT_EQ(U8(ProgressBarText(c.type, c.read, c.length)), bar(c.n)) << c.read << "/" << c.length;
  // No arrow here, unlike a bar of length 0.
  EXPECT_EQ(U8(EmptyProgressBarText()), "[" + std::string(40, ' ') + "]");
}

// Gives each test an engine for two-word phrases with a minimum frequency of 1, and hooks that do
// nothing but count their calls. The counters therefore tell how far CompleteCount got, and no
// listing is written to the box.
class CompleteCountTest : public ::testing::Test {
 protected:
  CompleteCountTest() : engine(fe) {
    engine.settings.intMinNumWordsInPhrase = 2;
    engine.settings.intMaxNumWordsInPhrase = 2;
    engine.settings.intMFPThresholdFrequency = 1;
    hooks.BuildSummary = [this] { ++summaries; };
    hooks.ListWords = [this] { ++listings; };
    hooks.EnableControlsAndRestoreCaption = [this] { ++restores; };
  }
  // fe must be declared before engine, whose constructor takes it: members are built in the order
  // of declaration.
  EngineFrontEnd fe;
  CountEngine engine;
  CompletionHooks hooks;
  int summaries = 0, listings = 0, restores = 0;
};

TEST_F(CompleteCountTest, CompletedCountListsAndShowsResultLabels) {
  engine.BeginCount();
  // The full stops keep pairs from crossing sentences, leaving "b a" once and "a b" twice: 2
  // phrases with 3 instances, the figures in the labels below.
  DoItFromClipboard(engine, T("b a. a b. a b"));
  EXPECT_EQ(CompleteCount(engine, hooks), CompletionResult::kListed);
  EXPECT_EQ(summaries, 1);
  EXPECT_EQ(listings, 1);
  EXPECT_TRUE(engine.state.blnWordsGot);
  EXPECT_EQ(U8(engine.labels.Get(StatusLabel::kNumberOfWords).caption), "Number of phrases in this list: 2");
  EXPECT_EQ(U8(engine.labels.Get(StatusLabel::kNumWordsExcluded).caption),
            "No. of instances of phrases in this list: 3");
  EXPECT_EQ(engine.labels.Get(StatusLabel::kTotalNumOccurrences).alignment, LabelAlignment::kRight);
  EXPECT_TRUE(engine.output.empty());
}

// A completion holds only the phrases it can list, each with its exact
// frequency, and counts the others; one left out adds nothing to a phrase
// it shares words with.
TEST_F(CompleteCountTest, HoldsThePhrasesThatReachTheMinimumAndCountsTheRest) {
  engine.settings.intMaxNumWordsInPhrase = 4;
  engine.settings.intMFPThresholdFrequency = 3;
  engine.BeginCount();
  // Six sentences begin "ant bee cow"; three go on with "ant", two with "dog" and one with "elk".
  // That makes 5 different phrases of two words, 4 of three and 3 of four, 12 in all.
  DoItFromClipboard(engine, T("ant bee cow ant. ant bee cow ant. ant bee cow ant. "
                              "ant bee cow dog. ant bee cow dog. ant bee cow elk"));
  EXPECT_EQ(CompleteCount(engine, hooks), CompletionResult::kListed);
  const PhraseTable& table = engine.table;
  struct Held {
    const char* phrase;
    int32_t frequency;
  };
  for (Held held : {Held{"ant bee", 6}, {"bee cow", 6}, {"cow ant", 3}, {"ant bee cow", 6}, {"bee cow ant", 3},
                    {"ant bee cow ant", 3}}) {
    const int32_t i = table.Find(T(held.phrase));
    ASSERT_GT(i, 0) << held.phrase;
    EXPECT_EQ(table.Frequency(i), held.frequency) << held.phrase;
  }
  for (const char* rare : {"cow dog", "cow elk", "bee cow dog", "bee cow elk", "ant bee cow dog", "ant bee cow elk"}) {
    // A rare phrase may be missing from the table or held; if held, its frequency must still be
    // below the minimum of 3.
    const int32_t i = table.Find(T(rare));
    if (i > 0) {
      EXPECT_LT(table.Frequency(i), 3) << rare;
    }
  }
  EXPECT_GT(engine.PhrasesNotHeld(), 0);
  // Leaves open how the 12 phrases divide between held and merely counted, as long as none is lost
  // or counted twice.
  EXPECT_EQ(table.size() + engine.PhrasesNotHeld(), 12);
  // "ant bee cow" and "ant bee cow ant" are listed; the ten others are not.
  EXPECT_EQ(engine.state.lngNumWordsIncluded, 2);
  // "ant bee" and "bee cow" occur 6 times, just as often as "ant bee cow", so they are redundant;
  // "cow ant" and "bee cow ant" are likewise covered by the four-word phrase at 3. With the six
  // rare ones that makes ten.
  EXPECT_EQ(engine.state.lngNumWordsExcluded, 10);
}

// Where two words share a sort key, the places of records of equal keys
// depend on every record: the table then holds every phrase.
TEST_F(CompleteCountTest, HoldsEveryPhraseWhenWordsShareASortKey) {
  engine.settings.chkCaseSignificant = true;
  engine.settings.intMFPThresholdFrequency = 2;
  engine.BeginCount();
  // "The" and "the" are different words here but share the sort key "the". The three phrases are
  // "The cat", "the cat" and "the dog"; the last occurs once, below the minimum of 2, and must be
  // held all the same.
  DoItFromClipboard(engine, T("The cat. the cat. The cat. the dog"));
  EXPECT_EQ(CompleteCount(engine, hooks), CompletionResult::kListed);
  EXPECT_EQ(engine.PhrasesNotHeld(), 0);
  EXPECT_EQ(engine.table.size(), 3);
  EXPECT_GT(engine.table.Find(T("the dog")), 0);
}

TEST_F(CompleteCountTest, StoppedCountListedOnRequestStaysInPhraseOrder) {
  engine.BeginCount();
  int counted = 0;
  // Asks for the stop as the third phrase is counted, so "ee ff" never reaches the table.
  engine.onPhraseCounted = [&](const Text&) {
    if (++counted == 3) fe.stopRequested = true;
  };
  DoItFromClipboard(engine, T("zz yy. bb aa. cc dd. ee ff"));
  fe.Script({Answer::kYes});
  EXPECT_EQ(CompleteCount(engine, hooks), CompletionResult::kListed);
  ASSERT_EQ(fe.questions.size(), 1u);
  EXPECT_EQ(U8(fe.questions[0].title), "Counting interrupted");
  EXPECT_EQ(U8(fe.questions[0].text),
            "The operation was stopped before all phrases were counted.\r\n"
            "Do you wish to list those which were were found?");
  EXPECT_TRUE(engine.state.blnListingAfterStop);
  EXPECT_FALSE(engine.state.blnWordsGot);
  EXPECT_FALSE(engine.state.blnStop);
  // The phrases were met as "zz yy", "bb aa", "cc dd"; listing after a stop still puts them in
  // order of their keys.
  EXPECT_EQ(TableOrder(engine), (std::vector<std::string>{"bb aa", "cc dd", "zz yy"}));
  EXPECT_EQ(engine.labels.Get(StatusLabel::kNumWordsExcluded).caption, Text());
}

TEST_F(CompleteCountTest, StoppedCountNotListedOrEmpty) {
  engine.BeginCount();
  DoItFromClipboard(engine, T("a b c d"));
  // Set after the text has been taken in, so phrases do exist and CompleteCount has something to
  // ask about.
  engine.state.blnStop = true;
  fe.Script({Answer::kNo});
  EXPECT_EQ(CompleteCount(engine, hooks), CompletionResult::kStoppedNothing);
  EXPECT_EQ(restores, 1);
  EXPECT_EQ(listings, 0);
  EXPECT_EQ(U8(engine.output.text()), "Stopped");

  engine.BeginCount();
  // One word cannot make a two-word phrase, so there is nothing to offer and the question is
  // skipped. "Stopped" is then added after a blank line, because the box already holds text.
  DoItFromClipboard(engine, T("x"));
  engine.output.OutputToTxb(T("Now counting"));
  engine.state.blnStop = true;
  EXPECT_EQ(CompleteCount(engine, hooks), CompletionResult::kStoppedNothing);
  EXPECT_EQ(fe.questions.size(), 1u);  // no second question
  EXPECT_EQ(U8(engine.output.text()), "Now counting\r\n\r\nStopped");
}

TEST_F(CompleteCountTest, StopDuringSubphrasePass) {
  engine.BeginCount();
  DoItFromClipboard(engine, T("a b c d e f"));
  // Waits for the subphrase pass before asking for the stop, so the earlier steps of the
  // completion run undisturbed. The summary hook must then not be reached.
  fe.onYield = [this] {
    if (engine.state.blnSubphrasePass) fe.stopRequested = true;
  };
  EXPECT_EQ(CompleteCount(engine, hooks), CompletionResult::kStoppedInPass);
  EXPECT_EQ(U8(engine.output.text()), "Excluding redundant subphrases . . . Counting of phrases was stopped.");
  EXPECT_FALSE(engine.state.blnStop);
  EXPECT_EQ(summaries, 0);
}

// The noted words of a long text are counted on a thread of their own: a
// stop requested meanwhile is answered at once, without waiting for them,
// and they are counted in full before the table is used again.
TEST_F(CompleteCountTest, StopWhileNotedWordsAreCountedAsksAtOnce) {
  std::string text;
  // A fixed seed gives the same text on every run; the unsigned arithmetic wraps around by
  // definition. The low bits of such a generator repeat quickly, hence the shift before the
  // remainder is taken.
  uint32_t seed = 7;
  for (int k = 0; k < 200000; ++k) {
    seed = seed * 1103515245u + 12345u;
    uint32_t w = (seed >> 8) % 3000;
    // Spells w as three letters, lowest digit first in base 26, so the 3000 values give 3000
    // different words: 703 = 1 + 26 + 676 becomes "wbbb".
    text += std::string{'w', static_cast<char>('a' + w % 26), static_cast<char>('a' + w / 26 % 26),
                        static_cast<char>('a' + w / 676)} + " ";
  }
  int32_t expected = 0;
  {
    // A second engine with the same settings counts the text without a stop and supplies the
    // number that both answers must arrive at.
    EngineFrontEnd referenceFe;
    CountEngine reference(referenceFe);
    reference.settings = engine.settings;
    reference.BeginCount();
    DoItFromClipboard(reference, T(text));
    expected = reference.table.size();
  }
  // Pairs drawn from 3000 * 3000 possible ones seldom repeat, so the table grows large and the
  // counting lasts long enough to be interrupted.
  ASSERT_GT(expected, 100000);
  for (Answer answer : {Answer::kNo, Answer::kYes}) {
    SCOPED_TRACE(answer == Answer::kNo ? "No" : "Yes");
    engine.BeginCount();
    DoItFromClipboard(engine, T(text));
    bool stopped = false;
    fe.onYield = [&] {
      // Asks once per round. Without the stopped flag, a Yes would be followed by further stop
      // requests at later yields while the counting is still going on.
      if (engine.state.blnCountingNotedWords && !stopped) fe.stopRequested = stopped = true;
    };
    fe.questions.clear();
    fe.Script({answer});
    CompletionResult result = CompleteCount(engine, hooks);
    // The callback refers to the local stopped, so it must be removed before this round of the
    // loop ends.
    fe.onYield = nullptr;
    ASSERT_EQ(fe.questions.size(), 1u);
    EXPECT_EQ(U8(fe.questions[0].title), "Counting interrupted");
    if (answer == Answer::kNo) {
      EXPECT_EQ(result, CompletionResult::kStoppedNothing);
      // Still counting: the next use of the table waits for it.
      EXPECT_TRUE(engine.state.blnCountingNotedWords);
      engine.FinishNotedWords();
      EXPECT_FALSE(engine.state.blnCountingNotedWords);
      EXPECT_EQ(engine.table.size(), expected);
    } else {
      EXPECT_EQ(result, CompletionResult::kListed);
      EXPECT_TRUE(engine.state.blnListingAfterStop);
      // After a Yes the count is still the full one, not the part that was done when the stop
      // came.
      EXPECT_EQ(engine.state.lngNumWords, expected);
    }
  }
  // Only the round answered Yes lists anything.
  EXPECT_EQ(listings, 1);
}

// While a count runs its phrases are not counted yet; the tick shows an
// estimate of the different phrases found, which the count then makes exact.
TEST_F(CompleteCountTest, ElapsedTimeTickDuringCountShowsPhrasesFoundNearly) {
  struct Case {
    int distinctWords;
    int repeats;
  };
  for (const Case c : {Case{3, 1}, Case{400, 1}, Case{20000, 2}}) {
    engine.BeginCount();
    engine.ResetPhraseTable();
    engine.settings.intMinNumWordsInPhrase = 2;
    engine.settings.intMaxNumWordsInPhrase = 2;
    engine.BeginCount();
    // n different words, repeated: about n different pairs.
    auto word = [](int w) {
      // Writes w in base 26, lowest digit first, so different numbers give different words: 0 is
      // "w" and 27 is "wbb".
      std::string letters = "w";
      for (; w > 0; w /= 26) letters += static_cast<char>('a' + w % 26);
      return letters;
    };
    std::string text;
    for (int r = 0; r < c.repeats; ++r)
      for (int w = 0; w < c.distinctWords; ++w) text += word(w) + " ";
    engine.ScanText(T(text));
    engine.state.blnElapsedTimeRunning = true;
    // The tick runs before table.size() is read below, so its figure is an estimate and not a copy
    // of the exact count.
    ElapsedTimeTick(engine, true);
    const int32_t estimate = engine.state.lngNumWords;
    const int32_t exact = engine.table.size();
    EXPECT_GE(exact, c.distinctWords - 2) << c.distinctWords;
    // The margin is 3 percent plus a half. With 3 words there are 2 pairs and the margin is 0.56,
    // so the estimate must be exact; with 20000 pairs it may be off by 600.
    EXPECT_NEAR(estimate, exact, exact * 0.03 + 0.5) << c.distinctWords;
  }
}

TEST_F(CompleteCountTest, ElapsedTimeTick) {
  engine.state.blnElapsedTimeRunning = true;
  engine.state.lngSecondsElapsed = 60;
  engine.state.lngNumWords = 1234;
  ElapsedTimeTick(engine, false);
  EXPECT_EQ(U8(engine.labels.Get(StatusLabel::kTimeElapsed).caption), "Time elapsed: 1m 1s");
  EXPECT_EQ(U8(engine.labels.Get(StatusLabel::kNumberOfWords).caption),
            "Number of different phrases found so far: 1234");
  // In the subphrase pass a tick adds ". " to the box as a sign of life and leaves the time label
  // at 1m 1s.
  engine.state.blnSubphrasePass = true;
  ElapsedTimeTick(engine, true);
  EXPECT_EQ(U8(engine.labels.Get(StatusLabel::kTimeElapsed).caption), "Time elapsed: 1m 1s");
  EXPECT_EQ(U8(engine.output.text()), ". ");
}

}  // namespace
}  // namespace quenlark
