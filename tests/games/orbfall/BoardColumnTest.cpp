/*
 * Drives the waiting ball with touches and checks which column it takes, which tiles light up,
 * where it lands and what is saved. A typical test fills cells with PlaceRows, puts up the waiting
 * ball with Wait, then taps, drags or moves the touch step by step. Touching or moving already
 * shifts the ball to the column under the finger, and the release drops it if there is room.
 * Landing checks come after RunUntilLanded, because the fall takes time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "games/orbfall/OrbfallFixture.h"

namespace orbfall_test {
namespace {

using Rows = std::vector<std::string>;

class BoardColumns : public OrbfallFixture {
 protected:
  // The highlighted columns, as a row of 0 and 1; every field tile of a column must agree.
  std::string Highlight() {
    std::string out;
    for (int x = 0; x < board->width; ++x) {
      int selected = 0;
      for (int y = 1; y <= board->height - 2; ++y)
        selected += board->boardTiles[x][y]->sprite->color == themes->colorBoardTileSelected;
      // Rows 0 and 8 are left out, so a lit column counts exactly 7 tiles; a count from 1 to 6
      // means a half-painted column.
      EXPECT_TRUE(selected == 0 || selected == board->height - 2) << "column " << x;
      out += selected ? '1' : '0';
    }
    return out;
  }
  // The count alone is not enough: it is also 0 while the ball still waits, so the empty topBall
  // is what tells a finished drop from one that never began.
  bool Landed() { return orbfall->_movedBallsCount == 0 && !orbfall->topBall; }
  // A failed ASSERT leaves only this helper, so the calling test still runs its own checks after a
  // timeout.
  void RunUntilLanded() {
    ASSERT_TRUE(h.RunUntil([&] { return Landed(); }, 5));
  }
  engine::Vec2 At(Ball* ball) { return ball->transform().localPosition; }
};

TEST_F(BoardColumns, BoardHasSevenColumnsOfNineTilesAndColumnsCoverThemWhole) {
  ASSERT_EQ(board->width, 7);
  ASSERT_EQ(board->height, 9);
  EXPECT_EQ(h.scene().FindGameObjectsWithTag("BoardTile").size(), 63u);
  struct Tile {
    int x, y;
    float wx, wy;
    bool drawn;
  };
  // Columns lie 0.7 apart around column 3, so column 0 is at -3 * 0.7 = -2.1. Rows 1 to 7 do the
  // same around row 4, but the undrawn rows 0 and 8 stand 0.77 beyond their neighbours: 2.1 + 0.77
  // = 2.87.
  for (Tile t :
       {Tile{0, 0, -2.1f, -2.87f, false}, Tile{0, 1, -2.1f, -2.1f, true}, Tile{3, 4, 0, 0, true},
        Tile{6, 7, 2.1f, 2.1f, true}, Tile{6, 8, 2.1f, 2.87f, false}}) {
    engine::GameObject* tile = board->boardTiles[t.x][t.y];
    EXPECT_EQ(tile->name, "Board Tile - " + std::to_string(t.x) + "," + std::to_string(t.y));
    EXPECT_NEAR(tile->WorldPosition().x, t.wx, 1e-5);
    EXPECT_NEAR(tile->WorldPosition().y, t.wy, 1e-5);
    EXPECT_EQ(tile->sprite->enabled, t.drawn);
  }
  // A touch anywhere on a column, from the hidden row to the waiting ball, reaches it.
  Wait(2);
  for (int x = 0; x < 7; ++x) {
    auto* column = h.Find("Board Column - " + std::to_string(x));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->GetBehaviour<BoardColumn>()->boardX, x);
    for (int y : {0, 8}) {
      h.driver.Down(board->boardTiles[x][y]->WorldPosition());
      EXPECT_EQ(orbfall->topBall->boardX, x) << "column " << x << " row " << y;
      manager->_isGamePlaying = false;  // so that the release drops nothing
      h.driver.Up();
      // Play must be on again before the next touch-down, which would otherwise not move the ball.
      manager->_isGamePlaying = true;
    }
  }
}

TEST_F(BoardColumns, DropIntoAnEmptyColumnLandsInRowOneAndIsSaved) {
  PlaceRows({". . 0 . . . ."}, 0);
  // Saved up front so that the 99 read after the tap shows that the drop cleared it.
  prefs->SaveTopBall(3, 8, 5);
  Ball* ball = Wait(5);
  TapColumn(2);
  EXPECT_FALSE(orbfall->topBall);
  EXPECT_EQ(prefs->LoadTopBall(3, 8), 99) << "the waiting ball is no longer saved";
  EXPECT_EQ(manager->_droppedItemCount, 1);
  // The ball falls from row 8 to row 1, past 7 rows; the gray ball in row 0 does not hold it up
  // one row higher.
  EXPECT_EQ(LogCount("ballMovement = 7"), 1);
  RunUntilLanded();
  EXPECT_EQ(orbfall->BallAt(2, 1), ball);
  EXPECT_EQ(ball->boardY, 1);
  EXPECT_EQ(At(ball), board->TilePosition(2, 1));
  EXPECT_EQ(orbfall->BallAt(2, 0)->number, 0) << "the rising ball stays below";
  EXPECT_EQ(orbfall->BallAt(2, 8), nullptr);
  // A lone 5 is in runs of length 1, so it matches nothing and is still there to be read back.
  EXPECT_EQ(prefs->LoadBallNumber(2, 1), 5);
  EXPECT_EQ(prefs->LoadBallCrack(2, 1), 0);
  EXPECT_EQ(prefs->LoadBallNumber(2, 8), 99);
  EXPECT_EQ(LogCount("aşağı inen top = Ball - 5 // Son Pos = 2,8"), 1);
  EXPECT_EQ(LogCount("FindAllMatches() methodu çalıştı."), 1);
  EXPECT_EQ(Highlight(), "0000000");
}

TEST_F(BoardColumns, DropStopsOnTheHighestBallOfTheColumn) {
  // The column is filled up to row 3, so the ball rests on row 4 and moves 8 - 4 = 4 rows. No
  // number in the column equals its run of 4, so nothing pops.
  PlaceRows({"6 . . . . . .", "5 . . . . . .", "0 . . . . . ."});
  Ball* ball = Wait(2);
  TapColumn(0);
  RunUntilLanded();
  EXPECT_EQ(ball->boardY, 4);
  EXPECT_EQ(LogCount("ballMovement = 4"), 1);
  EXPECT_EQ(prefs->LoadBallNumber(0, 4), 2);
}

TEST_F(BoardColumns, ReleaseOverAFullColumnDropsNothingAndTheBallCanMoveOn) {
  // Rows 1 to 7 are all taken, which leaves no free cell under the waiting ball in row 8.
  PlaceRows({". . . 0 . . .", ". . . 0 . . .", ". . . 6 . . .", ". . . 5 . . .", ". . . 4 . . .",
             ". . . 3 . . .", ". . . 2 . . ."});
  prefs->SaveTopBall(3, 8, 4);
  Ball* ball = Wait(4);
  h.driver.Down({board->TilePosition(3, 4).x, 0});
  EXPECT_EQ(Highlight(), "0001000");
  h.driver.Up();
  // Gives a fall that was started by mistake time to show in the position and the count.
  h.Frames(10);
  EXPECT_EQ(orbfall->topBall.get(), ball);
  EXPECT_EQ(orbfall->_movedBallsCount, 0);
  EXPECT_EQ(At(ball), board->TilePosition(3, 8));
  EXPECT_EQ(Highlight(), "0001000") << "still over that column, still highlighted";
  EXPECT_EQ(prefs->LoadTopBall(3, 8), 4);
  EXPECT_EQ(manager->_droppedItemCount, 0);

  // The same ball is picked up again over the full column and released over the empty one beside
  // it, so a refused drop must leave it movable.
  h.Drag({board->TilePosition(3, 4).x, 0}, {board->TilePosition(4, 4).x, 0}, 0.2);
  RunUntilLanded();
  EXPECT_EQ(orbfall->BallAt(4, 1), ball);
  EXPECT_EQ(Highlight(), "0000000");
}

TEST_F(BoardColumns, DragPicksTheColumnUnderTheFingerAndTheOuterColumnsBeyondTheEdges) {
  auto* column = h.Find("Board Column - 3")->GetBehaviour<BoardColumn>();
  struct Case {
    float x;
    int column;
  };
  // Cells are 0.7 wide; column k's cell starts at 0.7 k - 2.45.
  for (Case c : {Case{-9, 0}, Case{-2.45f, 0}, Case{-1.76f, 0}, Case{-1.74f, 1}, Case{-1.06f, 1},
                 Case{-1.04f, 2}, Case{-0.36f, 2}, Case{-0.34f, 3}, Case{0, 3}, Case{0.34f, 3},
                 Case{0.36f, 4}, Case{1.04f, 4}, Case{1.06f, 5}, Case{1.74f, 5}, Case{1.76f, 6},
                 Case{2.45f, 6}, Case{9, 6}})
    EXPECT_EQ(column->ColumnUnder(c.x), c.column) << "x = " << c.x;

  // The same through the touch: the ball follows the finger far beyond the board.
  Ball* ball = Wait(3);
  h.driver.Down({0, 0});
  // Only x picks the column: the y values 1, -4 and 4 change nothing, and the ball keeps to row 8.
  // An x of -5 lies left of the board's edge at -2.45 and so gives column 0.
  h.driver.Move({-5, 1});
  EXPECT_EQ(ball->boardX, 0);
  EXPECT_EQ(At(ball), board->TilePosition(0, 8));
  EXPECT_EQ(Highlight(), "1000000");
  h.driver.Move({-1.74f, -4});
  EXPECT_EQ(ball->boardX, 1);
  h.driver.Move({5, 4});
  EXPECT_EQ(ball->boardX, 6);
  EXPECT_EQ(Highlight(), "0000001");
  h.driver.Up();
  RunUntilLanded();
  EXPECT_EQ(orbfall->BallAt(6, 1), ball);
}

TEST_F(BoardColumns, TouchesDoNothingWithoutAWaitingBallOrOutsidePlay) {
  // No ball has been put up yet, so this tap meets an empty topBall.
  TapColumn(1);
  h.Frames(2);
  EXPECT_EQ(orbfall->_movedBallsCount, 0);
  Ball* ball = Wait(3);
  // Now a ball waits in column 3 but play is off, so the drag from column 5 to 6 must neither move
  // it nor light a column.
  manager->_isGamePlaying = false;
  h.Drag({board->TilePosition(5, 4).x, 0}, {board->TilePosition(6, 4).x, 0}, 0.1);
  h.Frames(30);
  EXPECT_EQ(orbfall->topBall.get(), ball);
  EXPECT_EQ(ball->boardX, 3);
  EXPECT_EQ(Highlight(), "0000000");
}

TEST_F(BoardColumns, TutorialLandingSavesNothingAndStartsNoMatching) {
  manager->_isTutorialActive = true;
  Ball* ball = Wait(1);
  // Without its tutorial no column is the focus, so a touch-down does not move the ball.
  TapColumn(5);
  EXPECT_EQ(ball->boardX, 3);
  // The tap was ignored, so the test enters the ball in the top cell and starts the fall itself.
  orbfall->boardBalls[3][8] = ball;
  ball->DropTheBallFromTop();
  RunUntilLanded();
  // A lone 1 equals its own run of 1 and would pop if matching ran, so finding it here also shows
  // that no pass took place.
  EXPECT_EQ(orbfall->BallAt(3, 1), ball);
  EXPECT_EQ(LogCount("FindAllMatches() methodu çalıştı."), 0);
  EXPECT_EQ(prefs->LoadBallNumber(3, 1), 99);
  // A load gives 99 for an empty cell as well, so the missing key is what shows that nothing was
  // written.
  EXPECT_FALSE(h.prefs().HasKey("orbfall_sbnbr3_1g"));
}

}  // namespace
}  // namespace orbfall_test
