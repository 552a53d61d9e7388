#pragma once

#include <functional>
#include <string>

#include "engine/GameObject.h"

// What the shared session and the themes ask of the scene's own game. The framework sits below
// the games, so it cannot name their classes: each game manager fills the hooks its scene needs
// when it wakes. An empty hook means the scene has no such part.
struct GameHooks {
  // "OrbfallGame" (a cell of Manager_Orbfall.boardBalls holds no ball) and "SlidePuzzle" (a false
  // entry of BlocksController_SlidePuzzle._boardCells).
  std::function<bool(int x, int y)> isCellEmpty;
  // "BlockGame": BoardTile.isTileEmpty of a board tile object.
  std::function<bool(const engine::GameObject& tile)> isTileEmpty;
  // "BlockGame" during its tutorial: the tile shows the board's plain tile sprite.
  std::function<bool(const engine::GameObject& tile)> tileShowsPlainSprite;
  // "DiceMerge": the empty-tile part of Manager_DiceMerge.GetOddAndEvenEmtyTileCount().
  std::function<int()> emptyTileCount;
  // "BlockGame": Manager_BlockGame.SetBlocksToStartValues(), run when the game-over panel opens.
  std::function<void()> setBlocksToStartValues;
  // "BlockStack": paints Manager_BlockStack._touchButtonSR and stores the colour as its
  // _touchButtonDefaultColor.
  std::function<void(engine::Color)> setTouchButtonColor;
  // "BlockStack": the picture of BlocksController_BlockStack._blockPrefab (sprite and colour),
  // shown as the reward of the game-over slider. False when there is none.
  std::function<bool(std::string& sprite, engine::Color& color)> blockStackRewardPicture;
  // "BlockStack": Manager_BlockStack.ReklamOdulluGecisIzle(xValue), the continue after the
  // game-over slider.
  std::function<void(int xValue)> blockStackReklamOdulluGecisIzle;
};
