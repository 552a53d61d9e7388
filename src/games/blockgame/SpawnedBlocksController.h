#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"

class Manager;
class AudioManager;
class Manager_BlockGame;
class Board_BlockGame;
class BlocksController_BlockGame;
class Block;

// Turns touches into piece actions: pick up, tap to turn (in rotate mode), carry with the preview,
// drop or return to the slot.
class SpawnedBlocksController : public engine::Behaviour {
 public:
  // Scene data: the longest press that counts as a tap, the smoothing time of the carried piece
  // and the squared drag distance that lifts a piece at once in rotate mode.
  float _blockRotateOverTime = 0.2f;
  float _blockSpeed = 0.04f;
  float _spawnControllerCornerLength = 0.02f;
  bool _isBlockMoving = false;
  bool _isBlockClicked = false;
  bool _isBlockRotating = false;
  engine::Vec2 _touchedBlockSize{2.6f, 2.6f};
  engine::Vec2 _velocity;
  engine::Vec2 _mousePositonWhenButtonDown;
  engine::Ref<Block> _block;
  float _lastMouseButtonDownTime = 0;
  // The sorting layers "Blocks" and "Effects" (scene data).
  int sortingLayerBlocks = 0;
  int sortingLayerEffects = 0;

  Manager* _manager = nullptr;
  AudioManager* _audioManager = nullptr;
  Manager_BlockGame* _manager_BlockGame = nullptr;
  Board_BlockGame* _board = nullptr;
  BlocksController_BlockGame* _blocksController = nullptr;
  engine::Camera* _camera = nullptr;

  void Awake() override;
  // The per-frame step, after every frame's updates.
  void LateUpdate() override;

  bool IsDiceDragged() const;
  // Where the carried piece goes: 1.25 above the pointer, within the board's columns, between one
  // unit below the bottom row and the top row.
  engine::Vec2 GetMousePos() const;

 private:
  float Now() const;
  Block* PieceAt(engine::Vec2 world) const;
};
