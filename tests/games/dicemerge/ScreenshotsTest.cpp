// The looks of Dice Merge at its telling moments: the opening board, a pair carried over the
// board, a chain and a top-value blast under way, a nearly full board at level 12, the level-up
// and game-over panels and a tutorial step with a pair in the four languages, and the menu with
// its live card. Each shot checks the state it shows; with ORBFALL_SHOTS_DIR naming a folder the
// shots are also written there as PNG files to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "games/dicemerge/Board_DiceMerge.h"
#include "games/dicemerge/DiceMergeFlow.h"
#include "platform/sdl/Offscreen.h"

namespace dicemerge_flow_test {
namespace {

const char* const kLanguages[] = {"en", "de", "fr", "tr"};

class DiceMergeShots : public ::testing::Test {
 protected:
  void Shot(DiceMergeApp& app, const std::string& name) {
    app.h.Frames(1);
    const char* dir = std::getenv("ORBFALL_SHOTS_DIR");
    if (!dir) return;
    std::filesystem::create_directories(dir);
    const auto& list = app.h.engine.drawList();
    int height = static_cast<int>(1080 * list.canvasHeight / list.canvasWidth);
    EXPECT_TRUE(platform::sdl::RenderToPng(list, std::string(dir) + "/" + name + ".png", 1080,
                                           height, app.h.log()));
  }
  static void Lang(DiceMergeApp& app, const char* code) {
    app.h.Script(std::string("lang ") + code);
  }
  // A game at level 1 past its tutorial, its first offer waiting.
  static void Game(DiceMergeApp& app) {
    app.h.prefs().Preload("dicemerge_stut", 1);
    app.Load();
    app.NewGame(1);
    app.h.Tick(0.5);
  }
  // The board emptied, then these rows (top first) placed on it.
  static void Place(DiceMergeApp& app, const std::vector<std::string>& rows) {
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 5; ++y)
        if (Dice* d = app.game->DiceAt(x, y)) {
          app.h.scene().Destroy(&d->gameObject());
          app.game->_boardDices[x][y] = nullptr;
          app.game->rulesState.cells[x][y] = 99;
          app.prefs->SaveDiceNumber(x, y, 99);
        }
    app.h.Frames(1);
    for (int r = 0; r < 5; ++r) {
      std::istringstream cells(rows[r]);
      std::string cell;
      for (int x = 0; cells >> cell; ++x)
        if (cell != ".") {
          app.game->CreateBoardDice(std::stoi(cell), x, 4 - r)->transform().localScale = {0.2625f,
                                                                                          0.2625f};
          app.prefs->SaveDiceNumber(x, 4 - r, std::stoi(cell));
        }
    }
  }
  // The waiting offer made of dice of these values instead.
  static SpawnController_DiceMerge* Offer(DiceMergeApp& app, const std::vector<int>& values) {
    SpawnController_DiceMerge* spawner = app.Spawner();
    for (auto& ref : spawner->_spawnedDices)
      if (ref) app.h.scene().Destroy(&ref->gameObject());
    spawner->_spawnedDices.clear();
    spawner->spawnDiceCount = static_cast<int>(values.size());
    for (size_t i = 0; i < values.size(); ++i)
      spawner->CreateOfferDice(app.game->_dices[values[i] - 1], static_cast<int>(i));
    app.h.Frames(1);
    return spawner;
  }
  // Presses the offer and carries it until its centre rests over `centre`; still held.
  static void Hold(DiceMergeApp& app, engine::Vec2 centre) {
    app.h.driver.Down(app.Spawner()->_spawnedDices.front()->gameObject().WorldPosition());
    app.h.Frames(1);
    app.h.driver.Move({centre.x + 0.2f, centre.y - 1.5f});
    app.h.Tick(0.4);
  }
};

TEST_F(DiceMergeShots, OpeningPairChainAndBlast) {
  DiceMergeApp app(5);
  Game(app);
  for (engine::Vec2 cell :
       {Board_DiceMerge::TileWorldPosition(0, 0), Board_DiceMerge::TileWorldPosition(2, 2)}) {
    ASSERT_NE(app.Spawner(), nullptr);
    Hold(app, cell);
    app.h.driver.Up();
    app.h.Tick(1);
  }
  EXPECT_EQ(app.Grid()[2], ". . 1 . .");
  Shot(app, "dicemerge_opening");

  // A pair over (1, 3) and (2, 3), both tiles lit.
  Offer(app, {2, 5});
  Hold(app, (Board_DiceMerge::TileWorldPosition(1, 3) + Board_DiceMerge::TileWorldPosition(2, 3)) *
                0.5f);
  for (auto& d : app.Spawner()->_spawnedDices) EXPECT_TRUE(d->IsOverBoard());
  Shot(app, "dicemerge_pair_carried");
  app.h.driver.Up();
  app.h.Tick(1);
  EXPECT_EQ(app.Grid()[1], ". 2 5 . .");

  // A chain: the ones make a two, the twos a three, the threes a four.
  Place(app, {". . . . .", ". . . . .", ". . . . .", "1 . . . 3", "1 . 2 2 3"});
  Offer(app, {1});
  Hold(app, Board_DiceMerge::TileWorldPosition(1, 0));
  app.h.driver.Up();
  ASSERT_TRUE(app.h.RunUntil([&] { return app.manager->_comboCount >= 2; }, 5));
  app.h.Frames(12);
  EXPECT_TRUE(app.game->_isDicesMoving);
  Shot(app, "dicemerge_chain");
  ASSERT_TRUE(app.h.RunUntil([&] { return app.Spawner() && !app.game->_isDicesMoving; }, 10));
  EXPECT_EQ(app.manager->_comboCount, 3);

  // Three sevens blast the block around the dropped one and raise the level.
  Place(app, {"6 . . . .", "3 7 . 7 .", ". 5 6 3 .", ". . . . 4", ". . . . ."});
  Offer(app, {7});
  Hold(app, Board_DiceMerge::TileWorldPosition(2, 3));
  app.h.driver.Up();
  ASSERT_TRUE(app.h.RunUntil([&] { return app.game->IsBlasting(); }, 5));
  app.h.Frames(9);
  EXPECT_EQ(app.manager->Level, 2);
  EXPECT_FALSE(app.h.scene().FindGameObjectsWithTag("BurstEffect").empty());
  Shot(app, "dicemerge_blast");
}

TEST_F(DiceMergeShots, NearlyFullBoardAtLevelTwelve) {
  DiceMergeApp app(2);
  app.h.prefs().Preload("dicemerge_sblvl", 14);
  app.h.prefs().Preload("dicemerge_bScrLong", std::string("91370"));
  Game(app);
  Place(app, {"2 3 5 6 4", "6 1 . 7 2", "4 5 2 3 1", ". 1 6 4 5", "3 6 . 2 ."});
  app.manager->Level = 12;
  app.ui->LeveliKontrolEtVeLevelTextiGuncelle();
  app.manager->RefreshScore(48210);
  app.h.Tick(0.5);
  Shot(app, "dicemerge_level12");
  EXPECT_EQ(app.game->GetOddAndEvenEmtyTileCount().first, 4);
  EXPECT_EQ(app.manager->bestScore, 91370);
}

TEST_F(DiceMergeShots, PanelsAndATutorialPairInFourLanguages) {
  std::ifstream in(std::string(ORBFALL_TEST_DIR) +
                   "/games/dicemerge/scenarios/dicemerge_tutorial.scenario");
  std::string script, line;
  // The lesson up to its pair step.
  while (std::getline(in, line) && line.rfind("tap -0.33", 0) != 0) script += line + "\n";

  for (const char* lang : kLanguages) {
    SCOPED_TRACE(lang);
    {
      DiceMergeApp app(1);
      Lang(app, lang);
      Game(app);
      app.manager->bestLevel = 99;
      app.game->LevelUp(10);
      app.h.Tick(0.5);
      EXPECT_TRUE(DiceMergeApp::Shown(app.ui->levelUpPanel));
      EXPECT_TRUE(DiceMergeApp::Shown(app.ui->levelUpRewardedAdFoundGroup));
      Shot(app, std::string("dicemerge_levelup_") + lang);
    }
    {
      DiceMergeApp app(1);
      Lang(app, lang);
      Game(app);
      app.manager->bombCoin = 0;
      app.game->rulesState.over = true;
      app.game->GameOver();
      app.h.Tick(0.5);
      EXPECT_TRUE(DiceMergeApp::Shown(app.ui->gameOverPanel));
      Shot(app, std::string("dicemerge_gameover_") + lang);
    }
    {
      DiceMergeApp app(1);
      Lang(app, lang);
      app.h.Script(script);
      app.Bind();
      ASSERT_EQ(app.tutorial->tutorialStep, 3);
      EXPECT_EQ(app.Spawner()->spawnDiceCount, 2);
      Shot(app, std::string("dicemerge_tutorial_pair_") + lang);
    }
  }
}

TEST_F(DiceMergeShots, TheMenuWithItsLiveCard) {
  DiceMergeApp app(1);
  app.h.Load("Menu");
  app.h.Tick(0.5);
  engine::GameObject* card = app.h.Find("DiceMergeButton");
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(card->button);
  EXPECT_TRUE(card->button->interactable);
  Shot(app, "dicemerge_menu");
}

}  // namespace
}  // namespace dicemerge_flow_test
