/*
 * Builds the board's tile and highlight objects once, in Awake, from the size Manager gives, and
 * from then on answers where a cell lies in the world. Blocks, the key cursor and the keyboard's
 * slide step all measure with these tiles. Colours come from Themes and are laid on again by the
 * two refresh methods.
 */
#include "games/slidepuzzle/Board_SlidePuzzle.h"

#include <string>

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/UiParts.h"
#include "games/slidepuzzle/BlocksController_SlidePuzzle.h"
#include "games/slidepuzzle/TutorialManager_SlidePuzzle.h"

namespace {
constexpr float kPitch = 0.58f;
constexpr float kLeft = -2.33f;
constexpr float kBottom = -3.45f;
// The overflow row has a place of its own, a little higher than the pitch would put it.
constexpr int kOverflowRow = 11;
// The pitch would give 11 * 0.58 - 3.45 = 2.93, so this row sits 0.1 higher.
constexpr float kOverflowRowY = 3.0299995f;
}  // namespace

void Board_SlidePuzzle::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _theme = scene().FindObjectOfType<Themes>();
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
  _audioManager = scene().FindObjectOfType<AudioManager>();
  _blocksController = scene().FindObjectOfType<BlocksController_SlidePuzzle>();
  _tutorialManager = scene().FindObjectOfType<TutorialManager_SlidePuzzle>();
  width = _manager->_board_XMax;
  height = _manager->_board_YMax;
  // Both arrays are filled with null before any tile is made; TileWorld and ShowColumn test for
  // that.
  boardTiles.assign(width, std::vector<engine::GameObject*>(height, nullptr));
  boardColumns.assign(width, nullptr);
  CreateBoardTiles();
}

engine::Vec2 Board_SlidePuzzle::TileLocal(int x, int y, int height) {
  (void)height;
  // Cell (2, 4) lands at 2 * 0.58 - 2.33 = -1.17 and 4 * 0.58 - 3.45 = -1.13.
  float tileX = x * kPitch + kLeft;
  if (y == 0) return {tileX, kBottom};
  if (y == kOverflowRow) return {tileX, kOverflowRowY};
  return {tileX, y * kPitch + kBottom};
}

void Board_SlidePuzzle::CreateBoardTiles() {
  for (int c = 0; c < width; ++c) {
    for (int r = 0; r < height; ++r) {
      engine::GameObject& tile =
          scene().Instantiate(boardTilePrefab, TileLocal(c, r, height), &gameObject());
      tile.name = "Board Tile - " + std::to_string(c) + "," + std::to_string(r);
      if (tile.sprite) {
        tile.sprite->color = _theme->colorBoardTile;
        // Only the sprite is switched off in the hidden rows; the tile object stays, so TileWorld
        // still gives a position for blocks there.
        tile.sprite->enabled = r != 0 && r != height - 1;
      }
      boardTiles[c][r] = &tile;
    }
  }
  for (int c = 0; c < width; ++c) {
    engine::GameObject& column =
        scene().Instantiate(boardColumnPrefab, {c * kPitch + kLeft, 0}, &gameObject());
    column.name = "Board Column - " + std::to_string(c);
    if (auto* sprite = SpriteInChildren(&column)) sprite->color = _theme->colorBoardTileSelected;
    column.SetActive(false);
    boardColumns[c] = &column;
  }
}

// The board's own tiles and highlights are walked rather than found by tag: the highlights are
// hidden (inactive) most of the time, and a search by tag sees active objects only.
void Board_SlidePuzzle::RefreshBoardTileColors() {
  for (auto& column : boardTiles)
    for (auto* tile : column)
      if (tile && tile->sprite) tile->sprite->color = _theme->colorBoardTile;
}

void Board_SlidePuzzle::RefreshTheColoumnColours() {
  // The alpha of 0.7 is set here, not at creation, so a highlight gets it with the first refresh.
  for (auto* column : boardColumns)
    if (auto* sprite = SpriteInChildren(column))
      sprite->color = _theme->colorBoardTileSelected.WithAlpha(0.7f);
}

engine::Vec2 Board_SlidePuzzle::TileWorld(int x, int y) const {
  if (!Contains(x, y) || !boardTiles[x][y]) return {0, 0};
  return boardTiles[x][y]->WorldPosition();
}

void Board_SlidePuzzle::ShowColumn(int x, bool show) {
  // Tested against the array itself, so a call before Awake has filled it does nothing.
  if (x >= 0 && x < static_cast<int>(boardColumns.size()) && boardColumns[x])
    boardColumns[x]->SetActive(show);
}
