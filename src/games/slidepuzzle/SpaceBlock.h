#pragma once

#include "engine/Scene.h"

// Where a gap of a generated bottom row goes. Stored as an int in the tutorial's step data.
enum class SpaceBlockPosition {
  Basta = 0,   // before the first block, at the left edge
  Ortada = 1,  // right after the first block
  Sonda = 2,   // after the last block
};

// One gap (empty stretch) of the row being built.
struct SpaceBlock {
  int cellCount = 1;
  SpaceBlockPosition position = SpaceBlockPosition::Basta;
};

// A block template as the row generator, the loader and the hammer pick it: the template, the
// width its blocks have and its index in the list of its width (carried into the save).
struct BlockTemplateSP {
  engine::Template prefab;
  int _cellCount = 1;
  int _blockIndex = 0;
};
