#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/KeyboardPlay.h"

class BlockSP;
class KeyCursor;
class Manager;

// Slide Puzzle by keys: Up / Down and Tab select a block, Left / Right slide it cell by cell
// (the drag step a finger makes), Enter releases it; Enter on a block not held taps it (the
// hammer's target). H the hammer, B the bomb.
class KeyboardPlay_SlidePuzzle : public engine::Behaviour {
 public:
  void Awake() override;
  void Update() override;

 private:
  // The board's blocks in reading order: top row first, left to right.
  std::vector<BlockSP*> Blocks() const;
  void Select(const std::vector<BlockSP*>& blocks, int rowStep);
  void ShowCursor();
  Manager* _manager = nullptr;
  KeyCursor* _cursor = nullptr;
  keyboard::Finger _finger;
  engine::Ref<BlockSP> _selected, _held;
  bool _upNext = false;
};
