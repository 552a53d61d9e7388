/*
 * Tracks which empty board tile one square of a piece lies over and marks that tile as covered.
 * Entering and staying both go through Touch, so a target lost on leaving a neighbouring tile
 * comes back with the next stay event.
 */
#include "games/blockgame/BlockCell.h"

#include "engine/Scene.h"
#include "framework/Themes.h"
#include "games/blockgame/BoardTile.h"
#include "games/blockgame/Board_BlockGame.h"

void BlockCell::Awake() {
  _theme = scene().FindObjectOfType<Themes>();
  _board = scene().FindObjectOfType<Board_BlockGame>();
}

void BlockCell::Touch(engine::Collider2D& other) {
  BoardTile* tile = _board ? _board->TileOf(other) : nullptr;
  // Filled tiles change nothing: a cell over one is not over an empty tile.
  if (!tile || !tile->isTileEmpty) return;
  isBlockOnEmptyBoardTile = true;
  targetTile = tile;
  tile->isBlockCellOnTile = true;
}

void BlockCell::OnTriggerExit2D(engine::Collider2D& other) {
  BoardTile* tile = _board ? _board->TileOf(other) : nullptr;
  if (!tile || !tile->isTileEmpty) return;
  isBlockOnEmptyBoardTile = false;
  targetTile = nullptr;
  tile->isBlockCellOnTile = false;
}
