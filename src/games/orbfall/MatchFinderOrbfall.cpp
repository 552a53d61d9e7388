/*
 * Plays a chain of pops on the board from the step queue in Manager_Orbfall; the matches
 * themselves come from the rules. FindAllMatches collects one pass's pops, and PopTheBalsCo shows
 * them, then the combo, cracks and falls, and calls FindAllMatches again until a pass without pops
 * ends in IsGameOver. TakeStep yields the front step only if its kind matches, so the calls here
 * must follow the queue's order. Bomb pops and a continued board join the loop at the pop routine.
 */
#include "games/orbfall/MatchFinderOrbfall.h"

#include <string>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/UI_Manager.h"
#include "games/orbfall/Ball.h"
#include "games/orbfall/Board_Orbfall.h"
#include "games/orbfall/GPGSIds_Orbfall.h"
#include "games/orbfall/Manager_Orbfall.h"
#include "services/GamesService.h"

using orbfall::rules::StepKind;

void MatchFinderOrbfall::Awake() {
  _manager_Orbfall = scene().FindObjectOfType<Manager_Orbfall>();
  _manager = scene().FindObjectOfType<Manager>();
  ui_Manager = scene().FindObjectOfType<UI_Manager>();
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
  _board = scene().FindObjectOfType<Board_Orbfall>();
}

// --- evaluation -------------------------------------------------------------------------------

void MatchFinderOrbfall::TakePops(bool withWaiting) {
  currentMatches.clear();
  _pops.clear();
  Manager_Orbfall& game = *_manager_Orbfall;
  const int top = _board->height - 1;
  while (auto pop = game.TakeStep(StepKind::Pop)) {
    Ball* ball = game.BallAt(pop->x, pop->y);
    // The waiting ball shares the top row's coordinates but is not in the grid. Clearing topBall
    // makes a later top-row pop look in the grid again.
    if (withWaiting && pop->y == top && game.topBall) {
      ball = game.topBall.get();
      game.topBall = nullptr;
    }
    currentMatches.push_back(ball);
    // A Gift belongs to the Pop just before it, so it is taken here, before the loop asks for the
    // next Pop.
    _pops.push_back({pop->points, game.TakeStep(StepKind::Gift).has_value()});
  }
}

void MatchFinderOrbfall::FindAllMatches() {
  engine().log().Info("FindAllMatches() methodu çalıştı.");
  // A pass nobody asked the rules for (a lesson's, a bare board's) evaluates the board as it
  // stands.
  _manager_Orbfall->EvaluateBoardAsItStands(false);
  auto pass = _manager_Orbfall->TakeStep(StepKind::Pass);
  // Without a Pass step the count goes on from its last value: after a bomb pop set it to 1, this
  // pass is 2.
  _manager->_comboCount = pass ? pass->a : _manager->_comboCount + 1;
  TakePops(false);
  if (currentMatches.empty()) {
    _manager_Orbfall->IsGameOver();
    return;
  }
  StartCoroutine(PopTheBalsCo());
}

// --- the pop routine --------------------------------------------------------------------------

engine::Routine MatchFinderOrbfall::PopTheBalsCo() {
  engine().log().Info("MathchFinder.PopTheBalsCo() methodu çalıştı.");
  Manager_Orbfall& game = *_manager_Orbfall;
  while (game._movedBallsCount > 0) co_await engine::Seconds(0.4);

  for (size_t i = 0; i < currentMatches.size(); ++i) {
    engine::Ref<Ball> ball = currentMatches[i];
    if (ball) ball->transform().localScale = ball->transform().localScale * 1.2f;
    co_await engine::Seconds(0.05);
    // Tested again because other code can run during the pause.
    if (ball) {
      // The waiting ball hovers over its cell; a ball pushed into that cell stays in the grid.
      auto& cell = game.boardBalls[ball->boardX][ball->boardY];
      if (cell == ball) cell = nullptr;
      ball->DestroyBall(_pops[i].points, _pops[i].gift);
    }
  }

  // Combo steps come off the queue before cracks. In the other order CrackNeighbours would meet
  // the Combo at the front and return with nothing shown.
  RewardCombo();
  CrackNeighbours();

  engine().log().Info("MathchFinder.PopTheBalsCo()  - - Kalan toplar aşağı indiriliyor.");
  co_await engine::Seconds(0.2);

  game._movedBallsCount = 0;
  while (auto fall = game.TakeStep(StepKind::Fall)) {
    Ball* ball = game.BallAt(fall->x, fall->y);
    if (!ball) continue;
    // Counted before the ball starts to drop, so the wait below covers every fall started here.
    game._movedBallsCount += 1;
    ball->DropTheBalls(fall->a);
    co_await engine::Seconds(0.08);
  }

  engine().log().Info("Tüm toplar ininceye kadar bekleniyor. _movedBallsCount  = " +
                      std::to_string(game._movedBallsCount));
  while (game._movedBallsCount > 0) co_await engine::Seconds(0.1);
  engine().log().Info("_manager._movedBallsCount = " + std::to_string(game._movedBallsCount));
  co_await engine::Seconds(0.3);
  FindAllMatches();
}

void MatchFinderOrbfall::RewardCombo() {
  Manager_Orbfall& game = *_manager_Orbfall;
  if (auto combo = game.TakeStep(StepKind::Combo)) ui_Manager->ShowCombo(combo->a);
  if (!game.TakeStep(StepKind::ComboReward)) return;
  // A rush game earns no coin (the rules note none); the shared call only notes the reward.
  auto coins = game.TakeStep(StepKind::Coins);
  _manager->BombCoinEarned(coins ? static_cast<int>(coins->points) : 1);
  if (auto bonus = game.TakeStep(StepKind::Bonus)) game.ExtraPuanVer(bonus->points);
  if (game.isConnectedToGoogleServices) {
    game.GooglePlayAchievementGonder(GPGSIds::achievement_orbfall__x10_combos);
    if (auto* games = engine().Get<services::GamesService>())
      games->IncrementAchievement(GPGSIds::achievement_orbfall__combo_master, 1);
  }
}

void MatchFinderOrbfall::CrackNeighbours() {
  Manager_Orbfall& game = *_manager_Orbfall;
  // Cracks and opens may alternate. With Crack, Open, Crack, Fall queued, three are shown and the
  // Fall stays for the pop routine.
  for (;;) {
    if (auto crack = game.TakeStep(StepKind::Crack)) {
      if (Ball* ball = game.BallAt(crack->x, crack->y)) ball->ShowCrack(crack->a);
    } else if (auto open = game.TakeStep(StepKind::Open)) {
      if (Ball* ball = game.BallAt(open->x, open->y))
        ball->OpenAs(open->a, static_cast<int>(open->points));
    } else {
      return;
    }
  }
}

// --- pops without a match ---------------------------------------------------------------------

void MatchFinderOrbfall::PopTheBalsWithBombCoin(int rowCount) {
  if (_manager_Orbfall->_movedBallsCount != 0) {
    engine().log().Info("Hareket eden top lar olduğu için alttaki toplar patlatılamadı.");
    return;
  }
  _manager->_isGamePlaying = true;
  _manager->_isGameOver = false;
  _playerPrefsManager->SetIsGameContinue(1);

  Ball* topBall = _manager_Orbfall->topBall.get();
  // The column is read from the waiting ball now, since TakePops may clear topBall.
  if (topBall) _board->RemoveTheColoumnColour(topBall->boardX);

  _manager_Orbfall->PopRowsOfBoardAsItStands(rowCount);
  TakePops(true);
  // These pops come without a Pass step being taken, so the count is set by hand.
  _manager->_comboCount = 1;
  StartCoroutine(PopTheBalsCo());
}

void MatchFinderOrbfall::OyunDevamEdiliyorKalanToplariAsagiIndir() {
  _manager_Orbfall->EvaluateBoardAsItStands(true);
  // With both lists empty the pop loop runs zero times, and the routine goes on to the queued
  // falls and then a normal evaluation.
  currentMatches.clear();
  _pops.clear();
  StartCoroutine(PopTheBalsCo());
}
