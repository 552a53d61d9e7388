#pragma once

#include "engine/Scene.h"

namespace scenes {

struct OrbfallSceneOptions {
  // Starts straight into a game for manual play (until the game flow takes over the start).
  bool quickPlay = true;
};

// "OrbfallGame": camera, background, the board with its tiles and column touch areas, the ball
// templates, the shared session components and the heads-up display.
void BuildOrbfallScene(engine::Scene& scene, const OrbfallSceneOptions& options);
void BuildOrbfallGameScene(engine::Scene& scene);

}  // namespace scenes
