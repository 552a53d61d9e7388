#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"

// A small picture of a game's board on its menu card, written as text rows from the top: "." is
// an empty tile, any other token a piece that the painter draws. Each game's scene file gives its
// own.
struct MenuPreview {
  using Painter =
      std::function<void(engine::Scene&, engine::GameObject& cell, const std::string& token,
                         const MenuPreview&, const std::vector<std::string>& row, size_t x)>;
  std::vector<std::string> rows;
  bool tiles = true;  // draw the empty board tiles
  Painter paint;
};

struct GameInfo;
// What a game's scene builder is handed: its own entry and the whole list it belongs to (the
// settings panel offers the other games).
struct GameEntry {
  const GameInfo& game;
  const std::vector<GameInfo>& games;
};

// What the layers below the game catalogue (scenario/GameCatalogue.h holds the list and hands it
// down) know of one game: its scene, its menu card, its save prefix and its scene builder.
struct GameInfo {
  // The short name of scripts and the command line ("orbfall").
  std::string name;
  // The scene the game plays in ("OrbfallGame").
  std::string scene;
  // The game's name in messages of the command line ("Orbfall").
  std::string displayName;
  // "Strings" entries of the title (the menu card, the settings panel, the other games' "More
  // games" buttons) and of the card's tagline.
  std::string titleEntry;
  std::string taglineEntry;
  // The per-game save-key prefix (PlayerPrefsManager._game), "orbfall_".
  std::string prefix;
  // The colour of the card's play button.
  engine::Color accent;
  // The menu card's object name ("OrbfallButton"; scripts press it).
  std::string menuButton;
  MenuPreview preview;
  // Builds the scene, handed the entry. Empty while the game is not built yet: the scene is not
  // registered and its card says "Coming soon".
  std::function<void(engine::Scene&, const GameEntry&)> build;

  bool Built() const { return static_cast<bool>(build); }
};

// The game of this short name in the list, or null.
inline const GameInfo* FindGame(const std::vector<GameInfo>& games, const std::string& name) {
  for (const GameInfo& game : games)
    if (game.name == name) return &game;
  return nullptr;
}
// The game whose scene this is, or null (also for no list).
inline const GameInfo* FindGameOfScene(const std::vector<GameInfo>* games,
                                       const std::string& scene) {
  if (games)
    for (const GameInfo& game : *games)
      if (game.scene == scene) return &game;
  return nullptr;
}
