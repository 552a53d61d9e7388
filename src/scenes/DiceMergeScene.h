#pragma once

#include "engine/Scene.h"
#include "scenes/MenuPreview.h"

namespace scenes {

struct DiceMergeSceneOptions {
  // The game's flow: its start (tutorial or settings panel) and the tutorial. Off, the scene is a
  // bare board for the board's own tests and benchmarks.
  bool gameFlow = true;
};

// "DiceMerge": camera, background, the shared session components with the heads-up display,
// panels and ads, the 5 x 5 board with its tiles, the die templates (pips for 1 to 6, a starred
// 7, the bomb die), the spawner under the board with its turn marker, the effects and pop-ups.
void BuildDiceMergeScene(engine::Scene& scene, const GameEntry& entry,
                         const DiceMergeSceneOptions& options = {});
void BuildDiceMergeGameScene(engine::Scene& scene, const GameEntry& entry);

// The board pictured on the game's menu card.
MenuPreview DiceMergePreview();

}  // namespace scenes
