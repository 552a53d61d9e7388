#pragma once

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "framework/BoardPosition.h"
#include "games/blockgame/BlockSprite.h"

// One tile of the Block Game board. Empty, or filled by the cell of a placed piece, whose sprite
// and pop effect it then carries.
class BoardTile : public engine::Behaviour {
 public:
  bool isTileEmpty = true;
  // A cell of a dragged piece lies over this empty tile.
  bool isBlockCellOnTile = false;
  BoardPosition position;
  // The sprite of the piece whose cell fills the tile.
  BlockSprite _blockSprite;
  // Shown when a bomb empties the tile.
  engine::Template _popEffectPrefab;

  // The tile's colour (the renderer's tint over the sprite shown).
  void SetColor(engine::Color color);
  // The sprite shown, under the current colour.
  void SetSprite(const BlockSprite& sprite);
  engine::Color Color() const { return _tint; }
  const BlockSprite& ShownSprite() const { return _shown; }

 private:
  void Apply();
  engine::Color _tint = engine::Color::White();
  BlockSprite _shown;
};
