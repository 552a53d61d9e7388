#pragma once

#include "engine/InputFrame.h"
#include "engine/Math.h"

namespace engine {

// The polling side of pointer input, as seen by Update(): the primary pointer this frame.
class Input {
 public:
  bool GetMouseButtonDown() const { return _down; }
  bool GetMouseButtonUp() const { return _up; }
  bool GetMouseButton() const { return _held; }
  Vec2 PointerCanvas() const { return _canvas; }
  Vec2 PointerWorld() const { return _world; }
  bool BackPressed() const { return _back; }
  // True when the key went down this frame.
  bool KeyPressed(Key key) const { return _keys[static_cast<int>(key)]; }
  bool AnyKeyPressed() const { return _anyKey; }
  // True when the press of this frame landed on a UI element.
  bool PressOverUi() const { return _pressOverUi; }

 private:
  friend class Engine;
  friend class PointerRouter;
  bool _down = false, _up = false, _held = false, _back = false, _pressOverUi = false;
  bool _keys[kKeyCount] = {};
  bool _anyKey = false;
  Vec2 _canvas, _world;
};

}  // namespace engine
