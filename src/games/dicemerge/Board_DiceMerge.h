#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"

class Manager;
class Themes;

// The Dice Merge board: a grid of tiles that dice are dropped on, and their colours.
class Board_DiceMerge : public engine::Behaviour {
 public:
  int width = 0;
  int height = 0;
  // A tile with the collider that dice touch (scene data).
  engine::Template boardTilePrefab;
  // Where the tiles are created (scene data).
  engine::GameObject* boardTilesParent = nullptr;
  // [x][y]
  std::vector<std::vector<engine::GameObject*>> _boardTiles;
  Manager* _manager = nullptr;
  Themes* _theme = nullptr;

  void Awake() override;
  void Start() override { Build(); }

  // Sizes the grid from the session and creates the tiles; once.
  void Build();
  void CreateBoardTiles();
  // Every tile back to the theme's tile colour.
  void RefreshBoardTileColors();

  // World position of tile (x, y): 0.99 apart, from (-1.98, -1.48), symmetric about x = 0 for
  // five columns.
  static engine::Vec2 TileWorldPosition(int x, int y);
  engine::GameObject* Tile(int x, int y) const;
  bool Built() const { return !_boardTiles.empty(); }
};
