#include "scenes/DiceMergeTutorial.h"

#include "games/dicemerge/TutorialManager_DiceMerge.h"

namespace scenes {

std::vector<TutorialSteps_DiceMerge> DiceMergeTutorialSteps() {
  return {
      // 0. One die, dropped where the rings are.
      {._dicesToSpawn = {1}, ._pointedCells = {{2, 2}}, .stepText = "Dice Step 1"},
      // 1. A second one beside it: two do not merge.
      {._dicesToSpawn = {1}, ._pointedCells = {{1, 2}}, .stepText = "Dice Step 2"},
      // 2. The third one: the three ones merge into a two where it lands.
      {._dicesToSpawn = {1}, ._pointedCells = {{3, 2}}, .stepText = "Dice Step 3"},
      // 3. A pair, to be turned upright before it goes down: the two above the three.
      {._dicesToSpawn = {2, 3}, ._pointedCells = {{3, 1}, {3, 0}}, .stepText = "Dice Step 4"},
      // 4. Another three beside the first.
      {._dicesToSpawn = {3}, ._pointedCells = {{4, 0}}, .stepText = "Dice Step 5"},
      // 5. A two that makes a chain: the twos make a three, the new three joins the threes.
      {._dicesToSpawn = {2}, ._pointedCells = {{2, 1}}, .stepText = "Dice Step 6"},
      // 6. The level: three top dice blast the block around them and raise it.
      {.isFocusLevelEnable = true, .isContiuneButtonEnable = true, .stepText = "Dice Step 7"},
      // 7. The bomb, on a nearly full board.
      {.isFocusBombEnable = true,
       .isBombEnable = true,
       .stepText = "Dice Step 8",
       .setUp = &TutorialManager_DiceMerge::BuildBombBoard},
      // 8. The end.
      {.isContiuneButtonEnable = true, .stepText = "Dice Step 9"},
  };
}

}  // namespace scenes
