#pragma once

#include "engine/Scene.h"

namespace scenes {

// A small scene that shows what the engine draws and answers taps; the app opens on it until the
// menu exists.
void BuildPlaceholderScene(engine::Scene& scene);

}  // namespace scenes
