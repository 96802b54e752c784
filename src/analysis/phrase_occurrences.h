// Where a counted phrase occurs. The finder counts the source of the last
// count again, with the same settings and words to ignore, and watches the
// scanner and phrase assembly: an occurrence is a place where the count
// counted the phrase, so their number is the phrase's frequency, per file as
// in its file list, in every words-to-ignore mode and with every terminator
// and word rule.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/text.h"
#include "engine/count_settings.h"
#include "engine/front_end.h"
#include "engine/ignore_lists.h"
#include "engine/run_state.h"
#include "engine/scan_observer.h"
#include "sources/file_patterns.h"
#include "sources/text_sources.h"

namespace quenlark {

class CountSession;

// What a count read and how: enough to read the same text the same way.
struct CountedSource {
  CountSettings settings;
  IgnoreLists ignoreLists;
  SourceBoxes boxes;  // the source kind, file, folder, output file, clipboard text
  FilePatterns patterns;
};

// The source and settings of the count the session ran last (or is set up
// to run).
CountedSource CountedSourceOf(const CountSession& session);

// One file of the source (for the clipboard, one unnamed text).
struct SearchedFile {
  Text path;          // as the count's file list names it; empty for the clipboard
  int64_t words = 0;  // the words counted in it, as the count's word total counts them
};

// One place where the phrase was counted. Positions are in the file's text
// as counted: comments, tags and other mark-up left out (each skipped region
// stands as one blank), entities decoded, and every run of blanks, tabs and
// line ends made one blank.
struct Occurrence {
  size_t file = 0;        // index into PhraseOccurrences::files
  int64_t line = 0;       // the line of the phrase's first word (1 = first line)
  int64_t position = 0;   // characters of the counted text before the first word
  int64_t wordIndex = 0;  // words counted in the file before the first word
  Text left;              // the context before the phrase, at most the asked length
  Text phrase;            // the counted text from the first word to the last
  Text right;             // the context after the phrase
};

struct PhraseOccurrences {
  Text phrase;  // the phrase sought, as the count's phrases are written
  std::vector<SearchedFile> files;
  std::vector<Occurrence> occurrences;  // in text order
  int64_t totalWords = 0;               // words counted in the whole source
  bool stopped = false;                 // a stop was asked for: the list is partial
  int64_t CountIn(size_t file) const;
};

inline constexpr int kDefaultContextCharacters = 40;

// The words of a phrase, apart at blanks, tabs and line ends.
std::vector<Text> PhraseWords(TextView phrase);

// The phrase as the count writes its phrases: words separated by single
// blanks, lower-cased unless case is significant.
Text NormalizePhrase(TextView phrase, const CountSettings& settings);

// Finds every occurrence of `phrase` in `source`. `frontEnd` is yielded to as
// a count yields, and its stop request ends the search (`stopped`); nothing
// is shown or asked through it.
PhraseOccurrences FindPhraseOccurrences(const CountedSource& source, TextView phrase, FrontEnd& frontEnd,
                                        int contextCharacters = kDefaultContextCharacters);
// The same, with a second watcher of the search's scan, which `makeWatcher`
// makes from the scan's run state and settings (to be read only while the
// scan runs): one reading of the source serves both. Not called when the
// phrase has no words, as nothing is read then.
using ScanWatcherMaker = std::function<ScanObserver&(const RunState&, const CountSettings&)>;
PhraseOccurrences FindPhraseOccurrences(const CountedSource& source, TextView phrase, FrontEnd& frontEnd,
                                        int contextCharacters, const ScanWatcherMaker& makeWatcher);

}  // namespace quenlark
