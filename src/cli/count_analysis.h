// What the command line prints about a finished count: instead of its
// report, why a phrase is or is not listed (--explain) or the key phrases
// against a reference (--reference, --reference-folder); after the report,
// the phrases the subphrase rule dropped (--show-absorbed). Each works on
// the count's own table, so it describes the count that just ran.
#pragma once

#include "cli/cli_options.h"
#include "count/count_session.h"

namespace quenlark::cli {

// Prints the explanation of the request's phrase, one sentence a line.
// Returns kExitCounted, or kExitStopped when a Ctrl-C stopped its scan of
// the text (the sentences found so far printed).
int PrintExplanation(const CliRequest& request, CountSession& session);

// Prints "Absorbed phrases:" and a line per phrase the subphrase rule
// dropped, the lines ended by "\n" as the report's on standard output.
void PrintAbsorbedPhrases(const CountEngine& engine);

// Counts the reference (checked already, see reference_source.h) and prints
// the key phrases of the count against it as tab-separated lines. Returns
// kExitCounted; kExitRefused, with a message, when nothing was counted in
// the reference; kExitStopped after a Ctrl-C, with nothing printed.
int PrintKeyPhrases(const CliRequest& request, CountSession& session);

}  // namespace quenlark::cli
