// The game's flow on the real scene: set-up, new games, saved games, levels, the hint, the
// continue reward and damaged saves.
#include <gtest/gtest.h>

#include <climits>

#include <string>

#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"
#include "games/blockgame/Block.h"
#include "games/blockgame/BlocksController_BlockGame.h"
#include "games/blockgame/BoardTile.h"
#include "games/blockgame/Board_BlockGame.h"
#include "games/blockgame/Manager_BlockGame.h"
#include "support/SceneHarness.h"

namespace {

// Runs the real scene from prepared saves and compares what the game holds in memory, what it
// shows and what it has stored. Each test writes its keys first, since loading reads them, then
// opens the scene, which also fills the object pointers, and only then starts a new game or calls
// into the game. Memory and store are checked apart because set-up may change one and leave the
// other alone.
class BlockGameFlow : public ::testing::Test {
 protected:
  testing_support::SceneHarness h{3};
  // This and the pointers below stay null until Open has loaded the scene; the scene's objects are
  // looked up, not owned, here.
  Manager* manager = nullptr;
  Manager_BlockGame* game = nullptr;
  BlocksController_BlockGame* controller = nullptr;
  Board_BlockGame* board = nullptr;
  PlayerPrefsManager* prefs = nullptr;
  UI_Manager* ui = nullptr;

  void Set(const std::string& key, int value) { h.prefs().SetInt("blockgame_" + key, value); }
  // The fallback of -1000 is a value no test expects, so a missing key cannot pass for a stored 0
  // or 99.
  int Get(const std::string& key) { return h.prefs().GetInt("blockgame_" + key, -1000); }
  // Opens the scene past its tutorial.
  void Open() {
    Set("stut", 1);
    h.Load("BlockGame");
    h.Frames(2);
    manager = h.Get<Manager>();
    game = h.Get<Manager_BlockGame>();
    controller = h.Get<BlocksController_BlockGame>();
    board = h.Get<Board_BlockGame>();
    prefs = h.Get<PlayerPrefsManager>();
    ui = h.Get<UI_Manager>();
  }
  // Goes through the buttons a player would press, so the panels' own handlers do the work. The
  // scene must be open already.
  void NewGame() {
    h.Press("Settings_NewGameButton");
    h.Press("ChooseDifficultyButton_1");
    h.Frames(2);
  }
  std::string RotateBadge() { return TextInChildren(game->_rotateButtonCoinText)->text; }
  // Counts matching lines, not matches: a line holding the text twice adds one.
  int LogCount(const std::string& line) {
    int n = 0;
    for (auto& l : h.log().Lines()) n += l.find(line) != std::string::npos;
    return n;
  }
};

TEST_F(BlockGameFlow, RotateCoinsOfTwoShowFiveAfterSetUpANewGameStoresFiveARestoredGameTwo) {
  Set("srttcn", 2);
  Open();
  EXPECT_EQ(game->_rotateButtonCoin, 5);
  EXPECT_EQ(RotateBadge(), "5");
  EXPECT_EQ(Get("srttcn"), 2);  // set-up saves nothing
  NewGame();
  EXPECT_EQ(Get("srttcn"), 5);
  EXPECT_TRUE(manager->_isGamePlaying);
  EXPECT_EQ(h.scene().FindGameObjectsWithTag("Block").size(), 3u);

  // A second scene stands for the next start of the app: it gets the first one's saves but none of
  // its memory.
  testing_support::SceneHarness again{4};
  for (auto& [key, value] : h.prefs().Values()) {
    // Only whole numbers and strings are carried over; a value of another type would be skipped.
    if (auto* i = std::get_if<int>(&value)) again.prefs().SetInt(key, *i);
    if (auto* s = std::get_if<std::string>(&value)) again.prefs().SetString(key, *s);
  }
  // Set after the copy, which brought over the 5 stored by the new game.
  again.prefs().SetInt("blockgame_srttcn", 2);
  // Marks a saved game to go on with, which makes the load restore the stored 2 where plain set-up
  // showed 5.
  again.prefs().SetInt("blockgame_igcnt", 1);
  again.Load("BlockGame");
  again.Frames(2);
  auto* restored = again.Get<Manager_BlockGame>();
  EXPECT_TRUE(again.Get<Manager>()->_isLastGameLoaded);
  EXPECT_EQ(restored->_rotateButtonCoin, 2);
  EXPECT_EQ(TextInChildren(restored->_rotateButtonCoinText)->text, "2");
}

TEST_F(BlockGameFlow, ANewGameWithNoBombCoinStoresOne) {
  Set("sbmbc", 0);
  Open();
  EXPECT_EQ(manager->bombCoin, 1);
  // As with the rotate coins, set-up raises the count in memory only; the new game is what stores
  // it.
  EXPECT_EQ(Get("sbmbc"), 0);
  NewGame();
  EXPECT_EQ(Get("sbmbc"), 1);
  EXPECT_EQ(Get("igcnt"), 0);
  // 99 is the saved mark for an empty tile.
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) EXPECT_EQ(prefs->LoadBoardTile(x, y), 99);
}

TEST_F(BlockGameFlow, LevelMessagesAtFifteenAndTwentyAndTheFirstBestLevel) {
  Set("sblvl", 20);
  Open();
  NewGame();
  struct Case {
    int from;
    const char* message;  // the message pop-up's text, or null for none
    bool panel;
  };
  auto& loc = h.engine.localization();
  // Kept in a named string because the case below holds only a pointer to its text.
  std::string level15 = loc.Get("UI Text", "Level") + " - 15";
  // The order matters, with a stored best of 20. Level 15 gives a plain message, 20 opens the
  // panel without beating the best, 21 is the first level past it and gets the message, 22 beats
  // it again in silence, and 30 opens the panel.
  for (const Case& c :
       {Case{14, level15.c_str(), false}, Case{19, nullptr, true}, Case{20, "Best Level", false},
        Case{21, nullptr, false}, Case{29, nullptr, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.from + 1));
    // Clears what the previous case showed; the frame run afterwards lets the destroyed pop-ups go
    // before the tag search below.
    for (auto* p : h.scene().FindGameObjectsWithTag("PopUp")) h.scene().Destroy(p);
    ui->levelUpPanel->SetActive(false);
    h.Frames(1);
    manager->Level = c.from;
    // Five popped lines are enough for the next level, and the count must start again from 0.
    controller->_popedBlocksCountForNextLevel = 5;
    game->CheckForLevelUp();
    EXPECT_EQ(manager->Level, c.from + 1);
    EXPECT_EQ(controller->_popedBlocksCountForNextLevel, 0);
    engine::GameObject* popup = h.scene().FindWithTag("PopUp");
    if (!c.message) {
      EXPECT_EQ(popup, nullptr);
    } else {
      ASSERT_NE(popup, nullptr);
      std::string expected = c.message;
      // The case holds the text's key, which is looked up here so that the test holds in any
      // language.
      if (expected == "Best Level") expected = loc.Get("UI Text", "Best Level");
      EXPECT_EQ(TextInChildren(popup)->text, expected);
    }
    EXPECT_EQ(ui->levelUpPanel->activeSelf(), c.panel);
    EXPECT_EQ(Get("slvl"), c.from + 1);
  }
  EXPECT_EQ(Get("sblvl"), 30);
}

TEST_F(BlockGameFlow, TheHintShowsTheFitForASecondAndASecondPressMeanwhileDoesNothing) {
  Open();
  NewGame();
  // Fills 48 tiles and leaves the top two rows, 16 empty tiles, few enough for the hint to be
  // offered.
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 6; ++y) {
      BoardTile* t = board->Tile(x, y);
      t->isTileEmpty = false;
    }
  controller->StartCoroutine(controller->IsGameOverCo());
  h.Tick(0.7);
  ASSERT_TRUE(game->_hintButton->Btn().interactable);
  Block* fitting = controller->blockObj_LastCheckedOnBoard.get();
  ASSERT_NE(fitting, nullptr);
  // A copy, because the controller's own list is cleared further down.
  std::vector<BoardTile*> fit = controller->_foundedBoardTilesForLastCheckedBlock;
  ASSERT_FALSE(fit.empty());
  h.Press("hintButton");
  for (BoardTile* t : fit) EXPECT_EQ(t->Color(), fitting->_blockColor);
  h.Tick(0.5);
  // A second press within the second changes nothing and starts no second timer.
  controller->_foundedBoardTilesForLastCheckedBlock.clear();
  // The controller's list is empty by now, so a press that was acted on would replace the game's
  // list of shown tiles with an empty one.
  h.Press("hintButton");
  EXPECT_EQ(game->_foundedBoardTilesForLastCheckedBlock.size(), fit.size());
  // About 1.1 seconds after the first press but only 0.6 after the second, so a timer started
  // again would still be showing the hint.
  h.Tick(0.6);
  EXPECT_FALSE(game->isFoundedBoardTilesDisplaying);
  for (BoardTile* t : fit) EXPECT_EQ(t->Color(), h.Get<Themes>()->colorBoardTile);
}

TEST_F(BlockGameFlow, TheContinueRewardBombsTheBoardWithoutABombCoinAndGivesThreeRotateCoins) {
  Open();
  NewGame();
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) {
      BoardTile* t = board->Tile(x, y);
      t->isTileEmpty = false;
      // Saved as filled too, so that the 99 read at the end can only come from the bomb.
      prefs->SaveBoardTile(x, y, 1);
    }
  manager->bombCoin = 0;
  game->_rotateButtonCoin = 0;
  manager->_isGameOver = true;
  manager->OpenGameOverPanel();
  manager->whereFromComeThisRewardedAd = 0;
  // Called directly, as if the advert had been watched to its end; the 0 set above selects the
  // continue reward.
  game->ReklamOdulluIzlendi();
  EXPECT_FALSE(ui->gameOverPanel->activeSelf());
  EXPECT_TRUE(manager->_isGamePlaying);
  EXPECT_EQ(game->_rotateButtonCoin, 3);
  EXPECT_EQ(Get("srttcn"), 3);
  EXPECT_EQ(Get("igcnt"), 1);
  h.Tick(3);
  // Still 0 and not negative: the reward's bomb is not paid for with a coin.
  EXPECT_EQ(manager->bombCoin, 0);
  // All three lie in the middle square, which both bomb patterns empty; the corner (0,0) is in
  // neither.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {5, 5}, {4, 3}}) {
    EXPECT_TRUE(board->Tile(x, y)->isTileEmpty);
    EXPECT_EQ(prefs->LoadBoardTile(x, y), 99);
  }
  EXPECT_FALSE(board->Tile(0, 0)->isTileEmpty);
}

TEST_F(BlockGameFlow, ADamagedSaveLoadsWhatItCanWithALogLineAndNeverCrashes) {
  Set("igcnt", 1);
  Set("slvl", -4);
  // The score is stored as text, unlike the other values here.
  h.prefs().SetString("blockgame_scrLong", "250");
  Set("sbrdt0_0", 0);   // a tile id of 0
  Set("sbrdt1_0", 19);  // past the catalogue
  Set("sbrdt2_0", 4);   // a square's tile
  Set("sbrdt3_0", -7);
  Set("sbrdt4_0", 999);
  Set("sbrdt5_0", INT_MAX);
  Set("bspbg0", 42);  // piece ids out of range
  Set("bspbg1", 0);
  Set("bspbg2", 3);  // a corner
  Open();
  EXPECT_TRUE(manager->_isLastGameLoaded);
  // A level below 1 is raised to 1, while the intact score next to it is kept.
  EXPECT_EQ(manager->Level, 1);
  EXPECT_EQ(manager->score, 250);
  EXPECT_TRUE(board->Tile(0, 0)->isTileEmpty);
  EXPECT_TRUE(board->Tile(1, 0)->isTileEmpty);
  EXPECT_FALSE(board->Tile(2, 0)->isTileEmpty);
  EXPECT_TRUE(board->Tile(3, 0)->isTileEmpty);
  auto pieces = h.scene().FindGameObjectsWithTag("Block");
  // Only the third slot held a usable id, so one piece appears and the bad slots stay empty.
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0]->GetBehaviour<Block>()->_blockId, 3);
  // Eight bad values were planted: the level, five tiles and two pieces. At least six lines must
  // report them.
  EXPECT_GE(LogCount("geçersiz"), 6);
  // What reads as empty is written back as empty: the store, the next load and the screen agree.
  for (const char* key :
       {"sbrdt0_0", "sbrdt1_0", "sbrdt3_0", "sbrdt4_0", "sbrdt5_0", "bspbg0", "bspbg1"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(h.prefs().GetInt(std::string("blockgame_") + key), 99);
  }
  EXPECT_EQ(h.prefs().GetInt("blockgame_sbrdt2_0"), 4);
  // It plays on from there.
  h.Press("continueGameButton");
  h.Tick(1);
  EXPECT_TRUE(manager->_isGamePlaying);
}

TEST_F(BlockGameFlow, ARushGameLeavesTheSavedBoardAndSlotsAlone) {
  Set("igcnt", 1);
  Set("slvl", 3);
  Set("sbrdt4_4", 5);
  Set("bspbg0", 2);
  Set("bspbg1", 99);
  Set("bspbg2", 99);
  Set("sblvl", 60);
  Open();
  // Starts from off, so the check below proves that the button switched the mode on.
  manager->_isRushModeActive = false;
  ui->Settings_RushModeButton();
  h.Frames(2);
  ASSERT_TRUE(manager->_isRushModeActive);
  // The saved values must read exactly as they were set, the empty slot included, so the normal
  // game can still be continued after the rush.
  EXPECT_EQ(Get("sbrdt4_4"), 5);
  EXPECT_EQ(Get("bspbg0"), 2);
  EXPECT_EQ(Get("bspbg1"), 99);
  EXPECT_EQ(Get("igcnt"), 1);
}

}  // namespace
