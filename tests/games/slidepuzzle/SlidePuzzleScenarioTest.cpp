// The scenario that slides a block by world coordinates and dumps the board: every block of the
// dump carries its name (with its width), its width and cell, and stands on the tile of that
// cell; the save holds the same block at that cell.
#include <cmath>
#include <fstream>
#include <sstream>

#include "games/slidepuzzle/SlidePuzzleFixture.h"
#include "scenario/ScenarioRunner.h"

namespace slidepuzzle_test {
namespace {

std::string ReadScenario(const std::string& name) {
  std::ifstream in(std::string(ORBFALL_TEST_DIR) + "/games/slidepuzzle/scenarios/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class SlidePuzzleScenario : public SlidePuzzleFixture {
 public:
  SlidePuzzleScenario() : SlidePuzzleFixture(1, true) {}
};

TEST_F(SlidePuzzleScenario, ASlideByWorldPointsAndTheDumpedBoard) {
  std::string script = ReadScenario("slide_and_dump.scenario");
  ASSERT_FALSE(script.empty());
  h.Script(script);
  Find();
  nlohmann::json dump = scenario::ScenarioRunner::Dump(h.engine);
  ASSERT_EQ(dump["scene"], "SlidePuzzle");

  // The dump, read back into the board's text: each block by its world position and its name.
  std::vector<std::vector<int>> widths(8, std::vector<int>(12, 0));
  int blocks = 0;
  for (auto& o : dump["objects"]) {
    if (o["tag"] != "Block" || o["active"] != true) continue;
    std::string name = o["name"];
    ASSERT_EQ(name.rfind("Block_x", 0), 0u) << name;
    int w = std::stoi(name.substr(7));
    ASSERT_TRUE(w >= 1 && w <= 4) << name;
    ASSERT_EQ(o["width"], w) << name;
    int cx = o["cellX"], cy = o["cellY"];
    ASSERT_TRUE(cx >= 0 && cx + w <= 8 && cy >= 0 && cy < 12) << name << " at " << cx << "," << cy;
    engine::Vec2 tile = board->TileWorld(cx, cy);
    EXPECT_NEAR(o["x"].get<float>(), tile.x, 0.01f) << name << " is not on the tile of its cell";
    EXPECT_NEAR(o["y"].get<float>(), tile.y, 0.01f) << name << " is not on the tile of its cell";
    std::string key = "slidepuzzle_sblckSPS_" + std::to_string(cx) + "_" + std::to_string(cy);
    EXPECT_EQ(dump["prefs"][key + "cc_"]["value"], w) << key;
    EXPECT_EQ(dump["prefs"][key + "ci_"]["value"], o["blockIndex"]) << key;
    widths[cx][cy] = w;
    ++blocks;
  }
  std::vector<std::string> rows;
  for (int y = 11; y >= 0; --y) {
    std::vector<int> row;
    for (int x = 0; x < 8; ++x) row.push_back(widths[x][y]);
    rows.push_back(RowText(row));
  }
  EXPECT_EQ(rows, Grid(11, 0));
  EXPECT_EQ(blocks, static_cast<int>(h.scene().FindObjectsOfType<BlockSP>().size()));
  // The slid 3-block rose with its row: row 1 became row 2, with the 3-block one cell right.
  EXPECT_EQ(rows[9].substr(4, 3), "3--") << ::testing::PrintToString(rows);
}

}  // namespace
}  // namespace slidepuzzle_test
