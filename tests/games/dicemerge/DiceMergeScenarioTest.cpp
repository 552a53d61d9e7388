// The Dice Merge scenario files as golden replays: offers dragged onto the board by world
// coordinates, and the dump that shows every tile and die by name, value and place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/store/TempFolder.h"
#include "support/SceneHarness.h"

namespace {

// Plays a scenario script in a scene harness with a fixed seed and checks the JSON dump it leaves
// behind. The script is read as text and gets a dump command added at its end, aimed at a
// temporary folder. The dumped objects are then sorted by tag into tiles and dice, and their
// places are held against the board's formula.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DiceMergeScenarioTest, DraggedOffersMergeAndTheDumpShowsEveryTileAndDie) {
  testing_support::SceneHarness h(5);
  std::string script = ReadFile(std::string(ORBFALL_TEST_DIR) +
                                "/games/dicemerge/scenarios/dicemerge_drop_and_merge.scenario");
  // ReadFile gives an empty string for a file it cannot open, so a wrong path stops here.
  ASSERT_FALSE(script.empty());
  storetest::TempFolder folder;
  std::string dumpPath = (folder.Path() / "dump.json").string();
  h.Script(script + "dump " + dumpPath + "\n");

  std::ifstream in(dumpPath);
  nlohmann::json dump = nlohmann::json::parse(in);
  std::map<std::string, nlohmann::json> tiles;
  std::vector<nlohmann::json> dice;
  for (auto& o : dump["objects"]) {
    if (o["tag"] == "BoardTile") tiles[o["name"]] = o;
    if (o["tag"] == "Dice") dice.push_back(o);
  }
  ASSERT_EQ(tiles.size(), 25u);
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y) {
      std::string cell = std::to_string(x) + "," + std::to_string(y);
      auto it = tiles.find("Board Tile - " + cell);
      ASSERT_NE(it, tiles.end()) << cell;
      EXPECT_EQ(it->second["text"], cell);
      EXPECT_NEAR(it->second["x"].get<double>(), 0.99 * x - 1.98, 1e-4);
      EXPECT_NEAR(it->second["y"].get<double>(), 0.99 * y - 1.48, 1e-4);
    }
  // The two from the merge on (2, 0) and the one on (2, 2).
  std::map<std::string, std::string> board;
  for (auto& d : dice) {
    std::string value = d["text"];
    EXPECT_EQ(d["name"], "Dice - " + value);
    // Turns the place back into a cell: x = 0 gives 1.98 / 0.99 = 2, y = -1.48 gives 0. Rounding
    // would hide a die that lies off its cell, so the two checks below compare the place itself.
    int x = static_cast<int>(std::lround((d["x"].get<double>() + 1.98) / 0.99));
    int y = static_cast<int>(std::lround((d["y"].get<double>() + 1.48) / 0.99));
    EXPECT_NEAR(d["x"].get<double>(), 0.99 * x - 1.98, 1e-3);
    EXPECT_NEAR(d["y"].get<double>(), 0.99 * y - 1.48, 1e-3);
    board[std::to_string(x) + "," + std::to_string(y)] = value;
  }
  EXPECT_EQ(board, (std::map<std::string, std::string>{{"2,0", "2"}, {"2,2", "1"}}));
}

}  // namespace
