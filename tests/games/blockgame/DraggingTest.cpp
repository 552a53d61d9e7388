// Picking up, turning, carrying and dropping pieces through the pointer, and the contacts of cells
// with tiles.
#include <iostream>
#include <random>

#include "games/blockgame/BlockGameFixture.h"

namespace blockgame_test {
namespace {

constexpr int kDomino = 0, kLine3 = 1, kCorner = 2;

using DraggingTest = BlockGameFixture;

TEST_F(DraggingTest, ACellOverAFilledTileMakesThePlaceInvalidEvenAfterAnEarlierContactEnded) {
  SetBoard({". x . . . . . ."});  // row 0
  Block* domino = Offer(0, kDomino);
  engine::Vec2 from = domino->blokFirstPositon;
  h.driver.Down(from);
  // Both cells over empty tiles (2,0) and (3,0).
  h.driver.Move(PointerForAnchor(domino, 2, 0));
  h.Tick(0.4);
  EXPECT_TRUE(domino->IsAllCellsInEmptyBoardTile());
  // One tile to the left: the anchor cell leaves (2,0) for the filled (1,0).
  h.driver.Move(PointerForAnchor(domino, 1, 0));
  h.Tick(0.4);
  EXPECT_FALSE(domino->IsAllCellsInEmptyBoardTile());
  EXPECT_EQ(domino->Cells().front()->targetTile, nullptr);
  manager->score = 0;
  h.driver.Up();
  h.Frames(1);
  EXPECT_EQ(BoardText()[7], ". x . . . . . .");
  EXPECT_EQ(manager->score, 0);
  EXPECT_EQ(domino->gameObject().WorldPosition(), domino->blokFirstPositon);
  EXPECT_EQ(domino->transform().localScale, domino->blokFirstLocalScale);
  EXPECT_FALSE(Tile(2, 0)->isBlockCellOnTile);
}

TEST_F(DraggingTest, FourTurnsBringAPieceBackAndRotationFourIsRotationZero) {
  Block* corner = Offer(0, kCorner);
  std::vector<engine::Vec2> start;
  for (BlockCell* c : corner->Cells()) start.push_back(c->gameObject().WorldPosition());
  std::vector<float> angles;
  for (int i = 0; i < 4; ++i) {
    corner->BlockRotateButtonClicked();
    angles.push_back(corner->rotationZ);
  }
  EXPECT_EQ(angles, (std::vector<float>{-90, -180, -270, 0}));
  EXPECT_EQ(corner->_rotation, 0);
  for (size_t i = 0; i < start.size(); ++i) {
    engine::Vec2 now = corner->Cells()[i]->gameObject().WorldPosition();
    EXPECT_NEAR(now.x, start[i].x, 1e-5);
    EXPECT_NEAR(now.y, start[i].y, 1e-5);
  }
  corner->RotateBlock(4);
  EXPECT_EQ(corner->_rotation, 0);
  EXPECT_EQ(corner->rotationZ, 0);
}

// Every catalogue entry in every rotation: the drawn cells, as the carried piece lays them over
// the tiles, are the anchor plus the offsets the fit search reads.
TEST_F(DraggingTest, TheOffsetArraysMatchTheDrawnShapesInAllFourRotations) {
  ASSERT_GE(controller->_blocksAll.size(), 18u);
  for (size_t i = 0; i < controller->_blocksAll.size(); ++i) {
    EXPECT_EQ(controller->_blocksAll[i]._blockId, static_cast<int>(i) + 1);
    Block* block = Offer(0, static_cast<int>(i));
    block->transform().localScale = drag->_touchedBlockSize;
    for (int r = 0; r < 4; ++r) {
      block->RotateBlock(r);
      auto cells = block->Cells();
      engine::Vec2 anchor = cells.front()->gameObject().WorldPosition();
      const auto& X = block->OffsetsX(r);
      const auto& Y = block->OffsetsY(r);
      ASSERT_EQ(X.size() + 1, cells.size()) << "entry " << i;
      for (size_t j = 1; j < cells.size(); ++j) {
        engine::Vec2 d = (cells[j]->gameObject().WorldPosition() - anchor) / 0.62f;
        EXPECT_NEAR(d.x, X[j - 1], 1e-3) << "entry " << i << " rotation " << r << " cell " << j;
        EXPECT_NEAR(d.y, Y[j - 1], 1e-3) << "entry " << i << " rotation " << r << " cell " << j;
      }
    }
    ClearSlots();
  }
}

TEST_F(DraggingTest, ACarriedPieceNeverLeavesTheBoardsSpanNorRisesAboveTheTopRow) {
  uint64_t seed = std::random_device{}();
  std::cout << "seed " << seed << "\n";
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<float> x(-9, 9), y(-9, 9);
  Block* line = Offer(1, kLine3);
  engine::Vec2 a = Board_BlockGame::TileWorldPosition(0, 0);
  engine::Vec2 b = Board_BlockGame::TileWorldPosition(7, 7);
  h.driver.Down(line->blokFirstPositon);
  for (int i = 0; i < 240; ++i) {
    h.driver.Move({x(rng), y(rng)});
    engine::Vec2 at = line->gameObject().WorldPosition();
    ASSERT_GE(at.x, a.x - 1e-4) << "seed " << seed << " frame " << i;
    ASSERT_LE(at.x, b.x + 1e-4) << "seed " << seed << " frame " << i;
    ASSERT_LE(at.y, b.y + 1e-4) << "seed " << seed << " frame " << i;
    ASSERT_GE(at.y, std::min(line->blokFirstPositon.y, a.y - 1) - 1e-4) << "seed " << seed;
  }
  // Held far above the board, the piece rests over the top row's centre.
  h.driver.Move({0, 30});
  h.Tick(1);
  EXPECT_NEAR(line->gameObject().WorldPosition().y, b.y, 1e-3);
  h.driver.Up();
}

TEST_F(DraggingTest, ATurnedPieceDroppedOffTheBoardReturnsInItsFirstRotationWithoutSpending) {
  game->_rotateButtonCoin = 5;
  Block* line = Offer(2, kLine3, 1);
  game->RotateButtonClicked();
  ASSERT_TRUE(game->_isRotateButtonActive);
  EXPECT_TRUE(line->_rotateButton->activeSelf());
  h.Tap(line->blokFirstPositon);  // a quick tap turns it
  EXPECT_EQ(line->_rotation, 2);
  EXPECT_EQ(game->_rotateButtonCoin, 5);
  // Carried below the board, where no cell meets a tile, and let go.
  DragTo(line, {2.0f, -9.0f});
  h.Frames(1);
  EXPECT_EQ(line->_rotation, 1);
  EXPECT_EQ(line->rotationZ, -90);
  EXPECT_EQ(line->gameObject().WorldPosition(), line->blokFirstPositon);
  EXPECT_EQ(game->_rotateButtonCoin, 5);
  EXPECT_EQ(prefs->GetRotateCoin(), 0);  // never written
  EXPECT_EQ(BoardText(), std::vector<std::string>(8, ". . . . . . . ."));
}

TEST_F(DraggingTest, AQuickTapWithTheRotateModeOffLiftsAndDropsThePieceBackToItsSlot) {
  Block* corner = Offer(1, kCorner, 3);
  ASSERT_FALSE(game->_isRotateButtonActive);
  h.driver.Down(corner->blokFirstPositon);
  EXPECT_TRUE(drag->_isBlockMoving);  // lifted in the frame of the press
  h.driver.Up();
  h.Frames(1);
  EXPECT_FALSE(drag->_isBlockMoving);
  EXPECT_EQ(drag->_block.get(), nullptr);
  EXPECT_EQ(corner->_rotation, 3);
  EXPECT_EQ(corner->gameObject().WorldPosition(), corner->blokFirstPositon);
  EXPECT_EQ(corner->transform().localScale, corner->blokFirstLocalScale);
  EXPECT_EQ(CountTag("Block"), 1);
}

TEST_F(DraggingTest, InRotateModeAStillPressLiftsAfterTheTapTimeAndADragLiftsAtOnce) {
  Block* line = Offer(0, kLine3);
  game->RotateButtonClicked();
  h.driver.Down(line->blokFirstPositon);
  EXPECT_FALSE(drag->_isBlockMoving);
  h.Tick(drag->_blockRotateOverTime + 0.05);
  EXPECT_TRUE(drag->_isBlockMoving);
  h.driver.Up();
  h.Frames(1);
  // A long press turns nothing; the piece, lifted over the board, was placed there.
  // Lying flat, it filled three tiles of one row.
  EXPECT_EQ(BoardText()[7], "x x x . . . . .");

  Block* other = Offer(2, kLine3);
  h.driver.Down(other->blokFirstPositon);
  h.driver.Move(other->blokFirstPositon + engine::Vec2{0.5f, 0.5f});
  EXPECT_TRUE(drag->_isBlockMoving);
  h.driver.Up();
}

TEST_F(DraggingTest, APressOutsideAnyPieceLeavesNothingToRelease) {
  Offer(0, kDomino);
  h.driver.Down({0, 1});
  EXPECT_EQ(drag->_block.get(), nullptr);
  EXPECT_FALSE(drag->_isBlockClicked);
  h.driver.Up();
  EXPECT_EQ(CountTag("Block"), 1);
}

TEST_F(DraggingTest, TheDragPreviewLightsTheTargetTilesAndTheLinesThatWouldClear) {
  SetBoard({". . x x x x x x"});
  Block* domino = Offer(0, kDomino);
  h.driver.Down(domino->blokFirstPositon);
  h.driver.Move(PointerForAnchor(domino, 0, 0));
  h.Tick(0.4);
  EXPECT_EQ(Tile(0, 0)->Color(), themes->colorBoardTileSelected);
  EXPECT_EQ(controller->_filledRows, std::vector<int>{0});
  EXPECT_TRUE(controller->_filledColums.empty());
  // The row shows the dragged piece's sprite; the rest of the board its own.
  EXPECT_EQ(Tile(5, 0)->ShownSprite().color, domino->_blockSprite.color);
  EXPECT_EQ(Tile(5, 1)->ShownSprite().color, board->_boardTileSprite.color);
  h.driver.Up();
}

}  // namespace
}  // namespace blockgame_test
