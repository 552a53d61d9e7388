#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

// One thing to draw, already placed on the canvas: pixels of the reference canvas (1080 wide),
// x to the right, y downwards, origin at the top-left corner of the view.
struct DrawCmd {
  enum class Kind : uint8_t { Sprite, Text };
  Kind kind = Kind::Sprite;

  // Sprite: a procedural sprite by name, drawn in the box centred at `center`, tinted by `color`.
  // Names: "square", "circle", "ring", "roundrect" (corner radius `radius` px), "dice1".."dice7",
  // "crack1", "crack2", "star", "burst", "arrow", "icon_<name>" (see the renderer's list).
  std::string sprite;
  Vec2 center;
  Vec2 size;
  float rotation = 0;  // degrees, counter-clockwise on screen
  Color color;
  float radius = 0;

  // Text: drawn inside the box (center, size) with the alignment; wraps at the box width when
  // `wrap` is set. `fontSize` is in canvas pixels.
  std::string text;
  float fontSize = 40;
  bool bold = false;
  int8_t alignX = 0;  // -1 left, 0 centre, 1 right
  int8_t alignY = 0;  // -1 top, 0 middle, 1 bottom
  bool wrap = false;
  bool shrinkToFit = false;  // lines wider than the box are drawn at a smaller size
  Color outline = Color::Clear();
  float outlineWidth = 0;

  // Drawing is clipped to this canvas rectangle when its width is above 0.
  Rect clip;

  bool operator==(const DrawCmd&) const = default;
};

struct DrawList {
  float canvasWidth = 1080, canvasHeight = 1920;
  Color background = Color::Hex(0x20242c);
  // A small offset of the whole view (the long-vibration shake on the desktop), in canvas px.
  Vec2 shake;
  std::vector<DrawCmd> cmds;

  uint64_t Hash() const;
};

}  // namespace engine
