// A words-to-ignore file through its reader; when its words are read, the
// file's bytes are also counted as a text with those words to ignore, as
// plain words or (first byte) as patterns, in each words-to-ignore mode.
#include <cstdint>

#include "engine/character_rules.h"
#include "engine/count_engine.h"
#include "fuzz/fuzz_support.h"
#include "sources/path_utilities.h"
#include "wordlists/words_file_list.h"
#include "wordlists/words_reader.h"

using namespace quenlark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Choices choices(data, size);
  fuzz::Choices::Flags flags = choices.FlagByte();
  std::string_view bytes = choices.Rest();
  Text path = PathToText(fuzz::WriteScratchFile("words.txt", bytes));

  SilentFrontEnd frontEnd;
  CountEngine engine(frontEnd);
  engine.output.SetFrontEnd(&frontEnd);
  engine.labels.SetFrontEnd(&frontEnd);
  WordsFileList list;
  list.AddToList(path, false, frontEnd);
  if (ReadWords(engine, list) != ReadWordsResult::kRead) return 0;

  CountSettings& s = engine.settings;
  s.chkPatternMatchingInWordsToIgnoreFile = flags[0];
  s.chkCaseSignificant = flags[1];
  s.intMinNumWordsInPhrase = 2;
  s.intMaxNumWordsInPhrase = 3;
  s.intMFPThresholdFrequency = 1;
  int mode = (flags.bits >> 2) & 3;
  s.blnAllowPhrasesConsistingOnlyOfWordsToIgnore = mode == 0;
  s.blnExcludePhrasesConsistingOnlyOfWordsToIgnore = mode == 1;
  s.blnStripPhrases = mode == 2;
  s.blnExcludePhrasesContainingAWordToIgnore = mode == 3;
  engine.BeginCount();
  engine.ResetPhraseTable();
  engine.state.intWithinComment = -1;
  while (!bytes.empty()) {
    size_t end = bytes.find_first_of("\r\n");
    Text line = DecodeWindows1252(bytes.substr(0, end));
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    engine.ScanText(s.chkCaseSignificant ? line : LowerCaseFull(line));
  }
  engine.SortPhrasesByKey();
  engine.MarkListedPhrases();
  engine.ExcludeRedundantSubphrases();
  return 0;
}
