#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

struct ProcessResult {
  int exitCode;
  std::string output;  // stdout and stderr together
};

// Runs the orbfall binary with these arguments (shell words) and waits for it.
ProcessResult RunOrbfall(const std::string& args);
// A path in the temp folder unique to this test process.
std::filesystem::path TempPath(const std::string& name);

}  // namespace testing_support
