// The fit search against a plain model of the rules, the end-of-move check it decides, the offer
// of new pieces and the bomb.
#include <array>
#include <iostream>
#include <random>

#include "games/blockgame/BlockGameFixture.h"

namespace blockgame_test {
namespace {

// Random 8x8 boards go both to the controller's fit search and to a plain model of the same rules,
// and the two must agree on the answer and on the tiles found, in order. The end-of-move tests
// then build boards by hand, start the game-over coroutine or drop pieces, and let the scene
// settle before reading flags, panels and saves. Offers are checked against draws from a copy of
// the random source, so the copy has to be taken before the spawn. The bomb tests watch its cues,
// score and saved board. Piece constants are zero-based catalogue indexes, one less than the saved
// piece id.
constexpr int kLine3 = 1, kSquare = 3;

// The fit rule on a plain grid: anchors in the order the board's tiles were made (x outer, y
// inner); the first anchor whose offset tiles are all inside and empty.
struct ModelFit {
  bool fits = false;
  // Anchor first, then one tile per offset in the prefab's order; left empty when nothing fits.
  std::vector<BoardPosition> tiles;
};
using Grid = std::array<std::array<bool, 8>, 8>;  // [x][y], true = filled

// Offsets are relative to the anchor and leave the anchor itself out, so a piece with two offsets
// covers three tiles. The list is built afresh for each anchor, so a failed try leaves no tiles
// behind.
ModelFit FitInRotation(const Grid& g, const BlockPrefab& p, int r) {
  const auto& X = p.X[static_cast<size_t>(r)];
  const auto& Y = p.Y[static_cast<size_t>(r)];
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) {
      // A rotation without offsets counts as no fit; otherwise it would pass as a single tile on
      // the first empty anchor.
      if (g[x][y] || X.empty()) continue;
      ModelFit f{true, {{x, y}}};
      for (size_t j = 0; j < X.size() && f.fits; ++j) {
        int tx = x + X[j], ty = y + Y[j];
        // The bounds come first because && stops early, so the grid is never indexed outside 0 to
        // 7.
        f.fits = tx >= 0 && tx < 8 && ty >= 0 && ty < 8 && !g[tx][ty];
        f.tiles.push_back({tx, ty});
      }
      if (f.fits) return f;
    }
  return {};
}

// The piece's own rotation wins wherever it fits. Only a rotatable piece with coins left goes on
// to rotations 0 to 3, lowest first: a piece at 2 that fits only at 1 or 3 gets the tiles for 1.
// Trying the current rotation again in that loop just fails again.
ModelFit ModelSearch(const Grid& g, const BlockPrefab& p, int rotation, int coins) {
  ModelFit f = FitInRotation(g, p, rotation);
  if (f.fits || !p.isBlockRotatable || coins <= 0) return f;
  for (int r = 0; r < 4; ++r)
    if ((f = FitInRotation(g, p, r)).fits) return f;
  return {};
}

class FitSearchModel : public BlockGameFixture, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(FitSearchModel, AgreesWithThePlainRulesOnRandomBoards) {
  uint64_t seed = GetParam();
  // One of the seeds changes from run to run, so it is printed to let a failing run be repeated.
  std::cout << "seed " << seed << "\n";
  std::mt19937_64 rng(seed);
  auto range = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  for (int round = 0; round < 60; ++round) {
    Grid g{};
    // The percentage chance that a tile is filled: at 30, the draws 0 to 29 out of 0 to 99 fill
    // it. The wide spread gives both roomy and nearly full boards.
    int density = range(30, 95);
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 8; ++y) {
        g[x][y] = range(0, 99) < density;
        Tile(x, y)->isTileEmpty = !g[x][y];
      }
    int index = range(0, static_cast<int>(controller->_blocksAll.size()) - 1);
    int rotation = range(0, 3);
    // Either 0 or 3, so the search runs both with and without the right to turn the piece.
    int coins = range(0, 1) * 3;
    Block* block = Offer(0, index, rotation);
    game->_rotateButtonCoin = coins;
    bool fits = controller->CheckBoardForBlock(block);
    ModelFit expected =
        ModelSearch(g, controller->_blocksAll[static_cast<size_t>(index)], rotation, coins);
    std::string where = "seed " + std::to_string(seed) + " round " + std::to_string(round) +
                        " piece " + std::to_string(index + 1) + " rotation " +
                        std::to_string(rotation) + " coins " + std::to_string(coins);
    ASSERT_EQ(fits, expected.fits) << where;
    std::vector<BoardPosition> found;
    for (BoardTile* t : controller->_foundedBoardTilesForLastCheckedBlock)
      found.push_back(t->position);
    // Order counts here, not just the set of tiles. When nothing fits the list must be empty, so
    // tiles found in an earlier round may not linger.
    ASSERT_EQ(found, expected.tiles) << where;
    // The block is remembered whether or not it fitted.
    EXPECT_EQ(controller->blockObj_LastCheckedOnBoard.get(), block);
    ClearSlots();
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FitSearchModel,
                         ::testing::Values(1u, 2u, 3u, 20261224u, std::random_device{}()));

class EndOfMoveTest : public BlockGameFixture {
 protected:
  // A board with a single free column of three tiles: a line of three fits only upright.
  void OnlyAnUprightLineFits() {
    // Fills 61 of the 64 tiles, leaving (3,0), (3,1) and (3,2).
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 8; ++y)
        if (!(x == 3 && y <= 2)) Fill(x, y);
  }
};

TEST_F(EndOfMoveTest, APieceThatFitsOnlyTurnedKeepsTheGameWhileRotateCoinsRemain) {
  struct Case {
    int coins;
    bool over;
  };
  for (Case c : {Case{2, false}, Case{0, true}}) {
    SCOPED_TRACE("coins " + std::to_string(c.coins));
    OnlyAnUprightLineFits();
    // Both cases share one scene, so the flags are put back before each check.
    manager->_isGameOver = false;
    manager->_isGamePlaying = true;
    // With a bomb coin left the game would wait instead of ending, and the case without rotate
    // coins would not be over.
    manager->bombCoin = 0;
    game->_rotateButtonCoin = c.coins;
    Offer(0, kLine3, 0);
    controller->StartCoroutine(controller->IsGameOverCo());
    Settle();
    EXPECT_EQ(manager->_isGameOver, c.over);
    EXPECT_EQ(ui->gameOverPanel->activeSelf(), c.over);
    EXPECT_EQ(CountTag("Block"), 1);  // a piece left in its slot: no refill
    // Hidden again so that a panel opened by one case cannot answer for the next.
    ui->gameOverPanel->SetActive(false);
    ClearSlots();
  }
}

TEST_F(EndOfMoveTest, WithABombCoinLeftTheGameWaitsForTheBombInsteadOfEnding) {
  OnlyAnUprightLineFits();
  manager->bombCoin = 2;
  game->_rotateButtonCoin = 0;
  Offer(1, kLine3, 0);
  controller->StartCoroutine(controller->IsGameOverCo());
  Settle();
  EXPECT_FALSE(manager->_isGameOver);
  EXPECT_TRUE(ui->bombBtn->Btn().interactable);
  EXPECT_TRUE(ui->bombBtnFocus->activeSelf());
  EXPECT_FALSE(ui->gameOverPanel->activeSelf());
  // Offering the bomb spends nothing; the coin count still reads 2.
  EXPECT_EQ(prefs->GetBombCoin(), 2);
}

TEST_F(EndOfMoveTest, TheSlotsAreRefilledOnlyOnceEveryPieceIsPlaced) {
  Block* first = Offer(0, kSquare);
  Offer(2, kSquare);
  DropAt(first, 0, 0);
  Settle();
  EXPECT_EQ(CountTag("Block"), 1);
  // Only one piece is left, so the tag finds it. It goes well clear of the first square, and
  // placing it empties the last slot, which brings the refill.
  DropAt(h.scene().FindWithTag("Block")->GetBehaviour<Block>(), 4, 4);
  Settle();
  EXPECT_EQ(CountTag("Block"), 3);
  // 99 is the saved mark for an empty slot, so each new piece must also have reached the save.
  for (int s = 0; s < 3; ++s) EXPECT_NE(prefs->LoadBlock(s), 99) << "slot " << s;
}

TEST_F(EndOfMoveTest, TheHintButtonIsOnlyOfferedOnABoardWithFewerThan45EmptyTiles) {
  // The two sides of the limit: 19 filled leave 45 empty and the button stays off, 20 leave 44 and
  // it comes on.
  for (int filled : {19, 20}) {
    // Fills along each row from y 0 upwards. The second pass covers the same 19 tiles again and
    // adds one.
    for (int i = 0; i < filled; ++i) Fill(i % 8, i / 8);
    Offer(0, kSquare);
    controller->StartCoroutine(controller->IsGameOverCo());
    Settle();
    EXPECT_EQ(game->_hintButton->Btn().interactable, 64 - filled < 45) << filled << " filled";
    ClearSlots();
  }
}

// --- the offer --------------------------------------------------------------------------------

// The draws an offer must make at this level, from a copy of the random source taken before it.
std::vector<int> ExpectedIds(engine::Random random, int level, int easy, int levelIndex,
                             int& selector, int slots) {
  // The selector comes in by reference and carries over from offer to offer, while the random
  // source is a copy, so predicting does not advance the engine's own.
  std::vector<int> ids;
  for (int s = 0; s < slots; ++s) {
    bool easyDraw;
    if (level <= 24)
      easyDraw = false;
    else if (level <= 40)
      easyDraw = selector == 0, selector = easyDraw ? selector + 1 : 0;
    else
      easyDraw = selector <= 1, selector = easyDraw ? selector + 1 : 0;
    // One draw per slot, in slot order; adding 1 turns the zero-based index into a piece id.
    ids.push_back(random.Range(0, (easyDraw ? easy : levelIndex) - 1) + 1);
  }
  return ids;
}

// The selectors follow from three draws an offer. At level 25 they go easy, level, easy and end on
// 1, then level, easy, level and end on 0. At level 41 easy, easy, level always comes back to 0,
// and at level 3 the selector is not touched.
TEST_F(EndOfMoveTest, Level25AlternatesEasyAndLevelDrawsAndLevel41MakesEveryThirdALevelDraw) {
  struct Case {
    int level, levelIndex;
    std::vector<int> selectors;  // after each offer
  };
  for (const Case& c : {Case{25, 11, {1, 0, 1, 0}}, Case{41, 14, {0, 0, 0, 0}},
                        Case{80, 18, {0, 0, 0, 0}}, Case{3, 5, {0, 0, 0, 0}}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    manager->Level = c.level;
    controller->CreateBlocksSelectedList(c.level);
    EXPECT_EQ(controller->_blocksLevelIndex, c.levelIndex);
    // Each case's last offer leaves the selector at 0, so starting the model at 0 also matches the
    // controller in the case that follows.
    int selector = 0;
    for (int offer = 0; offer < 4; ++offer) {
      // Must run before the spawn, which moves the engine's random source on.
      std::vector<int> expected =
          ExpectedIds(h.engine.random(), c.level, 10, c.levelIndex, selector, 3);
      controller->SpawnBlocksOnBoard();
      std::vector<int> ids;
      for (int s = 0; s < 3; ++s) ids.push_back(prefs->LoadBlock(s));
      EXPECT_EQ(ids, expected) << "offer " << offer;
      EXPECT_EQ(controller->_blockSelector, c.selectors[static_cast<size_t>(offer)]);
      ClearSlots();
    }
  }
}

TEST_F(EndOfMoveTest, TheLevelBandTableGivesTheCataloguePrefix) {
  // Pairs of level and prefix length, taken at both ends of each band so that a limit off by one
  // shows up. The last band has no upper end, hence level 500.
  std::vector<std::pair<int, int>> table = {
      {1, 5},   {3, 5},   {4, 6},   {6, 6},   {7, 7},   {9, 7},   {10, 8},
      {12, 8},  {13, 9},  {15, 9},  {16, 10}, {24, 10}, {25, 11}, {30, 11},
      {31, 12}, {35, 12}, {36, 13}, {40, 13}, {41, 14}, {49, 14}, {50, 15},
      {59, 15}, {60, 16}, {69, 16}, {70, 17}, {79, 17}, {80, 18}, {500, 18}};
  for (auto [level, index] : table)
    EXPECT_EQ(BlocksController_BlockGame::LevelIndexFor(level), index) << "level " << level;
}

// --- the bomb ---------------------------------------------------------------------------------

TEST_F(EndOfMoveTest, TheBombOnAnEmptyBoardScoresNothingAndPlays25CuesATenthApart) {
  manager->score = 40;
  // Earlier requests would be counted as cues, because the count below starts from zero.
  h.vibrator().Clear();
  controller->BombUsedPopTheBlocks();
  std::vector<double> times;
  size_t seen = 0;
  for (int frame = 0; frame < 240; ++frame) {
    // At most one time is noted per frame, so two cues in the same frame would leave fewer than 25
    // times.
    if (h.vibrator().Requests().size() > seen) {
      seen = h.vibrator().Requests().size();
      times.push_back(h.engine.clock().Time());
    }
    h.Frames(1);
  }
  ASSERT_EQ(times.size(), 25u);
  // Cues are only noticed on whole frames, hence the tolerance.
  for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.1, 0.02);
  EXPECT_EQ(manager->score, 40);
  EXPECT_EQ(BoardText(), std::vector<std::string>(8, ". . . . . . . ."));
  EXPECT_EQ(prefs->GetIsGameContinue(), 1);
}

TEST_F(EndOfMoveTest, TheBombEmptiesItsPatternsScoringEachFilledTileAndLeavesTheCombo) {
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) Fill(x, y);
  manager->score = 0;
  // Not zero, so that a reset would show as well as an increase.
  controller->_comboCount = 4;
  controller->BombUsedPopTheBlocks();
  h.Frames(1);
  // Stopped now, while the tiles pop one by one, the app would find the whole bomb saved.
  std::vector<std::string> savedAtOnce = SavedBoardText();
  // Long enough for 25 pops a tenth of a second apart, which take about 2.4 seconds.
  h.Tick(3);
  // The middle square is 4 by 4, 16 tiles, and the added row and column bring 5 + 5 - 1 = 9 more:
  // 25 tiles at 2 points make 50.
  EXPECT_EQ(manager->score, 25 * 2);
  EXPECT_EQ(controller->_comboCount, 4);
  std::vector<std::string> board = BoardText();
  // The middle square always; then column 6 with row 1, or row 6 with column 1.
  std::vector<std::string> withPattern1 = {"x x x x x x x x", "x x x x x x x x", "x x . . . . . x",
                                           "x x . . . . . x", "x x . . . . . x", "x x . . . . . x",
                                           "x x . . . . . x", "x x x x x x x x"};
  // Rows are listed from y 7 down to y 0, so the second string is row 6.
  std::vector<std::string> withPattern2 = {"x x x x x x x x", "x . . . . . x x", "x . . . . . x x",
                                           "x . . . . . x x", "x . . . . . x x", "x . . . . . x x",
                                           "x x x x x x x x", "x x x x x x x x"};
  // The test does not fix which pattern is used, so either passes, but a mixture of the two does
  // not.
  EXPECT_TRUE(board == withPattern1 || board == withPattern2) << ::testing::PrintToString(board);
  EXPECT_EQ(SavedBoardText(), board);
  EXPECT_EQ(savedAtOnce, board);
}

}  // namespace
}  // namespace blockgame_test
