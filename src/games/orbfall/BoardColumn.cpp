/*
 * Turns touches on a column into moves of the one waiting ball, topBall, which the columns share
 * through Manager_Orbfall. Press and drag change its position and boardX, and release hands it to
 * Ball::DropTheBallFromTop. Each handler first asks CanTakeInput, so touches do nothing while
 * there is no waiting ball or a continued board is still settling.
 */
#include "games/orbfall/BoardColumn.h"

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "games/orbfall/Ball.h"
#include "games/orbfall/Board_Orbfall.h"
#include "games/orbfall/Manager_Orbfall.h"
#include "games/orbfall/TutorialManagerOrbfall.h"

void BoardColumn::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _board = scene().FindObjectOfType<Board_Orbfall>();
  theme = scene().FindObjectOfType<Themes>();
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
  _manager_Orbfall = scene().FindObjectOfType<Manager_Orbfall>();
  _tutorialManager = scene().FindObjectOfType<TutorialManagerOrbfall>();
}

bool BoardColumn::CanTakeInput() const {
  return _manager_Orbfall->topBall && _manager->_isGamePlaying &&
         !_manager_Orbfall->isSettlingContinuedBoard;
}

bool BoardColumn::IsTutorialFocus(int column) const {
  // A scene without the tutorial has no focus column.
  return _tutorialManager && column == _tutorialManager->focusItemColon;
}

void BoardColumn::OnPointerDown() {
  if (!CanTakeInput()) return;
  if (_manager->_isTutorialActive && !IsTutorialFocus(boardX)) return;
  MoveTopBallTo(boardX);
}

// Scans from the right for the first column whose position lies left of the finger plus 0.35. A
// finger 0.30 left of column 4 gives 4; one 0.40 left of it falls through to 3.
int BoardColumn::ColumnUnder(float worldX) const {
  float a = worldX + 0.35f;
  for (int x = _board->width - 1; x >= 1; --x)
    if (a > _board->TilePosition(x, _board->height - 1).x) return x;
  return 0;
}

void BoardColumn::OnPointerDrag() {
  if (!CanTakeInput()) return;
  MoveTopBallTo(ColumnUnder(engine().input().PointerWorld().x));
}

void BoardColumn::MoveTopBallTo(int xx) {
  Ball* ball = _manager_Orbfall->topBall.get();
  ball->transform().localPosition = _board->TilePosition(xx, _board->height - 1);
  ball->boardX = xx;
  _board->ColourTheColoumn(xx);
}

void BoardColumn::OnPointerUp() {
  if (!CanTakeInput()) return;
  Ball* ball = _manager_Orbfall->topBall.get();
  int top = _board->height - 1;
  if (!_manager_Orbfall->TakesDrop(ball->boardX)) return;
  if (_manager->_isTutorialActive) {
    if (!IsTutorialFocus(ball->boardX)) {
      if (_tutorialManager) _tutorialManager->WrongColumnTried();
      return;
    }
  } else {
    // The waiting ball is saved under this one cell whatever column it hovers over, so this clears
    // it for a drop anywhere.
    _playerPrefsManager->SaveTopBall(3, 8, kNone);
  }
  _board->RemoveTheColoumnColour(ball->boardX);
  _manager_Orbfall->boardBalls[ball->boardX][top] = ball;
  ball->DropTheBallFromTop();
}
