#pragma once

#include <vector>

#include "engine/Scene.h"
#include "scenes/GameInfo.h"

namespace scenes {

// The main menu: title, a card for each game of the catalogue, the settings row, the privacy
// panel and the update prompt.
void BuildMenuScene(engine::Scene& scene, const std::vector<GameInfo>& games);

}  // namespace scenes
