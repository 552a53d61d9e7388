#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "framework/GameInfo.h"

namespace scenes {

// Hands the engine the scenes' sound clips and registers every scene of the app: the menu with a
// card for each game and the scene of each game that is built (the test build adds scenes of its
// own, tests/support/scenes/TestScenes.h). The games come from the game catalogue
// (scenario/GameCatalogue.h, catalogue::RegisterAll), which hands them down; the scenes keep
// referring to the list, so it must outlive the engine.
void RegisterAll(engine::Engine& engine, const std::vector<GameInfo>& games);
// The scene the app opens on.
std::string FirstScene(const engine::Engine& engine);

}  // namespace scenes
