// A count engine with the text sources on a scripted front end, set up for
// short test texts: phrases of 2 words, every word counted.
#pragma once

#include <map>

#include "engine/count_engine.h"
#include "sources/path_utilities.h"
#include "sources/text_sources.h"
#include "support/scripted_front_end.h"
#include "support/test_paths.h"

namespace quenlark::testing {

struct CountFixture {
  CountFixture() : engine(frontEnd), sources(engine) {
    engine.output.SetFrontEnd(&frontEnd);
    engine.labels.SetFrontEnd(&frontEnd);
    engine.settings.intMinNumWordsInPhrase = 2;
    engine.settings.intMaxNumWordsInPhrase = 2;
    engine.settings.intMFPThresholdFrequency = 1;
    engine.settings.chkIgnoreShortWords = false;
    engine.settings.chkTerminatePhraseAtPeriod = false;
    engine.BeginCount();
  }

  // Counts one file in single-file mode.
  std::int16_t CountFile(const std::filesystem::path& path) {
    sources.boxes.source = SourceKind::kFile;
    sources.boxes.inputFile = PathToText(path);
    return sources.DoItFromFile();
  }

  // Every counted phrase with its frequency.
  std::map<std::string, int> Phrases() const {
    std::map<std::string, int> phrases;
    for (int32_t i = 1; i <= engine.table.size(); ++i)
      phrases[EncodeUtf8(engine.table.Phrase(i))] = engine.table.Frequency(i);
    return phrases;
  }

  ScriptedFrontEnd frontEnd;
  CountEngine engine;
  TextSources sources;
};

}  // namespace quenlark::testing
