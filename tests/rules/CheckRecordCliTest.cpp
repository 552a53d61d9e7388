// `orbfall --check-record FILE` through the binary: what it says of files that are no record it
// can replay, and of a call that mixes it with other options.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/Process.h"

namespace {

using testing_support::Has;
using testing_support::RunOrbfall;

TEST(CheckRecordCli, FilesThatAreNoRecordAreRefusedWithTheReason) {
  auto dir = testing_support::TempPath("check-record");
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "empty.record").close();
  std::ofstream(dir / "notes.txt") << "level 3, score 120\n";
  struct Case {
    std::string args;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {"--check-record " + (dir / "missing.record").string(), 1, "cannot read the record"},
      {"--check-record " + dir.string(), 1, "it is a folder"},
      {"--check-record " + (dir / "empty.record").string(), 1,
       "the file is empty, not a game record"},
      {"--check-record " + (dir / "notes.txt").string(), 1, "this is not a game record"},
      {"--headless --check-record " + (dir / "notes.txt").string(), 2,
       "--check-record FILE goes alone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    auto r = RunOrbfall(c.args);
    EXPECT_EQ(r.exitCode, c.code) << r.output;
    EXPECT_TRUE(Has(r.output, c.says)) << r.output;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
