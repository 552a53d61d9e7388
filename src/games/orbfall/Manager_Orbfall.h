#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

class Manager;
class UI_Manager;
class Themes;
class PlayerPrefsManager;
class AudioManager;
class TutorialManagerOrbfall;
class MatchFinderOrbfall;
class Board_Orbfall;
class Ball;

// Runs an Orbfall game. This part owns the ball grid, the waiting ball, the count of moving balls
// and the extra-points bonus; the flow of a game (waiting-ball choice, rising rows, levels, game
// over, bomb button, rewards) is added to this class by the game-flow work.
class Manager_Orbfall : public engine::Behaviour {
 public:
  // Ball templates by number: 0 is the gray ball, k (1..7) the ball showing k (scene data).
  std::vector<engine::Template> balls;
  // Rows above the hidden row 0 that a bomb coin pops.
  int numberOfRowsToPopWithBombCoin = 3;
  // Rows above the hidden row 0 popped after a rewarded ad at game over.
  int numberOfRowsToPopWithAdWatch = 4;
  // The balls on the board, [x][y]; an empty handle is an empty cell.
  std::vector<std::vector<engine::Ref<Ball>>> boardBalls;
  // The ball waiting above the board; not in boardBalls while it waits.
  engine::Ref<Ball> topBall;
  // Ball moves in progress: the join counter the match finder waits on.
  int _movedBallsCount = 0;
  // Points pop-up of the bonus (scene data).
  engine::Template puanTextPrefab;
  // Set by the games-service sign-in.
  bool isConnectedToGoogleServices = false;

  Manager* _manager = nullptr;
  UI_Manager* _ui_Manager = nullptr;
  Themes* _theme = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  AudioManager* _audioManager = nullptr;
  // The tutorial component; none until the scene has one.
  TutorialManagerOrbfall* _tutorialManager = nullptr;
  MatchFinderOrbfall* _matchFinder = nullptr;
  Board_Orbfall* _board = nullptr;

  void Awake() override;

  // The chain ended without a match. Levels, rising rows and game over hook in here.
  void IsGameOver();
  // Adds the bonus of the current level with its pop-up and cue.
  void ExtraPuanVer();
  // The bonus for an emptied board or a 10-combo at this level.
  static int ExtraPuan(int level);

  // An empty grid of the board's size.
  void AllocateBoardBalls();
  // The ball in cell (x, y), or null for an empty cell or a cell off the grid.
  Ball* BallAt(int x, int y) const;
};
