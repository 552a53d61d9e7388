#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/store/TempFolder.h"
#include "support/Process.h"

namespace {

namespace fs = std::filesystem;

// The dump after a keyboard-folder scenario, run as it stands or with reduce motion chosen first.
nlohmann::json DumpOf(const std::string& script, bool reduceMotion) {
  std::ifstream in(std::string(ORBFALL_TEST_DIR) + "/scenarios/keyboard/" + script);
  std::stringstream text;
  text << in.rdbuf();
  fs::path scenario = testing_support::TempPath("motion.scenario");
  fs::path dump = testing_support::TempPath("motion.json");
  std::ofstream(scenario) << (reduceMotion ? "prefs-int rmot 1\n" : "") << text.str();
  auto r = testing_support::RunOrbfall("--headless --ads off --script " + scenario.string() +
                                       " --dump " + dump.string());
  EXPECT_EQ(r.exitCode, 0) << script << "\n" << r.output;
  std::ifstream result(dump);
  nlohmann::json json = result ? nlohmann::json::parse(result) : nlohmann::json{};
  fs::remove(dump);
  fs::remove(scenario);
  return json;
}

// Reduce motion changes only the look: each game's short game, pops, points and panels in it,
// leaves the same store and the same log with it on as with it off.
TEST(ReduceMotionGameTest, TheSameGameLeavesTheSameStoreAndLog) {
  for (const char* game : {"orbfall", "blockgame", "dicemerge", "slidepuzzle", "blockstack"}) {
    SCOPED_TRACE(game);
    std::string script = std::string(game) + "_pointer.scenario";
    nlohmann::json moving = DumpOf(script, false);
    nlohmann::json reduced = DumpOf(script, true);
    ASSERT_TRUE(reduced["prefs"].contains("rmot"));
    reduced["prefs"].erase("rmot");
    EXPECT_EQ(reduced["prefs"], moving["prefs"]);
    EXPECT_EQ(reduced["log"], moving["log"]);
    EXPECT_GT(moving["prefs"].size(), 3u);
  }
}

}  // namespace
