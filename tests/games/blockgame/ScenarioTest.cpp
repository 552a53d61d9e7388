// The drag scenario: a piece carried from its slot onto the board by world coordinates, and the
// dump that lists the board's tiles, the offered pieces and their cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "games/blockgame/Board_BlockGame.h"
#include "scenes/BlockGameScene.h"
#include "support/SceneHarness.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(BlockGameScenarioTest, APieceDraggedFromItsSlotLandsOnTheBoardAndTheDumpListsEverything) {
  testing_support::SceneHarness h(11);
  std::string dump = (std::filesystem::temp_directory_path() / "blockgame_drag_dump.json").string();
  std::string script =
      ReadFile(std::string(ORBFALL_TEST_DIR) + "/games/blockgame/scenarios/drag_piece.scenario");
  ASSERT_FALSE(script.empty());
  size_t at = script.find("DUMP");
  script.replace(at, 4, dump);
  h.Script(script);

  nlohmann::json json = nlohmann::json::parse(ReadFile(dump));
  std::map<std::string, nlohmann::json> byName;
  int tiles = 0, pieces = 0, cells = 0;
  for (auto& o : json["objects"]) {
    std::string tag = o["tag"];
    tiles += tag == "BoardTile";
    pieces += tag == "Block";
    cells += tag == "BlockCell";
    byName[o["name"]] = o;
  }
  EXPECT_EQ(tiles, 64);
  EXPECT_EQ(pieces, 2);  // the third is on the board
  EXPECT_GE(cells, 4);
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) {
      std::string name = "Board Tile - " + std::to_string(x) + "," + std::to_string(y);
      ASSERT_TRUE(byName.count(name)) << name;
      engine::Vec2 p = Board_BlockGame::TileWorldPosition(x, y);
      EXPECT_NEAR(byName[name]["x"].get<double>(), p.x, 1e-4) << name;
      EXPECT_NEAR(byName[name]["y"].get<double>(), p.y, 1e-4) << name;
    }
  // The dropped piece's cells are saved on the tiles it covers, the middle slot is free.
  int filled = 0;
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y)
      filled += h.prefs().GetInt("blockgame_sbrdt" + std::to_string(x) + "_" + std::to_string(y),
                                 99) != 99;
  EXPECT_GE(filled, 2);
  EXPECT_EQ(h.prefs().GetInt("blockgame_bspbg1", 0), 99);
  std::filesystem::remove(dump);
}

}  // namespace
