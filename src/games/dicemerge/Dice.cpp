/*
 * Finds the die's board, moves the die with all its nested children between two draw layers, and
 * works out its drawn size from its current scale.
 */
#include "games/dicemerge/Dice.h"

#include "engine/Engine.h"
#include "games/dicemerge/Board_DiceMerge.h"

void Dice::Awake() {
  _board = scene().FindObjectOfType<Board_DiceMerge>();
}

namespace {
void SetLayer(engine::GameObject& object, int layer) {
  if (object.sprite) object.sprite->layer = layer;
  if (object.text) object.text->layer = layer;
  for (auto* child : object.Children()) SetLayer(*child, layer);
}
}  // namespace

void Dice::SetSortingLayer(std::string_view layerName) {
  // Any name other than "Blocks" means the default layer.
  SetLayer(gameObject(), layerName == "Blocks" ? blocksLayer : defaultLayer);
}

engine::Vec2 Dice::DrawnHalfSize() const {
  engine::Vec2 scale = transform().localScale;
  return {spriteHalfSize.x * scale.x, spriteHalfSize.y * scale.y};
}
