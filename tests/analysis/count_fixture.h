// What the tests of the analyses share: an input box that takes every
// proposed text, the reading of a whole file, the real texts they count,
// and the includes a count in a session needs.
#pragma once

#include <filesystem>
#include <random>
#include <fstream>
#include <sstream>
#include <string>

#include "base/program_folder.h"
#include "count/count_command.h"
#include "sources/path_utilities.h"
#include "support/scripted_front_end.h"
#include "support/test_paths.h"

namespace quenlark::testing {

class AcceptingInputBox : public InputBox {
 public:
  Text AskForText(const Text&, const Text&, const Text& proposed) override { return proposed; }
};

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Extracts of the Brown corpus, two of them wrapped in mark-up and in C.
inline std::filesystem::path AnalysisTexts() { return SourceDir() / "tests/analysis/texts"; }

// Count settings drawn at random for tests that compare an analysis with
// the count it follows: phrase lengths up to 8 words, minimum frequency 2 or
// 3, and every rule, word character and terminator switched by chance.
inline void RandomizeCountSettings(CountSettings& s, std::mt19937& random) {
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
  s.intMinNumWordsInPhrase = static_cast<int16_t>(2 + random() % 3);
  s.intMaxNumWordsInPhrase = static_cast<int16_t>(s.intMinNumWordsInPhrase + random() % 4);
  s.intMFPThresholdFrequency = static_cast<int16_t>(2 + random() % 2);
  s.chkCaseSignificant = chance(30);
  s.chkOnly7bitASCII = chance(20);
  s.chkIgnoreShortWords = chance(50);
  s.intShortWordSize = static_cast<int16_t>(2 + random() % 4);
  s.chkIgnoreNoLetter = chance(50);
  s.chkIgnoreRepetitions = chance(50);
  s.chkAllowWordsWithApostrophes = chance(50);
  s.chkAllowWordsWithHyphens = chance(70);
  s.chkAllowWordsWithPeriods = chance(20);
  s.chkAllowWordsWithNumerals = chance(30);
  s.chkTerminatePhraseAtEndOfLine = chance(30);
  s.chkTerminatePhraseAtPeriod = chance(60);
  s.chkTerminatePhraseAtDoubleQuote = chance(60);
  s.chkTerminatePhraseAtComma = chance(40);
  SetIgnoreMode(s, static_cast<int>(1 + random() % 4));
}

}  // namespace quenlark::testing
