// The move cycle on text boards: falls, pops with combo and points, cascades, the coins of the
// tenth pop event, level-ups, the cleared-board bonus, the top row, the hammer and the
// bottom-row pop.
#include "games/slidepuzzle/SlidePuzzleFixture.h"

namespace slidepuzzle_test {
namespace {

class MoveCycleTest : public SlidePuzzleFixture {
 protected:
  // One settle cycle on the board as placed, without the row raise (as after a raise), up to
  // its game-over check.
  void RunSettle() {
    controller->_isBlocksMovedUp = true;
    controller->_isBlocksReadyForMoving = false;
    int before = Checks();
    controller->StartCoroutine(controller->CheckTheBlocksForDropTheDown());
    ASSERT_TRUE(h.RunUntil([&] { return Checks() > before; }, 30)) << "the cycle did not end";
    h.Frames(1);
  }
  int Checks() { return LogCount("Oyun Bitmedi devam ediyor.") + LogCount("GameOver çalıştı"); }
  // A move as the player makes it (the cycle that follows includes the raise), on a board that
  // keeps the slid block out of the way: the "move" is reported directly.
  void RunMove() {
    controller->BlockMoved();
    ASSERT_TRUE(Settle()) << "the cycle did not end";
  }
  // Every game-over check builds a new preview row (and raises it at once when the play rows
  // are empty); these tests look at the play rows and place the next rows themselves.
  void ClearPreviewRow() {
    controller->CancelInvoke("MoveBlocksToUp");
    for (int x = 0; x < board->width; ++x)
      if (BlockSP* b = controller->BlockAt(x, 0)) {
        controller->SetBlockAt(x, 0, nullptr);
        h.scene().Destroy(&b->gameObject());
      }
    h.Frames(1);
  }
};

TEST_F(MoveCycleTest, ABlockFallsOnlyWhenAllItsColumnsAreFreeBelow) {
  PlaceRows({
      "2-.2-...",
      "1.......",
  });
  RunSettle();
  EXPECT_EQ(Grid(2, 1), (std::vector<std::string>{"2-......", "1..2-..."}));
  EXPECT_EQ(SavedGrid(2, 1), Grid(2, 1));
  ExpectConsistent();
}

TEST_F(MoveCycleTest, OnePassSettlesAStackOfGaps) {
  PlaceRows({
      "...4---.",
      ".3--....",
      "........",
      "........",
      "1.......",
  });
  RunSettle();
  EXPECT_EQ(Grid(3, 1), (std::vector<std::string>{"........", "...4---.", "13--...."}));
  ExpectConsistent();
}

TEST_F(MoveCycleTest, TwoFullRowsAtComboOneLevelThreeScore48) {
  manager->Level = 3;
  PlaceRows({
      "4---2-2-",
      "1111111.",
      "3--3--2-",
  });
  RunSettle();
  EXPECT_EQ(manager->score, 48);
  EXPECT_EQ(manager->_comboCount, 1);
  EXPECT_EQ(Grid(2, 1), (std::vector<std::string>{"........", "1111111."}));
  EXPECT_EQ(controller->_popedRowCount, 1);
  ExpectConsistent();
}

// Row 2 pops; the single block it held falls into the gap of row 1, which then pops as well.
const std::vector<std::string> kCascade = {
    "...1....",
    "4---4---",
    "3--.4---",
};

TEST_F(MoveCycleTest, ACascadeIsTheNextComboValue) {
  PlaceRows(kCascade);
  RunSettle();
  // 1 x 1 x 1 x 8 for the first row, 1 x 2 x 1 x 8 for the row the falls complete.
  EXPECT_EQ(manager->score, 8 + 16);
  EXPECT_EQ(manager->_comboCount, 2);
  EXPECT_EQ(controller->_popedRowCount, 2);
  EXPECT_EQ(Grid(2, 1), (std::vector<std::string>{"........", "........"}));
}

TEST_F(MoveCycleTest, TheComboLivesAcrossMovesThatPopAndEndsAfterOneThatDoesNot) {
  // Three moves, each with a full row waiting in the preview row: pops on consecutive moves count
  // 1, 2, 3; a move without a pop, then a move with one, counts 1 again.
  auto preview = [&](const char* row) {
    ClearPreviewRow();
    PlaceRows({row}, 0);
  };
  PlaceRows({"1......."});
  int expected[] = {1, 2, 3, 0, 1};
  const char* rows[] = {".4---3--", ".4---3--", ".4---3--", ".1......", ".4---3--"};
  for (int move = 0; move < 5; ++move) {
    SCOPED_TRACE("move " + std::to_string(move));
    preview(rows[move]);
    RunMove();
    // The raise lifts the preview row into row 1 where the single block fills the gap: a full
    // row 1 pops, unless the preview row had a gap of its own.
    int combo = manager->_comboCount;
    if (expected[move] == 0)
      EXPECT_EQ(combo, 3) << "a move without a pop leaves the combo for the next move to reset";
    else
      EXPECT_EQ(combo, expected[move]);
    ClearPreviewRow();
    for (int x = 0; x < board->width; ++x)
      for (int y = 1; y < board->height; ++y)
        if (BlockSP* b = controller->BlockAt(x, y)) {
          controller->SetBlockAt(x, y, nullptr);
          for (int i = 0; i < b->_cellCount; ++i) controller->SetCell(x + i, y, false);
          h.scene().Destroy(&b->gameObject());
        }
    h.Frames(1);
    PlaceRows({"1......."});
  }
}

TEST_F(MoveCycleTest, TheTenthPopEventGivesCoinsAndRestartsTheCombo) {
  manager->_comboCount = 9;
  manager->bombCoin = 0;
  game->hammerCoin = 0;
  PlaceRows(kCascade);
  RunSettle();
  EXPECT_EQ(manager->bombCoin, 1);
  EXPECT_EQ(game->hammerCoin, 1);
  EXPECT_EQ(prefs->GetBombCoin(), 1);
  EXPECT_EQ(prefs->GetHammerCoin(), 1);
  // The tenth event scored 1 x 10 x 8, the cascade after it counts as combo 1 again.
  EXPECT_EQ(manager->score, 80 + 8);
  EXPECT_EQ(manager->_comboCount, 1);
}

struct BonusCase {
  int moves, level;
  int64_t score;
};

class ClearedBoardBonus : public MoveCycleTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(ClearedBoardBonus, NeedsTenMoves) {
  const BonusCase& c = GetParam();
  manager->score = 0;
  manager->Level = c.level;
  controller->_slidedBlockCount = c.moves;
  controller->_spawnRowCount = 1;
  PlaceRows({"4---4---"});
  RunSettle();
  EXPECT_EQ(manager->score, c.score);
}

INSTANTIATE_TEST_SUITE_P(SlidePuzzle, ClearedBoardBonus,
                         ::testing::Values(BonusCase{9, 24, 1 * 1 * 24 * 8},
                                           BonusCase{10, 24, 1 * 1 * 24 * 8 + 10000},
                                           BonusCase{9, 25, 1 * 1 * 25 * 8},
                                           BonusCase{10, 25, 1 * 1 * 25 * 8 + 25000},
                                           BonusCase{10, 50, 1 * 1 * 50 * 8 + 50000}));

TEST_F(MoveCycleTest, EveryFifthPopEventRaisesTheLevel) {
  manager->bestLevel = 99;
  controller->_zorlukLevel = 4;
  for (int event = 1; event <= 10; ++event) {
    SCOPED_TRACE("pop event " + std::to_string(event));
    // One full row, or two on even events: the count of rows makes no difference.
    if (event % 2)
      PlaceRows({"4---4---"});
    else
      PlaceRows({"4---4---", "2-2-2-2-"});
    RunSettle();
    EXPECT_EQ(manager->Level, 1 + event / 5);
    EXPECT_EQ(controller->_zorlukLevel, 4 + event / 5);
    ClearPreviewRow();
  }
  EXPECT_EQ(prefs->GetLevel(), 3);
  EXPECT_EQ(prefs->GetZorlukLevel(), 6);
}

TEST_F(MoveCycleTest, PreviewBlocksNeverFallNorFillARow) {
  PlaceRows({"4---4---"}, 0);
  RunSettle();
  EXPECT_EQ(manager->score, 0);
  EXPECT_EQ(Grid(1, 0), (std::vector<std::string>{"........", "4---4---"}));
  Bare();
  for (auto* b : h.scene().FindObjectsOfType<BlockSP>()) h.scene().Destroy(&b->gameObject());
  h.Frames(1);
  PlaceRows({"4---4---"});
  RunSettle();
  EXPECT_EQ(manager->score, 8) << "a full row 1 over an empty row 0 pops";
}

std::vector<std::string> Column(const std::string& row, int n) {
  return std::vector<std::string>(static_cast<size_t>(n), row);
}

TEST_F(MoveCycleTest, ABlockInTheTopRowEndsTheGameFullOrNot) {
  manager->bombCoin = 0;
  std::vector<std::string> rows = {"....4---"};
  for (auto& r : Column("4---3--.", 10)) rows.push_back(r);
  PlaceRows(rows);
  RunSettle();
  EXPECT_TRUE(manager->_isGameOver);
  EXPECT_EQ(LogCount("GameOver çalıştı"), 1);
  EXPECT_TRUE(ui->gameOverPanel->activeSelf());
}

TEST_F(MoveCycleTest, AFullTopRowPopsBeforeTheGameOverCheck) {
  std::vector<std::string> rows = {"4---4---"};
  for (auto& r : Column("4---3--.", 10)) rows.push_back(r);
  PlaceRows(rows);
  RunSettle();
  EXPECT_FALSE(manager->_isGameOver);
  EXPECT_EQ(LogCount("GameOver çalıştı"), 0);
  EXPECT_EQ(Grid(11, 11), std::vector<std::string>{"........"});
  EXPECT_TRUE(controller->_isBlocksReadyForMoving);
}

TEST_F(MoveCycleTest, TheHammerWithoutAWideBlockKeepsItsCoin) {
  game->hammerCoin = 2;
  controller->_zorlukLevel = 9;
  PlaceRows({"1.1.1...", "11111.11"});
  h.Press("hammerButton");
  EXPECT_FALSE(controller->_isBlocksReadyForMoving);
  EXPECT_EQ(controller->_zorlukLevel, 7) << "the hammer lowers the step even without a split";
  h.Tick(0.15);
  EXPECT_FALSE(controller->_isBlocksReadyForMoving);
  h.Tick(0.1);
  EXPECT_TRUE(controller->_isBlocksReadyForMoving);
  EXPECT_TRUE(manager->_isGamePlaying);
  EXPECT_EQ(game->hammerCoin, 2);
  EXPECT_EQ(Grid(2, 1), (std::vector<std::string>{"1.1.1...", "11111.11"}));
}

TEST_F(MoveCycleTest, TheHammerSplitsTheSelectedWideBlocksInScanOrder) {
  // Wide blocks in scan order, k = 4 below level 25: the 1st, 3rd, 4th, 8th and 12th are
  // selected, and a row splits only its last selected block. The empty row 6 ends the scan.
  game->hammerCoin = 1;
  PlaceRows({
      "2-2-2-2-",
      "........",
      "2-2-2-2-",
      "4---3--.",
      "3--3--..",
      "2-2-2-..",
      "2-1.1...",
  });
  h.Press("hammerButton");
  ASSERT_TRUE(h.RunUntil([&] { return game->hammerCoin == 0; }, 10));
  h.Frames(1);
  EXPECT_EQ(Grid(7, 1), (std::vector<std::string>{
                            "2-2-2-2-",
                            "........",
                            "2-2-2-11",
                            "4---111.",
                            "3--3--..",
                            "2-2-11..",
                            "111.1...",
                        }));
  EXPECT_EQ(SavedGrid(7, 1), Grid(7, 1));
  for (int x = 4; x <= 5; ++x)
    EXPECT_EQ(prefs->LoadBlockSP({x, 2}), (BoardPosition{1, 0})) << "a piece is saved as 1x, 0";
  ExpectConsistent();
  EXPECT_EQ(prefs->GetHammerCoin(), 0);
}

TEST_F(MoveCycleTest, TheBottomRowPopRemovesEveryBlockOfItsRows) {
  manager->Level = 7;
  PlaceRows({
      "2-......",
      "1.1.1...",
      "4---....",
      "........",
      "3--1....",
      "11......",
      "2-2-2-2-",
  });
  controller->_isBlocksMovedUp = true;
  controller->StartCoroutine(controller->PopRowsFromTheBottomCo(6));
  ASSERT_TRUE(Settle());
  // 3 + 4 + 4 + 2 + 8 cells at level 7; the block of row 7 falls to row 1.
  EXPECT_EQ(manager->score, 7 * (3 + 4 + 4 + 2 + 8));
  EXPECT_EQ(Grid(2, 1), (std::vector<std::string>{"........", "2-......"}));
  EXPECT_EQ(manager->_comboCount, 0);
  EXPECT_EQ(controller->_popedRowCount, 0);
  ExpectConsistent();
}

}  // namespace
}  // namespace slidepuzzle_test
