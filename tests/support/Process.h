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
// The same after the shell commands `setup` (limits, say) ran in the shell that starts it.
ProcessResult RunOrbfallAfter(const std::string& setup, const std::string& args);
// The test build's orbfall (tests/app): the app with the test scenes (Placeholder,
// SharedPanelsDemo, SessionTest) beside its own.
ProcessResult RunTestApp(const std::string& args);
// True when `fragment` occurs in `text` (a process's output, say).
inline bool Has(const std::string& text, const std::string& fragment) {
  return text.find(fragment) != std::string::npos;
}
// A path in the temp folder unique to this test process.
std::filesystem::path TempPath(const std::string& name);

}  // namespace testing_support
