/*
 * Builds the grid and then answers lookups on it. Start takes the size from Manager and makes
 * tiles and labels; before that width and height are 0, so Tile returns null and the label methods
 * do nothing. The controller places blocks by the tiles' world positions and renumbers the rows
 * when the stack scrolls.
 */
#include "games/blockstack/Board_BlockStack.h"

#include <charconv>
#include <string>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "framework/Themes.h"
#include "framework/UiParts.h"

namespace {
// Tile placement under the board.
constexpr float kPitch = 0.58f;
constexpr float kOriginX = -2.33f;
constexpr float kOriginY = -2.6f;
}  // namespace

void Board_BlockStack::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _theme = scene().FindObjectOfType<Themes>();
  if (!_boardSR && gameObject().sprite) _boardSR = gameObject().sprite.get();
  // RefreshColorToDefault returns to this colour, so it has to be read before a miss turns the
  // picture red.
  if (_boardSR) _boardDefaultColor = _boardSR->color;
}

void Board_BlockStack::Start() {
  CreateBoardTiles();
}

void Board_BlockStack::CreateBoardTiles() {
  width = _manager->_board_XMax;
  height = _manager->_board_YMax;
  boardTiles.assign(static_cast<size_t>(width), std::vector<engine::GameObject*>(height, nullptr));
  rowTexts.assign(static_cast<size_t>(height), {nullptr, nullptr});
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      // Column 2 of row 0 gets x = 2 x 0.58 - 2.33 = -1.17 and y = -2.6.
      engine::Vec2 at{c * kPitch + kOriginX, r * kPitch + kOriginY};
      auto& tile = scene().Instantiate(boardTilePrefab, at, &gameObject());
      tile.name = "Board Tile - " + std::to_string(c) + "," + std::to_string(r);
      if (tile.sprite && _theme) tile.sprite->color = _theme->colorBoardTile;
      boardTiles[c][r] = &tile;
    }
    // Labels start from the outermost tiles of the row, so those must exist by now and the width
    // must be at least 1.
    auto& left = scene().Instantiate(rowTextLeftPrefab, boardTiles[0][r]->transform.localPosition,
                                     &gameObject());
    left.name = "rowTextLeft - " + std::to_string(r + 1);
    auto& right = scene().Instantiate(
        rowTextRightPrefab, boardTiles[width - 1][r]->transform.localPosition, &gameObject());
    right.name = "rowTextRight - " + std::to_string(r + 1);
    rowTexts[r] = {&left, &right};
    SetRowLabels(r, r + 1);
  }
}

void Board_BlockStack::RefreshBoardTileColors() {
  if (!_theme) return;
  for (auto* tile : scene().FindGameObjectsWithTag("BoardTile"))
    if (tile->sprite) tile->sprite->color = _theme->colorBoardTile;
}

void Board_BlockStack::RefreshColorToDefault() {
  if (_boardSR) _boardSR->color = _boardDefaultColor;
}

bool Board_BlockStack::Contains(BoardPosition cell) const {
  return cell.x >= 0 && cell.x < width && cell.y >= 0 && cell.y < height;
}

engine::GameObject* Board_BlockStack::Tile(BoardPosition cell) const {
  return Contains(cell) ? boardTiles[cell.x][cell.y] : nullptr;
}

int Board_BlockStack::RowLabelNumber(int row) const {
  if (row < 0 || row >= static_cast<int>(rowTexts.size())) return 0;
  auto* text = TextInChildren(rowTexts[row][0]);
  if (!text) return 0;
  int value = 0;
  // Reading stops at the first character that is no digit, so labels must stay plain numbers:
  // "1,021" would give 1. Text that does not begin with a number leaves 0.
  std::from_chars(text->text.data(), text->text.data() + text->text.size(), value);
  return value;
}

void Board_BlockStack::SetRowLabels(int row, int number) {
  if (row < 0 || row >= static_cast<int>(rowTexts.size())) return;
  for (auto* label : rowTexts[row])
    if (auto* text = TextInChildren(label)) text->text = std::to_string(number);
}
