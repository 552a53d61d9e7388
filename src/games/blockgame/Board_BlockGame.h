#pragma once

#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "games/blockgame/BlockSprite.h"

class Manager;
class Themes;
class BoardTile;

// The Block Game board: a grid of tiles that the cells of dragged pieces touch.
class Board_BlockGame : public engine::Behaviour {
 public:
  int width = 0;
  int height = 0;
  // Scene data: the tile template, where the tiles go, the sprite of an empty tile.
  engine::Template boardTilePrefab;
  engine::GameObject* _boardTilesParent = nullptr;
  BlockSprite _boardTileSprite;
  // [x][y], x from the left, y from the bottom.
  std::vector<std::vector<BoardTile*>> _boardTiles;

  Manager* _manager = nullptr;
  Themes* _theme = nullptr;

  void Awake() override;
  // Built once the scene has started and every component has its references.
  void Start() override;

  void CreateBoardTiles();
  // The tile whose collider this is, or null for any other collider.
  BoardTile* TileOf(const engine::Collider2D& collider) const;
  BoardTile* Tile(int x, int y) const;
  // World position of tile (x, y): 0.62 apart, symmetric about x = 0 for 8 columns.
  static engine::Vec2 TileWorldPosition(int x, int y);

 private:
  std::unordered_map<const engine::Collider2D*, BoardTile*> _tileByCollider;
};
