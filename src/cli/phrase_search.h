// The command line's searches of one phrase, instead of the report:
// --concordance prints where the phrase occurs, --dispersion how it is
// spread over the source (and --plot draws that). The source is read as a
// count with the same options would read it, so the occurrences are the
// ones that count would count.
#pragma once

#include <functional>
#include <string>

#include "analysis/dispersion.h"
#include "cli/cli_options.h"
#include "count/count_session.h"

namespace quenlark::cli {

// Writes the dispersion plot to `path`, in the format its name ends in; the
// empty text on success, else a message naming the file and why.
using PlotWriter = std::function<Text(const Dispersion& dispersion, const std::string& path)>;

// Runs the search the request asks for over the source and settings of
// `model` (the words to ignore already in the session), printing on
// standard output and telling problems on the session's front end. Returns
// the exit status: kExitCounted, kExitRefused when a count of this source
// would be refused, the phrase does not occur or the plot could not be
// written, kExitStopped after Ctrl-C (what was found so far printed).
int RunPhraseSearch(const CliRequest& request, const SettingsModel& model, CountSession& session,
                    const Text& clipboardText, const PlotWriter& writePlot);

}  // namespace quenlark::cli
