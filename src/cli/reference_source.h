// The reference of --reference and --reference-folder: checked before the
// count, so that a reference that cannot be read ends the run before the
// source is counted, and then read with the count's own settings.
#pragma once

#include "analysis/phrase_occurrences.h"
#include "cli/cli_options.h"
#include "count/count_session.h"

namespace quenlark::cli {

// Whether the reference the request names can be read as a count reads its
// source: a file that exists, is a regular file, is not empty, opens and is
// not the output file; a folder that exists, opens and (without subfolders)
// holds a file. Tells the problem, naming the reference, on `frontEnd`.
bool CheckReference(const CliRequest& request, const SettingsModel& model, FrontEnd& frontEnd);

// The finished count's source with the reference in its place: the same
// settings, words to ignore, file patterns and subfolder setting.
CountedSource ReferenceSource(const CliRequest& request, const CountSession& session);

}  // namespace quenlark::cli
