/*
 * Turns key presses into the pad's own down and up calls, so a keyed stop runs the same code as a
 * touch, and passes B on to the button named bombBtn.
 */
#include "games/blockstack/KeyboardPlay_BlockStack.h"

#include "engine/Engine.h"
#include "framework/KeyboardPlay.h"
#include "framework/Manager.h"
#include "games/blockstack/TouchButton.h"

void KeyboardPlay_BlockStack::Awake() {
  _touchButton = scene().FindObjectOfType<TouchButton>();
  _cursor = scene().FindObjectOfType<KeyCursor>();
}

void KeyboardPlay_BlockStack::Update() {
  using engine::Key;
  const engine::Input& input = engine().input();
  if (!_touchButton || !input.AnyKeyPressed()) return;
  if (input.KeyPressed(Key::B)) keyboard::PressButton(scene(), "bombBtn");
  if (!input.KeyPressed(Key::Space) && !input.KeyPressed(Key::Enter)) return;
  // Stop keys do nothing while no game is running.
  if (_touchButton->_manager && !_touchButton->_manager->_isGamePlaying) return;
  if (_cursor) {
    const auto* sprite = _touchButton->gameObject().sprite.get();
    engine::Vec2 size = sprite ? sprite->size : engine::Vec2{1, 1};
    // The cursor frame is 0.12 larger than the pad each way; without a sprite it is 1.12 square.
    _cursor->Place(_touchButton->gameObject().WorldPosition(), {size.x + 0.12f, size.y + 0.12f});
  }
  _touchButton->OnPointerDown();
  _touchButton->OnPointerUp();
}
