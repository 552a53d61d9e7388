#pragma once

#include <vector>

#include "engine/GameObject.h"

class BoardColumn;
class Board_Orbfall;
class KeyCursor;
class Manager_Orbfall;

// Orbfall by keys: Left / Right put the waiting ball over the next column, Down, Space or Enter
// drop it, B the bomb. The keys call the columns' own touch handlers, as a tap on a column does.
class KeyboardPlay_Orbfall : public engine::Behaviour {
 public:
  void Awake() override;
  void Update() override;

 private:
  BoardColumn* Column(int x) const;
  Board_Orbfall* _board = nullptr;
  Manager_Orbfall* _manager_Orbfall = nullptr;
  KeyCursor* _cursor = nullptr;
  std::vector<BoardColumn*> _columns;
};
