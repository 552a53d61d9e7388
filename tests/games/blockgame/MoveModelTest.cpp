// Random boards and drops, played in the scene by dragging and by a plain model of the rules;
// both must agree after every move on every tile and its save, the score, the combo, the coins,
// the lines towards the next level and the level.
#include <array>
#include <iostream>
#include <random>

#include "games/blockgame/BlockGameFixture.h"

namespace blockgame_test {
namespace {

constexpr int kN = 8, kCellPoint = 2, kNone = 99;

// The rules of a move on a plain grid of piece ids (kNone = empty).
struct Model {
  std::array<std::array<int, kN>, kN> grid{};  // [x][y]
  int64_t score = 0;
  int combo = 0, lines = 0, level = 1, rotateCoins = 0, bombCoins = 0;

  bool Empty(int x, int y) const {
    return x >= 0 && x < kN && y >= 0 && y < kN && grid[x][y] == kNone;
  }
  bool FitsIn(const BlockPrefab& piece, int rotation) const {
    const auto& X = piece.X[static_cast<size_t>(rotation)];
    const auto& Y = piece.Y[static_cast<size_t>(rotation)];
    for (int x = 0; x < kN; ++x)
      for (int y = 0; y < kN; ++y) {
        bool fits = !X.empty() && Empty(x, y);
        for (size_t j = 0; j < X.size() && fits; ++j) fits = Empty(x + X[j], y + Y[j]);
        if (fits) return true;
      }
    return false;
  }
  // The fit search of the end-of-move check for one offered piece.
  bool Fits(const BlockPrefab& piece, int rotation) const {
    if (FitsIn(piece, rotation)) return true;
    if (!piece.isBlockRotatable || rotateCoins <= 0) return false;
    for (int r = 0; r < 4; ++r)
      if (FitsIn(piece, r)) return true;
    return false;
  }
  // The end-of-move check once some offered piece fits: every five lines a level, the surplus
  // dropped.
  void LevelUp() {
    if (lines >= 5) lines = 0, level += 1;
  }
  // The drop of `piece` turned to `rotation` (it appeared in `first`) with its anchor at (ax, ay);
  // true when it was placed.
  bool Drop(const BlockPrefab& piece, int first, int rotation, int ax, int ay) {
    const auto& X = piece.X[static_cast<size_t>(rotation)];
    const auto& Y = piece.Y[static_cast<size_t>(rotation)];
    bool fits = Empty(ax, ay);
    for (size_t j = 0; j < X.size(); ++j) fits = fits && Empty(ax + X[j], ay + Y[j]);
    if (!fits) return false;  // back to its slot, nothing changes
    grid[ax][ay] = piece._blockId;
    for (size_t j = 0; j < X.size(); ++j) grid[ax + X[j]][ay + Y[j]] = piece._blockId;
    score += kCellPoint * static_cast<int64_t>(X.size() + 1);
    if (piece.isBlockRotatable && rotation != first) rotateCoins -= 1;

    std::vector<int> rows, columns;
    for (int y = 0; y < kN; ++y) {
      bool full = true;
      for (int x = 0; x < kN; ++x) full = full && grid[x][y] != kNone;
      if (full) rows.push_back(y);
    }
    for (int x = 0; x < kN; ++x) {
      bool full = true;
      for (int y = 0; y < kN; ++y) full = full && grid[x][y] != kNone;
      if (full) columns.push_back(x);
    }
    int cleared = static_cast<int>(rows.size() + columns.size());
    if (cleared == 0) {
      combo = 0;
    } else {
      combo += cleared;
      if (combo >= 5) rotateCoins += 1;
      if (combo >= 7) bombCoins += 1;
      score += BlocksController_BlockGame::LinePuan(combo, level, kCellPoint, cleared);
      for (int y : rows)
        for (int x = 0; x < kN; ++x) grid[x][y] = kNone;
      for (int x : columns)
        for (int y = 0; y < kN; ++y) grid[x][y] = kNone;
      lines += cleared;
    }
    return true;
  }
};

class MoveModel : public BlockGameFixture, public ::testing::WithParamInterface<uint64_t> {
 protected:
  MoveModel() : BlockGameFixture(GetParam()) {}

  std::vector<std::string> Saved() {
    std::vector<std::string> rows;
    for (int y = kN - 1; y >= 0; --y) {
      std::string row;
      for (int x = 0; x < kN; ++x) row += " " + std::to_string(prefs->LoadBoardTile(x, y));
      rows.push_back(row);
    }
    return rows;
  }
  static std::vector<std::string> Text(const Model& m) {
    std::vector<std::string> rows;
    for (int y = kN - 1; y >= 0; --y) {
      std::string row;
      for (int x = 0; x < kN; ++x) row += " " + std::to_string(m.grid[x][y]);
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_P(MoveModel, DragsAgreeWithThePlainRules) {
  uint64_t seed = GetParam();
  std::cout << "seed " << seed << "\n";
  std::mt19937_64 rng(seed);
  auto range = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  const auto& catalogue = controller->_blocksAll;
  int moves = 0, placed = 0, clearing = 0;

  for (int round = 0; round < 5; ++round) {
    // A fresh board of a random density, each filled tile by a random piece.
    Model m;
    EmptyBoard();
    int density = range(30, 80);
    for (int x = 0; x < kN; ++x)
      for (int y = 0; y < kN; ++y) {
        m.grid[x][y] = kNone;
        if (range(0, 99) >= density) continue;
        int entry = range(0, static_cast<int>(catalogue.size()) - 1);
        Fill(x, y, entry);
        m.grid[x][y] = entry + 1;
      }
    m.level = range(1, 8);
    m.combo = range(0, 4);
    m.rotateCoins = 5;
    m.bombCoins = 50;  // the no-fit branch waits for a bomb instead of ending the game
    manager->Level = m.level;
    controller->_comboCount = m.combo;
    controller->_popedBlocksCountForNextLevel = 0;
    game->_rotateButtonCoin = m.rotateCoins;
    manager->bombCoin = m.bombCoins;
    manager->score = m.score = range(0, 5000);

    for (int move = 0; move < 10; ++move, ++moves) {
      std::string where = "seed " + std::to_string(seed) + " round " + std::to_string(round) +
                          " move " + std::to_string(move);
      int index = range(0, static_cast<int>(catalogue.size()) - 1);
      const BlockPrefab& piece = catalogue[static_cast<size_t>(index)];
      int first = piece.isBlockRotatable ? range(0, 3) : 0;
      int rotation = piece.isBlockRotatable && range(0, 2) == 0 ? range(0, 3) : first;
      // An anchor that keeps every cell on the board: often one that completes a line, else
      // one where the piece fits, else any (the piece may lie over filled tiles).
      std::vector<BoardPosition> inside, fitting, completing;
      const auto& X = piece.X[static_cast<size_t>(rotation)];
      const auto& Y = piece.Y[static_cast<size_t>(rotation)];
      for (int x = 0; x < kN; ++x)
        for (int y = 0; y < kN; ++y) {
          bool in = true;
          for (size_t j = 0; j < X.size(); ++j) {
            int tx = x + X[j], ty = y + Y[j];
            in = in && tx >= 0 && tx < kN && ty >= 0 && ty < kN;
          }
          if (!in) continue;
          inside.push_back({x, y});
          Model after = m;
          if (!after.Drop(piece, rotation, rotation, x, y)) continue;
          fitting.push_back({x, y});
          if (after.combo > 0) completing.push_back({x, y});
        }
      int pick = range(0, 9);
      const auto& pool = !completing.empty() && pick < 4 ? completing
                         : !fitting.empty() && pick < 8  ? fitting
                                                         : inside;
      BoardPosition at = pool[static_cast<size_t>(range(0, static_cast<int>(pool.size()) - 1))];
      where += " piece " + std::to_string(index + 1) + " rotation " + std::to_string(first) + "->" +
               std::to_string(rotation) + " at " + std::to_string(at.x) + "," +
               std::to_string(at.y);

      Block* block = Offer(0, index, first);
      if (rotation != first) block->RotateBlock(rotation);
      int64_t before = m.score;
      bool dropped = m.Drop(piece, first, rotation, at.x, at.y);
      placed += dropped;
      clearing += m.score - before > kCellPoint * static_cast<int64_t>(X.size() + 1);
      DropAt(block, at.x, at.y);
      Settle();
      if (dropped) {
        // The slots were refilled by the check: it raised the level only if an offered piece
        // fits.
        bool anyFits = false;
        for (auto* o : h.scene().FindGameObjectsWithTag("Block"))
          if (Block* b = o->GetBehaviour<Block>(); b && !o->IsDestroying())
            anyFits =
                anyFits || m.Fits(catalogue[static_cast<size_t>(b->_blockId - 1)], b->_rotation);
        if (anyFits) m.LevelUp();
      }

      ASSERT_EQ(BoardText().size(), 8u);
      std::vector<std::string> scene;
      for (int y = kN - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < kN; ++x) {
          BoardTile* t = Tile(x, y);
          row += " " + std::to_string(t->isTileEmpty ? kNone : prefs->LoadBoardTile(x, y));
        }
        scene.push_back(row);
      }
      ASSERT_EQ(scene, Text(m)) << where;
      ASSERT_EQ(Saved(), Text(m)) << where;
      ASSERT_EQ(manager->score, m.score) << where;
      ASSERT_EQ(controller->_comboCount, m.combo) << where;
      ASSERT_EQ(game->_rotateButtonCoin, m.rotateCoins) << where;
      ASSERT_EQ(manager->bombCoin, m.bombCoins) << where;
      ASSERT_EQ(controller->_popedBlocksCountForNextLevel, m.lines) << where;
      ASSERT_EQ(manager->Level, m.level) << where;

      // The next move starts with an empty slot row and play on, whatever the check offered.
      ClearSlots();
      for (auto* p : h.scene().FindGameObjectsWithTag("PopUp")) h.scene().Destroy(p);
      ui->levelUpPanel->SetActive(false);
      manager->_isGamePlaying = true;
      manager->_isGameOver = false;
      m.rotateCoins = game->_rotateButtonCoin = std::max(game->_rotateButtonCoin, 1);
    }
  }
  std::cout << moves << " moves, " << placed << " placed, " << clearing << " clearing\n";
  // The fixed seeds are known to place and clear often enough to mean something; a random seed
  // checks the agreement only.
  if (seed == 1 || seed == 2 || seed == 20270102) {
    EXPECT_GT(placed, moves / 4);
    EXPECT_GE(clearing, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MoveModel,
                         ::testing::Values(1u, 2u, 20270102u, std::random_device{}()));

}  // namespace
}  // namespace blockgame_test
