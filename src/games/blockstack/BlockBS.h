#pragma once

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "framework/BoardPosition.h"

class Manager;
class AudioManager;
class BlocksController_BlockStack;

// One block of the stack: where it is now, the cell it was created in, its lost mark and its fall
// when the stack scrolls down.
class BlockBS : public engine::Behaviour {
 public:
  // --- scene data ---------------------------------------------------------------------------
  engine::Template destroyEffect;
  float _blockSpeedDownUp = 10;

  BoardPosition _position;
  // The cell this block was created in.
  BoardPosition _targetPosition;
  // Shown when the block is lost.
  engine::GameObject* _imageX = nullptr;

  Manager* _manager = nullptr;
  AudioManager* _audioManager = nullptr;
  BlocksController_BlockStack* _blocksController = nullptr;

  void Awake() override;

  void ImageX(bool value);
  // Leaves an effect and a cue behind and removes the block.
  void DestroyBlock();
  // Falls to the target (world position), counted in the controller's _movingBlockCount.
  engine::Routine MoveBlokToDown(engine::Vec2 target);
};
