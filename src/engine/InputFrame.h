#pragma once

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

struct InputFrame {
  std::vector<PointerEvent> pointer;
  bool back = false;    // Escape / the back button
  bool quit = false;    // the window was closed
  int focusChange = 0;  // +1 gained, -1 lost
  int screenWidth = 0;  // the view in device pixels; 0 = unchanged
  int screenHeight = 0;
};

}  // namespace engine
