/*
 * Plays the game from the keyboard by driving a simulated finger over the offered pieces. Update
 * first carries out what the frame before left queued in _upNext and _moveNext, then waits out a
 * placement, and only then reads new keys. A touch and the move or release that follows it thus
 * fall in separate frames. The chosen slot and the target tile outlive each gesture.
 */
#include "games/blockgame/KeyboardPlay_BlockGame.h"

#include <algorithm>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "games/blockgame/Block.h"
#include "games/blockgame/BoardTile.h"
#include "games/blockgame/Board_BlockGame.h"

namespace {
// The longest the release waits for a carried piece to reach its target.
constexpr float kPlaceWaitLimit = 0.6f;
// The carried piece is held this far above the finger.
constexpr float kLift = 1.25f;
}  // namespace

void KeyboardPlay_BlockGame::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _board = scene().FindObjectOfType<Board_BlockGame>();
  _cursor = scene().FindObjectOfType<KeyCursor>();
}

Block* KeyboardPlay_BlockGame::Piece(int slot) const {
  for (auto* object : scene().FindGameObjectsWithTag("Block")) {
    if (object->IsDestroying() || !object->ActiveInHierarchy()) continue;
    if (Block* block = object->GetBehaviour<Block>(); block && block->_spawnPoint == slot)
      return block;
  }
  return nullptr;
}

engine::Vec2 KeyboardPlay_BlockGame::Cell() const {
  BoardTile* tile = _board->Tile(_x, _y);
  return tile ? tile->gameObject().WorldPosition() : engine::Vec2{};
}

void KeyboardPlay_BlockGame::Update() {
  using engine::Key;
  const engine::Input& input = engine().input();
  // With no game or tutorial running, the finger is lifted and the queued steps are dropped, so a
  // half-made gesture can't go on into the next game.
  if (!_manager || !_board || (!_manager->_isGamePlaying && !_manager->_isTutorialActive)) {
    _finger.Up(engine());
    _upNext = _moveNext = _placing = false;
    if (_cursor) _cursor->Hide();
    return;
  }
  engine::Vec2 cell = Cell();
  if (_upNext) _finger.Up(engine()), _upNext = false;
  if (_moveNext) _finger.Move(engine(), {cell.x, cell.y - kLift}), _moveNext = false;
  if (_placing) {
    Block* piece = Piece(_slot);
    _placeWait += engine().clock().DeltaTime();
    engine::Vec2 d = piece ? piece->gameObject().WorldPosition() - cell : engine::Vec2{};
    // 0.0004 is 0.02 squared: the piece is released once it is less than 0.02 from the cell. A
    // piece that is gone also ends the wait; until the release, new keys are ignored.
    if (!piece || d.x * d.x + d.y * d.y < 0.0004f || _placeWait > kPlaceWaitLimit) {
      _finger.Up(engine());
      _placing = false;
    }
    return;
  }
  if (!input.AnyKeyPressed()) return;
  if (input.KeyPressed(Key::B)) keyboard::PressButton(scene(), "bombBtn");
  if (!_finger.Held()) {
    int slot = _slot;
    if (input.KeyPressed(Key::Num1)) slot = 0;
    if (input.KeyPressed(Key::Num2)) slot = 1;
    if (input.KeyPressed(Key::Num3)) slot = 2;
    // From slot 0 with only slot 2 filled, i = 1 finds nothing and i = 2 picks slot 2; i = 3 comes
    // back to the current slot.
    if (input.KeyPressed(Key::Tab))
      for (int i = 1; i <= 3; ++i)
        if (Piece((_slot + i) % 3)) {
          slot = (_slot + i) % 3;
          break;
        }
    _slot = slot;
  }
  Block* piece = Piece(_slot);
  if (!piece) return;
  engine::Vec2 pieceAt = piece->gameObject().WorldPosition();
  if (_cursor && !_finger.Held()) _cursor->Place(pieceAt, {2.0f, 2.0f});
  if (input.KeyPressed(Key::R) && !_finger.Held()) {
    _finger.Down(engine(), pieceAt);
    _upNext = true;
    return;
  }
  int x = _x, y = _y;
  bool arrow = keyboard::ArrowStep(input, x, y);
  bool place = input.KeyPressed(Key::Enter) || input.KeyPressed(Key::Space);
  if (!arrow && !place) return;
  _x = std::clamp(x, 0, _manager->_board_XMax - 1);
  _y = std::clamp(y, 0, _manager->_board_YMax - 1);
  cell = Cell();
  if (_cursor) _cursor->Place(cell, {0.5f, 0.5f});
  // The first key only touches the piece where it rests; the next frame carries it to the cell.
  if (!_finger.Held()) {
    _finger.Down(engine(), pieceAt);
    _moveNext = true;
  } else {
    _finger.Move(engine(), {cell.x, cell.y - kLift});
  }
  if (place) _placing = true, _placeWait = 0;
}
