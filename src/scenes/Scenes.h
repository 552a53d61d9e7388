#pragma once

#include <string>

#include "engine/Engine.h"

namespace scenes {

// Registers every scene of the app with the engine.
void RegisterAll(engine::Engine& engine);
// The scene the app opens on.
std::string FirstScene(const engine::Engine& engine);

}  // namespace scenes
