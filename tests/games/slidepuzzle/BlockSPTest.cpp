// Holding and sliding a block with the finger: the cell-by-cell steps, the midpoint rule, the
// travel counted from the last step taken, the snap back and what counts as a move.
#include "games/slidepuzzle/SlidePuzzleFixture.h"

namespace slidepuzzle_test {
namespace {

using engine::Vec2;

class BlockSPTest : public SlidePuzzleFixture {
 protected:
  float DrawnX(int x, int y) { return controller->BlockAt(x, y)->gameObject().WorldPosition().x; }
  float TileX(int x, int y) { return board->TileWorld(x, y).x; }
  // Moves the held finger to `to` in steps of at most 0.05 world units, one frame each.
  void FingerTo(Vec2& finger, Vec2 to) {
    while (std::abs(to.x - finger.x) > 1e-4f) {
      float step = std::clamp(to.x - finger.x, -0.05f, 0.05f);
      finger.x += step;
      h.driver.Move(finger);
    }
  }
};

TEST_F(BlockSPTest, AtTheEdgesTheBlockNeitherMovesNorFollowsTheFinger) {
  struct Case {
    const char* row;
    int x;
    float drag;
  } cases[] = {{"2-......", 0, -0.5f}, {"......2-", 6, 0.5f}, {"3--.....", 0, -1.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Bare();
    for (auto* b : h.scene().FindObjectsOfType<BlockSP>()) h.scene().Destroy(&b->gameObject());
    h.Frames(1);
    PlaceRows({c.row});
    Vec2 finger = BlockCentre(c.x, 1);
    h.driver.Down(finger);
    FingerTo(finger, finger + Vec2{c.drag, 0});
    EXPECT_FLOAT_EQ(DrawnX(c.x, 1), TileX(c.x, 1));
    h.driver.Up();
    h.Frames(1);
    EXPECT_EQ(Grid(1, 1), std::vector<std::string>{c.row});
    EXPECT_EQ(Moves(), 0);
    ExpectConsistent();
  }
}

TEST_F(BlockSPTest, TravelTowardsAnOccupiedCellDoesNotCountWhenTheFingerTurnsBack) {
  PlaceRows({"..2-1..."});
  Vec2 finger = BlockCentre(2, 1);
  h.driver.Down(finger);
  // Towards the neighbour: no step, the block stays where it is drawn.
  FingerTo(finger, finger + Vec2{0.4f, 0});
  EXPECT_FLOAT_EQ(DrawnX(2, 1), TileX(2, 1));
  // Back to 0.2 left of where the finger went down: the travel counts from there, so the block
  // follows by 0.2 only and stays short of the midpoint.
  FingerTo(finger, BlockCentre(2, 1) + Vec2{-0.2f, 0});
  ASSERT_TRUE(controller->BlockAt(2, 1));
  EXPECT_NEAR(DrawnX(2, 1), TileX(2, 1) - 0.2f, 1e-3);
  h.driver.Up();
  h.Frames(1);
  EXPECT_EQ(Grid(1, 1), std::vector<std::string>{"..2-1..."});
  EXPECT_EQ(Moves(), 0);
}

TEST_F(BlockSPTest, ADragShortOfTheMidpointSnapsBackOnRelease) {
  PlaceRows({"...3--.."});
  Vec2 finger = BlockCentre(3, 1);
  h.driver.Down(finger);
  FingerTo(finger, finger + Vec2{0.25f, 0});
  EXPECT_NEAR(DrawnX(3, 1), TileX(3, 1) + 0.25f, 1e-3) << "the block follows the finger";
  EXPECT_TRUE(h.Find("Block_3_Shodow")) << "a held block shows its shadow";
  h.driver.Up();
  h.Frames(1);
  EXPECT_FLOAT_EQ(DrawnX(3, 1), TileX(3, 1));
  EXPECT_EQ(Moves(), 0);
  EXPECT_FALSE(h.Find("Block_3_Shodow"));
  ExpectConsistent();
}

TEST_F(BlockSPTest, CrossingTheMidpointMovesOneCellAndSavesIt) {
  PlaceRows({"...3--.."});
  prefs->SetIsGameContinue(0);  // as a new game with no move yet
  Vec2 finger = BlockCentre(3, 1);
  h.driver.Down(finger);
  FingerTo(finger, finger + Vec2{-0.35f, 0});
  EXPECT_EQ(Grid(1, 1), std::vector<std::string>{"..3--..."});
  EXPECT_EQ(SavedGrid(1, 1), std::vector<std::string>{"..3--..."});
  for (int x = 2; x <= 4; ++x) EXPECT_TRUE(board->boardColumns[x]->activeSelf()) << x;
  EXPECT_FALSE(board->boardColumns[5]->activeSelf());
  h.driver.Up();
  h.Frames(1);
  EXPECT_EQ(Moves(), 1);
  EXPECT_EQ(prefs->GetIsGameContinue(), 1) << "a game left after one slide is offered again";
  for (auto* column : board->boardColumns) EXPECT_FALSE(column->activeSelf());
}

// A step snaps the block onto its next tile, ahead of the finger: each further cell takes about
// half a cell of finger travel.
TEST_F(BlockSPTest, RightTwoAndLeftTwoInOneHoldIsNoMove) {
  PlaceRows({"...1...."});
  Vec2 start = BlockCentre(3, 1), finger = start;
  h.driver.Down(finger);
  FingerTo(finger, start + Vec2{0.7f, 0});
  EXPECT_EQ(Grid(1, 1), std::vector<std::string>{".....1.."});
  EXPECT_EQ(SavedGrid(1, 1), std::vector<std::string>{".....1.."}) << "each step is saved";
  FingerTo(finger, start + Vec2{-0.05f, 0});
  EXPECT_EQ(Grid(1, 1), std::vector<std::string>{"...1...."});
  h.driver.Up();
  h.Frames(1);
  EXPECT_EQ(Moves(), 0);
  EXPECT_EQ(SavedGrid(1, 1), std::vector<std::string>{"...1...."});
  ExpectConsistent();
}

TEST_F(BlockSPTest, PreviewBlocksTakeNoTouchAndBlockNoSlideAbove) {
  PlaceRows({"2-......", "..4---.."}, 0);
  Vec2 finger = BlockCentre(2, 0);
  h.driver.Down(finger);
  FingerTo(finger, finger + Vec2{-0.8f, 0});
  h.driver.Up();
  h.Frames(1);
  EXPECT_EQ(Grid(0, 0), std::vector<std::string>{"..4---.."});
  EXPECT_FALSE(h.Find("Block_4_Shodow"));
  // The play row slides over the preview block's columns.
  Slide(0, 1, 2);
  EXPECT_EQ(Moves(), 1);
}

TEST_F(BlockSPTest, NoBlockIsTakenWhileACycleRuns) {
  PlaceRows({"1.1....."});
  Slide(0, 1, 1);
  ASSERT_EQ(Moves(), 1);
  ASSERT_FALSE(controller->_isBlocksReadyForMoving);
  Vec2 finger = BlockCentre(2, 1);
  h.driver.Down(finger);
  FingerTo(finger, finger + Vec2{0.8f, 0});
  h.driver.Up();
  EXPECT_EQ(Moves(), 1);
  EXPECT_TRUE(controller->BlockAt(2, 1) || controller->BlockAt(2, 2))
      << "the second block did not move sideways";
}

}  // namespace
}  // namespace slidepuzzle_test
