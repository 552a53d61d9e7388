#pragma once

#include <functional>
#include <vector>

#include "engine/Scene.h"
#include "games/blockgame/TutorialManager_BlockGame.h"

class Themes;

namespace scenes {

// Where the lesson's markers go: the board's tile pitch and width, the sorting layer of the
// markers over the tiles, and the tools of the bottom band (rotate left, bomb in the middle,
// hint right).
struct BlockGameTutorialLayout {
  float pitch = 0;
  int columns = 0;
  int focusLayer = 0;
  float toolSpread = 0;
  float toolCentreFromBottom = 0;
  float toolFocusSize = 0;
};

// Makes a catalogue entry's template in a given rotation (0 to 3 quarter turns clockwise).
using BlockGamePieceMaker = std::function<BlockPrefab(int index, int rotation)>;

// The lesson's scene data: its panel with text and continue button, the cell and row markers,
// the highlights over the level badge and the rotate, bomb and hint buttons, and the step list.
void BuildBlockGameTutorial(engine::Scene& scene, TutorialManager_BlockGame& tutorial,
                            Themes& themes, const BlockGameTutorialLayout& layout,
                            const BlockGamePieceMaker& piece);

// The step list, on pieces made by `piece`.
std::vector<TutorialSteps> BlockGameTutorialSteps(const BlockGamePieceMaker& piece);

}  // namespace scenes
