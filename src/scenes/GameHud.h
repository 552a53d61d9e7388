#pragma once

#include "engine/Scene.h"

class UI_Manager;
class Themes;

namespace scenes {

// The sizes of the round tool buttons of the bottom band (canvas pixels). Their tops stay
// 150 px above the bottom; the bomb button's focus ring is centred on the tool.
struct HudTools {
  float size = 200;
  float iconSize = 112;
  float focusSize = 270;
  constexpr float CentreFromBottom() const { return 150 + size / 2; }
};

// The menu button's switch for its pulse: on while a finished board waits for the player.
inline constexpr const char* kWaitsForPlayer = "WaitsForPlayer";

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
HudParts BuildGameHud(engine::Scene& scene, UI_Manager& ui, Themes& themes,
                      const HudTools& tools = {});

}  // namespace scenes
