/*
 * Keeps tint and sprite apart, so changing one redraws with the other intact.
 */
#include "games/blockgame/BoardTile.h"

void BoardTile::SetColor(engine::Color color) {
  _tint = color;
  Apply();
}

void BoardTile::SetSprite(const BlockSprite& sprite) {
  _shown = sprite;
  Apply();
}

void BoardTile::Apply() {
  ShowSprite(gameObject().Sprite(), _shown, _tint);
}
