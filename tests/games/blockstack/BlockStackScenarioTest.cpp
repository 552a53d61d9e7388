// The recorded Block Stack scenarios replay through the binary to the same game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/Process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunOrbfall;
using testing_support::TempPath;

nlohmann::json Replay(const std::string& scenario, const fs::path& shot) {
  fs::path dump = TempPath(scenario + ".json");
  auto result = RunOrbfall("--headless --script " + std::string(ORBFALL_TEST_DIR) +
                           "/games/blockstack/scenarios/" + scenario + ".scenario --dump " +
                           dump.string() + " --screenshot " + shot.string());
  EXPECT_EQ(result.exitCode, 0) << result.output;
  std::ifstream in(dump);
  auto json = in ? nlohmann::json::parse(in) : nlohmann::json{};
  fs::remove(dump);
  return json;
}

int CountTagged(const nlohmann::json& dump, const std::string& tag) {
  int n = 0;
  for (auto& o : dump["objects"]) n += o["tag"] == tag && o["active"] == true;
  return n;
}

TEST(BlockStackScenarioTest, ARunningGameReplaysToRowNine) {
  fs::path shot = TempPath("blockstack_running.png");
  auto dump = Replay("blockstack_running", shot);
  ASSERT_FALSE(dump.empty());
  EXPECT_EQ(dump["scene"], "BlockStack");
  EXPECT_EQ(dump["prefs"]["blockstack_slvl"]["value"], 9);
  EXPECT_EQ(dump["prefs"]["blockstack_scrLong"]["value"], "1180");
  // Eight stacked rows (one block of row 5 lost and still shown) and the moving row of three.
  EXPECT_EQ(CountTagged(dump, "Block"), 4 * 4 + 4 + 3 * 3 + 3);
  EXPECT_GT(fs::file_size(shot), 1000u);
  fs::remove(shot);
}

TEST(BlockStackScenarioTest, AMissAtRow11OffersTheSlider) {
  fs::path shot = TempPath("blockstack_slider.png");
  auto dump = Replay("blockstack_slider_gameover", shot);
  ASSERT_FALSE(dump.empty());
  // The script itself checks the slider group; the dump shows the panel's texts.
  bool adText = false, gameOverText = true;
  for (auto& o : dump["objects"]) {
    if (o["name"] == "_gameOverPanelXSliderli_Msg_Text_Ad") adText = o["active"];
    if (o["name"] == "gameOverPanelXSliderli_Msg_Text_GameOver") gameOverText = o["active"];
  }
  EXPECT_TRUE(adText);
  EXPECT_FALSE(gameOverText);
  EXPECT_EQ(dump["prefs"]["blockstack_slvl"]["value"], 11);
  fs::remove(shot);
}

}  // namespace
