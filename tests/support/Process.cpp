/*
 * Runs a program through the shell, collects what it prints and returns that text with the exit
 * code. The public runners choose the binary and the setup, and each ends in Run, which blocks
 * until the child is done.
 */
#include "support/Process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace testing_support {

ProcessResult RunOrbfall(const std::string& args) {
  return RunOrbfallAfter("", args);
}

namespace {
ProcessResult Run(const std::string& setup, const std::string& binary, const std::string& args) {
  // The redirect binds to the binary alone: "ulimit -t 5" becomes "ulimit -t 5; exec <binary>
  // <args> 2>&1", so what setup writes to stderr is not captured.
  std::string cmd = (setup.empty() ? "" : setup + "; exec ") + binary + " " + args + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (pipe && fgets(buf, sizeof buf, pipe)) out += buf;
  int status = pipe ? pclose(pipe) : -1;
  // Gives -1 when popen fails or a signal ended the process.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
}  // namespace

ProcessResult RunOrbfallAfter(const std::string& setup, const std::string& args) {
  return Run(setup, ORBFALL_BINARY, args);
}

ProcessResult RunTestApp(const std::string& args) {
  return Run("", ORBFALL_TEST_BINARY, args);
}

std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("orbfall_test_" + std::to_string(getpid()) + "_" + name);
}

}  // namespace testing_support
