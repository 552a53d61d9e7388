#include "games/orbfall/Ball.h"

#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/UI_Manager.h"
#include "framework/gift_Bomb.h"
#include "games/orbfall/Board_Orbfall.h"
#include "games/orbfall/Manager_Orbfall.h"
#include "games/orbfall/MatchFinderOrbfall.h"
#include "games/orbfall/TutorialManagerOrbfall.h"

// A ball from the scene's template comes with its references; one made otherwise looks them up.
template <class T>
static void FindIfUnset(engine::Scene& scene, T*& reference) {
  if (!reference) reference = scene.FindObjectOfType<T>();
}

void Ball::Awake() {
  FindIfUnset(scene(), _manager);
  FindIfUnset(scene(), _ui_Manager);
  FindIfUnset(scene(), _playerPrefsManager);
  FindIfUnset(scene(), _audioManager);
  FindIfUnset(scene(), _manager_Orbfall);
  FindIfUnset(scene(), _board);
  FindIfUnset(scene(), _matchFinder);
  FindIfUnset(scene(), _tutorialManager);
  animator = gameObject().animator.get();
}

// --- moves ------------------------------------------------------------------------------------

void Ball::DropTheBallFromTop() {
  // The rules land the ball (a lesson's or a bare board's drop lands where the board lets it).
  int targetY = _manager_Orbfall->PlayDrop(boardX);
  _manager_Orbfall->topBall = nullptr;
  _manager_Orbfall->_movedBallsCount += 1;
  _manager->_droppedItemCount += 1;
  engine().log().Info("ballMovement = " + std::to_string(boardY - targetY));
  StartCoroutine(MoveTheBallCo(targetY, 0));
}

// Does not raise _movedBallsCount, although the landing lowers it, so the caller must have counted
// this move.
void Ball::DropTheBalls(int targetY) {
  StartCoroutine(MoveTheBallCo(targetY, 1));
}

engine::Routine Ball::MoveTheBallCo(int targetY, int reference) {
  engine::Vec2 target = _board->TilePosition(boardX, targetY);
  engine::Transform& t = transform();
  while (t.localPosition.y > target.y + 0.05f) {
    float step = engine::Clamp01(ballSpeed * engine().clock().DeltaTime());
    t.localPosition = engine::Lerp(t.localPosition, target, step);
    co_await engine::EndOfFrame();
  }
  t.localPosition = target;
  _manager_Orbfall->_movedBallsCount -= 1;
  engine().log().Info("aşağı inen top = " + gameObject().name +
                      " // Son Pos = " + std::to_string(boardX) + "," + std::to_string(boardY));
  _audioManager->PlayAndVibrate("ballDrop", true, false, false, false);

  // A ball that already landed in the old cell keeps it and its save.
  auto& column = _manager_Orbfall->boardBalls[boardX];
  if (column[boardY].get() == this) {
    column[boardY] = nullptr;
    _playerPrefsManager->SaveBallNumber(boardX, boardY, kNone);
  }
  boardY = targetY;
  column[boardY] = this;

  if (_manager->_isTutorialActive) {
    // A tutorial landing performs the lesson's next step; it saves nothing and starts no
    // matching.
    if (_tutorialManager) _tutorialManager->StartTutorial();
    co_return;
  }
  _playerPrefsManager->SaveBallNumber(boardX, boardY, number);
  _playerPrefsManager->SaveBallCrack(boardX, boardY, crack);
  // Every cell, the score and the level are saved from the first drop on, so the game can be
  // continued from then, not only once the first row has risen.
  if (reference == 0 && _playerPrefsManager->GetIsGameContinue() != 1)
    _playerPrefsManager->SetIsGameContinue(1);
  if (reference == 0 && _manager_Orbfall->_movedBallsCount == 0) _matchFinder->FindAllMatches();
}

// --- cracking and popping ---------------------------------------------------------------------

void Ball::ShowBallImage(int index) {
  // An index without an image leaves the current picture as it is; an empty image name hides the
  // layer.
  if (index < 0 || index >= static_cast<int>(ballImages.size())) return;
  engine::SpriteRenderer& sprite = (ballImageLayer ? *ballImageLayer : gameObject()).Sprite();
  const std::string& image = ballImages[index];
  sprite.enabled = !image.empty();
  if (!image.empty()) sprite.sprite = image;
}

void Ball::ShowCrack(int stage) {
  crack = stage;
  _playerPrefsManager->SaveBallCrack(boardX, boardY, crack);
  ShowBallImage(crack);
}

void Ball::OpenAs(int k, int reached) {
  crack = reached;
  _playerPrefsManager->SaveBallCrack(boardX, boardY, crack);
  engine::GameObject& opened = scene().Instantiate(
      _manager_Orbfall->balls[k], transform().localPosition, gameObject().Parent());
  opened.name = "Ball - " + std::to_string(k);
  Ball* ball = opened.GetBehaviour<Ball>();
  ball->boardX = boardX;
  ball->boardY = boardY;
  _manager_Orbfall->boardBalls[boardX][boardY] = ball;
  _playerPrefsManager->SaveBallNumber(boardX, boardY, k);
  _audioManager->PlayAndVibrate("ballCrack", true, false, true, false);
  scene().Destroy(&gameObject());
}

void Ball::DestroyBall(int64_t puan, bool offersGift) {
  engine().log().Info("Ball.DestroyBall methodu çalştı");
  if (isBallDestroying) return;
  isBallDestroying = true;

  // The waiting ball may hover over a cell that another ball holds; that ball keeps its save.
  Ball* held = _manager_Orbfall->BallAt(boardX, boardY);
  if (!_manager->_isTutorialActive && (!held || held == this))
    _playerPrefsManager->SaveBallNumber(boardX, boardY, kNone);

  engine::Vec2 position = gameObject().WorldPosition();
  if (destroyEffect) scene().Instantiate(destroyEffect, position);
  ShowPuanText(puan);
  _manager->RefreshScore(puan);
  _audioManager->PlayAndVibrate("ballPop", true, false, true, false);
  if (offersGift) gift_Bomb::Give(*_manager, _ui_Manager->gift_BombPrefab, position);
  scene().Destroy(&gameObject());
}

void Ball::ShowPuanText(int64_t puan) {
  if (!puanTextPrefab) return;
  engine::GameObject& popup = scene().Instantiate(puanTextPrefab, gameObject().WorldPosition());
  if (popup.Children().empty() || !popup.Children().front()->text) return;
  engine::TextPart& text = *popup.Children().front()->text;
  text.text = "+" + std::to_string(puan);
  if (gameObject().sprite) text.color = gameObject().sprite->color;
  if (puan >= 10) text.fontSize -= 0.5f;
  // Keeps the text on screen over the outer columns.
  if (boardX == 0) text.alignX = -1;
  if (boardX == _board->width - 1) text.alignX = 1;
}
