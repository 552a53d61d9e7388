#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "framework/BoardPosition.h"
#include "games/blockgame/BlockSprite.h"

class Manager;
class Themes;
class AudioManager;
class PlayerPrefsManager;
class Manager_BlockGame;
class BlocksController_BlockGame;
class Board_BlockGame;
class TutorialManager_BlockGame;
class SpawnedBlocksController;
class BlockCell;

// A piece offered in a spawn slot: square cells under one node that turns, an anchor cell and the
// offsets of the other cells in each rotation.
class Block : public engine::Behaviour {
 public:
  int _blockId = 0;
  int _spawnPoint = 0;
  bool isBlockRotatable = false;
  engine::Vec2 blokFirstPositon;
  engine::Vec2 blokFirstLocalScale{1, 1};
  engine::Color _blockColor;
  BlockSprite _blockSprite;
  engine::Template _popEffectPrefab;
  engine::Template _popEffectPrefabDefaultForBoardTile;
  int _rotationIlkDeger = 0;
  // The turn a continued game saved for this piece (0..3); any other value draws one.
  int _savedRotation = kNone;
  int _rotation = 0;
  float rotationZ = 0;
  engine::GameObject* _rotateButton = nullptr;
  engine::GameObject* _cells = nullptr;
  std::vector<int> KontrolEdilecekHucreXR0, KontrolEdilecekHucreYR0;
  std::vector<int> KontrolEdilecekHucreXR1, KontrolEdilecekHucreYR1;
  std::vector<int> KontrolEdilecekHucreXR2, KontrolEdilecekHucreYR2;
  std::vector<int> KontrolEdilecekHucreXR3, KontrolEdilecekHucreYR3;

  Manager* _manager = nullptr;
  Themes* _theme = nullptr;
  AudioManager* _audioManager = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  Manager_BlockGame* _manager_BlockGame = nullptr;
  BlocksController_BlockGame* _blocksController = nullptr;
  Board_BlockGame* _board = nullptr;
  TutorialManager_BlockGame* _tutorialManager = nullptr;
  SpawnedBlocksController* _spawnedBlocksController = nullptr;

  void Awake() override;
  void Start() override;

  void RotateBlock(int rot);
  void BlockRotateButtonClicked();
  void CheckRotateButton();
  bool IsAllCellsInEmptyBoardTile() const;
  // Redraws the whole board from tile state; `clearMarks` also clears the cell marks.
  void RefreshBlockTiles(bool clearMarks);
  // The drop of a released piece: placed, or back to its slot.
  void _MouseButtonUp();
  // The preview of a dragged piece, every frame while it moves.
  void CheckCellsForBoardTilesColor();

  // The offsets of rotation `rot` (0..3).
  const std::vector<int>& OffsetsX(int rot) const;
  const std::vector<int>& OffsetsY(int rot) const;
  // The piece's cells, in child order.
  std::vector<BlockCell*> Cells() const;
  // Puts the piece's own sprite and every sprite among its descendants on a sorting layer.
  void SetSortingLayer(int layer);

  // The turn of rotation 0..3 in degrees; another value gives nothing.
  static bool AngleOf(int rot, float& degrees);

 private:
  void ReturnToSlot();
  bool CellsOnDistinctTiles() const;
};
