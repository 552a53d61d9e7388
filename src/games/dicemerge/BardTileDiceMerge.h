#pragma once

#include "engine/GameObject.h"
#include "framework/BoardPosition.h"

class Manager;
class Themes;
class Manager_DiceMerge;
class Dice;

// One tile of the Dice Merge board. A die of the offer that touches an empty tile learns that it
// is over this cell, and the tile lights up; when the die leaves, both forget.
class BardTileDiceMerge : public engine::Behaviour {
 public:
  BoardPosition _boardPosition;
  Manager* _manager = nullptr;
  Themes* _theme = nullptr;
  Manager_DiceMerge* _manager_DiceMerge = nullptr;

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override { Touched(other); }
  void OnTriggerStay2D(engine::Collider2D& other) override { Touched(other); }
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  void Touched(engine::Collider2D& other);
  // The die of the offer whose collider this is; null for anything else.
  Dice* SpawnedDiceOf(const engine::Collider2D& other) const;
};
