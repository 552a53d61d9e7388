#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "framework/UI_Manager.h"
#include "games/blockstack/BlockBS.h"
#include "games/blockstack/BlocksController_BlockStack.h"
#include "games/blockstack/Board_BlockStack.h"
#include "games/blockstack/Manager_BlockStack.h"
#include "services/ScriptedServices.h"
#include "support/SceneHarness.h"

// The "BlockStack" scene with scripted services, and the moves a player makes in it: stop the
// moving row where its first block is in a given column, or right on its targets.
struct BlockStackFixture {
  testing_support::SceneHarness h;

  explicit BlockStackFixture(uint64_t seed = 1) : h(seed) {}

  Manager& manager() { return *h.Get<Manager>(); }
  Manager_BlockStack& game() { return *h.Get<Manager_BlockStack>(); }
  UI_Manager& ui() { return *h.Get<UI_Manager>(); }
  Board_BlockStack& board() { return *h.Get<Board_BlockStack>(); }
  BlocksController_BlockStack& controller() {
    auto* c = game().blocksController();
    EXPECT_NE(c, nullptr) << "no game is running";
    return *c;
  }
  double Now() { return h.engine.clock().Time(); }

  // Loads the scene and starts a game from the settings panel it opens with.
  void Start() {
    h.Load("BlockStack");
    ASSERT_TRUE(h.RunUntil([&] { return ui().settingsPanel->activeSelf(); }, 2));
    h.Press("Settings_NewGameButton");
    ASSERT_TRUE(h.RunUntil([&] { return RowMoving(); }, 1));
  }

  // A row moves: it is not the row stopped last, which stays in the list during a clear-down.
  bool RowMoving() {
    auto* c = game().blocksController();
    return c && !c->_activeBlocksList.empty() && manager()._isGamePlaying &&
           c->_activeBlocksList.front()->gameObject().Serial() != _stoppedRow;
  }
  int FrontColumn() { return controller()._activeBlocksList.front()->_position.x; }
  int RowSize() { return static_cast<int>(controller()._activeBlocksList.size()); }
  bool OnTargets() {
    for (auto* b : controller()._activeBlocksList)
      if (!(b->_position == b->_targetPosition)) return false;
    return true;
  }

  // Waits until the row's first block is in the column, touches, and waits for the judging.
  void StopAt(int column) {
    ASSERT_TRUE(h.RunUntil([&] { return RowMoving() && FrontColumn() == column; }, 30))
        << "the row never reached column " << column;
    Touch();
  }
  // Stops the row with every block on its target.
  void StopAligned() {
    ASSERT_TRUE(h.RunUntil([&] { return RowMoving() && OnTargets(); }, 30));
    Touch();
  }
  void Touch() {
    int row = game().rowNumber;
    if (RowMoving()) _stoppedRow = controller()._activeBlocksList.front()->gameObject().Serial();
    h.Press("TouchButton");
    ASSERT_TRUE(
        h.RunUntil([&] { return game().rowNumber != row || !manager()._isGamePlaying; }, 5));
  }
  // Stacks aligned rows until the row number reaches the given one and its row moves.
  void PlayAlignedTo(int rowNumber) {
    while (game().rowNumber < rowNumber) {
      StopAligned();
      if (::testing::Test::HasFatalFailure()) return;
    }
    ASSERT_TRUE(h.RunUntil([&] { return RowMoving(); }, 10));
  }

  // Stops the row where none of its blocks is over the stack.
  void StopMissingEverything() {
    int lo = 99, hi = -1;
    for (auto* b : controller()._activeBlocksList)
      lo = std::min(lo, b->_targetPosition.x), hi = std::max(hi, b->_targetPosition.x);
    StopAt(lo >= RowSize() ? 0 : hi + 1);
  }
  // From the start of a game: stacks aligned rows, then misses with the row of that number.
  void FailAt(int rowNumber) {
    StopAt(0);  // the stack stands in columns 0 to 3, so a row in 4 to 7 misses it
    PlayAlignedTo(rowNumber);
    StopMissingEverything();
    ASSERT_FALSE(manager()._isGamePlaying);
  }
  bool SliderOffered() {
    return ui()._gameOverPanelXSliderli->activeSelf() &&
           ui()._gameOverPanelXSliderliRewardedAdFoundGroup->activeSelf();
  }
  void WaitForGameOverPanel() {
    ASSERT_TRUE(h.RunUntil([&] { return ui()._gameOverPanelXSliderli->activeSelf(); }, 3));
  }

  // The cells of the blocks on the board, as "x,y" in board order (row by row from the bottom).
  std::vector<std::string> Cells(const std::vector<BlockBS*>& blocks) {
    std::vector<std::pair<int, int>> cells;
    for (auto* b : blocks) cells.push_back({b->_position.y, b->_position.x});
    std::sort(cells.begin(), cells.end());
    std::vector<std::string> out;
    for (auto [y, x] : cells) out.push_back(std::to_string(x) + "," + std::to_string(y));
    return out;
  }
  std::vector<std::string> ActiveCells() { return Cells(controller()._activeBlocksList); }
  // The cells the moving row was created in (it leaves them at once).
  std::vector<std::string> RowCells() {
    std::vector<std::string> out;
    for (auto* b : controller()._activeBlocksList)
      out.push_back(std::to_string(b->_targetPosition.x) + "," +
                    std::to_string(b->_targetPosition.y));
    return out;
  }
  int LabelNumber(int row, int side) {
    return std::stoi(TextOf(board().rowTexts[static_cast<size_t>(row)][side]));
  }
  // The first block of the row stopped last.
  uint64_t _stoppedRow = 0;

  static std::string TextOf(engine::GameObject* o) {
    for (auto* c = o; c;) {
      if (c->text) return c->text->text;
      c = c->Children().empty() ? nullptr : c->Children().front();
    }
    return "";
  }
};
