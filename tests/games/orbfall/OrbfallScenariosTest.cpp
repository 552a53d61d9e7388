// The Orbfall scenario files as golden replays: the mid-chain game through the harness, the lesson
// and a saved game across two runs of the binary on one data folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

#include "games/orbfall/FlowFixture.h"
#include "platform/store/TempFolder.h"
#include "support/Process.h"

namespace orbfall_flow_test {
namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunOrbfall;

// ORBFALL_TEST_DIR is pasted in at compile time, so the path does not depend on the directory the
// tests run from.
std::string ScenarioPath(const std::string& name) {
  return std::string(ORBFALL_TEST_DIR) + "/scenarios/" + name;
}

// Reads the whole file through its stream buffer, line breaks included. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Parses straight from the stream. A missing or malformed file makes parse throw, so callers check
// the exit code of the run that writes the dump first.
nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

class OrbfallScenarios : public FlowFixture {};

TEST_F(OrbfallScenarios, MidChainGameReplays) {
  h.Script(ReadFile(ScenarioPath("orbfall_mid_chain.scenario")));
  Bind();
  EXPECT_GT(orbfall->_movedBallsCount, 0) << "balls are falling after pops";
  EXPECT_FALSE(h.scene().FindGameObjectsWithTag("PuanText").empty());
  EXPECT_EQ(orbfall->BallAt(2, 1)->number, 0);
  // Two cracks leave the ball gray; one more would open it into a numbered ball.
  EXPECT_EQ(orbfall->BallAt(2, 1)->crack, 2);
}

TEST_F(OrbfallScenarios, ASavedLevelThirtyGameContinuesOnItsNearlyFullBoard) {
  h.Script(ReadFile(ScenarioPath("orbfall_level30.scenario")));
  Bind();
  EXPECT_EQ(manager->Level, 30);
  EXPECT_EQ(manager->CountNullCells(), 7);
  // Row 0 is the hidden row below the field, so these balls take no part in matches yet.
  EXPECT_EQ(BallsInRow(0), 6) << "a row of six waits to rise";
  EXPECT_TRUE(manager->_isGamePlaying);
  EXPECT_EQ(orbfall->topBall->number, 5);
}

TEST_F(OrbfallScenarios, ASavedGameWithAFullFieldAndNoBombsEndsOnTheGameOverPanel) {
  h.Script(ReadFile(ScenarioPath("orbfall_game_over.scenario")));
  Bind();
  EXPECT_EQ(manager->CountNullCells(), 0);
  EXPECT_TRUE(manager->_isGameOver);
  EXPECT_FALSE(manager->_isGamePlaying);
}

TEST(OrbfallScenarioFiles, TheLessonRunsThroughTheBinaryAndLeavesOnlyItsFlag) {
  fs::path dump = testing_support::TempPath("orbfall_tutorial.json");
  ProcessResult run =
      RunOrbfall("--headless --script " + ScenarioPath("orbfall_tutorial.scenario") + " --dump " +
                 dump.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto json = ReadJson(dump.string());
  // The parsed copy is all the checks below need, so the dump goes before an assertion can end the
  // test early.
  fs::remove(dump);
  EXPECT_EQ(json["scene"], "OrbfallGame");
  // One entry in total, together with the value check below, proves that the lesson stored nothing
  // else. An absent "prefs" would count as size 0 and fail here too.
  ASSERT_EQ(json["prefs"].size(), 1u) << json["prefs"].dump();
  EXPECT_EQ(json["prefs"]["orbfall_stut"]["value"], 1);
}

// What two dumps must agree on: the balls on the board with their places, the heads-up texts,
// the markers and the saved values.
auto GameOf(const nlohmann::json& dump) {
  // Name, x and y, with the places rounded to two decimals (1.234 becomes 1.23), so that tiny
  // differences between runs do not break the exact comparison of the tuples.
  std::vector<std::tuple<std::string, double, double>> balls;
  std::map<std::string, std::string> texts;
  int markers = 0;
  for (const auto& o : dump["objects"]) {
    // Inactive objects are left out of the balls, the texts and the markers alike.
    if (!o["active"].get<bool>()) continue;
    std::string name = o["name"];
    if (o["tag"] == "Ball")
      balls.emplace_back(name, std::round(o["x"].get<double>() * 100) / 100,
                         std::round(o["y"].get<double>() * 100) / 100);
    if (o["tag"] == "LevelBall") ++markers;
    for (const char* hud : {"scoreText", "bestScoreText", "levelText", "bestLevelText"})
      if (name == hud) texts[name] = o["text"];
  }
  // Sorting by name, then x, then y makes the comparison independent of the order in which a dump
  // lists its objects.
  std::sort(balls.begin(), balls.end());
  // The time played goes on while the game is played: not a saved value of the board.
  nlohmann::json prefs = dump["prefs"];
  // Erased from a copy, as the dump is const; a dump without this key is left as it is.
  prefs.erase("orbfall_psecs");
  return std::make_tuple(balls, texts, markers, prefs);
}

// Two processes share one data folder: the first plays and saves, the second continues, and the
// dumps both leave are reduced by GameOf and compared part by part.
TEST(OrbfallScenarioFiles, ASavedGameIsContinuedAsItWasLeftInTheNextRun) {
  storetest::TempFolder folder;
  std::string data = " --headless --data-dir " + folder.Str();
  ProcessResult play = RunOrbfall(data + " --script " + ScenarioPath("orbfall_save_play.scenario") +
                                  " --dump " + (folder / "left.json"));
  // Stops here if the first run failed, since the second would have no proper save to continue.
  ASSERT_EQ(play.exitCode, 0) << play.output;
  ProcessResult again =
      RunOrbfall(data + " --script " + ScenarioPath("orbfall_save_continue.scenario") + " --dump " +
                 (folder / "continued.json"));
  ASSERT_EQ(again.exitCode, 0) << again.output;
  auto left = GameOf(ReadJson(folder / "left.json"));
  auto continued = GameOf(ReadJson(folder / "continued.json"));
  // Without a minimum, two empty boards would compare equal and the test would pass having shown
  // nothing.
  EXPECT_GE(std::get<0>(left).size(), 5u);
  EXPECT_EQ(std::get<0>(continued), std::get<0>(left)) << "the board and the waiting ball";
  EXPECT_EQ(std::get<1>(continued), std::get<1>(left)) << "score, level and their bests";
  // The fixed count comes on top of the comparison below, which would also hold if both runs
  // showed the same wrong number.
  EXPECT_EQ(std::get<2>(continued), 1) << "one drop left in level 2";
  EXPECT_EQ(std::get<2>(continued), std::get<2>(left));
  EXPECT_EQ(std::get<3>(continued), std::get<3>(left)) << "the saved values, coins among them";
}

}  // namespace
}  // namespace orbfall_flow_test
