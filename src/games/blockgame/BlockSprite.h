#pragma once

#include <string>

#include "engine/GameObject.h"

// A sprite as the game hands it around: the procedural shape and the colour of its own art.
// A renderer shows it tinted: the colour the code gives the renderer times the art's colour, so
// a tile coloured white with a piece's sprite shows the piece's colour, and the plain tile sprite
// (white art) shows the tint alone.
struct BlockSprite {
  std::string shape = "roundrect";
  engine::Color color = engine::Color::White();
};

inline engine::Color Tinted(engine::Color tint, engine::Color art) {
  return {tint.r * art.r, tint.g * art.g, tint.b * art.b, tint.a * art.a};
}

// Shows `art` on the renderer under the tint; the renderer keeps its own size and corners.
inline void ShowSprite(engine::SpriteRenderer& renderer, const BlockSprite& art,
                       engine::Color tint) {
  renderer.sprite = art.shape;
  renderer.color = Tinted(tint, art.color);
}
