#pragma once

#include "engine/Engine.h"

namespace scenes {

// The scenes of the test build, which the app does not ship: "Placeholder" (a tap counter over a
// row of balls, for the script runner's own tests), "SharedPanelsDemo" (one shared panel with
// sample values, for screenshots and the slider's scripts) and "SessionTest" (the shared session
// over a plain board).
void RegisterTestScenes(engine::Engine& engine);

}  // namespace scenes
