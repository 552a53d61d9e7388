// Random boards and random slides (and now and then the hammer), played in the scene through the
// player's touches and by a plain model of the rules on the same random stream; both must agree
// on every block, point, combo, level and coin after every move, and the scene's grids, objects
// and saves must agree with each other.
#include <array>
#include <iostream>
#include <random>

#include "games/slidepuzzle/SlidePuzzleFixture.h"

namespace slidepuzzle_test {
namespace {

// Row 0 is the preview row; rows 1 to 11 are in play, and a block left in row 11 ends the game.
constexpr int kW = 8, kH = 12;

// Each public move changes the board and then runs Settle to the end of the cycle, so between
// moves the model stands where the scene does once it has settled. Only the root cell of a block
// holds its width; the other cells it covers stay 0 and must be asked for through Covered.
class Model {
 public:
  // The width of the block rooted in each cell, 0 for none.
  std::array<std::array<int, kH>, kW> root{};
  int64_t score = 0;
  int combo = 0, level = 1, popped = 0, slided = 0, bomb = 0, hammer = 0, zorluk = 1;
  int spawnRowCount = 1;
  // While movedUp is false a raise is still owed for the last slide. rowPopped remembers whether
  // the cycle since that slide popped anything, which decides if the combo survives the next one.
  bool movedUp = true, rowPopped = false, gameOver = false;
  engine::Random random;

  // Looking three cells to the left is enough because blocks are at most 4 wide. A 3-wide block
  // rooted at column 2 covers column 4 (3 > 2) but not column 5 (3 > 3 fails). Row 0 counts as
  // uncovered.
  bool Covered(int x, int y) const {
    if (y < 1) return false;
    for (int r = std::max(0, x - 3); r <= x; ++r)
      if (root[r][y] > x - r) return true;
    return false;
  }
  bool AnyInRow(int y) const {
    for (int x = 0; x < kW; ++x)
      if (root[x][y]) return true;
    return false;
  }
  bool AnyOnBoard() const {
    for (int y = 1; y < kH; ++y)
      if (AnyInRow(y)) return true;
    return false;
  }
  bool FreeFor(int x, int w, int y) const {
    for (int i = 0; i < w; ++i)
      if (Covered(x + i, y)) return false;
    return true;
  }

  // The combo is judged by the previous cycle before rowPopped is cleared for the new one: a slide
  // after a cycle without pops starts again from 0.
  void Slide(int x, int y, int to) {
    root[to][y] = root[x][y];
    if (to != x) root[x][y] = 0;
    if (!rowPopped) combo = 0;
    movedUp = false;
    rowPopped = false;
    ++slided;
    Settle();
  }

  // Splits at most one wide block per row into single cells. It leaves movedUp and the combo
  // alone, so the hammer owes no new row and its pops carry the combo on. The difficulty drops
  // even when no block is wide enough, but a hammer coin is spent only when one was split.
  void Hammer() {
    zorluk = std::max(zorluk - 2, 1);
    int k = level < 25 ? 4 : level < 50 ? 5 : 6, found = 0;
    bool used = false;
    for (int y = 1; y < kH; ++y) {
      int chosen = -1;
      bool any = false;
      for (int x = 0; x < kW; ++x) {
        if (!root[x][y]) continue;
        any = true;
        if (root[x][y] < 2) continue;
        ++found;
        // The count runs on across rows and a later match in a row replaces an earlier one. Below
        // level 25, k is 4: a bottom row with three wide blocks picks the third, and the fourth,
        // in the row above, is picked too.
        if (found == 1 || found == 3 || found % k == 0) chosen = x;
      }
      if (!any) break;
      if (chosen < 0) continue;
      int w = root[chosen][y];
      for (int i = 0; i < w; ++i) root[chosen + i][y] = 1;
      used = true;
    }
    if (!used) return;
    --hammer;
    Settle();
  }

  // Repeats falls, pops, the owed raise, the game-over test and row generation until nothing more
  // happens. Any change to the board starts the loop again, because it can open new falls or fill
  // new rows.
  void Settle() {
    for (;;) {
      // Going upwards, each block falls onto rows that have already settled, so one pass is
      // enough.
      for (int y = 2; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          int w = root[x][y];
          if (!w) continue;
          int landing = y;
          while (landing - 1 >= 1 && FreeFor(x, w, landing - 1)) --landing;
          if (landing == y) continue;
          root[x][landing] = w;
          root[x][y] = 0;
        }
      // Every full row is found before any is cleared, so rows filled together score as one pop.
      std::vector<std::pair<int, int>> pops;
      int rows = 0;
      for (int y = 1; y < kH; ++y) {
        bool full = true;
        for (int x = 0; x < kW; ++x) full = full && Covered(x, y);
        if (!full) continue;
        ++rows;
        for (int x = 0; x < kW; ++x)
          if (root[x][y]) pops.push_back({x, y});
      }
      if (rows > 0) {
        // The value is not needed, but the draw keeps this stream in step with the scene's for the
        // rows generated later.
        random.Range(0, static_cast<int>(pops.size()) - 1);
        for (auto [x, y] : pops) root[x][y] = 0;
        ++combo;
        rowPopped = true;
        // Uses the combo and level from before the changes below: 2 rows at combo 3 and level 5
        // give 2 * 3 * 5 * 8 = 240.
        int points = rows * combo * level * 8;
        if (combo >= 10) {
          ++bomb;
          ++hammer;
          combo = 0;
        }
        score += points;
        // The preview row doesn't count for an empty board. The bonus goes by the level before a
        // possible level-up.
        if (!AnyOnBoard() && slided >= 10) score += level < 25 ? 10000 : level < 50 ? 25000 : 50000;
        // Counts pops, not rows: two rows cleared together add 1, and every fifth pop raises level
        // and difficulty.
        if (++popped % 5 == 0) {
          ++level;
          ++zorluk;
        }
        continue;
      }
      if (!movedUp) {
        Raise();
        continue;
      }
      // Tested before Generate, so a lost game draws no numbers for a new row.
      if (AnyInRow(kH - 1)) {
        gameOver = true;
        return;
      }
      Generate();
      if (spawnRowCount > 1) {
        --spawnRowCount;
        Raise();
        continue;
      }
      // A cycle may not end on an empty board, so the preview row is brought up and the loop makes
      // another.
      if (AnyOnBoard()) return;
      Raise();
    }
  }

  void Raise() {
    // Set even when the top row blocks the raise; otherwise Settle would try the same raise
    // forever instead of reaching its game-over test.
    movedUp = true;
    if (AnyInRow(kH - 1)) return;
    // From the top down, each row moves into one already vacated. Going upwards would carry the
    // preview row along to the top.
    for (int y = kH - 2; y >= 0; --y)
      for (int x = 0; x < kW; ++x)
        if (root[x][y]) {
          root[x][y + 1] = root[x][y];
          root[x][y] = 0;
        }
  }

  // The decisions are the generator's own (tested on their own); the placing is modelled here.
  void Generate() {
    // A preview row that hasn't been raised yet is kept, and no numbers are drawn.
    if (AnyInRow(0)) return;
    auto plan = BlocksController_SlidePuzzle::PlanRow(
        zorluk, kW, [this](int a, int b) { return random.Range(a, b); }, [](int) { return 2; });
    auto gaps = plan.gaps;
    // Uses up the first gap at the given position and returns its width, or 0 when none is left.
    auto take = [&](SpaceBlockPosition where) {
      for (auto it = gaps.begin(); it != gaps.end(); ++it)
        if (it->position == where) {
          int w = it->cellCount;
          gaps.erase(it);
          return w;
        }
      return 0;
    };
    // c is the next free column. A leading gap of 1, a 3-wide block, a middle gap of 2 and a
    // 2-wide block put the roots at columns 1 and 6.
    int c = 0;
    for (size_t i = 0; i < plan.blocks.size(); ++i) {
      c += take(SpaceBlockPosition::Basta);
      root[c][0] = plan.blocks[i].first;
      c += plan.blocks[i].first;
      c += take(SpaceBlockPosition::Ortada);
    }
  }

  // Top row first and preview row last, in the notation of Grid, so both compare as text.
  std::vector<std::string> Text() const {
    std::vector<std::string> rows;
    for (int y = kH - 1; y >= 0; --y) {
      std::string row(kW, '.');
      for (int x = 0; x < kW; ++x)
        if (int w = root[x][y]) {
          row[x] = static_cast<char>('0' + w);
          for (int i = 1; i < w; ++i) row[x + i] = '-';
        }
      rows.push_back(row);
    }
    return rows;
  }
};

class CycleModel : public SlidePuzzleFixture, public ::testing::WithParamInterface<uint64_t> {
 public:
  CycleModel() : SlidePuzzleFixture(GetParam()) {}

 protected:
  Model model;

  void Check(const std::string& step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(Grid(11, 0), model.Text());
    EXPECT_EQ(SavedGrid(11, 0), Grid(11, 0));
    EXPECT_EQ(manager->score, model.score);
    EXPECT_EQ(manager->_comboCount, model.combo);
    EXPECT_EQ(manager->Level, model.level);
    EXPECT_EQ(controller->_popedRowCount, model.popped);
    EXPECT_EQ(controller->_zorlukLevel, model.zorluk);
    EXPECT_EQ(manager->bombCoin, model.bomb);
    EXPECT_EQ(game->hammerCoin, model.hammer);
    EXPECT_EQ(manager->_isGameOver, model.gameOver);
    ExpectConsistent();
  }

  // Fills the preview row and 1 to 6 play rows, writing each block to scene and model alike.
  // Blocks may hang over gaps; the first Settle drops them.
  void RandomBoard(std::mt19937& gen) {
    int rows = std::uniform_int_distribution<int>(1, 6)(gen);
    for (int y = 0; y <= rows; ++y) {
      int x = std::uniform_int_distribution<int>(0, 2)(gen);
      int covered = 0;
      while (x < kW) {
        int w = std::min(std::uniform_int_distribution<int>(1, 4)(gen), kW - x);
        if (covered + w >= kW) break;  // a placed row is never full
        if (gen() % 4 != 0) {
          Place(x, y, w);
          model.root[x][y] = w;
          covered += w;
        }
        x += w + static_cast<int>(gen() % 2);
      }
    }
  }
};

TEST_P(CycleModel, SceneAndModelAgreeAfterEveryMove) {
  uint64_t seed = GetParam();
  std::cout << "seed " << seed << "\n";
  SCOPED_TRACE("seed " + std::to_string(seed));
  // Board and moves come from a separate generator, so choosing them takes nothing from the game's
  // own stream.
  std::mt19937 gen(static_cast<uint32_t>(seed));
  model.level = manager->Level = std::uniform_int_distribution<int>(1, 19)(gen);
  model.zorluk = controller->_zorlukLevel = std::uniform_int_distribution<int>(1, 120)(gen);
  model.slided = controller->_slidedBlockCount = std::uniform_int_distribution<int>(0, 12)(gen);
  model.hammer = game->hammerCoin = 3;
  model.bomb = manager->bombCoin = 1;
  manager->bestLevel = 999;  // no "Best Level" message, no panel at a multiple of 25
  RandomBoard(gen);
  // The board as placed settles like one after a raise: falls and pops, then the check.
  model.random = h.engine.random();
  // The model works on a copy of the stream, so running it first leaves the scene's numbers
  // untouched.
  model.Settle();
  controller->_isBlocksReadyForMoving = false;
  controller->StartCoroutine(controller->CheckTheBlocksForDropTheDown());
  ASSERT_TRUE(Settle());
  Check("placed board");

  // Stops at the first disagreement, since slides chosen from a model that no longer matches would
  // mean nothing in the scene.
  for (int move = 0; move < 16 && !HasFailure() && !model.gameOver && model.level < 23; ++move) {
    model.random = h.engine.random();
    // Moves 5 and 11 use the hammer if a coin is left.
    if (move % 6 == 5 && game->hammerCoin > 0) {
      model.Hammer();
      h.Press("hammerButton");
      // The hammer holds the game while it splits.
      ASSERT_TRUE(h.RunUntil([&] { return manager->_isGamePlaying; }, 20));
      ASSERT_TRUE(Settle());
      Check("hammer at move " + std::to_string(move));
      continue;
    }
    struct Option {
      int x, y, to;
    };
    std::vector<Option> options;
    for (int y = 1; y < kH - 1; ++y)
      for (int x = 0; x < kW; ++x) {
        int w = model.root[x][y];
        if (!w) continue;
        // Tests only the leading cell of the block, which stops at the first covered one. To the
        // right that is to + w - 1: a 3-wide block at column 2 moving to 3 needs column 5 free.
        for (int to = x - 1; to >= 0 && !model.Covered(to, y); --to) options.push_back({x, y, to});
        for (int to = x + 1; to + w - 1 < kW && !model.Covered(to + w - 1, y); ++to)
          options.push_back({x, y, to});
      }
    if (options.empty()) break;
    Option o = options[gen() % options.size()];
    model.Slide(o.x, o.y, o.to);
    Slide(o.x, o.y, o.to - o.x);
    ASSERT_TRUE(Settle());
    Check("move " + std::to_string(move) + ": the block at " + std::to_string(o.x) + "," +
          std::to_string(o.y) + " to column " + std::to_string(o.to));
  }
}

// The end of the range is excluded, so the seeds are 1 to 24.
INSTANTIATE_TEST_SUITE_P(SlidePuzzle, CycleModel, ::testing::Range<uint64_t>(1, 25));

}  // namespace
}  // namespace slidepuzzle_test
