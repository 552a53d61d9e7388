#pragma once

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/UI_Manager.h"
#include "games/slidepuzzle/BlockSP.h"
#include "games/slidepuzzle/BlocksController_SlidePuzzle.h"
#include "games/slidepuzzle/Board_SlidePuzzle.h"
#include "games/slidepuzzle/Manager_SlidePuzzle.h"
#include "scenario/GameCatalogue.h"
#include "scenes/SlidePuzzleScene.h"
#include "support/SceneHarness.h"

namespace slidepuzzle_test {

// The SlidePuzzle scene, with boards written as text: one string per row, the top row first,
// one character per column. A digit is the root (leftmost) cell of a block of that width, "-" a
// further cell of the block to its left, "." an empty cell: "3--.2-1." is a 3-block at column 0,
// a 2-block at column 4 and a single cell at column 6.
class SlidePuzzleFixture : public ::testing::Test {
 protected:
  explicit SlidePuzzleFixture(uint64_t seed = 1, bool gameFlow = false)
      : h(seed), _gameFlow(gameFlow) {}

  testing_support::SceneHarness h;
  Manager* manager = nullptr;
  Manager_SlidePuzzle* game = nullptr;
  BlocksController_SlidePuzzle* controller = nullptr;
  Board_SlidePuzzle* board = nullptr;
  PlayerPrefsManager* prefs = nullptr;
  UI_Manager* ui = nullptr;

  void SetUp() override {
    bool flow = _gameFlow;
    h.Register("SlidePuzzle", [flow](engine::Scene& s) {
      scenes::SlidePuzzleSceneOptions options;
      options.gameFlow = flow;
      scenes::BuildSlidePuzzleScene(s, catalogue::Entry("slidepuzzle"), options);
    });
    BeforeLoad();
    h.Load("SlidePuzzle");
    Find();
    if (!flow) Bare();
  }
  virtual void BeforeLoad() {}

  void Find() {
    manager = h.Get<Manager>();
    game = h.Get<Manager_SlidePuzzle>();
    controller = h.Get<BlocksController_SlidePuzzle>();
    board = h.Get<Board_SlidePuzzle>();
    prefs = h.Get<PlayerPrefsManager>();
    ui = h.Get<UI_Manager>();
  }

  // A running game on an empty board at level 1, as if a cycle had just ended.
  void Bare() {
    manager->Level = 1;
    manager->_isGamePlaying = true;
    manager->_isGameOver = false;
    h.HideIdlePrompt();
    // No best score is beaten here, so no "Best Score" message pops up over the combo pop-ups.
    manager->bestScore = std::numeric_limits<int64_t>::max();
    controller->ResetAllElements();
    controller->_isBlocksMovedUp = true;
    controller->_isBlocksReadyForMoving = true;
  }

  // A block of `width` cells rooted at (x, y), in the grids and the save as a loaded game has it.
  BlockSP* Place(int x, int y, int width, int kind = 0) {
    const auto* list = game->TemplatesOfWidth(width);
    BlockTemplateSP tpl = (*list)[static_cast<size_t>(kind)];
    tpl._blockIndex = kind;
    BlockSP* block = controller->CreateBlock(tpl, x, y);
    block->SetFullHeight(y >= 1);
    block->SetTouchable(y >= 1);
    if (y >= 1)
      for (int i = 0; i < width; ++i) controller->SetCell(x + i, y, true);
    prefs->SaveBlockSP({x, y}, width, kind);
    return block;
  }

  // Rows given top first; the last string is row `bottomRow`.
  void PlaceRows(const std::vector<std::string>& rows, int bottomRow = 1) {
    int y = bottomRow + static_cast<int>(rows.size()) - 1;
    for (const std::string& row : rows) {
      for (int x = 0; x < static_cast<int>(row.size()); ++x)
        if (row[x] >= '1' && row[x] <= '4') Place(x, y, row[x] - '0');
      --y;
    }
  }

  static std::string RowText(const std::vector<int>& widthsAtRoot) {
    std::string row(widthsAtRoot.size(), '.');
    for (size_t x = 0; x < widthsAtRoot.size(); ++x) {
      int w = widthsAtRoot[x];
      if (w < 1) continue;
      row[x] = static_cast<char>('0' + w);
      for (int i = 1; i < w && x + i < row.size(); ++i) row[x + i] = '-';
    }
    return row;
  }

  // Rows `top` down to `bottom` of _boardBlocks, in the fixture's notation.
  std::vector<std::string> Grid(int top = 10, int bottom = 1) const {
    std::vector<std::string> rows;
    for (int y = top; y >= bottom; --y) {
      std::vector<int> widths(board->width, 0);
      for (int x = 0; x < board->width; ++x)
        if (BlockSP* b = controller->BlockAt(x, y)) widths[x] = b->_cellCount;
      rows.push_back(RowText(widths));
    }
    return rows;
  }
  // The same rows as the save store holds them.
  std::vector<std::string> SavedGrid(int top = 10, int bottom = 1) const {
    std::vector<std::string> rows;
    for (int y = top; y >= bottom; --y) {
      std::vector<int> widths(board->width, 0);
      for (int x = 0; x < board->width; ++x) {
        int w = prefs->LoadBlockSP({x, y}).x;
        widths[x] = w == 99 ? 0 : w;
      }
      rows.push_back(RowText(widths));
    }
    return rows;
  }

  // What must hold between moves: the grids agree with the blocks in the scene, no two blocks
  // share a cell, the row-0 flags are clear, and (settled) every block stands on its tile.
  void ExpectConsistent(bool settled = true) {
    std::set<BlockSP*> inGrid;
    std::vector<std::vector<bool>> covered(board->width, std::vector<bool>(board->height, false));
    for (int x = 0; x < board->width; ++x)
      for (int y = 0; y < board->height; ++y) {
        BlockSP* b = controller->BlockAt(x, y);
        if (!b) continue;
        inGrid.insert(b);
        EXPECT_EQ(b->position, (BoardPosition{x, y})) << b->gameObject().name;
        EXPECT_FALSE(b->gameObject().IsDestroying()) << "a removed block is still in the grid";
        for (int i = 0; i < b->_cellCount; ++i) {
          ASSERT_LT(x + i, board->width) << "a block leaves the board at row " << y;
          EXPECT_FALSE(covered[x + i][y]) << "two blocks cover cell " << x + i << "," << y;
          covered[x + i][y] = true;
        }
        if (settled) {
          engine::Vec2 at = b->gameObject().WorldPosition(), tile = board->TileWorld(x, y);
          EXPECT_NEAR(at.x, tile.x, 1e-3) << "block at " << x << "," << y;
          EXPECT_NEAR(at.y, tile.y, 1e-3) << "block at " << x << "," << y;
        }
      }
    for (int x = 0; x < board->width; ++x)
      for (int y = 0; y < board->height; ++y)
        EXPECT_EQ(controller->CellAt(x, y), y >= 1 && covered[x][y])
            << "flag of cell " << x << "," << y;
    for (BlockSP* b : h.scene().FindObjectsOfType<BlockSP>()) {
      if (b->gameObject().IsDestroying()) continue;
      EXPECT_TRUE(inGrid.count(b)) << b->gameObject().name << " at " << b->position.x << ","
                                   << b->position.y << " is not in the grid";
    }
  }

  int LogCount(const std::string& line) {
    int count = 0;
    for (const auto& l : h.engine.log().Lines()) count += l == line;
    return count;
  }
  int Moves() { return LogCount("Blok sağa / sola kaydırıldı..."); }

  // Runs frames until the board accepts a move again or the game is over.
  bool Settle(double maxSeconds = 60) {
    bool ok = h.RunUntil(
        [&] {
          // The hammer holds the game (not playing) while its routine runs.
          bool running = h.engine.scheduler().RoutineCountOf(controller) > 0;
          return (controller->_isBlocksReadyForMoving && controller->_movingBlockCount == 0) ||
                 manager->_isGameOver || (!manager->_isGamePlaying && !running);
        },
        maxSeconds);
    h.Frames(1);  // removed blocks leave at the end of the frame
    return ok;
  }

  // Holds the block at (x, y) and drags it by `cells` cells in small finger steps, watching it
  // as a player does: each step snaps the block a cell ahead of the finger, so the finger stops
  // once the block stands in its target column.
  void Slide(int x, int y, int cells) {
    BlockSP* block = controller->BlockAt(x, y);
    ASSERT_TRUE(block) << "no block at " << x << "," << y;
    engine::Vec2 finger = BlockCentre(x, y);
    float step = cells < 0 ? -0.03f : 0.03f;
    h.driver.Down(finger);
    for (int i = 0; i < 40 * (std::abs(cells) + 1) && block->position.x != x + cells; ++i) {
      finger.x += step;
      h.driver.Move(finger);
    }
    h.driver.Up();
  }
  engine::Vec2 BlockCentre(int x, int y) const {
    BlockSP* b = controller->BlockAt(x, y);
    engine::Vec2 root = board->TileWorld(x, y);
    return b ? root + engine::Vec2{(b->_cellCount - 1) * 0.29f, 0} : root;
  }

 private:
  bool _gameFlow;
};

}  // namespace slidepuzzle_test
