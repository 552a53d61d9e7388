#pragma once

#include "engine/GameObject.h"
#include "framework/KeyboardPlay.h"

class Block;
class Board_BlockGame;
class KeyCursor;
class Manager;

// Block Game by keys: 1, 2, 3 or Tab pick an offered piece, the arrows carry it over the board
// (the board shows where it would go, as under a finger), R turns it in rotate mode, Enter places
// it, B the bomb. The keys make the finger's gestures: a tap on the piece, a drag, a release.
class KeyboardPlay_BlockGame : public engine::Behaviour {
 public:
  void Awake() override;
  void Update() override;

 private:
  Block* Piece(int slot) const;
  engine::Vec2 Cell() const;
  Manager* _manager = nullptr;
  Board_BlockGame* _board = nullptr;
  KeyCursor* _cursor = nullptr;
  keyboard::Finger _finger;
  int _slot = 0, _x = 3, _y = 3;
  bool _upNext = false, _moveNext = false, _placing = false;
  float _placeWait = 0;
};
