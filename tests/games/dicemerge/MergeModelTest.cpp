// Random boards and drops, resolved by the scene and through the game's rules; both must agree
// on every cell, the score, the level, the combo, the highest merge, the next offer and the draws
// taken, and the scene's grid, objects and saves must agree with each other after every drop.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <random>

#include "games/dicemerge/DiceMergeFixture.h"
#include "games/dicemerge/rules/Rules.h"

namespace dicemerge_test {
namespace {

namespace r = dicemerge::rules;
constexpr int kN = 7, kW = 5, kH = 5, kNone = 99, kBomb = 11;

// The turns that put a pair's second die at `second` beside its first at `first`.
int TurnsFor(BoardPosition first, BoardPosition second) {
  int dx = second.x - first.x, dy = second.y - first.y;
  if (dx == 1) return 0;
  if (dy == -1) return 1;
  if (dx == -1) return 2;
  return 3;
}

class MergeModel : public DiceMergeFixture, public ::testing::WithParamInterface<uint64_t> {
 public:
  MergeModel() : DiceMergeFixture(GetParam()) {}

 protected:
  r::State model = [] {
    r::State s;
    for (auto& column : s.cells) column.fill(kNone);
    return s;
  }();

  std::vector<std::string> ModelGrid() const {
    std::vector<std::string> rows;
    for (int y = kH - 1; y >= 0; --y) {
      std::string row;
      for (int x = 0; x < kW; ++x) row += (x ? " " : "") + CellText(model.cells[x][y]);
      rows.push_back(row);
    }
    return rows;
  }

  // A die of a random value in about half the cells, never three equal dice connected.
  void RandomBoard(std::mt19937& gen) {
    for (int x = 0; x < kW; ++x)
      for (int y = 0; y < kH; ++y) {
        if (gen() % 2) continue;
        for (int tries = 0; tries < 10; ++tries) {
          int v = std::uniform_int_distribution<int>(1, kN)(gen);
          model.cells[x][y] = v;
          if (!HasGroup()) break;
          model.cells[x][y] = kNone;
        }
      }
    for (int x = 0; x < kW; ++x)
      for (int y = 0; y < kH; ++y)
        if (model.cells[x][y] != kNone) Place(x, y, model.cells[x][y]);
  }

  // Some connected group of three or more equal dice on the model's board.
  bool HasGroup() const {
    std::array<std::array<bool, kH>, kW> seen{};
    for (int x = 0; x < kW; ++x)
      for (int y = 0; y < kH; ++y) {
        int v = model.At(x, y);
        if (v == kNone || seen[x][y]) continue;
        int size = 0;
        std::vector<std::pair<int, int>> todo{{x, y}};
        seen[x][y] = true;
        while (!todo.empty()) {
          auto [cx, cy] = todo.back();
          todo.pop_back();
          ++size;
          for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            int nx = cx + dx, ny = cy + dy;
            if (model.At(nx, ny) != v || seen[nx][ny]) continue;
            seen[nx][ny] = true;
            todo.push_back({nx, ny});
          }
        }
        if (size >= 3) return true;
      }
    return false;
  }

  std::vector<BoardPosition> EmptyCells() const {
    std::vector<BoardPosition> cells;
    for (int x = 0; x < kW; ++x)
      for (int y = 0; y < kH; ++y)
        if (model.cells[x][y] == kNone) cells.push_back({x, y});
    return cells;
  }
};

TEST_P(MergeModel, SceneAndRulesAgreeAfterEveryDrop) {
  uint64_t seed = GetParam();
  std::cout << "seed " << seed << "\n";
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 gen(static_cast<uint32_t>(seed));
  model.level = manager->Level = std::uniform_int_distribution<int>(1, 60)(gen);
  RandomBoard(gen);

  for (int drop = 0; drop < 30 && !HasFailure(); ++drop) {
    std::vector<BoardPosition> empty = EmptyCells();
    if (empty.empty()) break;
    std::vector<std::pair<BoardPosition, int>> dice;
    BoardPosition first = empty[gen() % empty.size()];
    int kind = static_cast<int>(gen() % 10);
    if (kind == 0) {
      dice = {{first, kBomb}};
    } else {
      dice = {{first, std::uniform_int_distribution<int>(1, kN)(gen)}};
      // A pair: a second die on an empty neighbour, of another value.
      std::vector<BoardPosition> beside;
      for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        BoardPosition c{first.x + dx, first.y + dy};
        if (model.At(c.x, c.y) == kNone && c.x >= 0 && c.y >= 0 && c.x < kW && c.y < kH)
          beside.push_back(c);
      }
      if (kind >= 5 && !beside.empty()) {
        int second;
        do second = std::uniform_int_distribution<int>(1, kN)(gen);
        while (second == dice[0].second);
        dice.push_back({beside[gen() % beside.size()], second});
      }
    }
    std::string what = "drop " + std::to_string(drop) + ":";
    for (auto [c, v] : dice)
      what += " " + CellText(v) + " at " + std::to_string(c.x) + "," + std::to_string(c.y);
    SCOPED_TRACE(what);
    // The offer shows these dice; the rules draw from where the scene's source stands then.
    std::vector<int> values;
    for (auto [c, v] : dice) values.push_back(v);
    SpawnController_DiceMerge* spawner = Offer(values);
    model.offer = {static_cast<int>(dice.size()),
                   {dice[0].second, dice.size() == 2 ? dice[1].second : kNone}};
    model.random = h.engine.random();
    model.droppedItemCount = manager->_droppedItemCount;
    model.bombCoins = manager->bombCoin;
    model.giftTaken = manager->isGet_gift_BombChance;
    r::Move move{r::MoveKind::Drop, dice[0].first.x, dice[0].first.y,
                 dice.size() == 2 ? TurnsFor(dice[0].first, dice[1].first) : 0};
    std::string why;
    ASSERT_TRUE(r::Legal(model, move, &why)) << why;
    std::vector<r::Step> steps;
    r::Apply(model, move, steps);
    ASSERT_TRUE(spawner->DropAt(move));
    RunUntilOffer();
    EXPECT_EQ(Grid(), ModelGrid());
    EXPECT_EQ(SavedGrid(), Grid());
    EXPECT_EQ(manager->score, model.score);
    EXPECT_EQ(manager->Level, model.level);
    EXPECT_EQ(manager->_comboCount, model.combo);
    EXPECT_EQ(game->_maxMergedDiceNumber, model.maxMerged);
    std::array<int, 2> offered{kNone, kNone};
    if (auto* spawner = Spawner())
      for (size_t i = 0; i < spawner->_spawnedDices.size() && i < 2; ++i)
        offered[i] = spawner->_spawnedDices[i]->_value;
    EXPECT_EQ(offered, model.offer.values);
    EXPECT_EQ(h.engine.random().Draws(), model.random.Draws());
    EXPECT_FALSE(HasGroup()) << "a group of three was left";
    int live = 0;
    for (auto* o : h.scene().FindGameObjectsWithTag("Dice")) live += !o->IsDestroying();
    EXPECT_EQ(live, kW * kH - static_cast<int>(EmptyCells().size()));
  }
}

INSTANTIATE_TEST_SUITE_P(DiceMerge, MergeModel, ::testing::Range<uint64_t>(1, 41));

}  // namespace
}  // namespace dicemerge_test
