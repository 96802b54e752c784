// The sentences that head a listing: how many phrases were found and under
// which conditions, how many files a folder count scanned, and what is said
// when nothing is to be listed. Line breaks are CR LF, as in the output box.
#pragma once

#include <cstdint>

#include "base/text.h"

namespace quenlark {

// What the summary sentences say about a finished count.
struct SummaryFacts {
  int32_t lngNumWordsIncluded = 0;
  int intMinNumWordsInPhrase = 2;
  int intMaxNumWordsInPhrase = 2;
  int intMFPThresholdFrequency = 2;
  int intNumWordsInLongestPhrase = 0;
  bool blnThereAreWordsToIgnore = false;
  bool blnStripPhrases = false;
  bool blnExcludePhrasesContainingAWordToIgnore = false;
  bool blnExcludePhrasesConsistingOnlyOfWordsToIgnore = false;
};

// "There are 1234 phrases with 2 to 5 words which occur at least twice." and
// what follows it, ending in two line breaks (plus, when nothing was found
// under a words-to-ignore mode that excludes phrases, the advice to count
// without it).
Text BuildSummary(const SummaryFacts& facts);

// "3 files (in 2 folders) were scanned." and a line break; after a stopped
// count a second line says that the list is incomplete. Numbers are grouped
// as the locale says.
Text FilesScannedSummary(int32_t lngNumFilesDone, int32_t numFolders, bool listingAfterStop);

// "12 files in 3 folders": the short count of a folder listing.
Text FileCountText(int32_t numFiles, int32_t numFolders);

// The nothing-found message; `shortWordLimit` (the fewest characters a word
// needs) is named when short words are ignored.
Text NoPhrasesText(bool ignoreShortWords, int shortWordLimit);

}  // namespace quenlark
