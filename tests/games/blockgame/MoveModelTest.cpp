// Random boards and drops, played in the scene by dragging and through the game's rules; both
// must agree after every move on every tile and its save, the offered pieces, the score, the
// combo, the coins, the lines towards the next level, the level and the draws taken.
#include <array>
#include <iostream>
#include <random>

#include "games/blockgame/BlockGameFixture.h"
#include "games/blockgame/rules/Rules.h"

namespace blockgame_test {
namespace {

namespace r = blockgame::rules;
constexpr int kN = 8, kNone = 99;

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
  static std::vector<std::string> Text(const r::State& m) {
    std::vector<std::string> rows;
    for (int y = kN - 1; y >= 0; --y) {
      std::string row;
      for (int x = 0; x < kN; ++x) row += " " + std::to_string(m.tiles[x][y]);
      rows.push_back(row);
    }
    return rows;
  }
  // The pieces the scene offers, by slot.
  std::array<r::Slot, r::kSlots> Slots() {
    std::array<r::Slot, r::kSlots> slots{};
    for (auto* o : h.scene().FindGameObjectsWithTag("Block"))
      if (Block* b = o->GetBehaviour<Block>(); b && !o->IsDestroying())
        slots[static_cast<size_t>(b->_spawnPoint)] = {b->_blockId, b->_rotationIlkDeger};
    return slots;
  }
};

TEST_P(MoveModel, DragsAgreeWithTheRules) {
  uint64_t seed = GetParam();
  std::cout << "seed " << seed << "\n";
  std::mt19937_64 rng(seed);
  auto range = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  const auto& catalogue = controller->_blocksAll;
  int moves = 0, placed = 0, clearing = 0;

  for (int round = 0; round < 5; ++round) {
    // A fresh board of a random density, each filled tile by a random piece.
    r::State m;
    EmptyBoard();
    int density = range(30, 80);
    for (int x = 0; x < kN; ++x)
      for (int y = 0; y < kN; ++y) {
        m.tiles[x][y] = kNone;
        if (range(0, 99) >= density) continue;
        int entry = range(0, static_cast<int>(catalogue.size()) - 1);
        Fill(x, y, entry);
        m.tiles[x][y] = entry + 1;
      }
    m.level = range(1, 8);
    m.combo = range(0, 4);
    m.rotateCoins = 5;
    m.bombCoins = 50;  // the no-fit branch waits for a bomb instead of ending the game
    manager->Level = m.level;
    controller->CreateBlocksSelectedList(m.level);
    m.blocksLevelIndex = controller->_blocksLevelIndex;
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
      m.slots = {r::Slot{index + 1, first}, r::Slot{}, r::Slot{}};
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
          r::State after = m;
          r::Move trial{r::MoveKind::Place, 0, x, y, rotation};
          if (!r::Legal(after, trial, nullptr)) continue;
          std::vector<r::Step> steps;
          r::Apply(after, trial, steps);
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
      // The rules draw from where the scene's source stands now.
      m.random = h.engine.random();
      m.blockSelector = controller->_blockSelector;
      r::Move played{r::MoveKind::Place, 0, at.x, at.y, rotation};
      bool dropped = r::Legal(m, played, nullptr);
      int64_t before = m.score;
      std::vector<r::Step> steps;
      r::Apply(m, played, steps);
      placed += dropped;
      clearing += m.score - before > r::kCellPoint * static_cast<int64_t>(X.size() + 1);
      DropAt(block, at.x, at.y);
      Settle();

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
      ASSERT_EQ(Slots(), m.slots) << where;
      ASSERT_EQ(h.engine.random().Draws(), m.random.Draws()) << where;

      // The next move starts with an empty slot row and play on, whatever the check offered.
      ClearSlots();
      for (auto* p : h.scene().FindGameObjectsWithTag("PopUp")) h.scene().Destroy(p);
      ui->levelUpPanel->SetActive(false);
      manager->_isGamePlaying = true;
      manager->_isGameOver = false;
      m.rotateCoins = game->_rotateButtonCoin = std::max(game->_rotateButtonCoin, 1);
      m.over = m.waitingForBomb = false;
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
