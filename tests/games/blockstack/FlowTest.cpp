// The game's flow: scene start, new games, level-ups, the game-over slider and its continue,
// the interstitial before a new game.
#include <gtest/gtest.h>

#include "framework/Themes.h"
#include "games/blockstack/BlockStackFixture.h"
#include "games/blockstack/GPGSIds_BlockStack.h"

namespace {

using Cells = std::vector<std::string>;
using engine::Color;
using services::AdFormat;

// An empty string means that no pop-up is on screen.
std::string PopupText(BlockStackFixture& f) {
  auto* popup = f.h.scene().FindWithTag("PopUp");
  return popup ? BlockStackFixture::TextOf(popup->Find("mesajText")) : "";
}

TEST(BlockStackFlowTest, TheSceneOpensOnTheSettingsPanelAndNewGameStartsAtOnce) {
  BlockStackFixture f;
  // Saved values go in before the load, so the scene finds them when it starts.
  f.h.prefs().Preload("blockstack_bScrLong", std::string("1234"));
  f.h.prefs().Preload("blockstack_sblvl", 17);
  f.h.Load("BlockStack");
  // The panel is not there straight after loading; it opens about 0.2 s into the scene.
  EXPECT_FALSE(f.ui().settingsPanel->activeSelf());
  ASSERT_TRUE(f.h.RunUntil([&] { return f.ui().settingsPanel->activeSelf(); }, 1));
  EXPECT_NEAR(f.Now(), 0.2, 0.02);
  EXPECT_FALSE(f.ui().continueGameButton->activeSelf());
  EXPECT_FALSE(f.ui().tutorialButton->activeSelf());
  EXPECT_TRUE(f.h.services.games.activated);
  EXPECT_TRUE(f.manager()._isGameOver);
  // The score is stored as plain text and shown with a thousands separator.
  EXPECT_EQ(BlockStackFixture::TextOf(f.ui().bestScoreText), "1,234");
  EXPECT_EQ(BlockStackFixture::TextOf(f.ui().bestLevelText), "17");
  // Labels count from 1, so board row 12 reads 13.
  EXPECT_EQ(f.LabelNumber(12, 1), 13);

  // Closing the panel while no game runs starts one in this game.
  f.h.Press("Settings_CloseButton");
  ASSERT_TRUE(f.h.RunUntil([&] { return f.RowMoving(); }, 1));
  EXPECT_TRUE(f.game()._tutorialPanel->activeSelf());
  EXPECT_EQ(f.RowCells(), (Cells{"2,0", "3,0", "4,0", "5,0"}));
  EXPECT_EQ(f.manager().Level, 1);
  EXPECT_FALSE(f.manager()._isGameOver);
}

TEST(BlockStackFlowTest, ClosingTheSettingsAfterAGameOverStartsANewGame) {
  BlockStackFixture f;
  f.Start();
  // The first row settles in columns 0 to 3 and the second stops in 4 to 7, so nothing overlaps
  // and the game ends.
  f.StopAt(0);
  f.StopAt(4);
  EXPECT_TRUE(f.manager()._isGameOver);
  f.WaitForGameOverPanel();
  // Closing this panel leaves the game over and starts nothing; the new game has to come from
  // closing the settings.
  f.h.Press("GameOverPanelXSliderli_CloseButton");
  f.h.Press("menuBtn");
  f.h.Press("Settings_CloseButton");
  ASSERT_TRUE(f.h.RunUntil([&] { return f.RowMoving(); }, 1));
  EXPECT_EQ(f.game().rowNumber, 1);
  EXPECT_EQ(f.manager().score, 0);
  // Only the new game's first row of four; the blocks of the lost game are gone.
  EXPECT_EQ(f.h.scene().FindGameObjectsWithTag("Block").size(), 4u);
}

TEST(BlockStackFlowTest, ANewGameDuringAClearDownLeavesNothingOfTheOldGame) {
  BlockStackFixture f;
  f.Start();
  f.PlayAlignedTo(11);
  f.StopAligned();
  f.h.Tick(0.2);  // blocks are being removed one by one
  // Guards the test itself: had the clear-down already finished, the new game would interrupt
  // nothing.
  ASSERT_FALSE(f.h.log().Contains("DestroyTheBlocksCo Completed"));
  f.h.Press("menuBtn");
  f.h.Press("Settings_NewGameButton");
  f.h.Tick(3);  // long enough for the old clear-down and scroll to have finished
  // The log covers the whole run, so this shows that the old scroll never began, neither before
  // nor after the new game started.
  EXPECT_FALSE(f.h.log().Contains("ScrollBlocksToDownCo Started"));
  EXPECT_EQ(f.h.scene().FindObjectsOfType<BlocksController_BlockStack>().size(), 1u);
  EXPECT_EQ(f.game().rowNumber, 1);
  EXPECT_EQ(f.manager().score, 0);
  EXPECT_EQ(f.manager().Level, 1);
  EXPECT_EQ(f.h.scene().FindGameObjectsWithTag("Block").size(), 4u);
  // The labels are back at their starting numbers too.
  EXPECT_EQ(f.LabelNumber(0, 0), 1);
}

TEST(BlockStackFlowTest, LineAndBestLinePopups) {
  struct Case {
    int savedBestLevel;
    int level;
    std::string lastPopup;  // on screen right after the level-up
    bool bestLineShown;
  } cases[] = {
      {1, 2, "Best Line", true},   // the first new best of the game
      {1, 10, "Line - 10", true},  // later bests show nothing, the tenth line does
      {9, 10, "Best Line", true},  // the game's first new best wins over the tenth line
      {30, 10, "Line - 10", false}, {30, 9, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.savedBestLevel) + " -> " + std::to_string(c.level));
    // A new fixture for each case, so no earlier game has used up the first new best.
    BlockStackFixture f;
    f.h.prefs().Preload("blockstack_sblvl", c.savedBestLevel);
    f.Start();
    f.PlayAlignedTo(c.level);
    EXPECT_EQ(f.manager().Level, c.level);
    EXPECT_EQ(PopupText(f), c.lastPopup);
    // The log is searched as well because a later pop-up replaces an earlier one: with a saved
    // best of 1, "Best Line" came at level 2 and is off the screen by level 10.
    EXPECT_EQ(f.h.log().Contains(" Popup gösterilen mesaj = Best Line"), c.bestLineShown);
    EXPECT_EQ(f.h.prefs().GetInt("blockstack_slvl", 0), c.level);
    // The saved best only rises: 30 stays 30 after reaching level 10, while 9 becomes 10.
    EXPECT_EQ(f.h.prefs().GetInt("blockstack_sblvl", 0), std::max(c.level, c.savedBestLevel));
  }
}

TEST(BlockStackFlowTest, TheSliderIsOfferedFromRow11) {
  // Rows 10 and 11 sit on either side of the limit; the last case shows that row 11 is not enough
  // without a loaded ad.
  struct Case {
    int failedRow;
    bool adReady;
    bool offered;
  } cases[] = {{8, true, false}, {10, true, false}, {11, true, true}, {11, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.failedRow) + (c.adReady ? " ad ready" : " no ad"));
    BlockStackFixture f;
    f.h.services.ads.SetReady(AdFormat::RewardedInterstitial, c.adReady);
    f.Start();
    f.FailAt(c.failedRow);
    EXPECT_EQ(f.game().rowNumber, c.failedRow);
    f.WaitForGameOverPanel();
    EXPECT_EQ(f.SliderOffered(), c.offered);
    // The new-game button and the slider exclude each other, so the player has one or the other.
    EXPECT_EQ(f.ui()._gameOverPanelXSliderli_NewGameButton->activeSelf(), !c.offered);
    EXPECT_EQ(f.ui()._gameOverPanelXSliderli_Msg_Text_Ad->activeSelf(), c.offered);
  }
}

TEST(BlockStackFlowTest, TheSliderContinuesTheGameOnceAndTheNextGameOffersItAgain) {
  BlockStackFixture f;
  f.h.services.ads.SetReady(AdFormat::RewardedInterstitial, true);
  f.Start();
  f.FailAt(11);
  f.WaitForGameOverPanel();
  ASSERT_TRUE(f.SliderOffered());
  // The reward picture is a block of the failed row, at full strength.
  auto* failed = f.controller()._activeBlocksList.front();
  // The alpha is set to 1 before comparing, so a faded block still has to match by its colour.
  EXPECT_EQ(f.ui()._rewardImage->Sprite().color, failed->gameObject().sprite->color.WithAlpha(1));

  f.h.Tick(0.4);
  f.h.Press("rewardedAdButton");
  // Passes the slider's 1.5 s delay between the press and the handover.
  f.h.Tick(1.6);
  int reward = f.game()._rewardCount;
  // Where the sweep stops is not fixed here, so only the range is checked; the size of the next
  // row is compared with this count further down.
  ASSERT_GE(reward, 1);
  ASSERT_LE(reward, 4);
  EXPECT_FALSE(f.ui()._gameOverPanelXSliderli->activeSelf());
  EXPECT_EQ(f.h.services.ads.RecordOf(AdFormat::RewardedInterstitial).shows, 1);
  // The game resumes only after the ad has been watched to its end.
  ASSERT_TRUE(f.h.services.ads.Finish());
  f.h.Frames(2);
  EXPECT_TRUE(f.manager().isRewardedInterstitialWatched);
  EXPECT_TRUE(f.manager()._isGamePlaying);
  EXPECT_EQ(f.game().rowNumber, 12);  // the continue counts as a stacked row: the clear-down
  ASSERT_TRUE(f.h.RunUntil([&] { return f.RowMoving(); }, 10));
  EXPECT_EQ(f.RowSize(), reward);

  // A second miss in the same game: the slider is not offered again.
  f.StopMissingEverything();
  f.WaitForGameOverPanel();
  EXPECT_FALSE(f.SliderOffered());
  EXPECT_TRUE(f.ui()._gameOverPanelXSliderli_NewGameButton->activeSelf());

  f.h.Press("_gameOverPanelXSliderli_NewGameButton");
  f.h.Frames(2);
  // The new game clears the mark that kept the slider away; the second failure at row 11 relies on
  // that.
  EXPECT_FALSE(f.manager().isRewardedInterstitialWatched);
  f.FailAt(11);
  f.WaitForGameOverPanel();
  EXPECT_TRUE(f.SliderOffered());
}

TEST(BlockStackFlowTest, AContinueWithThreeAfterAMissAtColumnSixFillsColumnsFiveToSeven) {
  BlockStackFixture f;
  f.h.services.ads.SetReady(AdFormat::RewardedInterstitial, true);
  f.Start();
  for (int column : {4, 3, 5, 6}) f.StopAt(column);
  ASSERT_EQ(f.RowCells(), (Cells{"6,4"}));
  // The slider is offered from row 11 on; past the clear-down at row 12 the stack stands 9 rows
  // lower.
  f.PlayAlignedTo(13);
  ASSERT_EQ(f.RowCells(), (Cells{"6,3"}));
  f.StopAt(0);
  ASSERT_FALSE(f.manager()._isGamePlaying);
  f.WaitForGameOverPanel();
  ASSERT_TRUE(f.SliderOffered());
  EXPECT_EQ(f.board()._boardSR->color, f.controller().color_Red);

  // What the slider hands over when it stops on x3; the ad is watched to the end.
  f.ui().GameOverPanelXSliderli_RewardedAdButtonClicked(3);
  ASSERT_TRUE(f.h.services.ads.Finish());
  EXPECT_TRUE(f.h.log().Contains("ContinueAfterAd.. running.// ._rewardCount = 3"));
  EXPECT_TRUE(f.manager()._isGamePlaying);
  EXPECT_FALSE(f.manager()._isGameOver);
  EXPECT_EQ(f.board()._boardSR->color, f.board()._boardDefaultColor);
  std::vector<BlockBS*> row3;
  for (auto* b : f.controller()._blocksList)
    if (b->_position.y == 3) row3.push_back(b);
  EXPECT_EQ(f.Cells(row3), (Cells{"5,3", "6,3", "7,3"}));
  for (auto* b : row3) {
    EXPECT_EQ(b->gameObject().name, "Block - " + std::to_string(b->_position.x) + ",3");
    EXPECT_FALSE(b->_imageX->activeSelf());
  }
  EXPECT_EQ(f.RowCells(), (Cells{"5,4", "6,4", "7,4"}));
  EXPECT_EQ(f.game().rowNumber, 14);
  EXPECT_FLOAT_EQ(f.controller()._movementWaitTime, 0.19f);
  f.h.Frames(1);
  EXPECT_EQ(f.h.scene().Find("Block - 6,3") != nullptr, true);

  // From 0.2 s the wait shrinks eight times and stops just under 0.12 s.
  while (f.game().rowNumber < 14 + 8) {
    f.StopAligned();
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(f.controller()._movementWaitTime, 0.11999997f);
}

// The continue goes as the rules allow it: from row 11 on, with the slider's 0 to 4 blocks (an
// empty reward stacks one); anything else leaves the game over as it was.
TEST(BlockStackFlowTest, TheContinueGoesOnlyAsTheRulesAllowIt) {
  struct Case {
    int failAt;
    int reward;
    Cells cells;  // the stacked blocks of the failed row's place; none when refused
    const char* refusal;
  } cases[] = {
      {13, 0, {"0,3"}, nullptr},
      {13, 4, {"0,3", "1,3", "2,3", "3,3"}, nullptr},
      {13, 5, {}, "the continue gives 0 to 4 blocks, not 5"},
      {2, 3, {}, "the continue is offered from row 11, not on row 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.failAt) + " x" + std::to_string(c.reward));
    BlockStackFixture f;
    f.Start();
    f.FailAt(c.failAt);  // the stack stands in columns 0 to 3, the row misses it in 4 to 7
    f.WaitForGameOverPanel();
    f.ui().GameOverPanelXSliderli_CloseButton();
    const int y = f.controller()._activeBlocksList.front()->_position.y;
    const size_t blocks = f.controller()._blocksList.size();
    f.controller().ContinueAfterAd(c.reward);
    if (c.refusal) {
      EXPECT_TRUE(f.h.log().Contains(std::string("ContinueAfterAd: no continue (") + c.refusal));
      EXPECT_FALSE(f.manager()._isGamePlaying);
      EXPECT_TRUE(f.manager()._isGameOver);
      EXPECT_EQ(f.controller()._blocksList.size(), blocks);
      f.h.Tick(2);
      EXPECT_FALSE(f.RowMoving());
      continue;
    }
    std::vector<BlockBS*> row;
    for (auto* b : f.controller()._blocksList)
      if (b->_position.y == y) row.push_back(b);
    EXPECT_EQ(f.Cells(row), c.cells);
    for (auto* b : f.controller()._blocksList) EXPECT_TRUE(f.board().Contains(b->_position));
    f.h.Tick(2);  // the row moves without hanging
    EXPECT_TRUE(f.RowMoving());
  }
}

TEST(BlockStackFlowTest, AnInterstitialBeforeANewGameOnlyAfterALongGame) {
  // The cases vary one condition at a time around the limits: row 10 against 11, 59 s against 61
  // s, and a loaded ad against none.
  struct Case {
    const char* name;
    int reachedRow;
    double secondsSinceAd;
    bool ready;
    bool shown;
  } cases[] = {
      {"row 15, a minute on, ready", 15, 61, true, true},
      {"row 11", 11, 61, true, true},
      {"row 10", 10, 61, true, false},
      {"row 15, only 59 s", 15, 59, true, false},
      {"row 15, none loaded", 15, 61, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BlockStackFixture f;
    f.h.services.ads.SetReady(AdFormat::Interstitial, c.ready);
    f.Start();
    f.StopAt(0);
    f.StopAt(4);
    f.WaitForGameOverPanel();
    // Sets the row number by hand after a two-row game, which spares playing up to row 15.
    f.game().rowNumber = c.reachedRow;
    // Moves the last ad's time back from now. So early in a scene the result is negative: at 5 s,
    // 61 s ago is -56.
    f.manager().isRewardedInterstitialAdTime = static_cast<float>(f.Now() - c.secondsSinceAd);
    f.h.Press("_gameOverPanelXSliderli_NewGameButton");
    EXPECT_EQ(f.h.services.ads.RecordOf(AdFormat::Interstitial).shows, c.shown ? 1 : 0);
    EXPECT_EQ(f.manager().isRewardedInterstitialWatched, false);
  }
}

TEST(BlockStackFlowTest, TheScoreGoesToTheLeaderboardsAtGameOver) {
  BlockStackFixture f;
  f.Start();
  // Two rows stacked in the same columns score 40 and 80; the third misses in row 3, which becomes
  // the level reported.
  f.StopAt(0);
  f.StopAt(0);
  f.StopAt(4);
  f.WaitForGameOverPanel();
  bool scoreReported = false, levelReported = false;
  // Other reports may stand in the list, so a match anywhere in it is enough.
  for (const auto& r : f.h.services.games.reports) {
    scoreReported |= r.kind == "score" && r.id == GPGSIds::leaderboard_stack_blocks__high_score &&
                     r.value == 40 + 80;
    levelReported |=
        r.kind == "score" && r.id == GPGSIds::leaderboard_stack_blocks__high_level && r.value == 3;
  }
  EXPECT_TRUE(scoreReported);
  EXPECT_TRUE(levelReported);
  // The best score is saved as text, without the separator used on the panel.
  EXPECT_EQ(f.h.prefs().GetString("blockstack_bScrLong", ""), "120");
}

}  // namespace

namespace {

TEST(BlockStackFlowTest, TheThemePaintsThePadAndTheNewBlocks) {
  BlockStackFixture f;
  f.Start();
  f.h.Press("menuBtn");
  f.h.Press("Settings_ThemeButton");
  auto* themes = f.h.Get<Themes>();
  const Theme& theme = themes->_themes[static_cast<size_t>(themes->themeSelected)];
  EXPECT_EQ(f.game()._touchButtonSR->color, theme.color_MenuItemButton);
  EXPECT_EQ(f.game()._touchButtonDefaultColor, theme.color_MenuItemButton);
  EXPECT_EQ(f.board().boardTiles[0][0]->sprite->color, theme.color_BoardTile);
  f.h.Press("Settings_CloseButton");
  // The row already moving was made before the theme changed, so it is stacked first and the row
  // after it is examined.
  f.StopAligned();
  // Rows made from now on take one of the palette's accent colours.
  Color row = f.controller()._activeBlocksList.front()->gameObject().sprite->color;
  bool accent = false;
  // Palette colours are compared at full alpha, because the blocks are expected to be opaque.
  for (Color c : {theme.color_MenuItemButton, theme.color_ComboText, theme.color_FocusImage,
                  theme.color_BestScoreText})
    accent |= row == c.WithAlpha(1);
  EXPECT_TRUE(accent);
}

}  // namespace
