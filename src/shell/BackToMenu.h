#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace shell {

// The back button of the phone (Escape on the desktop) in a game: returns to the menu. The games
// save every change as it happens, so leaving loses nothing; a game that saves no board asks
// first while a game runs (LeavePrompt). A full-screen card of a platform service (an ad, the
// consent form, the games screen) keeps the key for itself.
class BackToMenu : public engine::Behaviour {
 public:
  void Update() override;
};

// Adds a BackToMenu to every scene of these names (the games of the catalogue) that the engine
// loads from now on.
void InstallBackToMenu(engine::Engine& engine, std::vector<std::string> gameScenes);

}  // namespace shell
