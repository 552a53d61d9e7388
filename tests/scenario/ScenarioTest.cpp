/*
 * Checks what scenario scripts and command-line arguments do, as seen from outside the program.
 * Most tests start the binary as a process of its own, hand it a script, and judge it by its exit
 * code, its output or the state it dumps as JSON. The last test runs its script inside the test
 * process instead, where it can ask the preference store how often it committed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/Process.h"
#include "support/SceneHarness.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunOrbfall;
using testing_support::TempPath;

TEST(ScenarioFileTest, RunsHeadlessAndDumpsTheState) {
  fs::path dump = TempPath("dump.json");
  ProcessResult r = RunOrbfall("--headless --script " + std::string(ORBFALL_TEST_DIR) +
                               "/scenarios/placeholder_taps.scenario --dump " + dump.string());
  // Stops the test here when the run failed, as the dump may then not be there to parse.
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::ifstream in(dump);
  auto json = nlohmann::json::parse(in);
  fs::remove(dump);
  EXPECT_EQ(json["scene"], "Placeholder");
  // The waits add up to 0.6 + 5/60, about 0.6833.
  EXPECT_NEAR(json["time"].get<double>(), 1 / 60.0 + 0.5 + 2 / 60.0 + 0.1 + 2 / 60.0, 1e-6);
  EXPECT_EQ(json["prefs"]["snd"]["type"], "int");
  EXPECT_EQ(json["prefs"]["snd"]["value"], 1);
  EXPECT_EQ(json["prefs"]["greeting"]["value"], "hello world");
  std::string label;
  int balls = 0;
  for (auto& o : json["objects"]) {
    if (o["name"] == "TapLabel") label = o["text"];
    if (o["tag"] == "Ball") ++balls;
  }
  EXPECT_EQ(label, "Taps: 2");
  EXPECT_EQ(balls, 7);
}

TEST(ScenarioFileTest, ErrorsNameTheLineAndExitWithTwo) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"scene Placeholder\ntick soon\n", "line 2: tick: 'soon' is not a number"},
      {"# comment\n\nfly away\n", "line 3: unknown command 'fly'"},
      {"scene Nowhere\n", "line 1: scene: no scene named Nowhere"},
      {"scene Placeholder\npress NoSuchButton\n",
       "line 2: no visible button or collider named NoSuchButton"},
      {"scene Placeholder\ntap 1\n", "line 2: tap expects 2 arguments"},
      {"scene Placeholder\nexpect-pref snd 1\n",
       "line 2: expect-pref snd: expected 1, found (absent)"},
  };
  fs::path script = TempPath("bad.scenario");
  for (auto& c : cases) {
    SCOPED_TRACE(c.script);
    // The unnamed stream closes at the end of this statement, so the script is fully on disk
    // before the binary opens it.
    std::ofstream(script) << c.script;
    ProcessResult r = RunOrbfall("--headless --script " + script.string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
  fs::remove(script);
}

TEST(CommandLineTest, MalformedArgumentsExitWithTwo) {
  for (const char* args : {"--bogus", "--seed minus", "--frames 0", "--headless --scene NoScene",
                           "--script /nonexistent/file"}) {
    SCOPED_TRACE(args);
    ProcessResult r = RunOrbfall(args);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_FALSE(r.output.empty());
  }
}

TEST(ScenarioRunnerTest, PreloadedPrefsAreNotCommittedAsWrites) {
  testing_support::SceneHarness h;
  h.Script("prefs-int lng 2\nprefs-float gmt 1.5\nscene Placeholder\ntick 0.2\n");
  EXPECT_EQ(h.prefs().GetInt("lng"), 2);
  EXPECT_FLOAT_EQ(h.prefs().GetFloat("gmt"), 1.5f);
  // The script sets two preferences and then lets time pass, yet no commit may result from them.
  EXPECT_EQ(h.prefs().CommitCount(), 0);
}

}  // namespace
