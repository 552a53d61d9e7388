#pragma once

#include "engine/Math.h"

namespace engine {

// Orthographic camera: `orthographicSize` is half the visible height in world units. Screen and
// canvas coordinates run from the top-left corner, y downwards.
struct Camera {
  float orthographicSize = 5.0f;
  Vec2 position;
  Color background = Color::Hex(0x20242c);

  // Canvas pixels per world unit for a canvas of this height.
  float PixelsPerUnit(float canvasHeight) const { return canvasHeight / (2 * orthographicSize); }
  Vec2 WorldToCanvas(Vec2 world, Vec2 canvasSize) const {
    float ppu = PixelsPerUnit(canvasSize.y);
    return {canvasSize.x / 2 + (world.x - position.x) * ppu,
            canvasSize.y / 2 - (world.y - position.y) * ppu};
  }
  Vec2 CanvasToWorld(Vec2 canvas, Vec2 canvasSize) const {
    float ppu = PixelsPerUnit(canvasSize.y);
    return {position.x + (canvas.x - canvasSize.x / 2) / ppu,
            position.y - (canvas.y - canvasSize.y / 2) / ppu};
  }
};

}  // namespace engine
