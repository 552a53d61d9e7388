#pragma once

#include "engine/GameObject.h"

class Manager;
class Board_Orbfall;
class Themes;
class TutorialManagerOrbfall;
class PlayerPrefsManager;
class Manager_Orbfall;

// The touch area of one board column: a touch moves the waiting ball over a column, a drag
// follows the finger, a release drops the ball.
class BoardColumn : public engine::Behaviour {
 public:
  int boardX = 0;
  Manager* _manager = nullptr;
  Board_Orbfall* _board = nullptr;
  Themes* theme = nullptr;
  // The tutorial component; none in a bare board scene.
  TutorialManagerOrbfall* _tutorialManager = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  Manager_Orbfall* _manager_Orbfall = nullptr;

  void Awake() override;
  void OnPointerDown() override;
  void OnPointerDrag() override;
  void OnPointerUp() override;

  // Puts the waiting ball over column xx.
  void MoveTopBallTo(int xx);
  // The column whose cell lies under a finger at world x; the outer columns take everything
  // beyond the board's edges.
  int ColumnUnder(float worldX) const;

 private:
  bool CanTakeInput() const;
  bool IsTutorialFocus(int column) const;
};
