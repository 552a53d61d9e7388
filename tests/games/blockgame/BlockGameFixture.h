#pragma once

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "framework/AudioManager.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "games/blockgame/Block.h"
#include "games/blockgame/BlockCell.h"
#include "games/blockgame/BlocksController_BlockGame.h"
#include "games/blockgame/BoardTile.h"
#include "games/blockgame/Board_BlockGame.h"
#include "games/blockgame/Manager_BlockGame.h"
#include "games/blockgame/SpawnedBlocksController.h"
#include "scenario/GameCatalogue.h"
#include "scenes/BlockGameScene.h"
#include "support/SceneHarness.h"

namespace blockgame_test {

// The BlockGame scene as a bare board (no game flow), with boards written as text: one string per
// row, the top row (y = 7) first, tiles separated by spaces; "." is an empty tile, "x" a tile
// filled by catalogue entry 0.
class BlockGameFixture : public ::testing::Test {
 protected:
  explicit BlockGameFixture(uint64_t seed = 1, bool gameFlow = false)
      : h(seed), _gameFlow(gameFlow) {}

  testing_support::SceneHarness h;
  Manager* manager = nullptr;
  Manager_BlockGame* game = nullptr;
  BlocksController_BlockGame* controller = nullptr;
  Board_BlockGame* board = nullptr;
  SpawnedBlocksController* drag = nullptr;
  PlayerPrefsManager* prefs = nullptr;
  Themes* themes = nullptr;
  UI_Manager* ui = nullptr;

  void SetUp() override {
    bool flow = _gameFlow;
    h.Register("BlockGame", [flow](engine::Scene& s) {
      scenes::BlockGameSceneOptions options;
      options.gameFlow = flow;
      scenes::BuildBlockGameSceneWith(s, catalogue::Entry("blockgame"), options);
    });
    h.Load("BlockGame");
    Find();
    if (flow) return;
    manager->Level = 1;
    manager->_isGamePlaying = true;
    manager->_isGameOver = false;
    h.HideIdlePrompt();
    // No best score is beaten here, so no "Best Score" message takes the pop-up's place.
    manager->bestScore = std::numeric_limits<int64_t>::max();
    h.Get<AudioManager>()->isSoundOn = true;
    h.Get<AudioManager>()->isVibrationOn = true;
  }

  void Find() {
    manager = h.Get<Manager>();
    game = h.Get<Manager_BlockGame>();
    controller = h.Get<BlocksController_BlockGame>();
    board = h.Get<Board_BlockGame>();
    drag = h.Get<SpawnedBlocksController>();
    prefs = h.Get<PlayerPrefsManager>();
    themes = h.Get<Themes>();
    ui = h.Get<UI_Manager>();
  }

  BoardTile* Tile(int x, int y) { return board->Tile(x, y); }

  void Fill(int x, int y, int entry = 0) {
    BoardTile* t = Tile(x, y);
    const BlockPrefab& p = controller->_blocksAll[static_cast<size_t>(entry)];
    t->isTileEmpty = false;
    t->SetColor(engine::Color::White());
    t->_blockSprite = p._blockSprite;
    t->SetSprite(p._blockSprite);
    t->_popEffectPrefab = p._popEffectPrefab;
    prefs->SaveBoardTile(x, y, p._blockId);
  }

  void EmptyBoard() {
    for (int x = 0; x < board->width; ++x)
      for (int y = 0; y < board->height; ++y) {
        BoardTile* t = Tile(x, y);
        t->isTileEmpty = true;
        t->SetColor(themes->colorBoardTile);
        t->SetSprite(board->_boardTileSprite);
        prefs->SaveBoardTile(x, y, 99);
      }
  }

  // Rows top first; a board of fewer rows fills the lowest rows (the others are left as they are).
  void SetBoard(const std::vector<std::string>& rows) {
    int y = static_cast<int>(rows.size()) - 1;
    for (const std::string& row : rows) {
      std::istringstream cells(row);
      std::string cell;
      for (int x = 0; cells >> cell; ++x)
        if (cell != ".") Fill(x, y);
      --y;
    }
  }

  std::vector<std::string> BoardText() {
    std::vector<std::string> rows;
    for (int y = board->height - 1; y >= 0; --y) {
      std::string row;
      for (int x = 0; x < board->width; ++x)
        row += std::string(x ? " " : "") + (Tile(x, y)->isTileEmpty ? "." : "x");
      rows.push_back(row);
    }
    return rows;
  }

  std::vector<std::string> SavedBoardText() {
    std::vector<std::string> rows;
    for (int y = board->height - 1; y >= 0; --y) {
      std::string row;
      for (int x = 0; x < board->width; ++x)
        row += std::string(x ? " " : "") + (prefs->LoadBoardTile(x, y) == 99 ? "." : "x");
      rows.push_back(row);
    }
    return rows;
  }

  // Catalogue entry `index` in `slot`, in rotation `rotation` once its first frame has run.
  Block* Offer(int slot, int index, int rotation = 0) {
    Block* block = controller->CreateBlockInSlot(index, slot);
    h.Frames(1);
    block->_rotationIlkDeger = rotation;
    block->RotateBlock(rotation);
    return block;
  }

  void ClearSlots() {
    for (auto* object : h.scene().FindGameObjectsWithTag("Block")) h.scene().Destroy(object);
    h.Frames(1);
  }

  // The pointer position that carries the piece so that its anchor cell (the first) lies over
  // tile (x, y) once the carry settles.
  engine::Vec2 PointerForAnchor(Block* block, int x, int y) {
    BlockCell* anchor = block->Cells().front();
    engine::Vec2 local = anchor->gameObject().transform.localPosition;
    engine::Vec2 offset = engine::Rotate(local * drag->_touchedBlockSize.x, block->rotationZ);
    engine::Vec2 tile = Board_BlockGame::TileWorldPosition(x, y);
    return tile - offset - engine::Vec2{0, 1.25f};
  }

  // Presses the piece in its slot, carries it and releases it with its anchor over tile (x, y).
  void DropAt(Block* block, int x, int y) { DragTo(block, PointerForAnchor(block, x, y)); }
  void DragTo(Block* block, engine::Vec2 pointer) {
    engine::Vec2 from = block->blokFirstPositon;
    h.driver.Down(from);
    for (int i = 1; i <= 10; ++i) h.driver.Move(engine::Lerp(from, pointer, i / 10.0f));
    h.Tick(0.4);
    h.driver.Up();
  }
  // Runs the end-of-move check that a drop starts.
  void Settle() { h.Tick(0.7); }

  int CountTag(const char* tag) {
    int n = 0;
    for (auto* o : h.scene().FindGameObjectsWithTag(tag)) n += !o->IsDestroying();
    return n;
  }
  int Plays(const std::string& clip) {
    int n = 0;
    for (auto& p : h.sound().Plays()) n += p.clip == clip;
    return n;
  }

 private:
  bool _gameFlow;
};

}  // namespace blockgame_test
