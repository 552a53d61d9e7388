#pragma once

#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"

class Manager_Orbfall;
class Manager;
class UI_Manager;
class PlayerPrefsManager;
class Board_Orbfall;
class Ball;

// Shows the evaluation of the Orbfall board as the rules give it: each pass pops the balls the
// rules name (a numbered ball whose number equals the length of its run across its row or along
// its column), rewards the combo, cracks gray neighbours and lets the balls above the gaps fall,
// then the next pass, one combo higher, until one pops nothing.
class MatchFinderOrbfall : public engine::Behaviour {
 public:
  // The balls to pop in this pass, in the rules' order.
  std::vector<engine::Ref<Ball>> currentMatches;
  Manager_Orbfall* _manager_Orbfall = nullptr;
  Manager* _manager = nullptr;
  UI_Manager* ui_Manager = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  Board_Orbfall* _board = nullptr;

  void Awake() override;

  // One evaluation pass.
  void FindAllMatches();
  // Pops the pass's balls, rewards the combo, cracks, lets the balls fall, evaluates again.
  engine::Routine PopTheBalsCo();
  // Pops every ball in rows 0 to rowCount and the waiting ball.
  void PopTheBalsWithBombCoin(int rowCount);
  // Lets floating balls fall and evaluates the board (an empty pass).
  void OyunDevamEdiliyorKalanToplariAsagiIndir();

 private:
  // What the rules say of each ball of currentMatches: its points and whether it offers the gift.
  struct Pop {
    int64_t points = 0;
    bool gift = false;
  };
  std::vector<Pop> _pops;
  // Takes the pass's pops off the steps into currentMatches; a pop in the top row is the waiting
  // ball when `withWaiting` (a bomb's or a continue's pass).
  void TakePops(bool withWaiting);
  void RewardCombo();
  void CrackNeighbours();
};
