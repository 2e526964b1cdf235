#pragma once
// Runs the built traceforge-cli, or any other program, for end-to-end tests.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace tf::test {

struct CliRun {
  int exitCode = -1;
  std::string out;  // stdout, with stderr folded in unless asked otherwise
};

// `command` is a shell command line; it gets no standard input.
inline CliRun RunShell(const std::string& command, bool withStderr = true) {
  CliRun r;
  FILE* f = popen((command + (withStderr ? " 2>&1" : " 2>/dev/null") + " </dev/null").c_str(), "r");
  if (!f) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) r.out.append(buf, n);
  int status = pclose(f);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A path as one shell argument.
inline std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// `args` is a shell-quoted argument string.
inline CliRun RunCli(const std::string& args, bool withStderr = true) {
  return RunShell(std::string("'") + TF_CLI + "' " + args, withStderr);
}

}  // namespace tf::test
