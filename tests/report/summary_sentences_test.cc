/*
 * Checks the English sentences that report the result of a count, character by character, line
 * breaks included. Facts turns a few numbers and a mode into the SummaryFacts that BuildSummary
 * reads, and the table pairs each set of facts with its full text. The remaining tests cover the
 * sentences about scanned files and the message shown when no phrase was found.
 */
#include "report/summary_sentences.h"

#include <gtest/gtest.h>

namespace quenlark {
namespace {

// The first two modes set none of the three flags for removing or excluding; they differ just in
// whether there are words to ignore at all.
enum Mode { kNoWords, kAllow, kExcludeEntirely, kRemove, kExcludeContaining };

// The default for longest does not reach the text in the cases that rely on it: they have fewer
// than four phrases or a single phrase length, and then the longest-phrase line is left out.
SummaryFacts Facts(int32_t n, int min, int max, int freq, Mode mode, int longest = 2) {
  SummaryFacts f;
  f.lngNumWordsIncluded = n;
  f.intMinNumWordsInPhrase = min;
  f.intMaxNumWordsInPhrase = max;
  f.intMFPThresholdFrequency = freq;
  f.intNumWordsInLongestPhrase = longest;
  f.blnThereAreWordsToIgnore = mode != kNoWords;
  f.blnStripPhrases = mode == kRemove;
  f.blnExcludePhrasesContainingAWordToIgnore = mode == kExcludeContaining;
  f.blnExcludePhrasesConsistingOnlyOfWordsToIgnore = mode == kExcludeEntirely;
  return f;
}

TEST(BuildSummary, Sentences) {
  struct Case {
    SummaryFacts facts;
    const char* text;
  };
  const Case kCases[] = {
      {Facts(1234, 2, 5, 2, kNoWords, 5),
       "There are 1234 phrases with 2 to 5 words which occur at least twice.\r\n"
       "The longest phrase has 5 words.\r\n\r\n"},
      {Facts(1, 2, 5, 1, kNoWords), "There is one phrase with 2 to 5 words which occurs at least once.\r\n\r\n"},
      {Facts(3, 3, 3, 5, kNoWords), "There are 3 phrases of 3 words which occur at least 5 times.\r\n\r\n"},
      {Facts(2, 1, 1, 2, kNoWords), "There are 2 phrases of 1 word which occur at least twice.\r\n\r\n"},
      // Fewer than four phrases, or all of one length: no longest-phrase line.
      {Facts(3, 2, 6, 2, kNoWords, 4), "There are 3 phrases with 2 to 6 words which occur at least twice.\r\n\r\n"},
      {Facts(9, 2, 6, 2, kAllow, 3),
       "There are 9 phrases with 2 to 6 words which occur at least twice\r\n"
       "(including phrases consisting entirely of words to ignore).\r\n"
       "The longest phrase has 3 words.\r\n\r\n"},
      {Facts(5, 4, 4, 2, kExcludeEntirely),
       "There are 5 phrases of 4 words which occur at least twice\r\n"
       "when phrases consisting entirely of words to ignore are excluded.\r\n\r\n"},
      {Facts(5, 4, 4, 2, kRemove),
       "There are 5 phrases of 4 words which occur at least twice when words to ignore are excluded.\r\n\r\n"},
      {Facts(5, 4, 4, 20, kExcludeContaining),
       "There are 5 phrases of 4 words which occur at least 20 times\r\n"
       "when phrases containing a word to ignore are excluded.\r\n\r\n"},
      // Nothing found: advice only for the two modes that exclude phrases,
      // and only when there were words to ignore.
      {Facts(0, 2, 6, 2, kNoWords), "There are no phrases with 2 to 6 words which occur at least twice.\r\n\r\n"},
      {Facts(0, 2, 6, 2, kExcludeContaining),
       "There are no phrases with 2 to 6 words which occur at least twice\r\n"
       "when phrases containing a word to ignore are excluded.\r\n\r\n"
       "You could try repeating the count without excluding phrases containing a word to ignore."},
      {Facts(0, 2, 6, 2, kExcludeEntirely),
       "There are no phrases with 2 to 6 words which occur at least twice\r\n"
       "when phrases consisting entirely of words to ignore are excluded.\r\n\r\n"
       "You could try repeating the count without excluding phrases consisting entirely of words to ignore."},
      {Facts(0, 2, 6, 2, kRemove),
       "There are no phrases with 2 to 6 words which occur at least twice when words to ignore are excluded.\r\n\r\n"},
  };
  // The wording turns on small numbers: a count of 1 gives "is one phrase" and "occurs",
  // thresholds 1 and 2 give "once" and "twice", and equal limits give "of 4 words" in place of
  // "with 2 to 6 words". The clause for removed words stays on the first line, while the clauses
  // for the other modes start a new one.
  for (const Case& c : kCases) EXPECT_EQ(BuildSummary(c.facts), T(c.text)) << c.text;
}

TEST(FilesScannedSummary, NounsAndVerbFollowTheNumbers) {
  EXPECT_EQ(FilesScannedSummary(1, 1, false), U"1 file (in 1 folder) was scanned.\r\n");
  // Zero is worded differently by the two functions: here it takes the singular noun with the
  // plural verb, while FileCountText below gives "0 files".
  EXPECT_EQ(FilesScannedSummary(0, 0, false), U"0 file (in 0 folder) were scanned.\r\n");
  // A stopped count adds its warning as a line of its own after the usual sentence.
  EXPECT_EQ(FilesScannedSummary(12, 3, true),
            U"12 files (in 3 folders) were scanned.\r\nCounting was stopped and this list is incomplete.\r\n");
  EXPECT_EQ(FileCountText(1, 1), U"1 file in 1 folder");
  EXPECT_EQ(FileCountText(0, 2), U"0 files in 2 folders");
}

TEST(NoPhrasesText, NamesTheShortWordLimit) {
  // With the flag false the limit of 3 must not appear in the text, although it is passed.
  EXPECT_EQ(NoPhrasesText(false, 3), U"No phrases satisfying the specified conditions were found.");
  EXPECT_EQ(NoPhrasesText(true, 3),
            U"No phrases with at least 3 characters\r\nsatisfying the specified conditions were found.");
}

}  // namespace
}  // namespace quenlark
