#pragma once

#include <vector>

#include "engine/Scene.h"
#include "framework/GameInfo.h"

namespace scenes {

// The main menu: title, a card for each game of the catalogue, the settings row, the privacy
// panel and the update prompt. The scene keeps referring to the list.
void BuildMenuScene(engine::Scene& scene, const std::vector<GameInfo>& games);

// A game card's box on the canvas: top-left corner and size.
struct MenuCardPlace {
  float x, y, width, height;
};
// Where the cards of so many games go between the canvas heights `top` and `bottom`, in menu
// order: one full-width column while the cards keep most of their height (five games fill it at
// full height), then a grid of two columns, rows as high as fit.
std::vector<MenuCardPlace> MenuCardLayout(int games, float top, float bottom);

}  // namespace scenes
