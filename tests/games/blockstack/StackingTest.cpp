// The stacking rules through real touches: what stays, what is lost, the score, the game over.
#include <gtest/gtest.h>

#include <algorithm>

#include "games/blockstack/BlockStackFixture.h"

namespace {

using Cells = std::vector<std::string>;

TEST(BlockStackStackingTest, FirstRowKeepsAllFourWhereverItStops) {
  for (int column : {0, 2, 4}) {
    SCOPED_TRACE("stopped at column " + std::to_string(column));
    BlockStackFixture f;
    f.Start();
    ASSERT_TRUE(f.game()._tutorialPanel->activeSelf());
    f.StopAt(column);
    EXPECT_EQ(f.manager().score, 40);
    EXPECT_EQ(f.game().rowNumber, 2);
    EXPECT_EQ(f.manager().Level, 2);
    // The next row stands above the four blocks that stayed.
    Cells above;
    for (int i = 0; i < 4; ++i) above.push_back(std::to_string(column + i) + ",1");
    Cells created;
    for (auto p : f.controller()._positions)
      created.push_back(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(created, above);
    EXPECT_EQ(f.RowSize(), 4);
    EXPECT_EQ(f.controller()._blocksList.size(), 8u);
    for (auto* b : f.controller()._blocksList) EXPECT_FALSE(b->_imageX->activeSelf());
    EXPECT_FALSE(f.game()._tutorialPanel->activeSelf());
    EXPECT_EQ(f.h.prefs().GetInt("blockstack_slvl", 0), 2);
  }
}

TEST(BlockStackStackingTest, ARowOneColumnOffKeepsTheBlocksOverTheStack) {
  BlockStackFixture f;
  f.Start();
  f.StopAt(2);  // 2..5 on row 0
  f.StopAt(3);  // 3..6 on row 1: 6 hangs over
  EXPECT_EQ(f.manager().score, 40 + 3 * 2 * 10);
  // The board and the pad blink red for a quarter of a second.
  auto& c = f.controller();
  EXPECT_EQ(f.board()._boardSR->color, c.color_Red);
  EXPECT_EQ(f.game()._touchButtonSR->color, c.color_Red);
  f.h.Tick(0.27);
  EXPECT_EQ(f.board()._boardSR->color, f.board()._boardDefaultColor);
  EXPECT_EQ(f.game()._touchButtonSR->color, f.game()._touchButtonDefaultColor);
  ASSERT_EQ(f.RowSize(), 3);
  EXPECT_EQ(f.RowCells(), (Cells{"3,2", "4,2", "5,2"}));

  f.StopAt(4);  // 4..6 on row 2: 6 hangs over again
  EXPECT_EQ(f.manager().score, 100 + 2 * 3 * 10);
  EXPECT_EQ(f.RowSize(), 2);
  EXPECT_EQ(f.RowCells(), (Cells{"4,3", "5,3"}));
  EXPECT_TRUE(f.h.log().Contains("_missedBlockList.Count = 1"));

  // The lost blocks stay on the board, marked and faded.
  std::vector<BlockBS*> lost;
  for (auto* b : f.controller()._blocksList)
    if (b->_imageX->activeSelf()) lost.push_back(b);
  EXPECT_EQ(f.Cells(lost), (Cells{"6,1", "6,2"}));
  for (auto* b : lost) EXPECT_FLOAT_EQ(b->gameObject().sprite->color.a, 0.5f);
  EXPECT_EQ(f.controller()._blocksList.size(), 4u + 4 + 3 + 2);
}

TEST(BlockStackStackingTest, ARowWithNoSupportedBlockEndsTheGameAfterASecondAndAHalf) {
  BlockStackFixture f;
  f.Start();
  f.StopAt(0);  // 0..3
  f.StopAt(4);  // 4..7 rests on nothing
  double lostAt = f.Now();
  EXPECT_FALSE(f.manager()._isGamePlaying);
  EXPECT_TRUE(f.h.log().Contains("----- Game Over -----"));
  EXPECT_EQ(f.manager().score, 40);
  EXPECT_EQ(f.board()._boardSR->color, f.controller().color_Red);

  auto* panel = f.ui()._gameOverPanelXSliderli;
  ASSERT_TRUE(f.h.RunUntil([&] { return panel->activeSelf(); }, 3));
  EXPECT_NEAR(f.Now() - lostAt, 1.5, 1.0 / 60 + 1e-9);
  // The row reached only row number 2: no slider, the new-game button instead.
  EXPECT_FALSE(f.ui()._gameOverPanelXSliderliRewardedAdFoundGroup->activeSelf());
  EXPECT_TRUE(f.ui()._gameOverPanelXSliderli_NewGameButton->activeSelf());

  // The lost row is still shown, every block marked.
  f.h.Tick(2);
  EXPECT_EQ(f.h.scene().FindGameObjectsWithTag("Block").size(), 8u);
  int marked = 0;
  for (auto* b : f.controller()._blocksList) marked += b->_imageX->activeSelf();
  EXPECT_EQ(marked, 4);
  EXPECT_EQ(f.ActiveCells(), (Cells{"4,1", "5,1", "6,1", "7,1"}));
}

TEST(BlockStackStackingTest, ATouchWhileNothingPlaysChangesNothing) {
  BlockStackFixture f;
  f.h.Load("BlockStack");
  f.h.Tick(0.5);  // the settings panel is open, no game yet
  f.h.driver.Tap(f.h.Find("TouchButton")->WorldPosition());
  f.h.Frames(2);
  EXPECT_EQ(f.game().blocksController(), nullptr);
  EXPECT_EQ(f.game()._touchButtonSR->color, f.game()._touchButtonDefaultColor);

  f.h.Press("Settings_NewGameButton");
  f.h.Frames(2);
  f.h.Press("menuBtn");  // the settings panel pauses the game
  f.h.Frames(1);
  int column = f.FrontColumn();
  f.h.driver.Tap(f.h.Find("TouchButton")->WorldPosition());
  f.h.Frames(2);
  EXPECT_FALSE(f.controller()._isTouchButtonPressed);
  f.h.Press("Settings_CloseButton");
  // The wait left over before the pause is less than a step's: one step within 0.45 s.
  f.h.Tick(0.45);
  EXPECT_NE(f.FrontColumn(), column) << "the row moves on after the pause";
  EXPECT_EQ(f.game().rowNumber, 1);
}

TEST(BlockStackStackingTest, TheIndicatorsShowHowManyBlocksAreOnTarget) {
  BlockStackFixture f;
  f.Start();
  f.StopAt(2);
  auto& c = f.controller();
  auto colorAt = [&](int column) {
    EXPECT_TRUE(f.h.RunUntil([&] { return f.FrontColumn() == column; }, 30));
    EXPECT_EQ(c._readyImageLeftSR->color, c._readyImageRightSR->color);
    return c._readyImageRightSR->color;
  };
  // Four blocks over targets 2..5.
  EXPECT_EQ(colorAt(2), c.color_Green);
  EXPECT_EQ(colorAt(3), c.color_GreenLight1);
  EXPECT_EQ(colorAt(4), c.color_Yellow);
  EXPECT_EQ(colorAt(0), c.color_Yellow);
  // Still beside the row: the indicators sit at its left and right labels' height.
  float rowY = f.board().rowTexts[1][0]->transform.localPosition.y;
  EXPECT_FLOAT_EQ(c._readyImageLeft->transform.localPosition.y, rowY);
  EXPECT_FLOAT_EQ(c._readyImageRight->transform.localPosition.y, rowY);
  EXPECT_FLOAT_EQ(c._readyImageLeft->transform.localPosition.x, -0.49f);
  EXPECT_FLOAT_EQ(c._readyImageRight->transform.localPosition.x, 0.49f);

  // A touch colours the pad like the indicators until it is released.
  auto* pad = f.h.Find("TouchButton");
  f.h.driver.Down(pad->WorldPosition());
  EXPECT_EQ(f.game()._touchButtonSR->color, c._readyImageRightSR->color);
  f.h.driver.Up();
  EXPECT_EQ(f.game()._touchButtonSR->color, f.game()._touchButtonDefaultColor);
}

TEST(BlockStackStackingTest, ATouchStopsTheRowAtTheNextStepWithoutAnotherStep) {
  BlockStackFixture f;
  f.Start();
  ASSERT_TRUE(f.h.RunUntil([&] { return f.FrontColumn() == 1; }, 10));
  f.h.Tick(0.2);  // half way through the wait
  f.h.Press("TouchButton");
  f.h.Frames(1);
  EXPECT_EQ(f.game().rowNumber, 1) << "judged only at the step boundary";
  f.h.Tick(0.25);
  EXPECT_EQ(f.game().rowNumber, 2);
  EXPECT_EQ(f.RowCells(), (Cells{"1,1", "2,1", "3,1", "4,1"}));
}

}  // namespace
