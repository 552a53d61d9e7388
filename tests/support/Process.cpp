#include "support/Process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace testing_support {

ProcessResult RunOrbfall(const std::string& args) {
  return RunOrbfallAfter("", args);
}

ProcessResult RunOrbfallAfter(const std::string& setup, const std::string& args) {
  std::string cmd =
      (setup.empty() ? "" : setup + "; exec ") + std::string(ORBFALL_BINARY) + " " + args + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (pipe && fgets(buf, sizeof buf, pipe)) out += buf;
  int status = pipe ? pclose(pipe) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("orbfall_test_" + std::to_string(getpid()) + "_" + name);
}

}  // namespace testing_support
