#pragma once

#include <algorithm>
#include <vector>

#include "framework/Manager.h"
#include "games/dicemerge/Manager_DiceMerge.h"
#include "games/dicemerge/rules/Rules.h"

namespace dicemerge_test {

// Tests set a session's values on the shared manager and on the scene; the scene's rules take
// them as they stand before the next offer or drop.
inline void TakeSessionValues(const Manager& manager, Manager_DiceMerge& game) {
  dicemerge::rules::State& r = game.rulesState;
  r.level = manager.Level;
  r.score = manager.score;
  r.bombCoins = manager.bombCoin;
  r.droppedItemCount = manager._droppedItemCount;
  r.giftTaken = manager.isGet_gift_BombChance;
  r.maxMerged = game._maxMergedDiceNumber;
  r.over = false;
  r.waitingForBomb = false;
}

// A blast of the dice in the 3 x 3 block around (x, y), as the rules take them (x outer, y
// inner): gone from the rules' board at once, popped one by one on the scene's.
inline void StartBlast(Manager_DiceMerge& game, int x, int y) {
  std::vector<dicemerge::rules::Cell> cells;
  for (int xx = std::max(0, x - 1); xx <= std::min(4, x + 1); ++xx)
    for (int yy = std::max(0, y - 1); yy <= std::min(4, y + 1); ++yy)
      if (game.DiceAt(xx, yy)) {
        cells.push_back({xx, yy});
        game.rulesState.cells[xx][yy] = dicemerge::rules::kNone;
      }
  game.StartCoroutine(game.PopNeighbourDices(cells));
}

}  // namespace dicemerge_test
