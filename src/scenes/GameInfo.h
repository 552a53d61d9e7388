#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "scenes/MenuPreview.h"

class Menu;

namespace scenes {

// What the scenes and the shell know of one game of the catalogue (scenario/GameCatalogue.h
// holds the list and hands it down): its scene, its menu card and its save prefix.
struct GameInfo {
  // The short name of scripts and the command line ("orbfall").
  std::string name;
  // The scene the game plays in ("OrbfallGame").
  std::string scene;
  // The game's name in messages of the command line ("Orbfall").
  std::string displayName;
  // "Strings" entries of the card's title and tagline.
  std::string titleEntry;
  std::string taglineEntry;
  // The per-game save-key prefix (PlayerPrefsManager._game), "orbfall_".
  std::string prefix;
  // The colour of the card's play button.
  engine::Color accent;
  // The card's object name and the Menu handler its press calls.
  std::string menuButton;
  void (Menu::*menuHandler)() = nullptr;
  MenuPreview preview;
  // Builds the scene. Empty while the game is not built yet: the scene is not registered and
  // its card says "Coming soon".
  engine::Engine::SceneBuilder build;

  bool Built() const { return static_cast<bool>(build); }
};

}  // namespace scenes
