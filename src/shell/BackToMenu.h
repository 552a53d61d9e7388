#pragma once

#include <string_view>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace shell {

// The back button of the phone (Escape on the desktop) in a game: returns to the menu. The games
// save every change as it happens, so leaving loses nothing. A full-screen card of a platform
// service (an ad, the consent form, the games screen) keeps the key for itself.
class BackToMenu : public engine::Behaviour {
 public:
  void Update() override;
};

// The scenes that get a BackToMenu when they load: the five games.
bool IsGameScene(std::string_view sceneName);
// Adds a BackToMenu to every game scene the engine loads from now on.
void InstallBackToMenu(engine::Engine& engine);

}  // namespace shell
