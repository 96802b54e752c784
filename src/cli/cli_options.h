// The command line's options: which source to count, which settings file to
// start from, and the settings that override it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings_model.h"

namespace quenlark::cli {

// Where the clipboard source's text comes from: a file read as UTF-8, or
// standard input for "-".
struct ClipboardInput {
  std::string path;
};

struct CliRequest {
  std::string settingsFile;      // --settings
  std::string saveSettingsFile;  // --save-settings
  std::optional<TextSource> source;
  std::string inputPath;         // PATH (single file)
  std::string folder;            // --folder
  std::optional<ClipboardInput> clipboard;  // --clipboard

  // Overrides, applied after the settings file has been loaded.
  std::optional<int> minWords, maxWords, minFrequency, displayFormat, wordOrder;
  std::optional<int> ignoreMode;  // 1 allow .. 4 exclude containing
  std::optional<bool> relative, sortByFiles, caseSensitive, only7bit, subfolders;
  std::optional<bool> patternMatching, disableOutput, ignoreNoLetter, ignoreRepetitions;
  std::optional<int> shortWordSize;  // 0: the short-word rule is off
  std::optional<int> longWordSize;
  std::optional<std::string> filterWords, extraWords, wordsFile, outputFile, includePatterns,
      excludeFragments;
  std::optional<int> filterMode;  // 0 all, 1 same order, 2 subphrase
  std::optional<int> language;    // position in the common-words language list
  std::optional<std::vector<std::string>> allowedCharacters;  // names, see --help
  std::optional<std::vector<std::string>> terminators;        // names, see --help

  // Instead of the report, where one phrase occurs (--concordance, with
  // --context characters each side) or how it is spread (--dispersion,
  // with its plot written to --plot).
  std::optional<std::string> concordancePhrase, dispersionPhrase;
  std::optional<int> contextCharacters;
  std::string plotFile;

  // Questions about the finished count. Instead of the report, why this
  // phrase is or is not listed (--explain), or the listed phrases that are
  // key against a reference file or folder counted with the same settings
  // (--reference, --reference-folder, ranked over the two thresholds).
  // After the report, the phrases the subphrase rule dropped
  // (--show-absorbed).
  std::optional<std::string> explainPhrase;
  bool showAbsorbed = false;
  std::optional<std::string> referenceFile, referenceFolder;
  std::optional<double> keynessThreshold;
  std::optional<int64_t> keynessMinFrequency;

  // Counting in parts (partial_counts.h): instead of the report, the
  // partial table of the source written to a file (--partial-counts OUT,
  // of the listed files of the folder with --files-from LIST), or partial
  // tables merged (--merge-counts OUT IN...); the report from a merged
  // table (--complete IN); the files a folder count scans (--list-files).
  // (--lines FROM:TO: of a plain-text file, the phrases that begin in
  // those lines, 1-based, reading on into the lines after for their ends.)
  std::optional<std::string> partialCountsOut, filesFrom, completeIn, lines;
  // --memory: the count's memory limit as given ("2G"), and in bytes once
  // checked (0 until then).
  std::optional<std::string> memory;
  uint64_t memoryLimit = 0;
  std::vector<std::string> mergeCounts;
  bool listFiles = false;
  // --progress: the count's progress as plain lines on standard error when
  // that is not a terminal (a terminal always shows it).
  bool progress = false;
};

// The exit statuses: a count (or a search of a phrase) that ran to the end;
// a count refused, a file asked for (the output file, a settings file, a
// plot) that could not be written, a phrase searched for that does not
// occur, or a reference that cannot be read or holds nothing to count; a usage error; a count stopped with Ctrl-C (the shell's status for
// an interrupt), whatever it listed.
constexpr int kExitCounted = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;
constexpr int kExitStopped = 130;

// Parses the command line. Returns the exit status to end with when the
// program should end at once (0 after --help, kExitUsage after a usage
// error, with the text already printed), or nothing when a count is to run.
std::optional<int> ParseCommandLine(int argc, char** argv, CliRequest& request);

// Whether --plot names a file it can write: its name ends in .svg or .png
// (in either case), which tells the format.
bool IsPlotFileName(const std::string& path);

// Applies the overrides of the request to the settings (the source too).
void ApplyOverrides(const CliRequest& request, SettingsModel& settings);

}  // namespace quenlark::cli
