/*
 * Builds the grid of board tiles from a template and finds them again, by coordinates or by the
 * collider a trigger reports. Awake must find the manager and the theme first, because Start takes
 * the board's size from the one and the tile colour from the other. Both lookups return null for
 * something that is not on the board.
 */
#include "games/blockgame/Board_BlockGame.h"

#include <string>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "framework/Themes.h"
#include "games/blockgame/BoardTile.h"

void Board_BlockGame::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _theme = scene().FindObjectOfType<Themes>();
}

void Board_BlockGame::Start() {
  width = _manager->_board_XMax;
  height = _manager->_board_YMax;
  _boardTiles.assign(static_cast<size_t>(width),
                     std::vector<BoardTile*>(static_cast<size_t>(height), nullptr));
  CreateBoardTiles();
}

// Tiles lie 0.62 apart with tile (0, 0) at (-2.17, -1.67), so tile (3, 2) is centred on (-0.31,
// -0.43).
engine::Vec2 Board_BlockGame::TileWorldPosition(int x, int y) {
  return {0.62f * static_cast<float>(x) - 2.17f, 0.62f * static_cast<float>(y) - 1.67f};
}

void Board_BlockGame::CreateBoardTiles() {
  _tileByCollider.clear();
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      engine::GameObject& object = scene().Instantiate(boardTilePrefab, {0, 0}, _boardTilesParent);
      object.name = "Board Tile - " + std::to_string(x) + "," + std::to_string(y);
      BoardTile* tile = object.GetBehaviour<BoardTile>();
      tile->position = {x, y};
      tile->SetSprite(_boardTileSprite);
      tile->SetColor(_theme->colorBoardTile);
      // Set in world space, so the tile's place does not depend on where its parent stands.
      object.SetWorldPosition(TileWorldPosition(x, y));
      _boardTiles[static_cast<size_t>(x)][static_cast<size_t>(y)] = tile;
      if (object.collider) _tileByCollider[object.collider.get()] = tile;
    }
  }
}

BoardTile* Board_BlockGame::TileOf(const engine::Collider2D& collider) const {
  auto it = _tileByCollider.find(&collider);
  if (it == _tileByCollider.end()) return nullptr;
  // Only a live tile that still bears its tag counts.
  BoardTile* tile = it->second;
  return tile->gameObject().tag == "BoardTile" ? tile : nullptr;
}

BoardTile* Board_BlockGame::Tile(int x, int y) const {
  if (x < 0 || y < 0 || x >= static_cast<int>(_boardTiles.size())) return nullptr;
  const auto& column = _boardTiles[static_cast<size_t>(x)];
  if (y >= static_cast<int>(column.size())) return nullptr;
  return column[static_cast<size_t>(y)];
}
