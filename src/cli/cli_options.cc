/*
 * Turns the command line into a CliRequest and later lays that request over a settings model.
 * ParseCommandLine registers the options, lets CLI11 fill the request, partly through small
 * callbacks, and then checks ranges and combinations of options, stopping at the first failure.
 * ApplyOverrides copies only what was given, so a setting without its option keeps the value it
 * had. It narrows numbers without testing them and therefore needs a request that ParseCommandLine
 * has accepted.
 */
#include "cli/cli_options.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <cmath>
#include <cstring>
#include <map>

#include "cli/cli_front_end.h"
#include "engine/phrase_spill.h"

namespace quenlark::cli {
namespace {

// The number is handed to SetIgnoreMode unchanged. These count from 1, unlike the other choice
// maps. All the maps live as long as the program, which the callbacks made by AddChoice rely on.
const std::map<std::string, int> kModes = {
    {"allow", 1}, {"exclude-entirely", 2}, {"remove", 3}, {"exclude-containing", 4}};
// The number is stored in cboWordOrder as it stands.
const std::map<std::string, int> kOrders = {{"frequency", 0}, {"alphabetical", 1}};
// ApplyOverrides casts the number straight to FilterButton, so it must stay equal to the
// enumerator it selects.
const std::map<std::string, int> kFilterModes = {{"all", 0}, {"same-order", 1}, {"subphrase", 2}};
// Positions of the common-words language list.
const std::map<std::string, int> kLanguages = {{"en", 0}, {"de", 1}, {"es", 2}, {"pt", 3},
                                               {"it", 4}, {"fr", 5}, {"all", 6}, {"none", 7}};
// The names --allow accepts. ApplyOverrides looks up the same spellings one by one, so a name
// added only here would pass the check and change nothing.
const std::vector<std::string> kCharacterNames = {
    "hyphens", "apostrophes", "underscores", "colons", "backslashes", "forwardslashes",
    "periods", "atsigns",     "numerals",    "parentheses", "ampersands", "commas"};
// The names --terminate accepts, tied to ApplyOverrides in the same way. "none" is in neither list
// because checkNames lets it through by itself.
const std::vector<std::string> kTerminatorNames = {"end-of-line", "period", "double-quote", "tab",
                                                   "comma"};

// The end of --help: the questions answered without asking, and the exit
// statuses.
std::string HelpFooter() {
  std::string text =
      "\nSearching one phrase, with the source and settings of a count:\n"
      "  --concordance prints one occurrence a line, tab-separated: file (empty for --clipboard), line,\n"
      "  left context, phrase, right context.\n"
      "  --dispersion prints, tab-separated after a header line, each file with its words, the phrase's\n"
      "  occurrences and occurrences per 1000 words, then a line DP and the deviation of proportions:\n"
      "  0 when the phrase is spread as the words are, near 1 when it is bunched in a small part\n"
      "  (the parts are the files of a folder, or ten equal parts of a single text).\n"
      "\nQuestions about the finished count:\n"
      "  --explain prints, one sentence a line, what became of the phrase in the count: listed (with its\n"
      "  rank), hidden by the --filter words, below the minimum frequency, dropped as a part of longer\n"
      "  listed phrases of the same frequency, or never formed, with the rule, words-to-ignore entry or\n"
      "  terminator that prevented it.\n"
      "  --show-absorbed follows the report on standard output (never in the --output file) with a line\n"
      "  \"Absorbed phrases:\" and a line per phrase the subphrase rule dropped, tab-separated: the phrase,\n"
      "  its frequency, the longer listed phrase of that frequency that holds it.\n"
      "  --reference and --reference-folder count the reference with the same settings (a folder with the\n"
      "  same --subfolders, --include and --exclude) and print, tab-separated, a line \"# words\" with the\n"
      "  words counted in the source and in the reference, the header phrase, target, reference, G2,\n"
      "  log_ratio, then each listed phrase whose log-likelihood G2 reaches --keyness-threshold and whose\n"
      "  frequency reaches --keyness-min-freq, by G2 from the highest: positive when the phrase is\n"
      "  relatively more frequent in the source, negative when less; log_ratio is the binary log of the\n"
      "  ratio of its relative frequencies, a frequency of 0 counted as 0.5.\n"
      "\nCounting in parts (on several machines): split a folder's files (--list-files prints them in\n"
      "  the count's order) into lists; for each list, --partial-counts OUT --files-from LIST --folder DIR\n"
      "  with the count's settings writes a partial count; --merge-counts OUT IN... merges partial counts,\n"
      "  also merged ones; --complete IN with the same settings prints (and writes to --output) exactly\n"
      "  the report of one count of the folder. A plain-text file may be split at line ends instead:\n"
      "  --partial-counts OUT --lines FROM:TO PATH counts the phrases that begin in lines FROM to TO.\n";
  text += "\nQuestions the count may ask are answered without asking:\n";
  // The titles and reasons come from the table that CliFrontEnd::Ask searches, so the help follows
  // any change to the answers.
  for (const QuestionAnswer& q : AnsweredQuestions()) text += "  \"" + std::string(q.title) + "\": " + q.why + "\n";
  // One line per status, from the statuses themselves.
  auto status = [&text](int code, const char* meaning) {
    std::string number = std::to_string(code);
    // Two blanks and a number padded to five columns put the meaning after seven characters; the
    // continuation lines inside the meanings carry seven blanks to line up with it. The
    // subtraction is unsigned, so a status may have at most five characters.
    text += "  " + number + std::string(5 - number.size(), ' ') + meaning + "\n";
  };
  text += "\nExit status:\n";
  status(kExitCounted, "the count ran to the end (also when nothing was found)");
  status(kExitRefused,
         "the count was refused (a folder with no file to scan too), or the output file (--output)\n"
         "       or a settings file (--save-settings) could not be written; a count whose output file\n"
         "       failed still lists on standard output; the phrase of --concordance or --dispersion\n"
         "       does not occur, or the plot (--plot) could not be written; the reference (--reference,\n"
         "       --reference-folder) cannot be read or nothing in it was counted");
  status(kExitUsage, "a usage error: an unknown option, or a bad value, named in the message");
  status(kExitStopped,
         "the count was stopped with Ctrl-C; standard output lists what was found so far; after a stop\n"
         "       of the count --explain and --reference print nothing, a stopped explanation what it found");
  return text;
}

// Registers an option that stores its value in an optional. The callback runs only when the option
// is given, so an empty target means "not given", which the later checks and ApplyOverrides depend
// on. The target is captured by reference and must live until the parse is over.
template <typename T>
CLI::Option* AddValue(CLI::App& app, const std::string& name, std::optional<T>& target, const std::string& help) {
  return app.add_option_function<T>(name, [&target](const T& value) { target = value; }, help);
}

// Registers two opposite flags on one target, which then has three states: true, false, or empty
// when neither flag was given. The third state lets a value from a settings file stand, while
// --absolute can still turn off a --relative saved there.
void AddSwitch(CLI::App& app, const std::string& on, const std::string& off, std::optional<bool>& target,
               const std::string& help) {
  app.add_flag_callback(on, [&target] { target = true; }, help);
  // When `on` holds several names separated by commas, the help quotes the first; without a comma,
  // find returns npos and the whole name is used.
  app.add_flag_callback(off, [&target] { target = false; }, "Opposite of " + on.substr(0, on.find(',')));
}

// Registers an option whose value is a name and stores the number the map gives for it. The map is
// captured by reference as well, so a temporary must not be passed.
template <typename Map>
CLI::Option* AddChoice(CLI::App& app, const std::string& name, const Map& choices, std::optional<int>& target,
                       const std::string& help) {
  // IsMember refuses an unknown name before the callback runs, so `at` finds its key and does not
  // throw.
  return app
      .add_option_function<std::string>(
          name, [&target, &choices](const std::string& value) { target = choices.at(value); }, help)
      ->check(CLI::IsMember(choices));
}

}  // namespace

// True for a path ending in .svg or .png in either case, such as "plot.SVG". Only the path's
// characters are lowered, so the extensions passed to endsWith must be in lower case.
bool IsPlotFileName(const std::string& path) {
  auto endsWith = [&path](const char* extension) {
    const size_t n = std::strlen(extension);
    // At least one character has to come before the extension, so ".svg" alone is refused.
    if (path.size() <= n) return false;
    // The cast to unsigned char matters for bytes above 0x7F, as tolower is undefined for most
    // negative values.
    for (size_t k = 0; k < n; ++k)
      if (std::tolower(static_cast<unsigned char>(path[path.size() - n + k])) != extension[k]) return false;
    return true;
  };
  return endsWith(".svg") || endsWith(".png");
}

// Returns nothing when the program is to go on, otherwise the exit status to end with; the help or
// the error message has been printed by then. After a failure the request may be partly filled.
std::optional<int> ParseCommandLine(int argc, char** argv, CliRequest& request) {
  CLI::App app{"Counts how often phrases of 2 to 25 words occur in a text, a file or a folder of files.",
               "quenlark-cli"};
  app.footer(HelpFooter());
  // The macro is joined to the literal before it, so it must expand to a string literal.
  app.set_version_flag("--version", "quenlark-cli " QUENLARK_VERSION);
  // ExistingFile makes the parse itself fail for a missing file, which ends as a usage error.
  app.add_option("--settings", request.settingsFile, "Load a settings file first")->check(CLI::ExistingFile);
  app.add_option("--save-settings", request.saveSettingsFile, "Write the settings in force to a settings file");
  // Without leading dashes the name makes a positional argument. This and the other plain strings
  // use empty for "not given", unlike the optionals below.
  app.add_option("PATH", request.inputPath, "Count this file (the single-file source)");
  app.add_option("--folder", request.folder, "Count the files of this folder");
  // Only the path is recorded, "-" included; nothing is read during the parse.
  app.add_option_function<std::string>(
      "--clipboard", [&request](const std::string& path) { request.clipboard = ClipboardInput{path}; },
      "Count the text of this UTF-8 file as clipboard text (- reads standard input)");

  // AddValue does not enforce the ranges named in these help texts. The kRanges table below does,
  // so a range has to be changed in both places.
  AddValue(app, "--min", request.minWords, "Fewest words in a phrase (2 to 25)");
  AddValue(app, "--max", request.maxWords, "Most words in a phrase (2 to 25)");
  AddValue(app, "--min-freq", request.minFrequency, "Minimum frequency (1 to 20)");
  AddChoice(app, "--mode", kModes, request.ignoreMode, "What a phrase with words to ignore becomes");
  AddValue(app, "--format", request.displayFormat, "Display format (0 to 12)");
  AddChoice(app, "--order", kOrders, request.wordOrder, "Order of the list");
  AddSwitch(app, "--relative", "--absolute", request.relative, "Show relative frequencies");
  AddSwitch(app, "--sort-by-files", "--sort-by-frequency", request.sortByFiles,
            "Sort by number of files instead of frequency");
  AddValue(app, "--filter", request.filterWords, "List only the phrases with these filter words");
  AddChoice(app, "--filter-mode", kFilterModes, request.filterMode, "How the filter words must occur");
  AddValue(app, "--words-file", request.wordsFile, "A words-to-ignore file");
  AddChoice(app, "--common-words", kLanguages, request.language,
            "Ignore the common words of a language (en de es pt it fr all none)");
  AddSwitch(app, "--pattern-matching", "--no-pattern-matching", request.patternMatching,
            "Match the words-to-ignore file's entries as patterns");
  AddValue(app, "--extra-words", request.extraWords, "Extra words to ignore (wildcards, <regular expressions>)");
  AddValue(app, "--output", request.outputFile, "Write the report to this output file");
  // --output-file takes no value: it is the opposite of --no-output-file, while the file's name
  // comes with --output.
  AddSwitch(app, "--no-output-file", "--output-file", request.disableOutput, "Disable output to the file");
  AddSwitch(app, "--case-sensitive", "--case-insensitive", request.caseSensitive,
            "Upper/lower case significant");
  AddSwitch(app, "--only-7bit", "--any-characters", request.only7bit, "Allow only 7-bit ASCII characters");
  // The delimiter splits "hyphens,commas" into two names. They are stored unchecked here and
  // compared with kCharacterNames after the parse.
  app.add_option_function<std::vector<std::string>>(
         "--allow", [&request](const std::vector<std::string>& v) { request.allowedCharacters = v; },
         "Extra characters allowed in words, comma-separated: hyphens apostrophes underscores colons "
         "backslashes forwardslashes periods atsigns numerals parentheses ampersands commas, or none")
      ->delimiter(',');
  app.add_option_function<std::vector<std::string>>(
         "--terminate", [&request](const std::vector<std::string>& v) { request.terminators = v; },
         "Phrases end at, comma-separated: end-of-line period double-quote tab comma, or none")
      ->delimiter(',');
  AddValue(app, "--ignore-short", request.shortWordSize,
           "Ignore words with fewer than N characters (2 to 20; 0 turns the rule off)");
  AddValue(app, "--ignore-long", request.longWordSize, "Ignore words with more than N characters (20 to 80, by 10)");
  AddSwitch(app, "--ignore-no-letter", "--keep-no-letter", request.ignoreNoLetter,
            "Ignore words which lack a letter");
  AddSwitch(app, "--ignore-repetitions", "--keep-repetitions", request.ignoreRepetitions,
            "Ignore words containing 4 repetitions of a letter");
  AddSwitch(app, "--subfolders", "--no-subfolders", request.subfolders, "Include subfolders");
  AddValue(app, "--include", request.includePatterns, "Scan only files matching these patterns");
  AddValue(app, "--exclude", request.excludeFragments, "Exclude file paths containing these fragments");

  AddValue(app, "--concordance", request.concordancePhrase,
           "Instead of the report, print where this phrase occurs (see below)");
  AddValue(app, "--context", request.contextCharacters,
           "Characters of context each side of a --concordance phrase (0 to 1000, default 40)");
  AddValue(app, "--dispersion", request.dispersionPhrase,
           "Instead of the report, print how this phrase is spread (see below)");
  app.add_option("--plot", request.plotFile, "With --dispersion, write the dispersion plot to FILE.svg or FILE.png");
  AddValue(app, "--explain", request.explainPhrase,
           "Instead of the report, print why this phrase is or is not listed (see below)");
  app.add_flag("--show-absorbed", request.showAbsorbed,
               "After the report, on standard output only (not in --output), list the phrases the subphrase rule dropped");
  AddValue(app, "--reference", request.referenceFile,
           "Instead of the report, print the key phrases against this reference file (see below)");
  AddValue(app, "--reference-folder", request.referenceFolder,
           "Instead of the report, print the key phrases against the files of this folder");
  AddValue(app, "--keyness-threshold", request.keynessThreshold,
           "Least log-likelihood G2 of a key phrase, either sign (0 or more, default 3.84: p < 0.05)");
  AddValue(app, "--keyness-min-freq", request.keynessMinFrequency,
           "Least frequency in the source of a key phrase (1 or more, default 1)");

  // Kept as text for now; it is turned into memoryLimit after the parse, where a bad size can be
  // reported by name.
  AddValue(app, "--memory", request.memory,
           "SIZE: most memory a count's phrases may take before they are written to disk, as 512M or 2G "
           "(default: a quarter of this machine's memory)");
  app.add_flag("--progress", request.progress,
               "Print the count's progress (phase, time left) on standard error as a line every few seconds "
               "when standard error is not a terminal (a terminal always shows it, on one line)");

  AddValue(app, "--partial-counts", request.partialCountsOut,
           "Instead of the report, write the source's partial count to this new file (see below)");
  AddValue(app, "--files-from", request.filesFrom,
           "With --partial-counts and --folder, count only the folder's files listed in this file, one a line");
  AddValue(app, "--lines", request.lines,
           "FROM:TO: with --partial-counts and a plain-text PATH, count the phrases that begin in these lines");
  // At least two values are needed, the OUT file and one IN; -1 sets no upper limit.
  app.add_option("--merge-counts", request.mergeCounts,
                 "OUT IN...: merge the partial counts IN into the new file OUT")
      ->expected(2, -1);
  AddValue(app, "--complete", request.completeIn,
           "Print the report of the merged partial count IN, with the settings given, as one count would");
  app.add_flag("--list-files", request.listFiles,
               "Print the files a count of the --folder scans, in its order, one a line");

  // CLI11 throws for --help and --version as well as for errors. Success derives from ParseError,
  // so it has to be caught first, or asking for help would end as a usage error.
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // The call is made for the message it prints. Its own number is dropped so that all parse
    // errors share kExitUsage.
    app.exit(e);
    return kExitUsage;
  }

  // Returns true when the option is absent or its names are all known; otherwise it prints the
  // first unknown name and returns false.
  auto checkNames = [](const std::optional<std::vector<std::string>>& names,
                       const std::vector<std::string>& known, const char* option) {
    if (!names) return true;
    for (const std::string& name : *names) {
      // "none" matches no switch in ApplyOverrides, so given alone it turns the whole set off.
      // Beside other names it has no effect.
      if (name == "none") continue;
      if (std::find(known.begin(), known.end(), name) == known.end()) {
        std::fprintf(stderr, "%s: unknown name '%s'\nRun with --help for more information.\n", option,
                     name.c_str());
        return false;
      }
    }
    return true;
  };
  if (!checkNames(request.allowedCharacters, kCharacterNames, "--allow") ||
      !checkNames(request.terminators, kTerminatorNames, "--terminate"))
    return kExitUsage;

  // A number outside its range is named with its option and the range.
  struct Range {
    // Refers to the request's own optional, so the table can hold options that were not given; the
    // loop passes over them.
    const std::optional<int>& value;
    const char* option;
    // Both ends are allowed, and a value must lie a whole number of steps above `low`.
    int low, high, step;
    // Accepts 0 although it lies below `low`, for an option where it means "off".
    bool zeroTurnsOff;
  };
  const Range kRanges[] = {
      {request.minWords, "--min", 2, 25, 1, false},          {request.maxWords, "--max", 2, 25, 1, false},
      {request.minFrequency, "--min-freq", 1, 20, 1, false}, {request.displayFormat, "--format", 0, 12, 1, false},
      {request.shortWordSize, "--ignore-short", 2, 20, 1, true}, {request.longWordSize, "--ignore-long", 20, 80, 10, false},
      {request.contextCharacters, "--context", 0, 1000, 1, false},
  };
  for (const Range& r : kRanges) {
    if (!r.value || (r.zeroTurnsOff && *r.value == 0)) continue;
    // For --ignore-long, 30 passes because (30 - 20) % 10 is 0, while 25 leaves 5 and is refused.
    // The lower bound is tested first, so the remainder is taken of a number that is not negative.
    if (*r.value < r.low || *r.value > r.high || (*r.value - r.low) % r.step != 0) {
      // The string built for the step is a temporary that lives until fprintf returns, so its
      // c_str stays valid for the call.
      std::fprintf(stderr, "%s: %d is out of range (%d to %d%s)\nRun with --help for more information.\n",
                   r.option, *r.value, r.low, r.high, r.step > 1 ? (", by " + std::to_string(r.step)).c_str() : "");
      return kExitUsage;
    }
  }
  // The options that only go with another.
  struct Needs {
    // `given` and `with` are plain values worked out when the table is built, which therefore has
    // to come after the parse.
    bool given;
    const char* option;
    bool with;
    const char* other;
  };
  // Either of the two reference options satisfies the keyness options.
  const bool reference = request.referenceFile || request.referenceFolder;
  // The need runs one way: --plot without --dispersion is refused, but --dispersion alone is
  // complete.
  const Needs kNeeds[] = {
      {request.contextCharacters.has_value(), "--context", request.concordancePhrase.has_value(), "--concordance"},
      {!request.plotFile.empty(), "--plot", request.dispersionPhrase.has_value(), "--dispersion"},
      {request.keynessThreshold.has_value(), "--keyness-threshold", reference, "--reference or --reference-folder"},
      {request.keynessMinFrequency.has_value(), "--keyness-min-freq", reference, "--reference or --reference-folder"},
      {request.filesFrom.has_value(), "--files-from", request.partialCountsOut.has_value(), "--partial-counts"},
      {request.lines.has_value(), "--lines", request.partialCountsOut.has_value(), "--partial-counts"},
  };
  for (const Needs& n : kNeeds) {
    if (n.given && !n.with) {
      std::fprintf(stderr, "%s needs %s\nRun with --help for more information.\n", n.option, n.other);
      return kExitUsage;
    }
  }
  // What is printed instead of the report: one of them at most.
  struct Instead {
    bool given;
    const char* option;
  };
  // Both reference options have an entry, so they exclude each other too. --show-absorbed has none
  // because it adds to the report instead of replacing it; it is checked after the loop.
  const Instead kInstead[] = {{request.partialCountsOut.has_value(), "--partial-counts"},
                              {!request.mergeCounts.empty(), "--merge-counts"},
                              {request.completeIn.has_value(), "--complete"},
                              {request.listFiles, "--list-files"},
                              {request.concordancePhrase.has_value(), "--concordance"},
                              {request.dispersionPhrase.has_value(), "--dispersion"},
                              {request.explainPhrase.has_value(), "--explain"},
                              {request.referenceFile.has_value(), "--reference"},
                              {request.referenceFolder.has_value(), "--reference-folder"}};
  // Remembers the first entry found so that a second one can be reported together with it. The
  // pair is named in table order, not in the order typed: --explain with --merge-counts gives
  // "Give one of --merge-counts and --explain."
  const Instead* chosen = nullptr;
  for (const Instead& i : kInstead) {
    if (!i.given) continue;
    if (chosen) {
      std::fprintf(stderr, "Give one of %s and %s.\nRun with --help for more information.\n", chosen->option,
                   i.option);
      return kExitUsage;
    }
    chosen = &i;
  }
  // `chosen` is still null when the ordinary report will be printed, the one case that has a place
  // for the absorbed phrases.
  if (request.showAbsorbed && chosen) {
    std::fprintf(stderr, "--show-absorbed follows the report, which %s replaces\nRun with --help for more information.\n",
                 chosen->option);
    return kExitUsage;
  }
  // The pairs hold pointers, so the optionals are not copied into the list.
  for (const auto& [phrase, option] : {std::pair{&request.concordancePhrase, "--concordance"},
                                       std::pair{&request.dispersionPhrase, "--dispersion"},
                                       std::pair{&request.explainPhrase, "--explain"}}) {
    // An empty phrase has no such character either, so "" is refused like a phrase of blanks.
    // Testing the optional first keeps value() from throwing when the option is absent.
    if (*phrase && phrase->value().find_first_not_of(" \t\r\n") == std::string::npos) {
      std::fprintf(stderr, "%s: the phrase has no word\nRun with --help for more information.\n", option);
      return kExitUsage;
    }
  }
  for (const auto& [path, option] : {std::pair{&request.referenceFile, "--reference"},
                                     std::pair{&request.referenceFolder, "--reference-folder"}}) {
    // This catches an empty or blank argument; whether the path exists is not tested here.
    if (*path && path->value().find_first_not_of(" \t") == std::string::npos) {
      std::fprintf(stderr, "%s: no path given\nRun with --help for more information.\n", option);
      return kExitUsage;
    }
  }
  // The keyness thresholds: G2 is never negative and its threshold is on
  // either sign, so a negative (or infinite) one is a mistake; a frequency
  // under 1 would admit nothing more than 1 does.
  if (request.keynessThreshold && !(std::isfinite(*request.keynessThreshold) && *request.keynessThreshold >= 0)) {
    // NaN lands here too, since isfinite is false for it.
    std::fprintf(stderr, "--keyness-threshold: %g is out of range (0 or more)\nRun with --help for more information.\n",
                 *request.keynessThreshold);
    return kExitUsage;
  }
  // There is no upper limit. The cast below makes the argument match %lld whatever integer type
  // the field has.
  if (request.keynessMinFrequency && *request.keynessMinFrequency < 1) {
    std::fprintf(stderr, "--keyness-min-freq: %lld is out of range (1 or more)\nRun with --help for more information.\n",
                 static_cast<long long>(*request.keynessMinFrequency));
    return kExitUsage;
  }
  if (request.memory) {
    // A result of 0 is taken as "not a size", so memoryLimit holds a usable number once this block
    // is passed. Without --memory it is left as the caller set it.
    request.memoryLimit = ParseMemoryLimit(DecodeUtf8(*request.memory));
    if (request.memoryLimit == 0) {
      std::fprintf(stderr, "--memory: %s is not a size such as 512M or 2G\nRun with --help for more information.\n",
                   request.memory->c_str());
      return kExitUsage;
    }
  }
  // An empty name means --plot was not given. A wrong extension is refused here, before the
  // request is accepted.
  if (!request.plotFile.empty() && !IsPlotFileName(request.plotFile)) {
    std::fprintf(stderr, "--plot: %s does not end in .svg or .png\nRun with --help for more information.\n",
                 request.plotFile.c_str());
    return kExitUsage;
  }
  // Adding the three truth values gives 0 to 3. None is accepted as well: request.source is then
  // left alone, and ApplyOverrides can keep the source of the settings.
  int sources = !request.inputPath.empty() + !request.folder.empty() + request.clipboard.has_value();
  if (sources > 1) {
    std::fprintf(stderr, "Give one source: PATH, --folder or --clipboard.\n");
    return kExitUsage;
  }
  // The check above leaves at most one of these three conditions true, so their order does not
  // matter.
  if (!request.inputPath.empty()) request.source = TextSource::kSingleFile;
  if (!request.folder.empty()) request.source = TextSource::kFolder;
  if (request.clipboard) request.source = TextSource::kClipboard;
  return std::nullopt;
}

// Lays the given options over `s`, so it must run after a settings file has been loaded, or the
// file would overwrite them. An empty optional or string leaves its setting alone. Paths, filter
// words and other texts are decoded from UTF-8 on the way in.
void ApplyOverrides(const CliRequest& r, SettingsModel& s) {
  // `c` is a part of `s`, so writes through either name reach the same model.
  CountSettings& c = s.count;
  if (r.source) s.source = *r.source;
  if (!r.inputPath.empty()) s.txbInputFile = DecodeUtf8(r.inputPath);
  if (!r.folder.empty()) s.txbFolder = DecodeUtf8(r.folder);
  // The narrowing casts here keep the value because ParseCommandLine has limited the numbers:
  // phrase lengths to 25, the frequency to 20, the format to 12 and the long word size to 80.
  if (r.minWords) c.intMinNumWordsInPhrase = static_cast<int16_t>(*r.minWords);
  if (r.maxWords) c.intMaxNumWordsInPhrase = static_cast<int16_t>(*r.maxWords);
  if (r.minFrequency) c.intMFPThresholdFrequency = static_cast<int16_t>(*r.minFrequency);
  // The mode, 1 to 4, is handed to a function with the count settings, not stored in a field here
  // like the other choices.
  if (r.ignoreMode) SetIgnoreMode(c, *r.ignoreMode);
  if (r.displayFormat) s.cboDisplayFormat = static_cast<int16_t>(*r.displayFormat);
  if (r.wordOrder) s.cboWordOrder = static_cast<int16_t>(*r.wordOrder);
  if (r.relative) s.chkDisplayRelativeFrequency = *r.relative;
  if (r.sortByFiles) c.chkSortByNumberOfFiles = *r.sortByFiles;
  if (r.filterWords) s.txbFilterWords = DecodeUtf8(*r.filterWords);
  // The value came through kFilterModes, so it is 0, 1 or 2.
  if (r.filterMode) s.filterButton = static_cast<FilterButton>(*r.filterMode);
  if (r.patternMatching) c.chkPatternMatchingInWordsToIgnoreFile = *r.patternMatching;
  if (r.extraWords) s.txbWordsToIgnoreOrCount = DecodeUtf8(*r.extraWords);
  if (r.outputFile) s.txbOutputFile = DecodeUtf8(*r.outputFile);
  if (r.disableOutput) s.chkDisableOutputToFile = *r.disableOutput;
  if (r.caseSensitive) c.chkCaseSignificant = *r.caseSensitive;
  if (r.only7bit) c.chkOnly7bitASCII = *r.only7bit;
  if (r.subfolders) s.chkIncludeSubfolders = *r.subfolders;
  if (r.includePatterns) s.txbFilePatterns = DecodeUtf8(*r.includePatterns);
  if (r.excludeFragments) s.txbExcludedFragments = DecodeUtf8(*r.excludeFragments);
  // One number carries both a switch and a size: 5 turns the rule on with size 5, while 0 turns it
  // off and leaves the stored size as it was.
  if (r.shortWordSize) {
    c.chkIgnoreShortWords = *r.shortWordSize != 0;
    if (*r.shortWordSize != 0) c.intShortWordSize = static_cast<int16_t>(*r.shortWordSize);
  }
  if (r.longWordSize) c.intLongWordSize = static_cast<int16_t>(*r.longWordSize);
  if (r.ignoreNoLetter) c.chkIgnoreNoLetter = *r.ignoreNoLetter;
  if (r.ignoreRepetitions) c.chkIgnoreRepetitions = *r.ignoreRepetitions;
  // The list replaces the whole set and does not add to it. With "hyphens,commas" those two
  // switches go on and the other ten go off, whatever the settings held before.
  if (r.allowedCharacters) {
    auto has = [&](const char* name) {
      return std::find(r.allowedCharacters->begin(), r.allowedCharacters->end(), name) !=
             r.allowedCharacters->end();
    };
    c.chkAllowWordsWithHyphens = has("hyphens");
    c.chkAllowWordsWithApostrophes = has("apostrophes");
    c.chkAllowWordsWithUnderscores = has("underscores");
    c.chkAllowWordsWithColons = has("colons");
    c.chkAllowWordsWithBackslashes = has("backslashes");
    c.chkAllowWordsWithForwardslashes = has("forwardslashes");
    c.chkAllowWordsWithPeriods = has("periods");
    c.chkAllowWordsWithAtSigns = has("atsigns");
    c.chkAllowWordsWithNumerals = has("numerals");
    c.chkAllowWordsWithParentheses = has("parentheses");
    c.chkAllowWordsWithAmpersands = has("ampersands");
    c.chkAllowWordsWithCommas = has("commas");
  }
  // Works like the list above: "period" alone also turns off the ends at line breaks, double
  // quotes, tabs and commas.
  if (r.terminators) {
    auto has = [&](const char* name) {
      return std::find(r.terminators->begin(), r.terminators->end(), name) != r.terminators->end();
    };
    c.chkTerminatePhraseAtEndOfLine = has("end-of-line");
    c.chkTerminatePhraseAtPeriod = has("period");
    c.chkTerminatePhraseAtDoubleQuote = has("double-quote");
    c.chkTerminatePhraseAtTab = has("tab");
    c.chkTerminatePhraseAtComma = has("comma");
  }
  // "none" is position 7, a value like the others, so it replaces a language from the settings;
  // leaving the option out keeps that language.
  if (r.language) s.cboCommonWordsLanguages = static_cast<int16_t>(*r.language);
}

}  // namespace quenlark::cli
