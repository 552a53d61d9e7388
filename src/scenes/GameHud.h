#pragma once

#include "engine/Scene.h"

class UI_Manager;
class Themes;

namespace scenes {

// The heads-up display every game scene shares.
struct HudParts {
  engine::GameObject* scoreGroup = nullptr;
  engine::GameObject* menuBtn = nullptr;
  engine::GameObject* menuIcon = nullptr;
  engine::GameObject* scoreText = nullptr;
  engine::GameObject* bestScoreText = nullptr;
  engine::GameObject* levelImage = nullptr;
  engine::GameObject* levelText = nullptr;
  engine::GameObject* bestLevelText = nullptr;
  engine::GameObject* bombBtn = nullptr;
  engine::GameObject* bombAdBtn = nullptr;
};

// Builds the top band (menu button, score and best score, level badge with the best level) and
// the bottom band (bomb button with its coin badge, and the bomb-for-an-ad button in the same
// place), and wires them to the scene's UI_Manager and Themes. Button handlers are bound by the
// scene that owns them.
HudParts BuildGameHud(engine::Scene& scene, UI_Manager& ui, Themes& themes);

}  // namespace scenes
