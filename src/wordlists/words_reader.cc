#include "wordlists/words_reader.h"

#include <cerrno>
#include <cstring>

#include "engine/character_rules.h"
#include "engine/comment_markers.h"
#include "sources/text_file.h"
#include "sources/utf8_folding.h"
#include "sources/text_file_check.h"

namespace quenlark {
namespace {

bool HasWildcard(const Text& word) { return word.find_first_of(U"~?") != Text::npos; }

// Windows-1252 view of a UTF-8 byte-order mark at the start of the first line.
const Text kUtf8Bom = U"\u00EF\u00BB\u00BF";

// "Error 13: Permission denied": an unexpected failure while the file is read.
void ReportReadError(CountEngine& engine, int errorNumber) {
  engine.frontEnd().ShowMessage(T("Error") + T(" ") + IntegerText(errorNumber) + T(": ") +
                                    T(std::strerror(errorNumber)),
                                T("Error"), MessageIcon::kExclamation);
}

}  // namespace

ReadWordsResult ReadWords(CountEngine& engine, WordsFileList& list, const ReadingHooks& hooks) {
  RunState& state = engine.state;
  IgnoreLists& lists = engine.ignoreLists;
  engine.ClearStop();
  Text path = list.SelectedPath();
  bool utf8 = false;
  std::int16_t lineEndType = 0;
  if (!CheckTextFileForWords(path, utf8, lineEndType, engine.output, engine.frontEnd())) {
    return ReadWordsResult::kRefused;
  }

  TextFile file;
  int errorNumber = 0;
  if (!file.Open(path, errorNumber)) {
    ReportReadError(engine, errorNumber);
    return ReadWordsResult::kRefused;
  }

  state.blnReadingWords = true;
  SetCommentMarkers(state, T("C"));
  state.intWithinComment = -1;
  Text savedAllowedExtraChars = engine.settings.AllowedExtraChars;
  engine.settings.AllowedExtraChars = strAllPossibleExtraChars + U"~?";
  lists.blnWordsToIgnoreFileContainsWildcards = false;
  engine.ResetPhraseTable();
  state.lngNumWords = 0;
  // The table no longer holds the last count's phrases.
  state.blnWordsGot = false;

  if (hooks.beginReading) hooks.beginReading();
  engine.output.ClearOutputBox();
  engine.output.OutputToTxb(T("Now reading words to ignore . . . "));

  bool stopped = false;
  bool firstLine = true;
  for (;;) {
    bool endOfFile = false;
    Text line = ReadLineLF(file, endOfFile);
    if (endOfFile) break;
    if (utf8) {
      // A UTF-8 list is folded into single characters like any UTF-8 text,
      // so that its accented words match the words of the counted text.
      if (firstLine && line.starts_with(kUtf8Bom)) line.erase(0, kUtf8Bom.size());
      line = NormalizeUtf8Punctuation(DecodeUtf8Letters(line));
    }
    firstLine = false;
    line = TrimBlanks(line);
    if (!line.empty()) engine.ScanText(LowerCaseFull(line));
    engine.YieldToWindowSystem();
    if (state.blnStop) {
      stopped = true;
      break;
    }
  }
  bool failed = file.Failed();
  file.Close();

  if (failed) {
    // The words in force stay those of the last file read.
    ReportReadError(engine, EIO);
  } else if (stopped) {
    list.RemoveSelectedItem();
    lists.WordsToIgnore.clear();
    lists.lngNumWordsToIgnore = 0;
  } else {
    int32_t n = engine.table.size();
    lists.WordsToIgnore.clear();
    lists.WordsToIgnore.reserve(n);
    for (int32_t i = 1; i <= n; ++i) {
      lists.WordsToIgnore.push_back(engine.table.Phrase(i));
      if (HasWildcard(lists.WordsToIgnore.back())) lists.blnWordsToIgnoreFileContainsWildcards = true;
    }
    lists.lngNumWordsToIgnore = n;
  }
  state.blnReadingWords = false;
  if (stopped) engine.ClearStop();
  engine.settings.AllowedExtraChars = savedAllowedExtraChars;
  if (hooks.endReading) hooks.endReading();
  if (failed) return ReadWordsResult::kRefused;
  return stopped ? ReadWordsResult::kStopped : ReadWordsResult::kRead;
}

void ConcealNumWords(CountEngine& engine) {
  engine.labels.SetCaption(StatusLabel::kNumberOfWords, Text(), false);
  for (StatusLabel label : {StatusLabel::kNumberOfWords, StatusLabel::kNumWordsExcluded,
                            StatusLabel::kNumOccurrences, StatusLabel::kTotalNumOccurrences}) {
    engine.labels.SetVisible(label, false);
  }
}

}  // namespace quenlark
