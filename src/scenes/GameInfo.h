#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"

class Menu;

namespace scenes {

// A small picture of a game's board on its menu card, written as text rows from the top: "." is
// an empty tile, any other token a piece that the painter draws.
struct MenuPreview {
  using Painter =
      std::function<void(engine::Scene&, engine::GameObject& cell, const std::string& token,
                         const MenuPreview&, const std::vector<std::string>& row, size_t x)>;
  std::vector<std::string> rows;
  bool tiles = true;  // draw the empty board tiles
  Painter paint;
};

// The painters of the menu previews (scenes/MenuScene.cpp): numbered orbs ("1".."7", "g" gray),
// piece cells ("a".."g"), dice ("1".."6"), slide blocks (runs of one letter form one block) and
// stacked blocks ("a".."g").
void PaintOrbPreview(engine::Scene&, engine::GameObject& cell, const std::string& token,
                     const MenuPreview&, const std::vector<std::string>& row, size_t x);
void PaintPiecePreview(engine::Scene&, engine::GameObject& cell, const std::string& token,
                       const MenuPreview&, const std::vector<std::string>& row, size_t x);
void PaintDiePreview(engine::Scene&, engine::GameObject& cell, const std::string& token,
                     const MenuPreview&, const std::vector<std::string>& row, size_t x);
void PaintSlideBlockPreview(engine::Scene&, engine::GameObject& cell, const std::string& token,
                            const MenuPreview&, const std::vector<std::string>& row, size_t x);
void PaintStackBlockPreview(engine::Scene&, engine::GameObject& cell, const std::string& token,
                            const MenuPreview&, const std::vector<std::string>& row, size_t x);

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
