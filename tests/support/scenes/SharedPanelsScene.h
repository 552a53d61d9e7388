#pragma once

#include <string>

#include "engine/Scene.h"
#include "scenes/SharedPanels.h"

namespace scenes {

// A game scene without a game: the shared part (BuildSharedUi) over a plain board of tiles.
// Tests load it under the names of the game scenes and add a stand-in game manager; the demo
// variant opens the panel named by the string pref "demo_panel" (settings, difficulty, levelup,
// gameover, stackgameover, rate, gdpr, rank, popup, combo) for screenshots.
void BuildSharedPanelsScene(engine::Scene& scene, const SharedUiOptions& options);
// "SharedPanelsDemo".
void BuildSharedPanelsDemoScene(engine::Scene& scene);

}  // namespace scenes
