// The looks of the game at its telling moments: the opening board, a block held and slid, a row
// popping and a nearly full board. Each shot checks the state it shows; with SLIDEPUZZLE_SHOTS
// set to a folder, the shots are also written there as PNG files to be looked at, once in each
// of the four languages.
#include <cstdlib>
#include <filesystem>

#include "games/slidepuzzle/SlidePuzzleFixture.h"
#include "platform/sdl/Offscreen.h"

namespace slidepuzzle_test {
namespace {

class Screenshots : public SlidePuzzleFixture {
 public:
  Screenshots() : SlidePuzzleFixture(5, true) {}
  void BeforeLoad() override { h.prefs().SetInt("slidepuzzle_stut", 1); }

 protected:
  void Shot(const std::string& name) {
    h.Frames(1);
    const char* dir = std::getenv("SLIDEPUZZLE_SHOTS");
    if (!dir) return;
    std::filesystem::create_directories(dir);
    auto& loc = h.engine.localization();
    int shown = loc.SelectedLocale();
    for (const char* code : {"en", "de", "fr", "tr"}) {
      loc.SelectLocale(loc.IndexOfCode(code));
      h.Frames(1);  // the texts of the tables take the language
      const auto& list = h.engine.drawList();
      int height = static_cast<int>(1080 * list.canvasHeight / list.canvasWidth);
      EXPECT_TRUE(platform::sdl::RenderToPng(
          list, std::string(dir) + "/" + name + "_" + code + ".png", 1080, height, h.log()));
    }
    loc.SelectLocale(shown);
    h.Frames(1);
  }
  void NewGame(int level) {
    h.Script("tick 0.5\npress Settings_NewGameButton\ntick 0.3\npress ChooseDifficultyButton_" +
             std::to_string(level) + "\ntick 8\n");
    Find();
  }
};

TEST_F(Screenshots, OpeningBoardSlideAndPop) {
  NewGame(1);
  ASSERT_TRUE(controller->_isBlocksReadyForMoving);
  EXPECT_TRUE(controller->IsAnyBlokOnBoard());
  EXPECT_TRUE(controller->IsAnyBlockInRow(0)) << "a preview row waits";
  Shot("slidepuzzle_opening");

  // Held and half a cell on: the shadow at the start cell, its columns highlighted.
  engine::Vec2 finger = BlockCentre(3, 1);
  h.driver.Down(finger);
  for (int i = 0; i < 8; ++i) {
    finger.x += 0.05f;
    h.driver.Move(finger);
  }
  EXPECT_TRUE(h.Find("Block_3_Shodow"));
  Shot("slidepuzzle_slide");
  h.driver.Up();
  ASSERT_TRUE(Settle());

  // A row about to pop: fill row 1's gaps and run the settle cycle; the shot is taken as the
  // blocks burst.
  Bare();
  for (auto* b : h.scene().FindObjectsOfType<BlockSP>()) h.scene().Destroy(&b->gameObject());
  h.Frames(1);
  PlaceRows({"..2-1...", "4---3--1", "2-3--1.1"});
  controller->_isBlocksMovedUp = true;
  controller->_isBlocksReadyForMoving = false;
  controller->StartCoroutine(controller->CheckTheBlocksForDropTheDown());
  ASSERT_TRUE(h.RunUntil([&] { return LogCount("Combo = 1") > 0; }, 5));
  h.Frames(6);
  EXPECT_GT(manager->score, 0);
  Shot("slidepuzzle_pop");
}

TEST_F(Screenshots, NearlyFullBoard) {
  NewGame(1);
  Bare();
  for (auto* b : h.scene().FindObjectsOfType<BlockSP>()) h.scene().Destroy(&b->gameObject());
  h.Frames(1);
  PlaceRows({
      "..2-....",
      "3--.2-1.",
      "1.4---2-",
      "2-2-.3--",
      "4---.1.1",
      ".3--2-1.",
      "1.2-4---",
      "3--1.2-1",
      "2-.4---1",
      "13--.2-1",
  });
  PlaceRows({".4---.2-"}, 0);
  manager->Level = 12;
  ui->LeveliKontrolEtVeLevelTextiGuncelle();
  Shot("slidepuzzle_nearly_full");
  ExpectConsistent();
}

}  // namespace
}  // namespace slidepuzzle_test

namespace slidepuzzle_test {
namespace {

class FlowScreenshots : public Screenshots {};

TEST_F(FlowScreenshots, HammerLevelUpAndGameOver) {
  NewGame(1);
  Bare();
  for (auto* b : h.scene().FindObjectsOfType<BlockSP>()) h.scene().Destroy(&b->gameObject());
  h.Frames(1);
  PlaceRows({"..3--...", "4---.2-.", "2-3--1.1", "3--4---."});
  game->hammerCoin = 2;
  game->CheckHammerButton();
  h.Press("hammerButton");
  h.Frames(20);
  EXPECT_TRUE(h.Find("hammer") != nullptr);
  Shot("slidepuzzle_hammer");
  ASSERT_TRUE(h.RunUntil([&] { return game->hammerCoin == 1; }, 10));
  ASSERT_TRUE(Settle());

  manager->Level = 24;
  manager->bestLevel = 99;
  game->LevelUp();
  h.Frames(20);
  EXPECT_TRUE(ui->levelUpPanel->activeSelf());
  Shot("slidepuzzle_levelup");
  ui->levelUpPanel->SetActive(false);

  manager->bombCoin = 0;
  manager->_isGameOver = true;
  game->GameOver();
  h.Frames(20);
  EXPECT_TRUE(ui->gameOverPanel->activeSelf());
  Shot("slidepuzzle_gameover");
}

class TutorialScreenshot : public SlidePuzzleFixture {
 public:
  TutorialScreenshot() : SlidePuzzleFixture(5, true) {}
};

TEST_F(TutorialScreenshot, TheFirstMove) {
  ASSERT_TRUE(h.RunUntil([&] { return h.Find("Block_2_Target") != nullptr; }, 5));
  h.Frames(30);
  EXPECT_TRUE(h.Find("tutorialPanel")->activeSelf());
  const char* dir = std::getenv("SLIDEPUZZLE_SHOTS");
  if (!dir) return;
  const auto& list = h.engine.drawList();
  int height = static_cast<int>(1080 * list.canvasHeight / list.canvasWidth);
  EXPECT_TRUE(platform::sdl::RenderToPng(list, std::string(dir) + "/slidepuzzle_tutorial.png", 1080,
                                         height, h.log()));
}

}  // namespace
}  // namespace slidepuzzle_test
