#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "framework/GameInfo.h"

namespace scenes {

// The bright colours the previews share.
inline const engine::Color kPreviewColors[] = {
    engine::Color::Hex(0xf25c54), engine::Color::Hex(0xf7b267), engine::Color::Hex(0xf4d35e),
    engine::Color::Hex(0x6bd425), engine::Color::Hex(0x3bb2d0), engine::Color::Hex(0x6c63ff),
    engine::Color::Hex(0xd16ba5)};

// A preview cell drawn as a tinted sprite.
inline void PaintPreviewCell(engine::GameObject& cell, const std::string& sprite,
                             engine::Color color, float radius = 0) {
  auto& s = cell.Sprite();
  s.sprite = sprite;
  s.color = color;
  s.radius = radius;
}

}  // namespace scenes
