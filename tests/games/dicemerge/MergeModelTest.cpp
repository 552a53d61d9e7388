// Random boards and drops, resolved by the scene and by a plain model of the merge rules; both
// must agree on every cell, the score, the level and the highest merge, and the scene's grid,
// objects and saves must agree with each other after every drop.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <random>

#include "games/dicemerge/DiceMergeFixture.h"

namespace dicemerge_test {
namespace {

constexpr int kN = 7, kW = 5, kH = 5, kNone = 99, kBomb = 11;

// The rules on a plain grid. Each die has an id so that the list of dice still to be examined
// can tell a die from another one of the same value in the same cell later.
class Model {
 public:
  struct Cell {
    int value = kNone;
    int id = 0;
  };
  std::array<std::array<Cell, kH>, kW> grid;
  int64_t score = 0;
  int level = 1;
  int combo = 0;
  int maxMerged = 1;
  // A top-value blast happened while other dice were still to be examined: the scene runs that
  // blast beside the chain, frame by frame, which this model does not follow.
  bool blastBesideChain = false;

  int Value(int x, int y) const {
    return x < 0 || y < 0 || x >= kW || y >= kH ? kNone : grid[x][y].value;
  }
  void Put(int x, int y, int value) { grid[x][y] = {value, ++_ids}; }

  void Drop(const std::vector<std::pair<BoardPosition, int>>& dice) {
    combo = 0;
    std::vector<Die> dropped;
    for (auto [c, v] : dice) {
      Put(c.x, c.y, v);
      dropped.push_back({c.x, c.y, grid[c.x][c.y].id});
      if (v != kBomb) score += v;
    }
    if (dice.size() == 1 && dice[0].second == kBomb) {
      Blast(dice[0].first.x, dice[0].first.y);
      return;
    }
    Chain(dropped);
  }

 private:
  struct Die {
    int x, y, id;
  };
  int _ids = 0;

  bool Alive(const Die& d) const { return grid[d.x][d.y].id == d.id; }

  void Blast(int x, int y) {
    for (int xx = std::max(0, x - 1); xx <= std::min(kW - 1, x + 1); ++xx)
      for (int yy = std::max(0, y - 1); yy <= std::min(kH - 1, y + 1); ++yy) grid[xx][yy] = {};
  }

  void Fill(int x, int y, int value, std::vector<Die>& group) const {
    const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (auto& a : around) {
      if (Value(a[0], a[1]) != value) continue;
      const Cell& c = grid[a[0]][a[1]];
      if (std::any_of(group.begin(), group.end(), [&](const Die& d) { return d.id == c.id; }))
        continue;
      group.push_back({a[0], a[1], c.id});
      Fill(a[0], a[1], value, group);
    }
  }

  // Dice of value + 1 next to the die, each counted once: the sides, and each corner either
  // through its side neighbour or through the neighbour above or below.
  int Upper(const Die& d, int value) const {
    auto up = [&](int dx, int dy) { return Value(d.x + dx, d.y + dy) == value + 1; };
    bool corner[3][3] = {};
    int count = 0;
    for (int dx : {-1, 1}) {
      if (!up(dx, 0)) continue;
      ++count;
      for (int dy : {1, -1})
        if (up(dx, dy)) ++count, corner[dx + 1][dy + 1] = true;
    }
    for (int dy : {1, -1}) {
      if (!up(0, dy)) continue;
      ++count;
      for (int dx : {-1, 1})
        if (!corner[dx + 1][dy + 1] && up(dx, dy)) ++count;
    }
    return count;
  }

  void Chain(std::vector<Die> dropped) {
    for (;;) {
      std::erase_if(dropped, [&](const Die& d) { return !Alive(d); });
      if (dropped.size() == 2 &&
          grid[dropped[1].x][dropped[1].y].value < grid[dropped[0].x][dropped[0].y].value)
        std::swap(dropped[0], dropped[1]);
      std::vector<Die> group;
      size_t at = 0;
      for (; at < dropped.size(); ++at) {
        group = {dropped[at]};
        Fill(dropped[at].x, dropped[at].y, grid[dropped[at].x][dropped[at].y].value, group);
        if (group.size() > 2) break;
      }
      if (at == dropped.size()) return;
      dropped.erase(dropped.begin() + static_cast<long>(at));
      int value = grid[group[0].x][group[0].y].value;
      int n = static_cast<int>(group.size());
      size_t target = 0;
      if (value < kN) {
        int best = 0;
        for (size_t i = 0; i < group.size(); ++i) {
          int count = Upper(group[i], value);
          if (count > best) best = count, target = i;
        }
      }
      Die t = group[target];
      ++combo;
      for (size_t i = 0; i < group.size(); ++i)
        if (i != target) grid[group[i].x][group[i].y] = {}, score += value * level;
      maxMerged = std::max(maxMerged, value + 1);
      if (value < kN) {
        Put(t.x, t.y, value + 1);
        score += value * level;
        dropped.push_back({t.x, t.y, grid[t.x][t.y].id});
        continue;
      }
      ++level;
      if (!dropped.empty()) blastBesideChain = true;
      Blast(t.x, t.y);
      score += level * n * 100;
    }
  }
};

class MergeModel : public DiceMergeFixture, public ::testing::WithParamInterface<uint64_t> {
 public:
  MergeModel() : DiceMergeFixture(GetParam()) {}

 protected:
  Model model;

  std::vector<std::string> ModelGrid() const {
    std::vector<std::string> rows;
    for (int y = kH - 1; y >= 0; --y) {
      std::string row;
      for (int x = 0; x < kW; ++x) row += (x ? " " : "") + CellText(model.grid[x][y].value);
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
          model.Put(x, y, v);
          if (!HasGroup()) break;
          model.grid[x][y] = {};
        }
      }
    for (int x = 0; x < kW; ++x)
      for (int y = 0; y < kH; ++y)
        if (model.grid[x][y].value != kNone) Place(x, y, model.grid[x][y].value);
  }

  // Some connected group of three or more equal dice on the model's board.
  bool HasGroup() const {
    std::array<std::array<bool, kH>, kW> seen{};
    for (int x = 0; x < kW; ++x)
      for (int y = 0; y < kH; ++y) {
        int v = model.Value(x, y);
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
            if (model.Value(nx, ny) != v || seen[nx][ny]) continue;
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
        if (model.grid[x][y].value == kNone) cells.push_back({x, y});
    return cells;
  }
};

TEST_P(MergeModel, SceneAndModelAgreeAfterEveryDrop) {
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
        if (model.Value(c.x, c.y) == kNone && c.x >= 0 && c.y >= 0 && c.x < kW && c.y < kH)
          beside.push_back(c);
      }
      if (kind >= 5 && !beside.empty()) {
        int second;
        do second = std::uniform_int_distribution<int>(1, kN)(gen);
        while (second == dice[0].second);
        dice.push_back({beside[gen() % beside.size()], second});
        Model trial = model;
        trial.Drop(dice);
        if (trial.blastBesideChain) dice.pop_back();
      }
    }
    std::string what = "drop " + std::to_string(drop) + ":";
    for (auto [c, v] : dice)
      what += " " + CellText(v) + " at " + std::to_string(c.x) + "," + std::to_string(c.y);
    SCOPED_TRACE(what);
    model.Drop(dice);
    Drop(dice);
    EXPECT_EQ(Grid(), ModelGrid());
    EXPECT_EQ(SavedGrid(), Grid());
    EXPECT_EQ(manager->score, model.score);
    EXPECT_EQ(manager->Level, model.level);
    EXPECT_EQ(manager->_comboCount, model.combo);
    EXPECT_EQ(game->_maxMergedDiceNumber, model.maxMerged);
    EXPECT_FALSE(HasGroup()) << "a group of three was left";
    int live = 0;
    for (auto* o : h.scene().FindGameObjectsWithTag("Dice")) live += !o->IsDestroying();
    EXPECT_EQ(live, kW * kH - static_cast<int>(EmptyCells().size()));
  }
}

INSTANTIATE_TEST_SUITE_P(DiceMerge, MergeModel, ::testing::Range<uint64_t>(1, 41));

}  // namespace
}  // namespace dicemerge_test
