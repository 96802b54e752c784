// A file's bytes through classification and the reading loop of a
// single-file count: the first byte chooses the file's kind (plain text,
// HTML, XML, PHP, C, C++), the second the count's word and phrase settings;
// the rest is the file.
#include <cstdint>

#include "engine/count_engine.h"
#include "fuzz/fuzz_support.h"
#include "sources/path_utilities.h"
#include "sources/text_classification.h"
#include "sources/text_sources.h"

using namespace quenlark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kNames[] = {"input.txt", "input.html", "input.xml", "input.php",
                                       "input.c",   "input.cpp",  "input.htm", "input"};
  fuzz::Choices choices(data, size);
  const char* name = kNames[choices.Byte() % 8];
  fuzz::Choices::Flags flags = choices.FlagByte();
  std::filesystem::path path = fuzz::WriteScratchFile(name, choices.Rest());

  // Classification on its own, with and without the look at the head.
  unsigned char firstByte = 32;
  int32_t position = 0;
  double percentage = 0;
  bool utf8 = false;
  ClassifyTextFile(PathToText(path), kExaminedBytesLimit, firstByte, position, 1.0, percentage, utf8,
                   flags[7]);
  DetectFileEncoding(PathToText(path), flags[6]);

  SilentFrontEnd frontEnd;
  CountEngine engine(frontEnd);
  engine.output.SetFrontEnd(&frontEnd);
  engine.labels.SetFrontEnd(&frontEnd);
  CountSettings& s = engine.settings;
  s.intMinNumWordsInPhrase = 2;
  s.intMaxNumWordsInPhrase = flags[0] ? 3 : 2;
  s.intMFPThresholdFrequency = 1;
  s.chkCaseSignificant = flags[1];
  s.chkOnly7bitASCII = flags[2];
  s.chkTerminatePhraseAtEndOfLine = flags[3];
  s.chkAllowWordsWithApostrophes = flags[4];
  s.chkAllowWordsWithPeriods = flags[5];
  engine.BeginCount();

  TextSources sources(engine);
  sources.boxes.source = SourceKind::kFile;
  sources.boxes.inputFile = PathToText(path);
  sources.DoItFromFile();
  if (!engine.state.blnStop) {
    engine.SortPhrasesByKey();
    engine.MarkListedPhrases();
    engine.ExcludeRedundantSubphrases();
    engine.ComputePhraseStatistics();
    engine.BuildFrequencyChain();
  }
  return 0;
}
