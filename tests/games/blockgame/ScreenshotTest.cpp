// Screenshots of the Block Game to look at: the opening board, a piece carried with its preview,
// a clear with its pop-up. Written only when ORBFALL_SHOTS_DIR names a folder; each run checks
// that the desktop renderer wrote the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "games/blockgame/BlockGameFixture.h"
#include "platform/sdl/Offscreen.h"

namespace blockgame_test {
namespace {

class BlockGameShots : public BlockGameFixture {
 public:
  BlockGameShots() : BlockGameFixture(5, true) {}

 protected:
  void Shot(const std::string& name) {
    h.Frames(1);
    std::string path = std::string(std::getenv("ORBFALL_SHOTS_DIR")) + "/" + name + ".png";
    ASSERT_TRUE(platform::sdl::RenderToPng(h.engine.drawList(), path, 540, 960, h.log()));
    EXPECT_TRUE(std::filesystem::exists(path));
  }
  void NewGame() {
    h.Frames(2);
    h.Press("Settings_NewGameButton");
    h.Press("ChooseDifficultyButton_1");
    h.Tick(1);
  }
};

TEST_F(BlockGameShots, OpeningDragAndClear) {
  if (!std::getenv("ORBFALL_SHOTS_DIR")) GTEST_SKIP() << "set ORBFALL_SHOTS_DIR to write them";
  prefs->SetTutorial(1);
  h.Load("BlockGame");
  Find();
  NewGame();
  Shot("blockgame_opening");

  SetBoard({". . . . . . . .", ". . . . . . . .", ". . x x . . . .", ". x x x . . x x",
            "x x x x . x x x", "x x x x . x x x", "x x x x . x x x", "x . x x x x x x"});
  h.Frames(1);
  ClearSlots();
  Block* line = Offer(0, 1, 1);  // upright line of three
  Offer(1, 5);
  Offer(2, 13);
  h.driver.Down(line->blokFirstPositon);
  h.driver.Move(PointerForAnchor(line, 4, 3));
  h.Tick(0.4);
  Shot("blockgame_drag_preview");
  h.driver.Up();
  h.Frames(6);
  Shot("blockgame_clear_popup");
}

}  // namespace
}  // namespace blockgame_test
