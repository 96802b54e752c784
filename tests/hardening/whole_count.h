// A whole count as the command line runs it: a session on a scripted front
// end with the shipped catalogue and common-word files, a settings model to
// fill, and one call that counts.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "count/count_command.h"
#include "count/count_session.h"
#include "report/input_box.h"
#include "settings/settings_model.h"
#include "sources/path_utilities.h"
#include "support/scripted_front_end.h"
#include "support/test_paths.h"

namespace quenlark::testing {

// The overwrite question's proposed path is taken.
class AcceptingInputBox : public InputBox {
 public:
  Text AskForText(const Text&, const Text&, const Text& proposed) override { return proposed; }
};

struct WholeCount {
  WholeCount() : session(frontEnd, LoadedCatalogue(catalogue), inputBox, DataDir()) {
    model.count.intMinNumWordsInPhrase = 2;
    model.count.intMaxNumWordsInPhrase = 3;
    model.count.intMFPThresholdFrequency = 2;
    model.count.chkIgnoreShortWords = false;
    // As on the command line, a folder of several files may be counted
    // without an output file.
    hooks.afterSettingsApplied = [this] { session.sources.boxes.requireOutputFileForManyFiles = false; };
  }

  CountOutcome CountFile(const std::filesystem::path& path) {
    model.source = TextSource::kSingleFile;
    model.txbInputFile = PathToText(path);
    return Run();
  }
  CountOutcome CountFolder(const std::filesystem::path& folder, bool subfolders) {
    model.source = TextSource::kFolder;
    model.txbFolder = PathToText(folder);
    model.chkIncludeSubfolders = subfolders;
    return Run();
  }
  CountOutcome CountText(const Text& text) {
    model.source = TextSource::kClipboard;
    return RunCountCommand(session, model, text, hooks);
  }
  CountOutcome Run() {
    if (model.txbOutputFile.empty()) model.chkDisableOutputToFile = true;
    return RunCountCommand(session, model, Text(), hooks);
  }

  // Every counted phrase with its frequency, in key order.
  std::string Phrases() const {
    std::string out;
    const PhraseTable& table = session.engine.table;
    for (int32_t i = 1; i <= table.size(); ++i)
      if (table.Listed(i)) out += EncodeUtf8(table.Phrase(i)) + "=" + std::to_string(table.Frequency(i)) + "\n";
    return out;
  }
  Text Box() const { return session.engine.output.text(); }
  // The texts of the messages shown, joined by " | ".
  std::string Messages() const {
    std::string out;
    for (const auto& m : frontEnd.messages) out += (out.empty() ? "" : " | ") + EncodeUtf8(m.text);
    return out;
  }

  static const MessageCatalogue& LoadedCatalogue(MessageCatalogue& catalogue) {
    catalogue.Load(DataDir() / "zova.dat");
    return catalogue;
  }

  ScriptedFrontEnd frontEnd;
  MessageCatalogue catalogue;
  AcceptingInputBox inputBox;
  CountSession session;
  SettingsModel model = StartUpSettings();
  CountWindowHooks hooks;
};

// The listed phrases of the same count over `text` as one clipboard text.
inline std::string ReferencePhrases(const std::string& text) {
  WholeCount reference;
  reference.CountText(DecodeUtf8(text));
  return reference.Phrases();
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// The peak resident memory of this process since the last reset, in MiB,
// and the reset (writing "5" to clear_refs starts the peak anew).
inline long PeakResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
  return -1;
}
inline void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }
inline long ResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) / 1024;
  return -1;
}

// Seconds since `start`.
inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace quenlark::testing
