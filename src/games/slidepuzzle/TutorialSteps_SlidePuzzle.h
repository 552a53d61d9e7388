#pragma once

#include <string>
#include <vector>

#include "framework/BoardPosition.h"
#include "games/slidepuzzle/SpaceBlock.h"

// One step of the lesson (scene data): the row it builds, the block to move and where to, the
// highlights, the text and whether the bomb may be used. Every field has a default, so that a
// step names only what it changes.
struct TutorialSteps_SlidePuzzle {
  int _spaceBlockToSpawnCellCount = 0;
  SpaceBlockPosition _spaceBlockPosition = SpaceBlockPosition::Basta;
  // Left to right; empty builds no row.
  std::vector<BlockTemplateSP> _blockListToSpawn{};
  BoardPosition _sourceBlockPos{};
  // A row of 0: the step has no move to make.
  BoardPosition _targetBlockPos{};
  BoardPosition _3LeftArrowAnimPos{};
  BoardPosition _3RightArrowAnimPos{};
  bool isFocusLevelEnable = false;
  bool isFocusBombEnable = false;
  bool isBombEnable = false;
  bool isTutarialTextEnable = true;
  bool isContiuneButtonEnable = false;
  bool isBlocksMoveToUp = false;
  // A "Tutorials" entry; empty keeps the text shown.
  std::string stepText{};
};
