/*
 * Bridges the live scene and the rules: one direction copies the scene's board and counters into a
 * rules state, the other reports in words where such a copy departs from a given state. The
 * comparison takes a fresh copy at each call, so both sides are read in the same form. The scene
 * itself is only read.
 */
#include "games/slidepuzzle/SceneRules.h"

#include "framework/Manager.h"
#include "games/slidepuzzle/BlockSP.h"
#include "games/slidepuzzle/BlocksController_SlidePuzzle.h"
#include "games/slidepuzzle/Manager_SlidePuzzle.h"

namespace slidepuzzle {

rules::State RulesStateOf(const SceneParts& p) {
  rules::State s;
  RulesStateOf(p, s);
  return s;
}

void RulesStateOf(const SceneParts& p, rules::State& s) {
  // Cleared first because Put runs only for cells where a block is found; a reused state would
  // otherwise keep blocks of its previous board.
  s.root = {};
  s.covered = {};
  const BlocksController_SlidePuzzle& c = *p.controller;
  for (int x = 0; x < rules::kWidth; ++x)
    for (int y = 0; y < rules::kHeight; ++y)
      if (const BlockSP* b = c.BlockAt(x, y))
        s.Put(x, y, {static_cast<int8_t>(b->_cellCount), static_cast<int8_t>(b->_blockIndex)});
  const Manager& m = *p.manager;
  s.score = m.score;
  s.level = m.Level;
  s.bombs = m.bombCoin;
  s.hammers = p.game->hammerCoin;
  s.combo = m._comboCount;
  s.zorluk = c._zorlukLevel;
  s.slided = c._slidedBlockCount;
  s.popped = c._popedRowCount;
  s.spawnRowCount = c._spawnRowCount;
  s.movedUp = c._isBlocksMovedUp;
  s.rowPopped = c._isRowPopedThisRound;
  s.over = m._isGameOver;
  s.rush = m._isRushModeActive;
  s.adContinueUsed = m.isRewardedAdWatchedEndOfTheGame;
  // Bombs matter only once the game is over: with 2 left the phase is BombOffer, with 0 it is
  // GameOver, while a running game is Ready whatever its stock.
  s.phase = !m._isGameOver   ? rules::Phase::Ready
            : m.bombCoin > 0 ? rules::Phase::BombOffer
                             : rules::Phase::GameOver;
}

std::vector<std::string> Differences(const rules::State& r, const SceneParts& p) {
  std::vector<std::string> out;
  rules::State scene = RulesStateOf(p);
  // A board mismatch gives one entry showing both boards whole, not one per cell.
  if (scene.root != r.root)
    out.push_back("the board shows\n" + rules::BoardText(scene) + "but the rules have\n" +
                  rules::BoardText(r));
  // Flags and counters are both widened to int64_t, so game over is reported as 0 or 1.
  auto compare = [&out](const char* what, int64_t shown, int64_t ruled) {
    if (shown != ruled)
      out.push_back(std::string(what) + " is " + std::to_string(shown) + ", the rules say " +
                    std::to_string(ruled));
  };
  // The slide count, the spawn row count, the round's flags, the rush flag and the phase are not
  // compared, so an empty result does not prove the two states equal.
  compare("the score", scene.score, r.score);
  compare("the level", scene.level, r.level);
  compare("the bomb coins", scene.bombs, r.bombs);
  compare("the hammer coins", scene.hammers, r.hammers);
  compare("the combo", scene.combo, r.combo);
  compare("the difficulty step", scene.zorluk, r.zorluk);
  compare("the pop events", scene.popped, r.popped);
  compare("game over", scene.over, r.over);
  return out;
}

}  // namespace slidepuzzle
