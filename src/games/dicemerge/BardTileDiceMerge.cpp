/*
 * Writes a tile's cell into an offered die that touches it while the board has no die there, and
 * sets the die's cell back to kNone when the contact ends. Touched serves both enter and stay, so
 * a die over two empty tiles holds the cell of the one that reported last.
 */
#include "games/dicemerge/BardTileDiceMerge.h"

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "framework/Themes.h"
#include "games/dicemerge/Dice.h"
#include "games/dicemerge/Manager_DiceMerge.h"

void BardTileDiceMerge::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _theme = scene().FindObjectOfType<Themes>();
  _manager_DiceMerge = scene().FindObjectOfType<Manager_DiceMerge>();
}

Dice* BardTileDiceMerge::SpawnedDiceOf(const engine::Collider2D& other) const {
  for (auto* object : scene().FindGameObjectsWithTag("DiceSpawned"))
    if (object->collider.get() == &other) return object->GetBehaviour<Dice>();
  return nullptr;
}

void BardTileDiceMerge::Touched(engine::Collider2D& other) {
  Dice* dice = SpawnedDiceOf(other);
  if (!dice || !_manager_DiceMerge) return;
  if (_manager_DiceMerge->DiceAt(_boardPosition.x, _boardPosition.y)) return;
  dice->_boardPosition = _boardPosition;
  if (gameObject().sprite) gameObject().sprite->color = _theme->colorBoardTileSelected;
}

void BardTileDiceMerge::OnTriggerExit2D(engine::Collider2D& other) {
  Dice* dice = SpawnedDiceOf(other);
  if (!dice) return;
  // Another empty tile still under the die writes its own cell again on its next stay contact.
  dice->_boardPosition = {kNone, kNone};
  if (gameObject().sprite) gameObject().sprite->color = _theme->colorBoardTile;
}
