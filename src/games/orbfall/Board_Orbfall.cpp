/*
 * Builds the tiles and column touch areas once in Awake, then serves cell positions and column
 * colours. The tiles double as the position table: balls and touch areas are placed at the tiles'
 * local positions, so the tiles must be created first. The hidden bottom and top rows have tiles
 * too, but are left out of the tinting.
 */
#include "games/orbfall/Board_Orbfall.h"

#include <string>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "framework/Themes.h"
#include "games/orbfall/BoardColumn.h"

void Board_Orbfall::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _theme = scene().FindObjectOfType<Themes>();
  width = _manager->_board_XMax;
  height = _manager->_board_YMax;
  boardTiles.assign(width, std::vector<engine::GameObject*>(height, nullptr));
  CreateBoardTiles();
}

// On a board 9 high, row 1 lies at -2.1, row 7 at 2.1 and the top row at 2.8 + 0.07 = 2.87, the
// mirror of row 0. Column 3 is at x = 0.
engine::Vec2 Board_Orbfall::TileCentre(int x, int y, int height) {
  float tileX = 0.7f * x - 2.1f;
  if (y == 0) return {tileX, -2.87f};
  float tileY = 0.7f * y - 2.8f;
  if (y == height - 1) tileY += 0.07f;
  return {tileX, tileY};
}

void Board_Orbfall::CreateBoardTiles() {
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      engine::GameObject& tile =
          scene().Instantiate(boardTilePrefab, TileCentre(x, y, height), &gameObject());
      tile.name = "Board Tile - " + std::to_string(x) + "," + std::to_string(y);
      tile.Sprite().color = _theme->colorBoardTile;
      tile.Sprite().enabled = y != 0 && y != height - 1;
      boardTiles[x][y] = &tile;
    }
  }
  for (int x = 0; x < width; ++x) {
    // Row 4 is the middle of field rows 1 to 7, at y = 0, so the touch area is centred on the
    // field.
    engine::GameObject& column =
        scene().Instantiate(boardColumnPrefab, TilePosition(x, 4), &gameObject());
    column.name = "Board Column - " + std::to_string(x);
    column.GetBehaviour<BoardColumn>()->boardX = x;
  }
}

engine::Vec2 Board_Orbfall::TilePosition(int x, int y) const {
  // x and y must lie on the board; they are used as indices unchecked.
  return boardTiles[x][y]->transform.localPosition;
}

void Board_Orbfall::TintFieldTiles(int x, const engine::Color& color) {
  for (int y = 1; y <= height - 2; ++y) boardTiles[x][y]->Sprite().color = color;
}

void Board_Orbfall::ColourTheColoumn(int xx) {
  for (int x = 0; x < width; ++x)
    TintFieldTiles(x, x == xx ? _theme->colorBoardTileSelected : _theme->colorBoardTile);
}

void Board_Orbfall::RemoveTheColoumnColour(int xx) {
  TintFieldTiles(xx, _theme->colorBoardTile);
}

void Board_Orbfall::RefreshTheColoumnColours() {
  for (int x = 0; x < width; ++x) TintFieldTiles(x, _theme->colorBoardTile);
}
