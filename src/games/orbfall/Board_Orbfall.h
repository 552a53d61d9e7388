#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"

class Manager;
class Themes;

// The Orbfall board: its tiles (row 0, hidden, holds the next rising balls; rows 1 to 7 are the
// field; the top row, hidden, holds the waiting ball), the column touch areas and the highlight
// of the column under the waiting ball.
class Board_Orbfall : public engine::Behaviour {
 public:
  int width = 0;
  int height = 0;
  // A tile (a sprite) and a column touch area (a collider over one whole column); scene data.
  engine::Template boardTilePrefab;
  engine::Template boardColumnPrefab;
  // [x][y]
  std::vector<std::vector<engine::GameObject*>> boardTiles;
  Manager* _manager = nullptr;
  Themes* _theme = nullptr;

  void Awake() override;

  void CreateBoardTiles();
  // Highlights the field tiles of column xx and clears those of every other column.
  void ColourTheColoumn(int xx);
  void RemoveTheColoumnColour(int xx);
  void RefreshTheColoumnColours();

  // The position of tile (x, y) under the board, where the balls of that cell sit.
  engine::Vec2 TilePosition(int x, int y) const;
  // Tile centres in world units: rows 1 and up 0.7 apart from -2.1, the top row 0.07 higher,
  // row 0 as far below the field as the top row is above it.
  static engine::Vec2 TileCentre(int x, int y, int height);

 private:
  void TintFieldTiles(int x, const engine::Color& color);
};
