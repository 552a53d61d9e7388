#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/store/TempFolder.h"
#include "support/Process.h"

namespace {

namespace fs = std::filesystem;

// The slider's scripts open the panels' demo scene, which the test build's binary has.
nlohmann::json DumpAfter(const std::string& script, const std::string& options = "--ads off") {
  fs::path dump = testing_support::TempPath("keys.json");
  auto run =
      script.rfind("slider_", 0) == 0 ? testing_support::RunTestApp : testing_support::RunOrbfall;
  auto r = run("--headless " + options + " --script " + std::string(ORBFALL_TEST_DIR) +
               "/scenarios/keyboard/" + script + " --dump " + dump.string());
  EXPECT_EQ(r.exitCode, 0) << script << "\n" << r.output;
  std::ifstream in(dump);
  if (!in) return {};
  auto json = nlohmann::json::parse(in);
  fs::remove(dump);
  return json;
}

// The store after a script, less the time played (keys and the pointer take their own time).
nlohmann::json StoreAfter(const std::string& script) {
  nlohmann::json prefs = DumpAfter(script)["prefs"];
  for (auto it = prefs.begin(); it != prefs.end();)
    if (it.key().size() > 6 && it.key().ends_with("_psecs"))
      it = prefs.erase(it);
    else
      ++it;
  return prefs;
}

// Each game played by keys alone makes the moves the same game makes by pointer: the two runs
// leave the same store, and the game got somewhere (a best score or the moves' record written).
TEST(KeyboardPlayTest, KeysPlayTheSameGameAsThePointer) {
  struct Case {
    const char* game;
    const char* progressKey;
    const char* keys = "keys";  // the keyboard script's suffix
  };
  const Case cases[] = {
      {"orbfall", "orbfall_bScrLong"},
      // The settings and difficulty panels by the focus ring as well.
      {"orbfall", "orbfall_bScrLong", "panels_keys"},
      {"blockstack", "blockstack_bScrLong"},
      {"dicemerge", "dicemerge_bScrLong"},
      {"blockgame", "blockgame_bScrLong"},
      // Two slides score nothing yet; the game's record holds them.
      {"slidepuzzle", "slidepuzzle_sprec"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.game) + " " + c.keys);
    nlohmann::json byPointer = StoreAfter(std::string(c.game) + "_pointer.scenario");
    nlohmann::json byKeys = StoreAfter(std::string(c.game) + "_" + c.keys + ".scenario");
    ASSERT_TRUE(byKeys.contains(c.progressKey)) << byKeys.dump();
    EXPECT_NE(byKeys[c.progressKey]["value"], "0");
    EXPECT_EQ(byKeys, byPointer);
  }
}

// Space stops a running reward slider as a press on its claim button does: the same multiplier
// is held (a slider left running shows another by then).
TEST(KeyboardPlayTest, SpaceStopsTheRewardSlider) {
  auto texts = [](const nlohmann::json& dump) {
    std::string out;
    for (auto& o : dump["objects"])
      if (o["name"] == "IndicatorLabel" || o["name"] == "SecondIndicator")
        out += o["text"].get<std::string>() + " ";
    return out;
  };
  std::string pressed = texts(DumpAfter("slider_press.scenario", ""));
  ASSERT_FALSE(pressed.empty());
  EXPECT_EQ(texts(DumpAfter("slider_space.scenario", "")), pressed);
}

}  // namespace
