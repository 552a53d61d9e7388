#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/BoardPosition.h"

class Manager_Orbfall;
class Manager;
class UI_Manager;
class PlayerPrefsManager;
class Board_Orbfall;
class Ball;

// Evaluates the Orbfall board: a numbered ball pops when its number equals the length of the
// run it lies in across its row or along its column. Pops crack gray neighbours, the balls above
// the gaps fall and the board is evaluated again, one combo higher, until nothing pops.
class MatchFinderOrbfall : public engine::Behaviour {
 public:
  // The balls to pop in this pass, without duplicates.
  std::vector<engine::Ref<Ball>> currentMatches;
  Manager_Orbfall* _manager_Orbfall = nullptr;
  Manager* _manager = nullptr;
  UI_Manager* ui_Manager = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  Board_Orbfall* _board = nullptr;

  void Awake() override;

  // One evaluation pass.
  void FindAllMatches();
  // Pops the matched balls, rewards the combo, cracks, lets the balls fall, evaluates again.
  engine::Routine PopTheBalsCo();
  // Pops every ball in rows 0 to rowCount and the waiting ball.
  void PopTheBalsWithBombCoin(int rowCount);
  // Lets floating balls fall and evaluates the board (an empty pass).
  void OyunDevamEdiliyorKalanToplariAsagiIndir();

  // Balls in the unbroken run through (x, y) across the row, the ball itself included.
  int HorizontalRun(int x, int y) const;
  // The same up and down the column; row 0 is never part of a run, the top row is.
  int VerticalRun(int x, int y) const;

 private:
  void RemoveDuplicateMatches();
  void RewardCombo();
  void CrackNeighbours(const std::vector<BoardPosition>& popedBalls_Pos);
  void CrackIfGray(int x, int y);
};
