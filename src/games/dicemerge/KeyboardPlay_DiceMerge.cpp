/*
 * Turns key presses into finger gestures on the offer's first die: down and up for R, and down, a
 * move to the target cell and up for a drop. The gestures are spread over frames by flags, which
 * Update works off before it reads new keys; while a drop waits for its release, no key is read.
 * When play stops, the finger is lifted and the flags are cleared.
 */
#include "games/dicemerge/KeyboardPlay_DiceMerge.h"

#include <algorithm>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "games/dicemerge/Board_DiceMerge.h"
#include "games/dicemerge/Dice.h"
#include "games/dicemerge/SpawnController_DiceMerge.h"

namespace {
// The longest the release waits for a carried offer to reach its target.
constexpr float kDropWaitLimit = 0.6f;
}  // namespace

void KeyboardPlay_DiceMerge::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _cursor = scene().FindObjectOfType<KeyCursor>();
}

SpawnController_DiceMerge* KeyboardPlay_DiceMerge::Offer() const {
  return scene().FindObjectOfType<SpawnController_DiceMerge>();
}

// The finger sits where the carried offer ends on that cell (the offer is held above it).
engine::Vec2 KeyboardPlay_DiceMerge::FingerFor(engine::Vec2 cell) const {
  return {cell.x + 0.2f, cell.y - 1.5f};
}

void KeyboardPlay_DiceMerge::Update() {
  using engine::Key;
  const engine::Input& input = engine().input();
  engine::Vec2 cell = Board_DiceMerge::TileWorldPosition(_x, _y);
  if (!_manager || !_manager->_isGamePlaying) {
    _finger.Up(engine());
    _upNext = _moveNext = _dropping = false;
    if (_cursor) _cursor->Hide();
    return;
  }
  if (_upNext) _finger.Up(engine()), _upNext = false;
  if (_moveNext) _finger.Move(engine(), FingerFor(cell)), _moveNext = false;
  if (_dropping) {
    SpawnController_DiceMerge* offer = Offer();
    _dropWait += engine().clock().DeltaTime();
    engine::Vec2 d = offer ? offer->gameObject().WorldPosition() - cell : engine::Vec2{};
    // Within 0.02 units of the cell (0.0004 is the square of that) the offer counts as arrived;
    // the time limit releases it if it never gets so close.
    if (!offer || d.x * d.x + d.y * d.y < 0.0004f || _dropWait > kDropWaitLimit) {
      _finger.Up(engine());
      _dropping = false;
    }
    return;
  }
  if (!input.AnyKeyPressed()) return;
  if (input.KeyPressed(Key::B)) keyboard::PressButton(scene(), "bombBtn");
  SpawnController_DiceMerge* offer = Offer();
  if (!offer || offer->_spawnedDices.empty() || !offer->_spawnedDices.front()) return;
  engine::Vec2 offerAt = offer->_spawnedDices.front()->gameObject().WorldPosition();
  if (input.KeyPressed(Key::R) && !_finger.Held()) {
    _finger.Down(engine(), offerAt);
    _upNext = true;
    return;
  }
  int x = _x, y = _y;
  bool arrow = keyboard::ArrowStep(input, x, y);
  bool drop = input.KeyPressed(Key::Enter) || input.KeyPressed(Key::Space);
  if (!arrow && !drop) return;
  // Clamped after the arrow step, so an arrow at the edge leaves the target on the border cell.
  _x = std::clamp(x, 0, _manager->_board_XMax - 1);
  _y = std::clamp(y, 0, _manager->_board_YMax - 1);
  cell = Board_DiceMerge::TileWorldPosition(_x, _y);
  if (_cursor) _cursor->Place(cell, {0.95f, 0.95f});
  if (!_finger.Held()) {
    // Picked up this frame; the drag starts on the next one, as a finger's would.
    _finger.Down(engine(), offerAt);
    _moveNext = true;
  } else {
    _finger.Move(engine(), FingerFor(cell));
  }
  // Only marks the release: with Enter as the first key the finger goes down now, moves on the
  // next Update and is lifted once the offer arrives.
  if (drop) _dropping = true, _dropWait = 0;
}
