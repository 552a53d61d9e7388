#pragma once

#include <string_view>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "framework/BoardPosition.h"

class SpawnController_DiceMerge;
class Board_DiceMerge;

// One die: in the spawner's offer (tag "DiceSpawned") or on the board (tag "Dice"). An ordinary
// die shows a value from 1 to the top value; the bomb die has the value 11.
class Dice : public engine::Behaviour {
 public:
  static constexpr int kBombValue = 11;

  // Place in the offer: 0 single die; for a pair 1 left, 2 top, 3 right, 4 bottom of its centre.
  int _spawnPosition = 0;
  // From the template.
  int _value = 1;
  // The empty tile the die is over, or (kNone, kNone); on the board, the die's cell.
  BoardPosition _boardPosition{kNone, kNone};
  // Shown where the die is blown away (template).
  engine::Template destroyEffect;
  // Half the size of the sprite's bounds in the die's own units, the transparent margin around
  // the face included (template). A pair turn moves each die by 2/3.5 of it.
  engine::Vec2 spriteHalfSize{0.5f, 0.5f};
  // The draw layers of the sorting layers "Default" and "Blocks" (template).
  int defaultLayer = 0;
  int blocksLayer = 1;

  SpawnController_DiceMerge* _spawnController = nullptr;
  Board_DiceMerge* _board = nullptr;

  void Awake() override;

  bool IsOverBoard() const { return _boardPosition.x != kNone; }
  bool IsBomb() const { return _value == kBombValue; }
  // Puts every sprite and text of the die on the sorting layer "Default" or "Blocks", keeping
  // their order within it.
  void SetSortingLayer(std::string_view layerName);
  // The drawn half-size: the sprite's bounds times the die's scale, in its parent's units.
  engine::Vec2 DrawnHalfSize() const;
};
