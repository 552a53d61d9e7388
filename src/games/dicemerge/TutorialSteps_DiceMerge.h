#pragma once

#include <string>
#include <vector>

#include "framework/BoardPosition.h"

class TutorialManager_DiceMerge;

// One step of the Dice Merge lesson (scene data): the offer it makes, the cells its dice must go
// to, its text and what it highlights.
struct TutorialSteps_DiceMerge {
  // The fields the design lists, in its order; each default leaves that part alone or off.
  // The offer of this step, by die value (entry i is the value of die i); empty for a step that
  // offers nothing.
  std::vector<int> _dicesToSpawn{};
  // Die i of the offer must be dropped on cell i; each gets a focus marker.
  std::vector<BoardPosition> _pointedCells{};
  bool isFocusLevelEnable = false;
  bool isFocusBombEnable = false;
  // Gives one bomb coin and enables the bomb button.
  bool isBombEnable = false;
  bool isTutarialTextEnable = true;
  // Shows the continue button and pauses the dice input until it is pressed.
  bool isContiuneButtonEnable = false;
  // Entry of the table "Tutorials".
  std::string stepText{};
  // What only this step does, run before its fields are applied (the board of the bomb step).
  using Behaviour = void (TutorialManager_DiceMerge::*)();
  Behaviour setUp = nullptr;
};
