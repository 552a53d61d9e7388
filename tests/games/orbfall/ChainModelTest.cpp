// Random boards and drops, played in the scene and by a plain model of the rules; both must agree
// on every cell, crack and point, and the scene's grid, objects and saves must agree with each
// other after every chain.
#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <random>

#include "games/orbfall/OrbfallFixture.h"

namespace orbfall_test {
namespace {

constexpr int kW = 7, kH = 9, kEmptyCell = 99;

// A default Cell is empty, which lets Pop clear a cell by assigning Cell(). The crack count
// matters only for number 0, the gray ball.
struct Cell {
  int number = kEmptyCell;
  int crack = 0;
  bool operator==(const Cell&) const = default;
};
using ModelGrid = std::array<std::array<Cell, kH>, kW>;

// The rules on a plain grid: runs, pops in pass order, cracks in pop order, falls per column.
class Model {
 public:
  ModelGrid grid;
  int64_t score = 0;
  int combo = 0;
  int level = 1;
  bool rush = false;
  // Overwritten with a copy of the engine's generator before each chain, so that opened gray balls
  // draw the same numbers here as in the scene.
  engine::Random random;

  bool Has(int x, int y) const { return grid[x][y].number != kEmptyCell; }
  // Counts neighbouring filled cells whatever their numbers, gray ones included: with columns 2, 3
  // and 4 filled, each of them has a run of 3.
  int HorizontalRun(int x, int y) const {
    int run = 1;
    for (int l = x - 1; l >= 0 && Has(l, y); --l) ++run;
    for (int r = x + 1; r < kW && Has(r, y); ++r) ++run;
    return run;
  }
  // Stops at row 1, so a ball in row 0 never lengthens a run.
  int VerticalRun(int x, int y) const {
    int run = 1;
    for (int d = y - 1; d >= 1 && Has(x, d); --d) ++run;
    for (int u = y + 1; u < kH && Has(x, u); ++u) ++run;
    return run;
  }
  // Steps down from row 8 until a ball or row 1 stops it: with rows 1 to 3 filled the result is 4.
  // A full column gives 8, so the caller offers only columns whose row 7 is free.
  int LandingRow(int x) const {
    int y = kH - 1;
    while (y - 1 >= 1 && !Has(x, y - 1)) --y;
    return y;
  }

  // Works in three steps whose order matters: score and clear all cells, crack their neighbours,
  // then let the columns fall. Clearing first keeps popped gray balls from being cracked, and
  // cracking before the fall uses the places where the balls popped.
  void Pop(const std::vector<std::pair<int, int>>& cells, int waitingColumn = -1) {
    std::vector<std::pair<int, int>> popped;
    for (auto [x, y] : cells) {
      score += Ball::Puan(level, combo, rush);
      grid[x][y] = Cell();
      popped.push_back({x, y});
    }
    // The waiting ball is not in the grid, so it only scores and cracks as if it popped in row 8
    // of its column.
    if (waitingColumn >= 0) {
      score += Ball::Puan(level, combo, rush);
      popped.push_back({waitingColumn, kH - 1});
    }
    if (combo == 10) score += Manager_Orbfall::ExtraPuan(level);
    for (auto [x, y] : popped) {
      if (x >= 1) Crack(x - 1, y);
      if (x <= kW - 2) Crack(x + 1, y);
      // The limits keep vertical cracks within rows 1 to 7: a pop in row 1 does not reach row 0,
      // and one in row 7 does not reach row 8.
      if (y >= 2) Crack(x, y - 1);
      if (y <= kH - 3) Crack(x, y + 1);
    }
    for (int x = 0; x < kW; ++x) {
      // `to` is the next row to fill, so balls in rows 1, 3 and 4 end in 1, 2 and 3 in the same
      // order. Row 0 takes no part.
      int to = 1;
      for (int y = 1; y < kH; ++y)
        if (Has(x, y)) std::swap(grid[x][to++], grid[x][y]);
    }
  }
  void Crack(int x, int y) {
    Cell& c = grid[x][y];
    if (c.number != 0) return;
    // Hits add up within a pass, one for each popped neighbour. A gray ball opens after three
    // hits, or after two in rush mode (2, then 4), and further hits find a numbered ball and do
    // nothing.
    c.crack += rush ? 2 : 1;
    if (c.crack >= 3) c = Cell{random.Range(1, 7), 0};
  }
  void Chain() {
    for (;;) {
      // Raised before the search, so the first pass after a reset to 0 scores with combo 1.
      ++combo;
      std::vector<std::pair<int, int>> matches;
      // All matches are collected before any pops, so one pass judges one unchanged grid. The scan
      // order, column by column from the bottom, also fixes the order in which opened balls draw
      // their numbers.
      for (int x = 0; x < kW; ++x)
        for (int y = 1; y < kH; ++y) {
          int n = grid[x][y].number;
          if (n == kEmptyCell || n == 0) continue;
          if (HorizontalRun(x, y) == n || VerticalRun(x, y) == n) matches.push_back({x, y});
        }
      if (matches.empty()) return;
      Pop(matches);
    }
  }
  // Clears rows 0 to `rows` inclusive, so 3 means four rows, and goes row by row, unlike Chain.
  // The bomb itself scores with combo 1 and the first match after it with 2.
  void Bomb(int rows, int waitingColumn) {
    combo = 1;
    std::vector<std::pair<int, int>> cells;
    for (int y = 0; y <= rows; ++y)
      for (int x = 0; x < kW; ++x)
        if (Has(x, y)) cells.push_back({x, y});
    Pop(cells, waitingColumn);
    Chain();
  }
};

class ChainModel : public OrbfallFixture, public ::testing::WithParamInterface<uint64_t> {
 public:
  ChainModel() : OrbfallFixture(GetParam()) {}

 protected:
  Model model;

  ModelGrid SceneGrid() {
    ModelGrid g;
    // The crack count is read only for gray balls, because the model resets it to 0 when a ball
    // opens.
    for (int x = 0; x < kW; ++x)
      for (int y = 0; y < kH; ++y)
        if (Ball* b = orbfall->BallAt(x, y)) g[x][y] = {b->number, b->number == 0 ? b->crack : 0};
    return g;
  }
  static std::string Text(const ModelGrid& g) {
    std::string out;
    for (int y = kH - 1; y >= 0; --y) {
      for (int x = 0; x < kW; ++x) out += (x ? " " : "") + CellText(g[x][y].number, g[x][y].crack);
      out += "\n";
    }
    return out;
  }

  void CheckScene(const std::string& step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(orbfall->_movedBallsCount, 0);
    EXPECT_EQ(Text(SceneGrid()), Text(model.grid));
    EXPECT_EQ(manager->score, model.score);
    // Every ball object is in the grid where it believes it is, at its tile.
    int live = 0;
    for (auto* o : h.scene().FindGameObjectsWithTag("Ball")) {
      Ball* b = o->GetBehaviour<Ball>();
      // Skips balls that are already being destroyed and the waiting ball, which has no cell in
      // the grid yet.
      if (o->IsDestroying() || b == orbfall->topBall.get()) continue;
      ++live;
      EXPECT_EQ(orbfall->BallAt(b->boardX, b->boardY), b) << o->name;
      EXPECT_EQ(b->transform().localPosition, board->TilePosition(b->boardX, b->boardY));
      EXPECT_FALSE(b->isBallDestroying);
    }
    int inGrid = 0;
    for (int x = 0; x < kW; ++x)
      for (int y = 0; y < kH; ++y) inGrid += orbfall->BallAt(x, y) != nullptr;
    // Equal counts rule out a filled cell without a live ball behind it, which the loop over the
    // objects cannot notice.
    EXPECT_EQ(live, inGrid);
    if (!model.rush) {
      EXPECT_EQ(SavedGrid(8, 0), Grid(8, 0));
    }
  }

  void RandomBoard(std::mt19937& gen) {
    for (int x = 0; x < kW; ++x) {
      int height = std::uniform_int_distribution<int>(0, 5)(gen);
      // Columns are filled from row 1 without gaps, as LandingRow expects.
      for (int y = 1; y <= height; ++y) Place(x, y, std::uniform_int_distribution<int>(0, 7)(gen));
      if (gen() % 3 == 0) Place(x, 0, std::uniform_int_distribution<int>(0, 6)(gen));
    }
    model.grid = SceneGrid();
  }
};

TEST_P(ChainModel, SceneAndModelAgreeAfterEveryChain) {
  uint64_t seed = GetParam();
  std::cout << "seed " << seed << "\n";
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 gen(static_cast<uint32_t>(seed));
  model.rush = seed % 4 == 3;
  model.level = std::uniform_int_distribution<int>(1, 60)(gen);
  manager->_isRushModeActive = model.rush;
  manager->Level = model.level;
  manager->bombCoin = 1;  // no gift bombs, so the only gameplay draws are openings
  RandomBoard(gen);
  // The board as placed may already hold matches: evaluate it first, like a continued game.
  model.combo = manager->_comboCount = 0;
  // Copied after the board is placed and before Evaluate draws from the engine, so both sides
  // start from the same state.
  model.random = h.engine.random();
  model.Chain();
  Evaluate();
  CheckScene("placed board");

  // Stops at the first failure, since later drops would start from boards that already differ.
  for (int drop = 0; drop < 14 && !HasFailure(); ++drop) {
    std::vector<int> open;
    for (int x = 0; x < kW; ++x)
      if (!orbfall->BallAt(x, kH - 2)) open.push_back(x);
    if (open.empty()) break;
    int column = open[gen() % open.size()];
    int number = std::uniform_int_distribution<int>(0, 7)(gen);
    Wait(number);
    model.combo = manager->_comboCount = 0;
    model.random = h.engine.random();
    int before = ChainEnds();
    // Drops 4 and 9 set off the bomb instead; the waiting ball then counts in column 3 and the
    // drawn column is not used.
    if (drop % 5 == 4 && orbfall->_movedBallsCount == 0) {
      model.Bomb(3, 3);
      finder->PopTheBalsWithBombCoin(3);
    } else {
      model.grid[column][model.LandingRow(column)] = {number, 0};
      model.Chain();
      TapColumn(column);
    }
    RunChainFrom(before);
    CheckScene("drop " + std::to_string(drop) + " of a " + std::to_string(number) +
               " into column " + std::to_string(column));
  }
}

// The end of the range is exclusive: seeds 1 to 24 run, and six of them (3, 7, 11, 15, 19, 23)
// play in rush mode.
INSTANTIATE_TEST_SUITE_P(Orbfall, ChainModel, ::testing::Range<uint64_t>(1, 25));

}  // namespace
}  // namespace orbfall_test
