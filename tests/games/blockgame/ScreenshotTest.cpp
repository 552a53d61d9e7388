// The looks of the Block Game at its telling moments: the opening board, a piece carried with its
// preview, a clear with its pop-up, a nearly full board at level 12 with the hint on display and
// the rotate-coin ad offered, the level-up panel and the game-over panel. Each shot checks the
// state it shows; with ORBFALL_SHOTS_DIR set to a folder, the shots are also written there as PNG
// files to be looked at, in all four languages.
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
  std::string _lang = "en";

  void Shot(const std::string& name) {
    h.Frames(1);
    const char* dir = std::getenv("ORBFALL_SHOTS_DIR");
    if (!dir) return;
    std::filesystem::create_directories(dir);
    const auto& list = h.engine.drawList();
    int height = static_cast<int>(540 * list.canvasHeight / list.canvasWidth);
    std::string path = std::string(dir) + "/" + name + "_" + _lang + ".png";
    EXPECT_TRUE(platform::sdl::RenderToPng(list, path, 540, height, h.log()));
  }
  void Open(const std::string& lang) {
    _lang = lang;
    h.engine.localization().SelectLocale(h.engine.localization().IndexOfCode(lang));
    prefs->SetTutorial(1);
    prefs->SetBestLevel(14);
    h.services.ads.SetReady(services::AdFormat::Rewarded, true);
    h.services.ads.SetReady(services::AdFormat::RewardedInterstitial, true);
    h.Load("BlockGame");
    Find();
    h.Frames(2);
    h.Press("Settings_NewGameButton");
    h.Press("ChooseDifficultyButton_1");
    h.Tick(1);
  }
  bool Active(engine::GameObject* object) { return object && object->ActiveInHierarchy(); }
};

// The languages to look at: all four when the shots are written, else one for the checks.
std::vector<std::string> Languages() {
  if (std::getenv("ORBFALL_SHOTS_DIR")) return {"en", "de", "fr", "tr"};
  return {"en"};
}

TEST_F(BlockGameShots, OpeningDragClearHintAndPanels) {
  for (const std::string& lang : Languages()) {
    SCOPED_TRACE(lang);
    Open(lang);
    ASSERT_TRUE(manager->_isGamePlaying);
    ASSERT_EQ(CountTag("Block"), 3);
    EXPECT_FALSE(Active(ui->settingsPanel));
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
    // The preview: the three target tiles lit, the three rows it would complete in its sprite.
    for (int y = 1; y <= 3; ++y)
      EXPECT_EQ(Tile(4, y)->Color(), themes->colorBoardTileSelected) << "row " << y;
    EXPECT_EQ(controller->_filledRows, (std::vector<int>{1, 2, 3}));
    Shot("blockgame_drag_preview");
    h.driver.Up();
    h.Frames(6);
    ASSERT_EQ(CountTag("PopUp"), 1);
    EXPECT_EQ(BoardText()[7], "x . x x x x x x");
    Shot("blockgame_clear_popup");
    h.Tick(1.5);

    // Level 12, a nearly full board, no rotate coin left: the hint shows where the first piece
    // fits and the rotate coins are offered for an ad.
    manager->Level = 12;
    ui->LeveliKontrolEtVeLevelTextiGuncelle();
    ClearSlots();
    EmptyBoard();
    SetBoard({"x x x . x x x x", "x . x x x x . x", "x x x x x . x x", "x x x x . x x x",
              ". x x x x x . x", "x x x x x x x .", "x x . x x x x x", "x x . . x x x x"});
    Offer(0, 2);  // the corner: it fits only in the corner-shaped hole at the bottom
    Offer(1, 3);
    Offer(2, 0);
    game->_rotateButtonCoin = 0;
    h.Tick(61);  // past the minute before a rewarded interstitial may be offered
    controller->StartCoroutine(controller->IsGameOverCo());
    h.Tick(0.7);
    ASSERT_TRUE(game->_hintButton->Btn().interactable);
    EXPECT_TRUE(Active(game->_rotateCoinAdButton));
    EXPECT_FALSE(game->_rotateButton->Btn().interactable);
    h.Press("hintButton");
    ASSERT_TRUE(game->isFoundedBoardTilesDisplaying);
    Block* fitting = controller->blockObj_LastCheckedOnBoard.get();
    ASSERT_NE(fitting, nullptr);
    std::vector<BoardPosition> shown;
    for (BoardTile* t : game->_foundedBoardTilesForLastCheckedBlock) {
      EXPECT_EQ(t->Color(), fitting->_blockColor);
      shown.push_back(t->position);
    }
    EXPECT_EQ(shown, (std::vector<BoardPosition>{{2, 0}, {3, 0}, {2, 1}}));
    Shot("blockgame_level12_hint");
    h.Tick(1.2);

    manager->Level = 20;
    ui->LevelUpPanelGoster(true);
    h.Tick(0.5);
    ASSERT_TRUE(Active(ui->levelUpPanel));
    EXPECT_TRUE(Active(ui->levelUpRewardedAdFoundGroup));
    Shot("blockgame_levelup_panel");
    ui->LevelUpPanelClose(0);
    h.Tick(0.5);

    manager->bombCoin = 0;
    manager->_isGameOver = true;
    manager->OpenGameOverPanel();
    h.Tick(0.5);
    ASSERT_TRUE(Active(ui->gameOverPanel));
    EXPECT_TRUE(Active(ui->gameOverPanelAdContButton));
    Shot("blockgame_gameover_panel");
  }
}

}  // namespace
}  // namespace blockgame_test
