#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

// What the platform saw since the last frame: a plain snapshot the engine consumes at step 1.
// Pointer positions are canvas pixels (x right, y down).
struct PointerEvent {
  enum class Type { Down, Move, Up };
  Type type;
  Vec2 canvas;
};

// The keys the games and panels read. Escape also sets `back`.
enum class Key { Left, Right, Up, Down, Tab, Enter, Space, Escape, R, H, B, Num1, Num2, Num3 };
inline constexpr int kKeyCount = 14;

// The name a scenario line uses for a key ("Left", "Enter", "1"...); false for an unknown name.
bool KeyFromName(const std::string& name, Key* key);
const char* KeyName(Key key);

struct InputFrame {
  std::vector<PointerEvent> pointer;
  std::vector<Key> keys;  // keys pressed since the last frame (no auto-repeat), in order
  bool back = false;      // Escape / the back button
  bool quit = false;      // the window was closed
  int focusChange = 0;    // +1 gained, -1 lost
  int screenWidth = 0;    // the view in device pixels; 0 = unchanged
  int screenHeight = 0;
};

}  // namespace engine
