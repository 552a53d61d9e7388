#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "framework/GameServices.h"
#include "games/orbfall/rules/Rules.h"
#include "rules/Record.h"

class Manager;
class UI_Manager;
class Themes;
class PlayerPrefsManager;
class AudioManager;
class TutorialManagerOrbfall;
class MatchFinderOrbfall;
class Board_Orbfall;
class Ball;

// Runs an Orbfall game from the scene's start to game over: sets the board up, starts new games
// and restores saved ones through the rules, and shows what the rules decide: each waiting ball,
// the drops of a level counted down with a row of level-ball markers, a partial row rising from
// below, the level raised, game over; it takes the bomb button and the rewards of ads to the
// rules.
class Manager_Orbfall : public engine::Behaviour {
 public:
  // Ball templates by number: 0 is the gray ball, k (1..7) the ball showing k (scene data).
  std::vector<engine::Template> balls;
  // Rows above the hidden row 0 that a bomb coin pops.
  int numberOfRowsToPopWithBombCoin = orbfall::rules::kBombRows;
  // Rows above the hidden row 0 popped after a rewarded ad at game over.
  int numberOfRowsToPopWithAdWatch = orbfall::rules::kContinueRows;
  // The balls on the board, [x][y]; an empty handle is an empty cell.
  std::vector<std::vector<engine::Ref<Ball>>> boardBalls;
  // The ball waiting above the board; not in boardBalls while it waits.
  engine::Ref<Ball> topBall;
  // Ball moves in progress: the join counter the match finder waits on.
  int _movedBallsCount = 0;
  // Where the level-ball markers go and their template (scene data).
  engine::GameObject* levelBallsParent = nullptr;
  engine::Template levelBallsPrefab;
  // The markers on screen, one per drop left in the level.
  std::vector<engine::Ref<engine::GameObject>> _levelBalls;
  // Drops left in the current level.
  int _levelBallsCount = 0;
  // Points pop-up of the bonus (scene data).
  engine::Template puanTextPrefab;
  // The leaderboards and achievements of Orbfall.
  GameServices gameServices;
  // Set by the games-service sign-in (the family above keeps it).
  bool& isConnectedToGoogleServices = gameServices.isConnectedToGoogleServices;
  // A continued game's board is being evaluated: no drop and no bomb may start a chain beside
  // that evaluation, although a ball may already wait.
  bool isSettlingContinuedBoard = false;
  // Scene data. Off, the scene is a bare board for the board's own tests and benchmarks: no
  // start, no tutorial, and a chain ends at the quiet board.
  bool runGameFlow = true;
  // The record of the running game: how it began and every move and outside event since, saved
  // with the game after each (none while the tutorial runs; a rush game's stays in memory).
  ::rules::Record record;
  bool recording = false;
  void RecordMove(const orbfall::rules::Move& move);
  void RecordEvent(const orbfall::rules::Event& event);
  // The game on the board as the rules hold it: balls, waiting ball, score, level, drops left,
  // bomb coins.
  orbfall::rules::State RulesState() const;
  // A continued game's note of its new session, entered into the record with its first entry.
  const std::optional<::rules::Entry>& PendingResume() const { return _resumed; }

  // --- the rules' steps ----------------------------------------------------------------------
  // The game as the rules hold it. Every move and outside event is applied to it, and the board's
  // routines show the steps it gives in their order; `steps` are those not shown yet. A Coins
  // step in the queue carries the change of the count in its points.
  orbfall::rules::State rules;
  std::deque<orbfall::rules::Step> steps;
  // The next step when it is of that kind, taken off the queue; else none.
  std::optional<orbfall::rules::Step> TakeStep(orbfall::rules::StepKind kind);
  bool NextStepIs(orbfall::rules::StepKind kind) const;
  // A game set up through the rules (a new or continued game); off for the tutorial and a bare
  // board, whose scripted pieces take the board as it stands.
  bool PlaysRules() const { return _playsRules; }
  // Whether the waiting ball may be dropped into the column.
  bool TakesDrop(int column) const;
  // The waiting ball released over the column: the move recorded and applied; the row it lands
  // in.
  int PlayDrop(int column);
  // The lesson's and the bare board's evaluations: the board as it stands evaluated by the rules
  // (floating balls falling first, or rows 0 to `rows` and the waiting ball popped first), unless
  // steps wait to be shown or a game plays the rules.
  void EvaluateBoardAsItStands(bool fallFirst);
  void PopRowsOfBoardAsItStands(int rows);
  // A lesson's scripted crack next to cell (x, y), shown at once.
  void CrackAsItStands(int x, int y);
  // Outside events that may land while a chain runs: the gift bomb's coin, the rating reward.
  void GiftCoinLanded();
  void RateCoinsLanded();

 private:
  void ContinueRecord();
  void Record(const ::rules::Entry& entry);
  // The note of a continued session, waiting for the session's first entry.
  std::optional<::rules::Entry> _resumed;
  bool _playsRules = false;
  // Steps of a move or event, queued to be shown; the scene's random source follows the rules'.
  bool PlayMove(const orbfall::rules::Move& move);
  std::vector<orbfall::rules::Step> PlayEvent(const orbfall::rules::Event& event);
  void QueueSteps(int coinsBefore, std::vector<orbfall::rules::Step> given);
  // Shows an outside event's coins at once; a lost board the coins came in time for waits for a
  // bomb.
  void ShowArrivedCoins(const std::vector<orbfall::rules::Step>& given, bool coinsShownElsewhere);
  orbfall::rules::State& TakeBoardAsItStands();

 public:
  Manager* _manager = nullptr;
  UI_Manager* _ui_Manager = nullptr;
  Themes* _theme = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  AudioManager* _audioManager = nullptr;
  TutorialManagerOrbfall* _tutorialManager = nullptr;
  MatchFinderOrbfall* _matchFinder = nullptr;
  Board_Orbfall* _board = nullptr;

  void Awake() override;
  // The scene's start: the tutorial on a first start, else the settings panel with the offer to
  // continue a saved game.
  void Start() override;

  // --- lifecycle handlers, wired to Manager's events ----------------------------------------
  // Clears the board and resets the values and displays of a fresh game.
  void SetFirstValues();
  void StartNewGame();
  // Rebuilds the saved game; it runs once continued.
  void LoadLastGame();
  void ContinueLastGame();

  // --- the game -----------------------------------------------------------------------------
  // Fresh markers for the drops of the level, and a waiting ball when asked.
  void SpawnLevelBalls(bool willTopBallSpawn, int spawnBallNo);
  // The waiting ball the rules give; spawnBallNo is the tutorial's wish (kNone for none).
  void SpawnBallOnTop(int spawnBallNo);
  // Rush mode: the rules' balls in the top three rows that fall to the bottom when the game
  // starts.
  void SpawnRushLEvelFirstBalls();
  // The next rising row the rules give, waiting in the hidden row 0 (the lesson's: one gray ball
  // under column 2).
  void SpawnBottomBallsToBoard();
  void MoveTheBottomBallsToBoard();
  // Raises the columns the rules name (those with a ball in row 0) by one cell, then evaluates
  // the board.
  engine::Routine MoveTheBottomBallsToBoardCo();
  // Drops in a level.
  int GetLevelBallsCount() const;
  // The level the rules raised the game to: its display, markers, pop-ups and panel.
  void ShowLevelUp(int level);
  // The chain ended without a match: the rules' game over, or the drop counted down the level.
  void IsGameOver();
  // Adds the bonus with its pop-up and cue.
  void ExtraPuanVer(int64_t bonus);

  // --- buttons and rewards ------------------------------------------------------------------
  void BombButtonClicked();
  // A rewarded ad was watched to the end.
  void ReklamOdulluIzlendi();
  // A rewarded interstitial was watched.
  void ReklamOdulluGecisIzlendi();
  // The settings panel's tutorial button.
  void TutorialButtonClicked();

  // --- leaderboards and achievements --------------------------------------------------------
  void ConnectToGoogleServices() { gameServices.ConnectToGoogleServices(); }
  void GetGoogleHighScores() { gameServices.GetGoogleHighScores(); }
  void GooglePlayServiseGonder(int64_t score) { gameServices.GooglePlayServiseGonder(score); }
  void GooglePlayAchievementGonder(const std::string& achievement) {
    gameServices.GooglePlayAchievementGonder(achievement);
  }
  void LeaderBoardGoster() { gameServices.LeaderBoardGoster(); }

  // A ball of that number at cell (x, y) under the board, named as the game names its balls; the
  // caller puts it in the grid or makes it the waiting ball.
  Ball* CreateBall(int number, int x, int y);
  // An empty grid of the board's size.
  void AllocateBoardBalls();
  // The ball in cell (x, y), or null for an empty cell or a cell off the grid.
  Ball* BallAt(int x, int y) const;

 private:
  float Now() const;
  void DestroyTagged(const char* tag);
  void UnlockRushButton();
  void RemoveLastLevelBall();
  void CountTheDrop();
  int BallsInRowZero() const;
  void GameOverReached(orbfall::rules::StepKind kind);
  // A saved cell number the templates can show; logs and refuses others (a damaged save).
  bool IsBallNumber(int number, const std::string& where) const;
};
