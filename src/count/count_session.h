// The core objects of one main window, wired together: the engine (settings,
// run state, phrase table, output box), the text sources, the words to
// ignore and the report. A front end (the desktop window or the command
// line) owns one session and hands it to RunCountCommand for every count.
#pragma once

#include <filesystem>

#include "base/message_catalogue.h"
#include "engine/count_engine.h"
#include "report/input_box.h"
#include "report/listing.h"
#include "settings/settings_model.h"
#include "sources/text_sources.h"
#include "wordlists/words_to_ignore_settings.h"

namespace quenlark {

class CountSession {
 public:
  // `listingBox` is where the report lists (null: the engine's output box,
  // with the window's limit). The catalogue, the input box and the front end
  // must outlive the session.
  CountSession(FrontEnd& frontEnd, const MessageCatalogue& catalogue, InputBox& inputBox,
               const std::filesystem::path& programFolder, ListingBox* listingBox = nullptr);
  CountSession(const CountSession&) = delete;
  CountSession& operator=(const CountSession&) = delete;

  FrontEnd& frontEnd() { return engine.frontEnd(); }
  const MessageCatalogue& catalogue() const { return catalogue_; }

  CountEngine engine;
  TextSources sources;
  WordsToIgnoreSettings wordsToIgnore;
  Listing listing;

 private:
  const MessageCatalogue& catalogue_;
};

// Puts the settings of the model where the session's parts read them: the
// count settings into the engine, the source boxes into the sources, the
// display settings and the output-file row into the listing, the pattern
// boxes into the folder walk's lists.
void ApplySettingsToSession(const SettingsModel& model, CountSession& session);

}  // namespace quenlark
