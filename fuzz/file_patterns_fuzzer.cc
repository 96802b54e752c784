// A pattern box's text through parsing and file-pattern matching: the first
// field is the file-pattern box, the second the excluded-fragment box, the
// rest file paths separated by line ends, each tested as a folder walk does.
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "sources/file_patterns.h"

using namespace quenlark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Choices choices(data, size);
  Text patternBox = DecodeUtf8(choices.Field());
  Text fragmentBox = DecodeUtf8(choices.Field());
  Text paths = DecodeUtf8(choices.Rest());

  SilentFrontEnd frontEnd;
  FilePatterns patterns;
  bool wordsGot = true;
  PatternBoxLostFocus(kFilePatternBox, patternBox, patterns, true, wordsGot, frontEnd);
  PatternBoxLostFocus(kExcludedFragmentBox, fragmentBox, patterns, true, wordsGot, frontEnd);
  CheckPatternCharacters(patterns, frontEnd);
  PatternBoxHint(kFilePatternBox, patternBox);
  PatternBoxHint(kExcludedFragmentBox, fragmentBox);
  if (patterns.filePatterns.size() > 64) patterns.filePatterns.resize(64);  // keeps one input's work small

  size_t start = 0;
  int checked = 0;
  while (start < paths.size() && checked < 64) {
    size_t end = paths.find(U'\n', start);
    if (end == Text::npos) end = paths.size();
    Text path = paths.substr(start, end - start);
    start = end + 1;
    ++checked;
    FileMatchesPatterns(path, patterns);
    FolderIsExcluded(path, patterns);
    for (const Text& pattern : patterns.filePatterns) {
      MatchFilePattern(path, pattern);
      WildcardMatch(path, pattern);
    }
  }
  return 0;
}
