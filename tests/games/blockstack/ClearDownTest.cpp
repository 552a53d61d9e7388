// The clear-down of the lower stack at rows 12, 21, 31, ..., the scroll and the speed-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "games/blockstack/BlockStackFixture.h"

namespace {

using Cells = std::vector<std::string>;

// Given the controller's whole list, the result includes the row that is still moving, not just
// the stacked ones.
std::set<int> RowsWithBlocks(const std::vector<BlockBS*>& blocks) {
  std::set<int> rows;
  for (auto* b : blocks) rows.insert(b->_position.y);
  return rows;
}

// Every block stands exactly on the tile of its cell; the scrolled ones are named after it.
void ExpectBlocksOnTheirTiles(BlockStackFixture& f) {
  const auto& moving = f.controller()._activeBlocksList;
  for (auto* b : f.controller()._blocksList) {
    auto* tile = f.board().Tile(b->_position);
    ASSERT_NE(tile, nullptr) << "block outside the board";
    EXPECT_EQ(b->gameObject().WorldPosition(), tile->WorldPosition()) << b->gameObject().name;
    // Moving blocks have passed the tile check above, but their names are not compared.
    if (std::find(moving.begin(), moving.end(), b) != moving.end()) continue;
    EXPECT_EQ(b->gameObject().name,
              "Block - " + std::to_string(b->_position.x) + "," + std::to_string(b->_position.y));
  }
}

TEST(BlockStackClearDownTest, Row12RemovesBoardRows0To8AndRow21RemovesTen) {
  BlockStackFixture f;
  f.Start();
  f.PlayAlignedTo(11);
  // Row number 11 moves in board row 10, over ten stacked rows of four.
  EXPECT_EQ(f.RowCells().front(), "2,10");
  // Ten stacked rows and the moving one, four blocks each.
  EXPECT_EQ(f.controller()._blocksList.size(), 44u);

  f.StopAligned();  // row number 12: the clear-down starts instead of a new row
  EXPECT_EQ(f.game().rowNumber, 12);
  // The log line below names the target just reached, 12; the field already holds the next one.
  EXPECT_EQ(f.controller()._targetNumber, 21);
  EXPECT_TRUE(f.h.log().Contains("..Hedefe Ulaşıldı... _targetNumber = 12"));
  ASSERT_TRUE(
      f.h.RunUntil([&] { return f.h.log().Contains("ScrollBlocksToDownCo Completed"); }, 10));
  // Eleven rows were stacked, 0 to 10; removing nine leaves two.
  EXPECT_EQ(f.controller()._numberOfRowsToDestroy, 9);
  // Rows 9 and 10 came down to 0 and 1; the new row is created in row 2.
  std::vector<BlockBS*> stacked;
  for (auto* b : f.controller()._blocksList)
    if (b->_position.y < 2) stacked.push_back(b);
  EXPECT_EQ(f.Cells(stacked), (Cells{"2,0", "3,0", "4,0", "5,0", "2,1", "3,1", "4,1", "5,1"}));
  EXPECT_EQ(f.RowCells(), (Cells{"2,2", "3,2", "4,2", "5,2"}));
  EXPECT_EQ(f.controller()._blocksList.size(), 12u);
  // Counting by tag in the scene proves that the removed blocks are gone, not merely dropped from
  // the list.
  EXPECT_EQ(f.h.scene().FindGameObjectsWithTag("Block").size(), 12u);
  ExpectBlocksOnTheirTiles(f);
  for (int r = 0; r < f.board().height; ++r) {
    // Labels start at row + 1. After nine rows have gone, board row 0 is the tenth line.
    EXPECT_EQ(f.LabelNumber(r, 0), r + 10);
    EXPECT_EQ(f.LabelNumber(r, 1), r + 10);
  }

  f.PlayAlignedTo(20);
  EXPECT_EQ(f.RowCells().front(), "2,10");
  f.StopAligned();  // row number 21
  ASSERT_TRUE(f.h.RunUntil([&] { return f.RowMoving(); }, 10));
  EXPECT_EQ(f.controller()._numberOfRowsToDestroy, 10);
  EXPECT_EQ(f.controller()._targetNumber, 31);
  // This time ten of eleven rows go: row 0 holds the one left and row 1 the moving row.
  EXPECT_EQ(RowsWithBlocks(f.controller()._blocksList), (std::set<int>{0, 1}));
  EXPECT_EQ(f.RowCells().front(), "2,1");
  ExpectBlocksOnTheirTiles(f);
  EXPECT_EQ(f.LabelNumber(0, 0), 20);
  EXPECT_EQ(f.LabelNumber(1, 1), 21);
  EXPECT_EQ(f.manager().Level, 21);
}

TEST(BlockStackClearDownTest, ATouchDuringTheClearDownIsIgnored) {
  BlockStackFixture f;
  f.Start();
  f.PlayAlignedTo(11);
  f.StopAligned();
  ASSERT_TRUE(f.h.log().Contains("----- DestroyTheBlocksCo Started -----"));
  f.h.Tick(0.3);
  f.h.Press("TouchButton");
  // The touch is recorded even with no row to stop, so the flag has to be down again once the new
  // row moves.
  EXPECT_TRUE(f.controller()._isTouchButtonPressed);
  ASSERT_TRUE(f.h.RunUntil([&] { return f.h.log().Contains("ScrollBlocksToDownCo Started"); }, 10));
  f.h.Press("TouchButton");
  ASSERT_TRUE(f.h.RunUntil([&] { return f.RowMoving(); }, 10));
  EXPECT_FALSE(f.controller()._isTouchButtonPressed);
  // The new row keeps moving: nothing was judged.
  f.h.Tick(1.5);
  EXPECT_EQ(f.game().rowNumber, 12);
  EXPECT_TRUE(f.RowMoving());
}

TEST(BlockStackClearDownTest, TheWaitShrinksBySingleStepsAndStopsNearAHundredAndTenth) {
  BlockStackFixture f;
  f.Start();
  // Index i holds the wait after i stacked rows; index 0 is the starting value.
  std::vector<float> waits{f.controller()._movementWaitTime};
  while (f.game().rowNumber < 36) {
    f.StopAligned();
    // An assertion that fails inside StopAligned returns only from there. Without this check the
    // loop could go on with a row number that no longer rises.
    if (HasFatalFailure()) return;
    waits.push_back(f.controller()._movementWaitTime);
  }
  float expected = 0.4f;
  for (size_t i = 1; i < waits.size(); ++i) {
    // Repeats the subtraction in float and the comparison in double, because rounding decides the
    // last step: after 28 rows the wait is a hair above 0.12, so a 29th step takes it to
    // 0.11000009, where it stays.
    if (static_cast<double>(expected) > 0.12) expected -= 0.01f;
    EXPECT_EQ(waits[i], expected) << "after " << i << " rows";
    EXPECT_GT(waits[i], 0.109f);
  }
  EXPECT_FLOAT_EQ(waits[29], 0.11000009f);
  EXPECT_EQ(waits[28], waits[29] + 0.01f);
  EXPECT_EQ(waits.back(), waits[29]);
}

}  // namespace
