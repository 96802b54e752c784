// Finding where a phrase occurs: the places are the ones the count counted,
// with their file, line and context in the text as counted.
#include "analysis/phrase_occurrences.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "analysis/count_fixture.h"

namespace quenlark {
namespace {

using testing::AcceptingInputBox;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::ScriptedFrontEnd;

// A test chooses its source and settings in model_, runs Count, then calls Find, which reads the
// counted text again to locate a phrase. The expected places come either from small texts worked
// out by hand or from the count's own table.
class PhraseOccurrencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Text failure;
    ASSERT_TRUE(LoadProgramText(catalogue_, testing::DataDir(), failure));
    session_ = std::make_unique<CountSession>(frontEnd_, catalogue_, inputBox_, testing::DataDir());
    session_->engine.state.blnStartUpCompleted = true;
    model_ = StartUpSettings();
    model_.count.intMinNumWordsInPhrase = 2;
    model_.count.intMaxNumWordsInPhrase = 4;
    model_.txbOutputFile = PathToText(scratch_.path() / "out.txt");
  }

  void UseFile(const std::filesystem::path& path) {
    model_.source = TextSource::kSingleFile;
    model_.txbInputFile = PathToText(path);
  }
  // The name is up to the caller because the cases need files of different kinds, such as a.html
  // and a.c, whose mark-up or comments are left out of the text as counted.
  void UseText(const std::string& name, const std::string& bytes) { UseFile(scratch_.Write(name, bytes)); }

  // The clipboard's text matters only when the source is the clipboard; counts of files leave it
  // empty.
  CountOutcome Count(const Text& clipboard = Text()) {
    clipboard_ = clipboard;
    return RunCountCommand(*session_, model_, clipboard);
  }
  // Takes the source from the session at each call, so it searches what the latest Count read.
  // `context` is the greatest number of characters shown on either side.
  PhraseOccurrences Find(const char* phrase, int context = kDefaultContextCharacters) {
    return FindPhraseOccurrences(CountedSourceOf(*session_), T(phrase), frontEnd_, context);
  }

  ScratchDir scratch_;
  ScriptedFrontEnd frontEnd_;
  MessageCatalogue catalogue_;
  AcceptingInputBox inputBox_;
  std::unique_ptr<CountSession> session_;
  SettingsModel model_;
  Text clipboard_;
};

// `occurrence` is an index from 0 and `occurrences` the total expected. `line` counts from 1 and
// is the line on which the phrase begins.
struct PlaceCase {
  const char* name;
  const char* file;
  std::string text;
  const char* phrase;
  size_t occurrence;  // which occurrence is looked at
  int64_t line;
  const char* left;
  const char* found;
  const char* right;
  size_t occurrences;
};

// Each case is a small file, one phrase sought and one of its occurrences:
// the context is the text as counted, whatever the file's kind.
TEST_F(PhraseOccurrencesTest, PlacesAndContextsAreInTheTextAsCounted) {
  const PlaceCase cases[] = {
      {"plain text over lines", "a.txt", "one two green hill\nfar away green\r\nhill top\n", "green hill", 1, 2,
       "one two green hill far away", "green hill", "top", 2},
      {"mark-up and entities", "a.html",
       "<html><body>\n<p>The <b>green</b> <!-- no green hill here -->hill &amp; more</p>\n"
       "<p>a green hill&nbsp;again</p></body></html>\n",
       "green hill", 0, 2, "The", "green hill", "& more a green hill again", 2},
      {"C comments", "a.c", "int green hill; /* green hill */\n// green hill\nfloat green /* x */ hill;\n",
       "green hill", 1, 3, "int green hill; float", "green hill", ";", 2},
      {"overlapping occurrences", "a.txt", "start here\ndum dum dum dum end\n", "dum dum dum", 1, 2, "start here dum",
       "dum dum dum", "end", 2},
      {"found whatever the case, shown as written", "a.txt", "Green Hill and GREEN hill\n", "green hill", 1, 1,
       "Green Hill and", "GREEN hill", "", 2},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseText(c.file, c.text);
    model_.count.intMFPThresholdFrequency = 1;
    ASSERT_EQ(Count(), CountOutcome::kCompleted);
    PhraseOccurrences found = Find(c.phrase, 30);
    // Stops the test if the number is wrong, as the next line would otherwise index past the end.
    ASSERT_EQ(found.occurrences.size(), c.occurrences);
    const Occurrence& o = found.occurrences[c.occurrence];
    EXPECT_EQ(o.line, c.line);
    EXPECT_EQ(o.left, T(c.left));
    EXPECT_EQ(o.phrase, T(c.found));
    EXPECT_EQ(o.right, T(c.right));
    EXPECT_FALSE(found.stopped);
  }
}

// The 8 characters before the phrase are "ma delta", cut inside "gamma". The 8 after it are
// "epsilon" and a space, which is trimmed. Four words come before the phrase, so its word index,
// counted from 0, is 4, and with their spaces they take 6 + 5 + 6 + 6 = 23 characters, which is
// its position.
TEST_F(PhraseOccurrencesTest, ContextsAreCutToTheAskedLengthAndPositionsCountWords) {
  UseText("a.txt", "alpha beta gamma delta green hill epsilon zeta eta theta\n");
  model_.count.intMFPThresholdFrequency = 1;
  model_.count.chkIgnoreShortWords = false;
  ASSERT_EQ(Count(), CountOutcome::kCompleted);
  PhraseOccurrences found = Find("green hill", 8);
  ASSERT_EQ(found.occurrences.size(), 1u);
  const Occurrence& o = found.occurrences[0];
  EXPECT_EQ(o.left, U"ma delta");
  EXPECT_EQ(o.right, U"epsilon");
  EXPECT_EQ(o.wordIndex, 4);
  EXPECT_EQ(o.position, 23);
  ASSERT_EQ(found.files.size(), 1u);
  EXPECT_EQ(found.files[0].words, 10);
  EXPECT_EQ(found.totalWords, 10);
}

// "Remove words to ignore": the phrase counted without its ignored words
// occurs from its first word to its last, the ignored words between.
TEST_F(PhraseOccurrencesTest, RemovedWordsStandInsideTheOccurrence) {
  UseText("a.txt", "green and the hill. green hill\n");
  model_.count.intMFPThresholdFrequency = 1;
  model_.txbWordsToIgnoreOrCount = T("and the");
  SetIgnoreMode(model_.count, 3);
  // The words in the model are not yet entries to ignore: this call gives them to the session, and
  // has to do so before the count.
  session_->wordsToIgnore.ExtraWordsLostFocus(model_.txbWordsToIgnoreOrCount, false,
                                              BuildAllowedExtraChars(model_.count), false);
  ASSERT_EQ(Count(), CountOutcome::kCompleted);
  PhraseOccurrences found = Find("green hill");
  ASSERT_EQ(found.occurrences.size(), 2u);
  // The count saw "green" and "hill" as neighbours once "and the" was removed, but the place shown
  // is the stretch of text as it stands. The second find has nothing between its words, so both
  // forms are the same phrase.
  EXPECT_EQ(found.occurrences[0].phrase, U"green and the hill");
  EXPECT_EQ(found.occurrences[1].phrase, U"green hill");
}

// A carriage return and line feed together end one line: taken as two breaks, they would put the
// third line at 5. The clipboard appears as a single file with an empty path.
TEST_F(PhraseOccurrencesTest, ClipboardLinesAreCountedInItsText) {
  model_.source = TextSource::kClipboard;
  model_.count.intMFPThresholdFrequency = 1;
  ASSERT_EQ(Count(T("first green line\r\nsecond line\r\nthird green line\n")), CountOutcome::kCompleted);
  PhraseOccurrences found = Find("green line");
  ASSERT_EQ(found.occurrences.size(), 2u);
  EXPECT_EQ(found.occurrences[0].line, 1);
  EXPECT_EQ(found.occurrences[1].line, 3);
  ASSERT_EQ(found.files.size(), 1u);
  EXPECT_TRUE(found.files[0].path.empty());
}

TEST_F(PhraseOccurrencesTest, AStopEndsTheSearchWithWhatWasFound) {
  std::string text;
  // One occurrence in each of 2000 lines, so a search that ran to the end would find 2000.
  for (int i = 0; i < 2000; ++i) text += "the green hill of home\n";
  UseText("a.txt", text);
  ASSERT_EQ(Count(), CountOutcome::kCompleted);
  // The count goes through the same front end, so the yields are set back to 0 and the stop is
  // armed only after it. Armed earlier, it could end the count instead of the search.
  frontEnd_.yields = 0;
  frontEnd_.stopAfterYields = 500;
  PhraseOccurrences found = Find("green hill");
  EXPECT_TRUE(found.stopped);
  EXPECT_LT(found.occurrences.size(), 2000u);
}

TEST_F(PhraseOccurrencesTest, APhraseThatWasNeverCountedHasNoOccurrences) {
  UseText("a.txt", "green hill far away\n");
  ASSERT_EQ(Count(), CountOutcome::kCompleted);
  // Both words are in the text but in the other order. A phrase of blanks, which has no words, is
  // likewise answered with an empty result.
  EXPECT_TRUE(Find("hill green").occurrences.empty());
  EXPECT_TRUE(Find("   ").occurrences.empty());
}

// The occurrences found are the ones counted: for phrases of real texts,
// under random settings and sources, their number is the phrase's frequency
// in the table, and per file its count in the phrase's file list.
TEST_F(PhraseOccurrencesTest, OccurrencesAreExactlyTheCountedOnes) {
  const char* texts[] = {"brown_ca01.txt", "brown_cf03.html", "brown_ck05.txt", "brown_cn07.c", "brown_cf03.txt"};
  // A folder apart from scratch_, where the output file is written, so that no output lands among
  // the files counted.
  ScratchDir folder;
  // These five go into a subfolder and one more text lies at the top, so a folder count has to go
  // down a level to reach most of its files.
  for (const char* name : texts) folder.Write(std::string("sub/") + name, ReadBytes(testing::AnalysisTexts() / name));
  folder.Write("top.txt", ReadBytes(testing::AnalysisTexts() / "brown_cn07.txt"));

  std::mt19937 random(20261219);
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
  int phrasesChecked = 0, runsHoldingPhrases = 0;
  for (int run = 0; run < 24; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    model_ = StartUpSettings();
    model_.txbOutputFile = PathToText(scratch_.path() / "out.txt");
    // The 24 runs take the three kinds of source in turn, 8 runs for each.
    const int sourceKind = run % 3;
    if (sourceKind == 0) {
      UseFile(testing::AnalysisTexts() / texts[random() % std::size(texts)]);
    } else if (sourceKind == 1) {
      model_.source = TextSource::kFolder;
      model_.txbFolder = PathToText(folder.path());
      model_.chkIncludeSubfolders = true;
    } else {
      model_.source = TextSource::kClipboard;
    }
    CountSettings& s = model_.count;
    testing::RandomizeCountSettings(s, random);
    session_ = std::make_unique<CountSession>(frontEnd_, catalogue_, inputBox_, testing::DataDir());
    session_->engine.state.blnStartUpCompleted = true;
    if (chance(60)) session_->wordsToIgnore.ChooseLanguage(0);
    if (chance(40)) {
      // Comes after the settings are drawn, because the words are taken up according to the case
      // setting and the extra characters allowed.
      model_.txbWordsToIgnoreOrCount = T("he she it~ w?s");
      session_->wordsToIgnore.ExtraWordsLostFocus(model_.txbWordsToIgnoreOrCount, s.chkCaseSignificant,
                                                  BuildAllowedExtraChars(s), false);
    }
    Text clipboard = sourceKind == 2 ? DecodeUtf8(ReadBytes(testing::AnalysisTexts() / texts[random() % std::size(texts)]))
                                     : Text();
    CountOutcome outcome = Count(clipboard);
    ASSERT_EQ(outcome, CountOutcome::kCompleted);

    const CountEngine& engine = session_->engine;
    const PhraseTable& table = engine.table;
    // The count holds only the phrases that reach the minimum frequency,
    // and maybe none (with the phrases found fewer times, but not all).
    if (table.size() == 0) {
      ASSERT_GT(engine.PhrasesNotHeld(), 0);
      continue;
    }
    ++runsHoldingPhrases;
    CountedSource source = CountedSourceOf(*session_);
    for (int k = 0; k < 12; ++k) {
      // Numbers start at 1, so the remainder is moved up by one. The empty table was dealt with
      // above, which keeps the divisor from being 0.
      const int32_t i = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(table.size()));
      const Text phrase = table.Phrase(i);
      SCOPED_TRACE(EncodeUtf8(phrase));
      PhraseOccurrences found = FindPhraseOccurrences(source, phrase, frontEnd_);
      ASSERT_EQ(static_cast<int32_t>(found.occurrences.size()), table.Frequency(i));
      if (sourceKind == 1) {
        // Compared by path because the two sides number files differently: the table's numbers go
        // through the engine's name list, while an occurrence's `file` is an index into the files
        // of this search.
        std::map<Text, int32_t> expected, actual;
        for (const FileCount& f : table.Files(i)) expected[engine.fileNameList.Path(f.fileNumber)] += f.count;
        for (const Occurrence& o : found.occurrences) ++actual[found.files[o.file].path];
        EXPECT_EQ(actual, expected);
      }
      for (const Occurrence& o : found.occurrences) {
        EXPECT_GE(o.line, 1);
        EXPECT_FALSE(o.phrase.empty());
      }
      ++phrasesChecked;
    }
    // The total of words belongs to the text and not to the phrase, so any phrase will do for
    // comparing it with the count's own total.
    EXPECT_EQ(FindPhraseOccurrences(source, table.Phrase(1), frontEnd_).totalWords,
              engine.state.lngTotalNumOccurrences);
  }
  // Twelve phrases for each run that held some, so no check was passed over unnoticed. The next
  // line asks that at least half of the 24 runs held phrases.
  EXPECT_EQ(phrasesChecked, runsHoldingPhrases * 12);
  EXPECT_GE(runsHoldingPhrases, 12) << runsHoldingPhrases;
}

}  // namespace
}  // namespace quenlark
