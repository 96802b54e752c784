// Runs the built quenlark-cli as a shell would and keeps what it printed
// and its exit status, or interrupts it part way, for the tests of the
// command line.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_paths.h"

namespace quenlark {

struct Result {
  int status = -1;
  std::string out, err;
};

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs quenlark-cli with `args` (already quoted), standard input from
// `stdinFile` when given; `prefix` goes before the command (environment
// settings, or a command that runs it).
// RunCliAt runs the executable at `cli` instead (a copy of it).
inline Result RunCliAt(const std::string& cli, const testing::ScratchDir& dir, const std::string& args,
                       const std::string& stdinFile = "", const std::string& prefix = "") {
  std::string errFile = (dir.path() / "stderr.txt").string();
  std::string command = prefix + " " + Quote(cli) + " " + args + " 2>" + Quote(errFile);
  command += stdinFile.empty() ? " </dev/null" : " <" + Quote(stdinFile);
  Result result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.err = ReadFile(errFile);
  return result;
}

inline Result RunCli(const testing::ScratchDir& dir, const std::string& args, const std::string& stdinFile = "",
                     const std::string& prefix = "") {
  return RunCliAt(QUENLARK_CLI, dir, args, stdinFile, prefix);
}

// The read position of the process's open descriptor on `file`, or -1 while
// it has none open.
inline long long ReadPosition(pid_t pid, const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  const fs::path process = fs::path("/proc") / std::to_string(pid);
  std::error_code ec;
  for (fs::directory_iterator it(process / "fd", ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code linkError;
    if (fs::read_symlink(it->path(), linkError) != file) continue;
    std::ifstream info(process / "fdinfo" / it->path().filename());
    std::string key;
    long long position = -1;
    if (info >> key >> position && key == "pos:") return position;
  }
  return -1;
}

// A text of `size` bytes drawn from eight words ("alpha beta gamma delta
// epsilon zeta eta theta"), some thirteen to a line, the same every time.
inline std::string EightWordText(size_t size) {
  std::string text;
  unsigned seed = 7;
  const char* words[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"};
  while (text.size() < size) {
    seed = seed * 1103515245u + 12345u;
    text += words[(seed >> 16) % 8];
    text += (seed >> 8) % 13 == 0 ? "\n" : " ";
  }
  return text;
}

// Runs quenlark-cli with `args`, standard output to `outFile` and standard
// error to `errFile`, and interrupts it (Ctrl-C) once it has read `bytes`
// of `input`. Returns its exit status, or -1 with `failure` set when it
// ended first or never read that far.
inline int RunCliInterrupted(const std::vector<std::string>& args, const std::filesystem::path& input,
                             const std::filesystem::path& outFile, const std::filesystem::path& errFile,
                             long long bytes, std::string& failure) {
  std::vector<char*> argv = {const_cast<char*>(QUENLARK_CLI)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child < 0) {
    failure = "fork failed";
    return -1;
  }
  if (child == 0) {
    FILE* out = freopen(outFile.c_str(), "w", stdout);
    FILE* err = freopen(errFile.c_str(), "w", stderr);
    (void)out;
    (void)err;
    execv(QUENLARK_CLI, argv.data());
    _exit(127);
  }
  const auto readFile = std::filesystem::canonical(input);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  while (ReadPosition(child, readFile) < bytes) {
    if (waitpid(child, &status, WNOHANG) == child) {
      failure = "it ended before it was interrupted";
      return -1;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      failure = "it never read that far";
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill(child, SIGINT);
  waitpid(child, &status, 0);
  if (!WIFEXITED(status)) {
    failure = "it did not exit";
    return -1;
  }
  return WEXITSTATUS(status);
}

}  // namespace quenlark
