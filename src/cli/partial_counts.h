// Counting across machines: a count split into parts, each counted on its
// own (--partial-counts), the partial tables merged (--merge-counts, as often
// as a tree of merges needs) and the merged table completed into the report
// (--complete), exactly the report of one count over the whole source.
//
// A folder is split by files. A file's number in a count is its place among
// the files in which a phrase was counted, in the order of the folder's
// walk; a part cannot know it, so a partial table numbers its files by
// their place in the whole walk (which every part walks), and the
// completion numbers them as the one count would have: by that place, among
// the files of all parts that hold a phrase. Beside its phrases a partial
// table keeps what the report's summary needs: the source, the files done,
// the folders visited and the words read.
#pragma once

#include "cli/cli_options.h"
#include "count/count_command.h"
#include "count/count_session.h"

namespace quenlark::cli {

// --list-files: prints the files a count of the folder would scan, in the
// order it scans them, one full path a line.
int ListFolderFiles(const SettingsModel& model, CountSession& session);

// --partial-counts OUT: counts the source (with --files-from, only the
// listed files of the folder) and writes the partial table to OUT, which
// must not exist yet.
int RunPartialCount(const CliRequest& request, const SettingsModel& model, CountSession& session);

// --merge-counts OUT IN...: merges partial tables of parts of one source.
int RunMergeCounts(const CliRequest& request, FrontEnd& frontEnd);

// --complete IN: completes a (merged) partial table with the settings of
// `model`, the source taken from the table, and hands it to the report as
// RunCountCommand does with a count.
CountOutcome RunCompletion(const CliRequest& request, SettingsModel& model, CountSession& session,
                           const CountWindowHooks& hooks);

}  // namespace quenlark::cli
