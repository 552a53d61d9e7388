/*
 * Creates the grid of tiles once, sized from the manager, and gives the tile or the world position
 * of a cell. Build may be called before this component's own Start, since a second call returns at
 * once, but Awake must have found the manager and the theme first.
 */
#include "games/dicemerge/Board_DiceMerge.h"

#include <string>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "framework/Themes.h"
#include "games/dicemerge/BardTileDiceMerge.h"

void Board_DiceMerge::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _theme = scene().FindObjectOfType<Themes>();
}

// Built once every component has found its references, so that a tile's contacts always meet a
// game manager.
void Board_DiceMerge::Build() {
  if (Built()) return;
  width = _manager->_board_XMax;
  height = _manager->_board_YMax;
  _boardTiles.assign(width, std::vector<engine::GameObject*>(height, nullptr));
  CreateBoardTiles();
}

engine::Vec2 Board_DiceMerge::TileWorldPosition(int x, int y) {
  // Tile (2, 1) lies at about (0, -0.49): 0.99 * 2 - 1.98 and 0.99 * 1 - 1.48.
  return {0.99f * x - 1.98f, 0.99f * y - 1.48f};
}

void Board_DiceMerge::CreateBoardTiles() {
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      engine::GameObject& tile = scene().Instantiate(boardTilePrefab, {0, 0}, boardTilesParent);
      tile.SetWorldPosition(TileWorldPosition(x, y));
      tile.name = "Board Tile - " + std::to_string(x) + "," + std::to_string(y);
      if (auto* t = tile.GetBehaviour<BardTileDiceMerge>()) t->_boardPosition = {x, y};
      if (tile.sprite) tile.sprite->color = _theme->colorBoardTile;
      if (tile.text) tile.text->text = std::to_string(x) + "," + std::to_string(y);
      _boardTiles[x][y] = &tile;
    }
  }
}

void Board_DiceMerge::RefreshBoardTileColors() {
  for (auto* tile : scene().FindGameObjectsWithTag("BoardTile"))
    if (tile->sprite) tile->sprite->color = _theme->colorBoardTile;
}

engine::GameObject* Board_DiceMerge::Tile(int x, int y) const {
  // A cell off the board gives null, and so does any cell before Build, while the grid is empty.
  if (x < 0 || x >= static_cast<int>(_boardTiles.size())) return nullptr;
  if (y < 0 || y >= static_cast<int>(_boardTiles[x].size())) return nullptr;
  return _boardTiles[x][y];
}
