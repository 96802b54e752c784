/*
 * Turns counts and settings into the English text shown around a listing. BuildSummary appends
 * clause after clause to one string, so the order of its steps is the word order of the sentence,
 * and the clauses bring their own leading spaces. The other functions stand alone and share no
 * state with it; they mainly make nouns and verbs agree with numbers.
 */
#include "report/summary_sentences.h"

#include "base/number_format.h"

namespace quenlark {

Text BuildSummary(const SummaryFacts& f) {
  const int32_t n = f.lngNumWordsIncluded;
  const int min = f.intMinNumWordsInPhrase;
  const int max = f.intMaxNumWordsInPhrase;
  const int freq = f.intMFPThresholdFrequency;

  Text s;
  if (n == 0) s = T("There are no phrases");
  else if (n == 1) s = T("There is one phrase");
  else s = T("There are") + SignedWithSpace(n) + T(" phrases");

  // A real range reads "with 2 to 5 words", equal bounds read "of 3 words"; SignedWithSpace
  // supplies the gap before each number.
  if (min != max) s += T(" with") + SignedWithSpace(min) + T(" to") + SignedWithSpace(max);
  else s += T(" of") + SignedWithSpace(min);
  // The noun agrees with the upper bound, the verb after it with the number of phrases: one phrase
  // of 2 to 3 words gives "words which occurs".
  s += max == 1 ? T(" word which") : T(" words which");
  s += n == 1 ? T(" occurs at least") : T(" occur at least");
  if (freq == 1) s += T(" once");
  else if (freq == 2) s += T(" twice");
  else s += SignedWithSpace(freq) + T(" times");

  // Strip mode is tested before the two exclusion flags, so it wins if several are set.
  if (!f.blnThereAreWordsToIgnore) {
    s += T(".");
  } else if (f.blnStripPhrases) {
    s += T(" when words to ignore are excluded.");
  } else {
    s += kLineBreak;
    if (f.blnExcludePhrasesContainingAWordToIgnore)
      s += T("when phrases containing a word to ignore are excluded.");
    else if (f.blnExcludePhrasesConsistingOnlyOfWordsToIgnore)
      s += T("when phrases consisting entirely of words to ignore are excluded.");
    else
      s += T("(including phrases consisting entirely of words to ignore).");
  }

  // With equal bounds the sentence above has already given the length, so this line appears for a
  // real range only.
  if (min != max && n >= 4 && f.intNumWordsInLongestPhrase >= 2)
    s += kLineBreak + T("The longest phrase has") + SignedWithSpace(f.intNumWordsInLongestPhrase) +
         T(" words.");
  s += kLineBreak + kLineBreak;

  // The advice only makes sense when words to ignore were in force: without
  // them the mode cannot have removed anything.
  if (n == 0 && f.blnThereAreWordsToIgnore) {
    if (f.blnExcludePhrasesContainingAWordToIgnore)
      s += T("You could try repeating the count without excluding phrases containing a word to ignore.");
    else if (f.blnExcludePhrasesConsistingOnlyOfWordsToIgnore)
      s += T("You could try repeating the count without excluding phrases consisting entirely of words "
             "to ignore.");
  }
  return s;
}

Text FilesScannedSummary(int32_t files, int32_t folders, bool listingAfterStop) {
  Text s = GroupedInteger(files) + T(" file") + (files > 1 ? T("s") : Text()) + T(" (in ") +
           GroupedInteger(folders) + T(" folder") + (folders > 1 ? T("s") : Text()) +
           (files == 1 ? T(") was") : T(") were")) + T(" scanned.") + kLineBreak;
  if (listingAfterStop) s += T("Counting was stopped and this list is incomplete.") + kLineBreak;
  return s;
}

// Zero takes the plural: 0 files and 1 folder give "0 files in 1 folder".
Text FileCountText(int32_t files, int32_t folders) {
  return IntegerText(files) + T(" file") + (files != 1 ? T("s") : Text()) + T(" in ") +
         IntegerText(folders) + T(" folder") + (folders != 1 ? T("s") : Text());
}

Text NoPhrasesText(bool ignoreShortWords, int shortWordLimit) {
  Text s = T("No phrases ");
  if (ignoreShortWords)
    s += T("with at least") + SignedWithSpace(shortWordLimit) + T(" characters") + kLineBreak;
  return s + T("satisfying the specified conditions were found.");
}

}  // namespace quenlark
