#pragma once

#include <array>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "framework/BoardPosition.h"

class Manager;
class Themes;

// The Block Stack board: a grid of tiles, the row-number labels at both edges and the board's own
// picture, which blinks when blocks are missed. Every block sits at the position of its cell's
// tile.
class Board_BlockStack : public engine::Behaviour {
 public:
  // --- scene data ---------------------------------------------------------------------------
  engine::Template boardTilePrefab;
  engine::Template rowTextLeftPrefab;
  engine::Template rowTextRightPrefab;
  // The board's own picture; its colour as loaded is kept as the default.
  engine::SpriteRenderer* _boardSR = nullptr;
  engine::Color _boardDefaultColor;

  int width = 0;
  int height = 0;
  // [column][row]
  std::vector<std::vector<engine::GameObject*>> boardTiles;
  // [row][side], side 0 = left, 1 = right.
  std::vector<std::array<engine::GameObject*, 2>> rowTexts;

  Manager* _manager = nullptr;
  Themes* _theme = nullptr;

  void Awake() override;
  void Start() override;

  void CreateBoardTiles();
  // Every object tagged "BoardTile" takes the theme's tile colour.
  void RefreshBoardTileColors();
  // The board picture takes its colour as loaded.
  void RefreshColorToDefault();

  // The tile of a cell; null outside the board.
  engine::GameObject* Tile(BoardPosition cell) const;
  bool Contains(BoardPosition cell) const;
  // The number a row's label shows (its text, read back as a number).
  int RowLabelNumber(int row) const;
  // Shows the number on both labels of the row.
  void SetRowLabels(int row, int number);
};
