#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"

class Manager;
class Themes;
class PlayerPrefsManager;
class AudioManager;
class BlocksController_SlidePuzzle;
class TutorialManager_SlidePuzzle;

// The Slide Puzzle board view: a tile per cell (row 0, the preview row, and the top row are
// hidden) and one column highlight per column, shown under a held block.
class Board_SlidePuzzle : public engine::Behaviour {
 public:
  engine::Template boardTilePrefab;
  engine::Template boardColumnPrefab;
  int width = 0;
  int height = 0;
  // [column][row]; every component places blocks by reading a tile's world position.
  std::vector<std::vector<engine::GameObject*>> boardTiles;
  std::vector<engine::GameObject*> boardColumns;
  Manager* _manager = nullptr;
  Themes* _theme = nullptr;
  // The scene-long components every block uses, found once here for all the blocks placed on
  // this board (a search of the scene per new block would cost more than the block's rules).
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  AudioManager* _audioManager = nullptr;
  BlocksController_SlidePuzzle* _blocksController = nullptr;
  TutorialManager_SlidePuzzle* _tutorialManager = nullptr;

  void Awake() override;

  void CreateBoardTiles();
  void RefreshBoardTileColors();
  void RefreshTheColoumnColours();

  // World position of the tile of cell (x, y); (0, 0) for a cell off the board.
  engine::Vec2 TileWorld(int x, int y) const;
  bool Contains(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
  void ShowColumn(int x, bool show);

  // Local tile positions: 0.58 apart from (-2.33, -3.45); the top row sits at 3.03.
  static engine::Vec2 TileLocal(int x, int y, int height);
};
