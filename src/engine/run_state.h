// The values the engine keeps while a count runs and after it has finished.
// They live as long as the engine (the main window's lifetime); a count
// resets them as CountEngine::BeginCount and the sources say. The scanner
// fields (`strLine`, `lngLP`, the comment state, the stopped-at flags) are
// meaningful only while a line is scanned; the result statistics only after
// the completion steps have run.
#pragma once

#include <array>
#include <cstdint>

#include "base/text.h"

namespace quenlark {

inline constexpr int kMaxCommentMarkers = 10;

struct RunState {
  // A stop has been requested; every long loop tests it after yielding and
  // ends early. Set from the front end's stop request; cleared at the start
  // and end of every count.
  bool blnStop = false;
  // The phrase table holds the complete results of the last count.
  bool blnWordsGot = false;
  // The scanner and the phrase table are reading a word list, not counting.
  bool blnReadingWords = false;
  // Start-up has finished; the scanner yields only when it is set.
  bool blnStartUpCompleted = true;
  bool blnElapsedTimeRunning = false;
  int32_t lngSecondsElapsed = 0;

  // Number of distinct phrases (entries in use) in the phrase table.
  int32_t lngNumWords = 0;

  // The text being scanned, and the 1-based scan position in it.
  Text strLine;
  int32_t lngLP = 1;

  // Comment and mark-up regions of the current file kind (SetCommentMarkers).
  std::array<Text, kMaxCommentMarkers> CommentStartMarkers;
  std::array<Text, kMaxCommentMarkers> CommentEndMarkers;
  int16_t intNumCommentMarkers = 0;
  int16_t intWithinComment = -1;  // index of the open region, -1 when none
  bool blnCommentsPossible = false;
  bool blnCharacterEntitiesPossible = false;

  // The word just delivered by the scanner ended at that character.
  bool blnStoppedAtPeriod = false;
  bool blnStoppedAtDoubleQuote = false;
  bool blnStoppedAtTab = false;
  bool blnStoppedAtComma = false;

  // Folder counts: the file being read (the single-file box) and the number
  // of the last file that contributed a phrase. A single-file or clipboard
  // count leaves the number as it was.
  bool blnSourceIsFolder = false;
  Text strCurrentInputFile;
  int32_t lngCurrentFileNumber = 0;
  // The line of the file (or of the clipboard text, 1) being scanned.
  int64_t lngLineNumber = 0;
  // How much of the source has been read, 0 to 1, for a progress display:
  // the bytes of the file, or of a folder the files done and the part read
  // of the one being read. Set by the file and folder sources; 0 while not
  // known (the clipboard).
  double fractionRead = 0;

  // Words the scanner found while counting, including dropped ones.
  int32_t lngTotalNumOccurrences = 0;

  // The words-to-ignore mode of the last count (0 before the first count).
  int16_t IgnoreMode = 0;
  // A stopped count is being listed at the user's request.
  bool blnListingAfterStop = false;
  // The noted words are being counted on a thread of their own
  // (CountEngine::CountNotedWords): the phrase table must not be read.
  bool blnCountingNotedWords = false;
  // Redundant subphrases are being excluded (the elapsed-time tick then
  // appends progress dots to the output box).
  bool blnSubphrasePass = false;

  // Results of the finished count (completion steps).
  int16_t intThresholdFrequency = 0;
  int32_t lngNumWordsIncluded = 0;
  int32_t lngNumWordsExcluded = 0;
  int32_t lngNumOccurrences = 0;
  int32_t lngMaxFrequency = 0;
  int32_t lngMaxNumFiles = 0;
  int16_t intMaxWordLengthFound = 0;
  int16_t intNumWordsInLongestPhrase = 0;
  int32_t lngFirstFreq = 0;  // first record of the frequency chain, 0 when none
};

}  // namespace quenlark
