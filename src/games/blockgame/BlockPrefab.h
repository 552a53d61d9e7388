#pragma once

#include <array>
#include <vector>

#include "engine/Scene.h"
#include "games/blockgame/BlockSprite.h"

// An entry of the piece catalogue as the scene data gives it: the template that builds the
// piece, and what the game reads from a template without building it (a restored tile takes the
// sprite and effect of its catalogue entry; tests and bots read the shapes).
struct BlockPrefab {
  engine::Template create;
  int _blockId = 0;
  bool isBlockRotatable = false;
  BlockSprite _blockSprite;
  engine::Color _blockColor;
  engine::Template _popEffectPrefab;
  // KontrolEdilecekHucreX/Y for rotations 0..3: offsets of the other cells from the anchor.
  std::array<std::vector<int>, 4> X, Y;
  // The cells in rotation 0, in tiles, the anchor first.
  std::vector<std::pair<int, int>> cells;
};
