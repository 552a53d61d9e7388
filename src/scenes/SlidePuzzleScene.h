#pragma once

#include "engine/Scene.h"
#include "scenes/MenuPreview.h"

namespace scenes {

struct SlidePuzzleSceneOptions {
  // The game's flow: its start (tutorial or settings panel) and the tutorial. Off, the scene is a
  // bare board for the board's own tests and benchmarks, set up by the test.
  bool gameFlow = true;
};

// "SlidePuzzle": camera, background, the shared session components with the heads-up display,
// panels and ads, the 8 x 12 board with its tiles and column highlights, the block templates of
// widths 1 to 4, the controller, the hammer button and its ad button, and the tutorial with its
// panel, step list, arrows and highlights.
void BuildSlidePuzzleScene(engine::Scene& scene, const GameEntry& entry,
                           const SlidePuzzleSceneOptions& options = {});
void BuildSlidePuzzleGameScene(engine::Scene& scene, const GameEntry& entry);

// The board pictured on the game's menu card.
MenuPreview SlidePuzzlePreview();

}  // namespace scenes
