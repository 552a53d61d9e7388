#include "games/orbfall/MatchFinderOrbfall.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "framework/ConstantValues.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/UI_Manager.h"
#include "games/orbfall/Ball.h"
#include "games/orbfall/Board_Orbfall.h"
#include "games/orbfall/GPGSIds_Orbfall.h"
#include "games/orbfall/Manager_Orbfall.h"
#include "services/GamesService.h"

void MatchFinderOrbfall::Awake() {
  _manager_Orbfall = scene().FindObjectOfType<Manager_Orbfall>();
  _manager = scene().FindObjectOfType<Manager>();
  ui_Manager = scene().FindObjectOfType<UI_Manager>();
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
  _board = scene().FindObjectOfType<Board_Orbfall>();
}

// --- evaluation -------------------------------------------------------------------------------

int MatchFinderOrbfall::HorizontalRun(int x, int y) const {
  int run = 1;
  for (int left = x - 1; left >= 0 && _manager_Orbfall->BallAt(left, y); --left) ++run;
  for (int right = x + 1; right < _board->width && _manager_Orbfall->BallAt(right, y); ++right)
    ++run;
  return run;
}

int MatchFinderOrbfall::VerticalRun(int x, int y) const {
  int run = 1;
  for (int down = y - 1; down >= 1 && _manager_Orbfall->BallAt(x, down); --down) ++run;
  for (int up = y + 1; up < _board->height && _manager_Orbfall->BallAt(x, up); ++up) ++run;
  return run;
}

void MatchFinderOrbfall::FindAllMatches() {
  engine().log().Info("FindAllMatches() methodu çalıştı.");
  _manager->_comboCount += 1;
  currentMatches.clear();

  // Column by column, rows upwards, so that a pass pops in the same order every time.
  std::vector<Ball*> balls;
  for (engine::GameObject* object : scene().FindGameObjectsWithTag("Ball"))
    if (Ball* ball = object->GetBehaviour<Ball>()) balls.push_back(ball);
  std::stable_sort(balls.begin(), balls.end(), [](const Ball* a, const Ball* b) {
    return a->boardX != b->boardX ? a->boardX < b->boardX : a->boardY < b->boardY;
  });

  Ball* topBall = _manager_Orbfall->topBall.get();
  for (Ball* ball : balls) {
    // A ball on its way out (popped, or a gray ball that just opened) is no longer on the board.
    if (ball == topBall || ball->isBallDestroying || ball->gameObject().IsDestroying()) continue;
    if (ball->boardY == 0 || ball->boardY >= _board->height) continue;
    if (HorizontalRun(ball->boardX, ball->boardY) == ball->number) currentMatches.push_back(ball);
    if (VerticalRun(ball->boardX, ball->boardY) == ball->number) currentMatches.push_back(ball);
  }

  if (currentMatches.empty()) {
    _manager_Orbfall->IsGameOver();
    return;
  }
  RemoveDuplicateMatches();
  StartCoroutine(PopTheBalsCo());
}

void MatchFinderOrbfall::RemoveDuplicateMatches() {
  std::vector<engine::Ref<Ball>> unique;
  for (const auto& ball : currentMatches)
    if (std::find(unique.begin(), unique.end(), ball) == unique.end()) unique.push_back(ball);
  currentMatches = std::move(unique);
}

// --- the pop routine --------------------------------------------------------------------------

engine::Routine MatchFinderOrbfall::PopTheBalsCo() {
  engine().log().Info("MathchFinder.PopTheBalsCo() methodu çalıştı.");
  std::vector<BoardPosition> popedBalls_Pos;
  while (_manager_Orbfall->_movedBallsCount > 0) co_await engine::Seconds(0.4);

  for (size_t i = 0; i < currentMatches.size(); ++i) {
    engine::Ref<Ball> ball = currentMatches[i];
    if (ball) {
      popedBalls_Pos.push_back({ball->boardX, ball->boardY});
      ball->transform().localScale = ball->transform().localScale * 1.2f;
    }
    co_await engine::Seconds(0.05);
    if (ball) {
      // The waiting ball hovers over its cell; a ball pushed into that cell stays in the grid.
      auto& cell = _manager_Orbfall->boardBalls[ball->boardX][ball->boardY];
      if (cell == ball) cell = nullptr;
      ball->DestroyBall();
    }
  }

  RewardCombo();
  CrackNeighbours(popedBalls_Pos);

  engine().log().Info("MathchFinder.PopTheBalsCo()  - - Kalan toplar aşağı indiriliyor.");
  co_await engine::Seconds(0.2);

  _manager_Orbfall->_movedBallsCount = 0;
  for (int x = 0; x < _board->width; ++x) {
    int findedBall = 0, findedNullCell = 0;
    for (int y = 1; y < _board->height; ++y) {
      Ball* ball = _manager_Orbfall->BallAt(x, y);
      if (!ball) {
        ++findedNullCell;
        continue;
      }
      ++findedBall;
      if (findedNullCell > 0) {
        _manager_Orbfall->_movedBallsCount += 1;
        ball->DropTheBalls(findedBall);
        co_await engine::Seconds(0.08);
      }
    }
  }

  engine().log().Info("Tüm toplar ininceye kadar bekleniyor. _movedBallsCount  = " +
                      std::to_string(_manager_Orbfall->_movedBallsCount));
  while (_manager_Orbfall->_movedBallsCount > 0) co_await engine::Seconds(0.1);
  engine().log().Info("_manager._movedBallsCount = " +
                      std::to_string(_manager_Orbfall->_movedBallsCount));
  co_await engine::Seconds(0.3);
  FindAllMatches();
}

void MatchFinderOrbfall::RewardCombo() {
  int combo = _manager->_comboCount;
  if (combo < ConstantValues::comboGorunmeSayisi) return;
  if (combo == ConstantValues::comboGorunmeSayisi || combo % 5 == 0) ui_Manager->ShowCombo(combo);
  if (combo != ConstantValues::_comboCountForRewardBombCoin) return;
  _manager->BombCoinEarned(1);
  _manager_Orbfall->ExtraPuanVer();
  if (_manager_Orbfall->isConnectedToGoogleServices) {
    _manager_Orbfall->GooglePlayAchievementGonder(GPGSIds::achievement_orbfall__x10_combos);
    if (auto* games = engine().Get<services::GamesService>())
      games->IncrementAchievement(GPGSIds::achievement_orbfall__combo_master, 1);
  }
}

void MatchFinderOrbfall::CrackIfGray(int x, int y) {
  Ball* ball = _manager_Orbfall->BallAt(x, y);
  if (ball && ball->number == 0) ball->CrackTheBall();
}

void MatchFinderOrbfall::CrackNeighbours(const std::vector<BoardPosition>& popedBalls_Pos) {
  // Row 0 and the top row are never cracked.
  for (const BoardPosition& p : popedBalls_Pos) {
    if (p.x >= 1) CrackIfGray(p.x - 1, p.y);
    if (p.x <= _board->width - 2) CrackIfGray(p.x + 1, p.y);
    if (p.y >= 2) CrackIfGray(p.x, p.y - 1);
    if (p.y <= _board->height - 3) CrackIfGray(p.x, p.y + 1);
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
  if (topBall) _board->RemoveTheColoumnColour(topBall->boardX);

  currentMatches.clear();
  for (int y = 0; y <= rowCount && y < _board->height; ++y)
    for (int x = 0; x < _board->width; ++x)
      if (Ball* ball = _manager_Orbfall->BallAt(x, y)) currentMatches.push_back(ball);
  if (topBall) {
    currentMatches.push_back(topBall);
    _manager_Orbfall->topBall = nullptr;
  }

  _manager->_comboCount = 1;
  RemoveDuplicateMatches();
  StartCoroutine(PopTheBalsCo());
}

void MatchFinderOrbfall::OyunDevamEdiliyorKalanToplariAsagiIndir() {
  StartCoroutine(PopTheBalsCo());
}
