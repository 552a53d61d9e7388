#pragma once

#include <vector>

#include "games/dicemerge/TutorialSteps_DiceMerge.h"

namespace scenes {

// The Dice Merge lesson: drop a die, merge three, turn and place a pair, a chain, the level, the
// bomb, and the last word.
std::vector<TutorialSteps_DiceMerge> DiceMergeTutorialSteps();

}  // namespace scenes
