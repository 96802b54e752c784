// An engine, a scripted front end and the words-to-ignore state wired
// together, as the main window and the settings window hold them.
#pragma once

#include <filesystem>

#include "engine/count_engine.h"
#include "support/scripted_front_end.h"
#include "wordlists/words_to_ignore_settings.h"

namespace quenlark::testing {

struct WordListsHarness {
  // `programFolder` is where the common-word files are looked for.
  explicit WordListsHarness(const std::filesystem::path& programFolder)
      : engine(fe), lists(engine.ignoreLists), settings(engine, programFolder) {}

  ScriptedFrontEnd fe;
  CountEngine engine;
  IgnoreLists& lists;
  WordsToIgnoreSettings settings;
};

}  // namespace quenlark::testing
