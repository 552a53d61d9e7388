/*
 * Turns key presses into the same pointer calls on a block that a finger makes, so the keys need
 * no move rules of their own. Update gathers the playable blocks, moves the selection among them,
 * and hands the selected block a press, slide steps and a release. A block that accepts the press
 * becomes _held, and the selection is fixed until it is let go.
 */
#include "games/slidepuzzle/KeyboardPlay_SlidePuzzle.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "games/slidepuzzle/BlockSP.h"
#include "games/slidepuzzle/Board_SlidePuzzle.h"

void KeyboardPlay_SlidePuzzle::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _cursor = scene().FindObjectOfType<KeyCursor>();
}

std::vector<BlockSP*> KeyboardPlay_SlidePuzzle::Blocks() const {
  std::vector<BlockSP*> blocks;
  for (auto* object : scene().FindGameObjectsWithTag("Block")) {
    if (object->IsDestroying() || !object->ActiveInHierarchy()) continue;
    BlockSP* block = object->GetBehaviour<BlockSP>();
    // The waiting row below the board (y 0) is not played yet.
    if (block && block->position.y > 0 && object->collider && object->collider->enabled)
      blocks.push_back(block);
  }
  // Row 1 is the lowest playable row, so a larger y comes first.
  std::sort(blocks.begin(), blocks.end(), [](BlockSP* a, BlockSP* b) {
    if (a->position.y != b->position.y) return a->position.y > b->position.y;
    return a->position.x < b->position.x;
  });
  return blocks;
}

// rowStep 0 steps to the next block in reading order; +1 / -1 to the nearest block of the
// nearest row above / below.
void KeyboardPlay_SlidePuzzle::Select(const std::vector<BlockSP*>& blocks, int rowStep) {
  if (blocks.empty()) return;
  BlockSP* current = _selected.get();
  auto it = std::find(blocks.begin(), blocks.end(), current);
  // With no selection, or one that is no longer listed, any selecting key starts at the top left
  // block.
  if (!current || it == blocks.end()) {
    _selected = blocks.front();
    return;
  }
  if (rowStep == 0) {
    _selected = ++it == blocks.end() ? blocks.front() : *it;
    return;
  }
  BlockSP* best = nullptr;
  for (BlockSP* b : blocks) {
    int dy = (b->position.y - current->position.y) * rowStep;
    if (dy <= 0) continue;
    // A row counts 100 and a column 1, so the nearer row wins: from (3, 2) going up, (5, 3) scores
    // 102 and (3, 4) scores 200. On a tie the first in reading order, the left one, stays.
    auto score = [&](BlockSP* c) {
      return std::abs((c->position.y - current->position.y) * 100) +
             std::abs(c->position.x - current->position.x);
    };
    if (!best || score(b) < score(best)) best = b;
  }
  if (best) _selected = best;
}

void KeyboardPlay_SlidePuzzle::ShowCursor() {
  BlockSP* block = _selected.get();
  if (!_cursor || !block) return;
  float pitch = block->_board->TileWorld(1, 1).x - block->_board->TileWorld(0, 1).x;
  engine::Vec2 left = block->_board->TileWorld(block->position.x, block->position.y);
  // The tile position is the centre of the leftmost cell, so the cursor shifts by half the extra
  // width: three cells at a pitch of 0.58 give 1.74 and a shift of 0.58.
  float width = pitch * block->_cellCount;
  _cursor->Place({left.x + (width - pitch) / 2, left.y}, {width, pitch});
}

void KeyboardPlay_SlidePuzzle::Update() {
  using engine::Key;
  const engine::Input& input = engine().input();
  // A tap's release comes one Update after its press. It stands before the early returns so that
  // the finger is lifted even when play has stopped meanwhile.
  if (_upNext) _finger.Up(engine()), _upNext = false;
  if (!_manager || !_manager->_isGamePlaying) {
    // A block held when play stops is let go first, or it would stay in its dragging state.
    if (BlockSP* held = _held.get()) held->OnPointerUp();
    _held = nullptr;
    if (_cursor) _cursor->Hide();
    return;
  }
  if (!input.AnyKeyPressed()) {
    // Without a key the cursor only follows its block, and a hidden one stays hidden.
    if (_cursor && _cursor->Shown()) ShowCursor();
    return;
  }
  if (input.KeyPressed(Key::B)) keyboard::PressButton(scene(), "bombBtn");
  if (input.KeyPressed(Key::H)) keyboard::PressButton(scene(), "hammerButton");
  BlockSP* held = _held.get();
  if (!held) {
    std::vector<BlockSP*> blocks = Blocks();
    if (!_selected || std::find(blocks.begin(), blocks.end(), _selected.get()) == blocks.end())
      _selected = nullptr;
    // Tab with nothing selected makes one call, so it picks the first block and does not skip to
    // the second.
    if (input.KeyPressed(Key::Tab) || !_selected) Select(blocks, 0);
    if (input.KeyPressed(Key::Up)) Select(blocks, +1);
    if (input.KeyPressed(Key::Down)) Select(blocks, -1);
  }
  BlockSP* block = _selected.get();
  if (!block) return;
  // Left and Right pressed together cancel out to 0.
  int direction = input.KeyPressed(Key::Right) - input.KeyPressed(Key::Left);
  if (direction != 0) {
    if (!held) {
      block->OnPointerDown();
      // The block may turn the press down; _isBlockMoving tells whether it took it. If it did, the
      // same key press also slides it one cell.
      if (block->_isBlockMoving) _held = held = block;
    }
    if (held) {
      float pitch = held->_board->TileWorld(1, 1).x - held->_board->TileWorld(0, 1).x;
      held->MoveBlockToNearCell(direction * pitch);
    }
  }
  if (input.KeyPressed(Key::Enter) || input.KeyPressed(Key::Space)) {
    if (held) {
      held->OnPointerUp();
      _held = nullptr;
    } else {
      // The tap goes through the input as a touch at the block's position.
      _finger.Down(engine(), block->gameObject().WorldPosition());
      _upNext = true;
    }
  }
  ShowCursor();
}
