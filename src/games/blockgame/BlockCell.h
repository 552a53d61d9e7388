#pragma once

#include "engine/GameObject.h"

class Themes;
class BoardTile;
class Board_BlockGame;

// One square of a piece. Its trigger area tells it which empty tile it lies over.
class BlockCell : public engine::Behaviour {
 public:
  bool isBlockOnEmptyBoardTile = false;
  BoardTile* targetTile = nullptr;
  Themes* _theme = nullptr;

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override { Touch(other); }
  void OnTriggerStay2D(engine::Collider2D& other) override { Touch(other); }
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  void Touch(engine::Collider2D& other);
  Board_BlockGame* _board = nullptr;
};
