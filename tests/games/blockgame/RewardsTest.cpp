// The coins of the game and where they come from, on the real scene: the rotate-coin ad button
// and its offer rule, the bomb-for-an-ad button, the level-up slider's reward, the combo rewards
// and the leaderboards and achievements, a rush game's saves, the hint after a bomb and the best
// marks of a continued game.
#include "framework/UiParts.h"
#include "games/blockgame/BlockGameFixture.h"
#include "games/blockgame/GPGSIds_BlockGame.h"

namespace blockgame_test {
namespace {

using services::AdFormat;

class BlockGameRewards : public BlockGameFixture {
 public:
  BlockGameRewards() : BlockGameFixture(7, true) {}

 protected:
  int Get(const std::string& key) { return h.prefs().GetInt("blockgame_" + key, -1000); }
  std::string GetText(const std::string& key) {
    return h.prefs().GetString("blockgame_" + key, "none");
  }
  static bool Shown(engine::GameObject* o) { return o && o->ActiveInHierarchy(); }
  float Now() { return static_cast<float>(h.engine.clock().Time()); }

  // Opens the scene past its tutorial, with the given saved values.
  void Open(const std::vector<std::pair<std::string, int>>& saved = {}) {
    h.prefs().SetInt("blockgame_stut", 1);
    for (auto& [key, value] : saved) h.prefs().SetInt("blockgame_" + key, value);
    h.Load("BlockGame");
    Find();
    h.Frames(2);
  }
  void NewGame() {
    h.Press("Settings_NewGameButton");
    h.Press("ChooseDifficultyButton_1");
    h.Tick(1);
  }
  // Every tile filled except the first `empty` of the board's order (x outer, y inner).
  void FillAllBut(int empty) {
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 8; ++y)
        if (x * 8 + y >= empty) Fill(x, y);
  }
  // A board on which only a domino in its own rotation fits, at the bottom left.
  void OnlyADominoFits() {
    EmptyBoard();
    FillAllBut(0);
    for (int x : {0, 1}) {
      Tile(x, 0)->isTileEmpty = true;
      prefs->SaveBoardTile(x, 0, 99);
    }
  }
};

TEST_F(BlockGameRewards,
       TheRotateCoinAdButtonIsOfferedWithoutCoinsOnceTheAdIsReadyAndAMinutePassed) {
  Open();
  NewGame();
  h.Tick(70);
  struct Case {
    int coins;
    bool ready;
    float since;  // seconds since the rewarded interstitial's time mark
    bool offered;
  };
  for (Case c : {Case{0, true, 61, true}, Case{0, true, 59, false}, Case{0, false, 61, false},
                 Case{-1, true, 61, true}, Case{1, true, 61, false}}) {
    SCOPED_TRACE("coins " + std::to_string(c.coins) + " ready " + std::to_string(c.ready) +
                 " since " + std::to_string(c.since));
    // The button, once offered, stays until it is taken or coins come; each case starts hidden.
    game->_rotateCoinAdButton->SetActive(false);
    h.services.ads.SetReady(AdFormat::RewardedInterstitial, c.ready);
    manager->isRewardedInterstitialAdTime = Now() - c.since;
    game->_isRotateButtonActive = true;
    game->_rotateButtonCoin = c.coins;
    game->CheckRotateButtonCoins();
    EXPECT_EQ(Shown(game->_rotateCoinAdButton), c.offered);
    EXPECT_EQ(game->_rotateButton->Btn().interactable, c.coins > 0);
    EXPECT_EQ(game->_isRotateButtonActive, c.coins > 0);
    EXPECT_EQ(TextInChildren(game->_rotateButtonCoinText)->text, std::to_string(c.coins));
  }

  // Taken: the ad carries 2 bomb coins and 5 rotate coins.
  game->_rotateButtonCoin = 0;
  h.services.ads.SetReady(AdFormat::RewardedInterstitial, true);
  game->CheckRotateButtonCoins();
  int bombs = manager->bombCoin;
  h.Press("rotateCoinAdButton");
  EXPECT_FALSE(Shown(game->_rotateCoinAdButton));
  EXPECT_EQ(manager->OdulBombCount, 2);
  EXPECT_EQ(manager->OdulRotateCoinCount, 5);
  ASSERT_TRUE(h.services.ads.Finish());
  h.Frames(2);
  EXPECT_EQ(manager->bombCoin, bombs + 2);
  EXPECT_EQ(Get("sbmbc"), bombs + 2);
  EXPECT_EQ(game->_rotateButtonCoin, 5);
  EXPECT_EQ(Get("srttcn"), 5);
  EXPECT_TRUE(game->_rotateButton->Btn().interactable);
}

TEST_F(BlockGameRewards,
       ANearlyFullBoardWithoutBombCoinsOffersBombsForAnAdThatAlsoGivesRotateCoins) {
  Open();
  NewGame();
  h.services.ads.SetReady(AdFormat::Rewarded, true);
  h.Tick(75);  // past the minute after the game's start, and ten seconds after its bomb check
  manager->bombCoin = 0;
  for (int empty : {25, 24}) {
    SCOPED_TRACE(std::to_string(empty) + " empty tiles");
    EmptyBoard();
    FillAllBut(empty);
    manager->CheckBombButton();
    EXPECT_EQ(Shown(ui->bombAdBtn), empty <= 24);
  }
  int coins = game->_rotateButtonCoin;
  h.Press("bombAdBtn");
  EXPECT_EQ(manager->whereFromComeThisRewardedAd, 1);
  ASSERT_TRUE(h.services.ads.Finish());
  h.Frames(2);
  EXPECT_EQ(manager->bombCoin, 2);
  EXPECT_EQ(Get("sbmbc"), 2);
  EXPECT_EQ(game->_rotateButtonCoin, coins + 3);
  EXPECT_EQ(Get("srttcn"), coins + 3);
  EXPECT_EQ(manager->rewardedAdWatchedCounter, 1);
  EXPECT_FALSE(Shown(ui->gameOverPanel));
}

TEST_F(BlockGameRewards, TheLevelUpSlidersMultiplierGivesAsManyBombAndRotateCoins) {
  Open();
  NewGame();
  h.services.ads.SetReady(AdFormat::RewardedInterstitial, true);
  int bombs = manager->bombCoin, coins = game->_rotateButtonCoin;
  ui->LevelUpPanelGoster(true);
  ui->LevelUpPanelClose(4);
  ASSERT_TRUE(h.services.ads.Finish());
  h.Frames(2);
  EXPECT_EQ(manager->bombCoin, bombs + 4);
  EXPECT_EQ(game->_rotateButtonCoin, coins + 4);
  EXPECT_EQ(Get("srttcn"), coins + 4);
  EXPECT_TRUE(manager->_isGamePlaying);
}

TEST_F(BlockGameRewards, AGameOverReportsScoreAndLevelAndASevenComboItsAchievementsOnce) {
  Open();
  NewGame();
  ASSERT_TRUE(game->isConnectedToGoogleServices);
  auto& games = h.services.games;
  games.reports.clear();

  // Combos of 7 or more, with the rules' payout of a bomb coin each: the combo achievement once,
  // a combo-master step each.
  int bombs = manager->bombCoin;
  for (int combo : {7, 8}) controller->ShowPointAndCombo(combo, 10, {0, 0}, 1, 1);
  EXPECT_EQ(manager->bombCoin, bombs + 2);
  using R = services::ScriptedGames::Report;
  std::vector<R> combos = {{"progress", GPGSIds::achievement_block_game__x7_combos, 100},
                           {"increment", GPGSIds::achievement_block_game__combo_master, 1},
                           {"increment", GPGSIds::achievement_block_game__combo_master, 1}};
  EXPECT_EQ(games.reports, combos);
  games.reports.clear();

  ClearSlots();
  OnlyADominoFits();
  Fill(0, 0);
  Fill(1, 0);
  Offer(0, 1, 0);  // a line of three: nothing fits
  manager->bombCoin = 0;
  manager->score = 123'456;
  manager->Level = 3;
  controller->StartCoroutine(controller->IsGameOverCo());
  h.Tick(0.7);
  ASSERT_TRUE(Shown(ui->gameOverPanel));
  std::vector<R> over = {
      {"score", GPGSIds::leaderboard_block_game__high_score, 123'456},
      {"progress", GPGSIds::achievement_block_game__score_100000, 100},
      {"score", GPGSIds::leaderboard_block_game__high_level, 3},
  };
  EXPECT_EQ(games.reports, over);
}

TEST_F(BlockGameRewards, ARushGameWritesItsRotateCoinsButNoScoreLevelBombsOrContinueMark) {
  h.prefs().SetString("blockgame_scrLong", "900");
  Open({{"igcnt", 0}, {"slvl", 4}, {"sbmbc", 3}, {"srttcn", 6}, {"sblvl", 60}});
  ui->Settings_RushModeButton();
  h.Tick(1);
  ASSERT_TRUE(manager->_isRushModeActive);
  ASSERT_TRUE(manager->_isGamePlaying);
  EXPECT_EQ(manager->bombCoin, 0);  // rush mode holds no bombs

  ClearSlots();
  EmptyBoard();
  SetBoard({". . x x x x x x"});
  Block* turned = Offer(0, 0, 0);
  turned->RotateBlock(2);  // a domino turned half round: the same place, one coin
  DropAt(turned, 1, 0);
  h.Tick(1);
  EXPECT_EQ(BoardText()[7], ". . . . . . . .") << "the row is cleared";
  EXPECT_EQ(game->_rotateButtonCoin, 5);
  EXPECT_EQ(Get("srttcn"), 5);
  EXPECT_GT(manager->score, 0);
  EXPECT_EQ(GetText("scrLong"), "900");
  EXPECT_EQ(Get("slvl"), 4);
  EXPECT_EQ(Get("sbmbc"), 3);
  EXPECT_EQ(Get("igcnt"), 0) << "a rush game is not the game to continue";
  // The combo's bomb reward is not paid in rush mode either.
  controller->ShowPointAndCombo(7, 10, {0, 0});
  EXPECT_EQ(manager->bombCoin, 0);
  EXPECT_EQ(Get("sbmbc"), 3);
}

TEST_F(BlockGameRewards, TheHintGoesOffWithABombAndComesBackAtTheNextMovesCheck) {
  Open();
  NewGame();
  ClearSlots();
  EmptyBoard();
  // Every tile filled but the diagonal and the one right of the corner: no line is full, and a
  // domino fits at the bottom left.
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y)
      if (x != y && !(x == 1 && y == 0)) Fill(x, y);
  Offer(0, 0);
  Offer(1, 0);
  manager->bombCoin = 1;
  controller->StartCoroutine(controller->IsGameOverCo());
  h.Tick(0.7);
  ASSERT_TRUE(game->_hintButton->Btn().interactable);
  h.Tick(11);  // the bomb button waits ten seconds after the last bomb
  manager->CheckBombButton();
  ASSERT_TRUE(ui->bombBtn->Btn().interactable);
  h.Press("bombBtn");
  EXPECT_FALSE(game->_hintButton->Btn().interactable);
  h.Tick(3);
  EXPECT_FALSE(game->_hintButton->Btn().interactable) << "the bomb starts no check of its own";
  DropAt(h.scene().FindWithTag("Block")->GetBehaviour<Block>(), 0, 0);
  Settle();
  // At most 25 tiles more are empty after the bomb, and 8 of the clearing row: fewer than 45.
  EXPECT_LT(manager->CountNullCells(), 45);
  EXPECT_TRUE(game->_hintButton->Btn().interactable);
}

TEST_F(BlockGameRewards, AContinuedGameAtItsBestScoreAndLevelMarksBoth) {
  h.prefs().SetString("blockgame_scrLong", "4200");
  h.prefs().SetString("blockgame_bScrLong", "4200");
  Open({{"igcnt", 1}, {"slvl", 6}, {"sblvl", 6}, {"bspbg0", 3}});
  ASSERT_TRUE(Shown(ui->continueGameButton));
  EXPECT_FALSE(manager->isBestScore);
  h.Press("continueGameButton");
  h.Frames(2);
  EXPECT_TRUE(manager->_isGamePlaying);
  EXPECT_TRUE(manager->isBestScore);
  EXPECT_TRUE(manager->isBestLevel);
  for (engine::GameObject* text : {ui->bestScoreText, ui->bestLevelText}) {
    EXPECT_EQ(TextInChildren(text)->color, themes->colorBestScoreText);
    EXPECT_FLOAT_EQ(TextInChildren(text)->fontSize, 2.1f * ui->fontSizeUnit);
  }
  EXPECT_EQ(TextInChildren(ui->bestScoreText)->text,
            h.engine.localization().FormatN0(int64_t{4200}));
}

}  // namespace
}  // namespace blockgame_test
