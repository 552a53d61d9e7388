#pragma once

#include "engine/Scene.h"
#include "scenes/MenuPreview.h"

namespace scenes {

struct OrbfallSceneOptions {
  // The game's flow: its start (tutorial or settings panel), levels, rising rows, game over and
  // the tutorial. Off, the scene is a bare board for the board's own tests and benchmarks.
  bool gameFlow = true;
};

// "OrbfallGame": camera, background, the shared session components with the heads-up display,
// panels and ads, the board with its tiles and column touch areas, the ball templates, the
// level-ball markers and the tutorial with its panel, markers and highlights.
void BuildOrbfallScene(engine::Scene& scene, const GameEntry& entry,
                       const OrbfallSceneOptions& options = {});
void BuildOrbfallGameScene(engine::Scene& scene, const GameEntry& entry);

// The board pictured on the game's menu card.
MenuPreview OrbfallPreview();

}  // namespace scenes
