#pragma once

#include "engine/Scene.h"

namespace scenes {

// The main menu: title, the five game cards, the settings row, the privacy panel and the update
// prompt.
void BuildMenuScene(engine::Scene& scene);

}  // namespace scenes
