// Runs the built quenlark-cli as a shell would and keeps what it printed
// and its exit status, for the tests of the command line.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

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
inline Result RunCli(const testing::ScratchDir& dir, const std::string& args, const std::string& stdinFile = "",
                     const std::string& prefix = "") {
  std::string errFile = (dir.path() / "stderr.txt").string();
  std::string command = prefix + " " + std::string(QUENLARK_CLI) + " " + args + " 2>" + Quote(errFile);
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

}  // namespace quenlark
