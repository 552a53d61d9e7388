#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "framework/BoardPosition.h"
#include "framework/GameServices.h"
#include "games/dicemerge/rules/Rules.h"
#include "rules/Record.h"

class Manager;
class UI_Manager;
class Themes;
class PlayerPrefsManager;
class AudioManager;
class TutorialManager_DiceMerge;
class Board_DiceMerge;
class Dice;

// Runs a Dice Merge game: the board's dice, the level, game over on a full board, the bomb button
// and the rewards of ads. Every drop, bomb and outside event goes through the game's rules, and
// the routines play the steps they return with the design's timings: the merges of each group
// into one die of the next value, the chains, the blasts of top-value groups and bomb dice.
class Manager_DiceMerge : public engine::Behaviour {
 public:
  // Die templates: entry i shows the value i + 1; the last is the top value (scene data).
  std::vector<engine::Template> _dices;
  // Entry 0 is the bomb die, value 11 (scene data).
  std::vector<engine::Template> _dicesExtra;
  // The die in each cell, [x][y]; an empty handle is an empty cell.
  std::vector<std::vector<engine::Ref<Dice>>> _boardDices;
  // Holds the board's dice; the marker under a pair; the spawner's template and place.
  engine::GameObject* _dicesParent = nullptr;
  engine::GameObject* _rotateImage = nullptr;
  engine::Template _spawnControllerPrefab;
  engine::GameObject* _spawnLocation = nullptr;
  // Sliding to a merge target: world units per second of frame time, and the wait after each
  // step (scene data).
  float _diceSpeed = 12;
  float _diceWaitTime = 0;
  // A drop is being resolved.
  bool _isDicesMoving = false;
  // The group of the last flood fill; after ordering, its first die is the merge target.
  std::vector<engine::Ref<Dice>> _foundDices;
  // The dice still to be examined: those of the last drop, then each die a merge made.
  std::vector<engine::Ref<Dice>> _droppedDices;
  // One more than the highest value merged in this game; bounds the offered values.
  int _maxMergedDiceNumber = 1;
  // Points pop-up (scene data): tagged "PuanText", text on its first text child.
  engine::Template puanTextPrefab;
  // How far apart two points pop-ups stand at the least, across and up (the size of one).
  engine::Vec2 puanTextSpacing{0.9f, 0.45f};
  // Off, the scene is a bare board for the board's own tests and benchmarks: no start and no
  // tutorial (scene data).
  bool runGameFlow = true;

  // The game as its rules hold it (the board, the offer, the score, the level, the coins, the
  // draws): every move and outside event goes through the rules, and the routines below play the
  // steps they return. The scene keeps what it draws.
  dicemerge::rules::State rulesState;

  // The running game's record: its start and every move and outside event since, saved with the
  // game's other keys after each of them.
  ::rules::Record record;
  bool recording = false;
  // The record as it stands, the note of a continued session included (it enters the save with
  // the session's first entry, so that a game continued and left at once keeps its save).
  ::rules::Record CurrentRecord() const;
  void RecordMove(const dicemerge::rules::Move& move);
  void RecordEvent(const dicemerge::rules::Event& event);
  // An outside event taken by the rules (and recorded); the steps it caused.
  std::vector<dicemerge::rules::Step> PlayEvent(const dicemerge::rules::Event& event);
  // The rules' start of the game as the board, score, level and coins stand now (a saved game
  // continued).
  dicemerge::rules::Start ContinuedStart() const;

  // The leaderboards and achievements of Dice Merge.
  GameServices gameServices;
  bool& isConnectedToGoogleServices = gameServices.isConnectedToGoogleServices;

  Manager* _manager = nullptr;
  UI_Manager* _ui_Manager = nullptr;
  Themes* _theme = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  AudioManager* _audioManager = nullptr;
  TutorialManager_DiceMerge* _tutorialManager = nullptr;
  Board_DiceMerge* _board = nullptr;

  void Awake() override;
  void Start() override;

  // --- lifecycle handlers, wired to Manager's events ----------------------------------------
  void SetFirstValues();
  void StartNewGame();
  void LoadLastGame();
  void ContinueLastGame();

  // --- the board ----------------------------------------------------------------------------
  // (E, P): the empty cells, and those of them with an empty orthogonal neighbour, as the board
  // shows them (a blast's dice count until they have popped).
  std::pair<int, int> GetOddAndEvenEmtyTileCount() const;
  // The values the board shows, [x][y] (kNone empty).
  std::array<std::array<int, dicemerge::rules::kHeight>, dicemerge::rules::kWidth> ShownCells()
      const;
  // The die in cell (x, y); null for an empty cell, a die on its way out, or a cell off the grid.
  Dice* DiceAt(int x, int y) const;
  int TopValue() const { return static_cast<int>(_dices.size()); }
  // The spawner with the next offer, under the spawn location.
  void CreateSpawnController();
  // Adds points to the score and shows them where they were won.
  void AddPoints(int64_t points, engine::Vec2 worldPosition);
  // The points pop-up alone, for points already added; a bonus shows in the combo colour.
  void ShowPoints(int64_t points, engine::Vec2 worldPosition, bool bonus = false);

  // --- the resolution of a drop -------------------------------------------------------------
  // The offer's dice dropped as the move says: the rules take the move, the dice go onto the
  // board and the resolution plays the steps.
  void DropDices(const dicemerge::rules::Move& move, const std::vector<engine::Ref<Dice>>& offered);
  // The next offer, from the rules (a lesson's given dice when `given`), with the steps it caused.
  void MakeOffer(const std::vector<int>* given, std::vector<dicemerge::rules::Step>& steps);
  engine::Routine CheckDicesForMergeCo();
  engine::Routine CheckNeighbourDicesCo(Dice* _dice);
  engine::Routine MergeFoundDicesCo();
  // Blows away the dice of these cells, in this order (the pops of a blast the rules gave).
  engine::Routine PopNeighbourDices(std::vector<dicemerge::rules::Cell> cells);
  engine::Routine UseDiceBomb(Dice* _diceBomb);
  // The blast of the bomb button or the continue reward, whose steps the rules just gave.
  void PopCenterDices();
  // A blast is removing dice now.
  bool IsBlasting() const { return _blastsRunning > 0; }

  // A group die merged into the target: its cell emptied and the die removed.
  void RemoveMergedDice(Dice* dice);
  // Empties the saved cells of the dice that slid into a merge's target and adds their points.
  void SaveSlidDice(std::vector<BoardPosition>& slid, int64_t won);
  // The new die of `value` in place of the target, to be examined next, with its points.
  Dice* CreateMergedDice(Dice* target, int value, int64_t points);

  // --- levels, game over, buttons, rewards ----------------------------------------------------
  // The level the rules raised it to.
  void LevelUp(int level);
  void GameOver();
  void BombButtonClicked();
  void TutorialButtonClicked();
  void ReklamOdulluIzlendi();
  void ReklamOdulluGecisIzlendi();

  // --- leaderboards and achievements --------------------------------------------------------
  void ConnectToGoogleServices() { gameServices.ConnectToGoogleServices(); }
  void GetGoogleHighScores() { gameServices.GetGoogleHighScores(); }
  void GooglePlayServiseGonder(int64_t score) { gameServices.GooglePlayServiseGonder(score); }
  void GooglePlayAchievementGonder(const std::string& achievement) {
    gameServices.GooglePlayAchievementGonder(achievement);
  }
  void LevelVeScoruGonder();
  void LeaderBoardGoster() { gameServices.LeaderBoardGoster(); }

  // A die of that value (1 to the top value, or the bomb die's 11) made from its template at cell
  // (x, y) of the board, in the grid and on the rules' board (a saved game, the lesson's board);
  // null for a value no template shows.
  Dice* CreateBoardDice(int value, int x, int y);
  // An empty grid of the session's size, and an empty board for the rules.
  void AllocateBoardDices();
  // The rules of a lesson: an empty board at level 1, the lesson's offers, the coins it gives.
  void StartLessonRules();
  void SetLessonCoins(int coins);
  // Saves a cell of the running game (SaveDiceNumber), except in a rush run.
  void SaveCell(int x, int y, int value);
  // The world position of cell (x, y).
  engine::Vec2 CellWorldPosition(int x, int y) const;

 private:
  float Now() const;
  void DestroyTagged(const char* tag);
  // Where a points pop-up goes: where the points were won, or, while other pop-ups still show
  // there (a drop's points, then the merge on the same die), the nearest place above or below
  // them within the board.
  engine::Vec2 FreePopupPlace(engine::Vec2 at) const;
  void ClearCell(int x, int y);
  void FinishDrop();
  // Runs a rules call on the scene's gameplay stream: the rules draw from it as the scene would.
  template <class Call>
  void WithRules(Call&& call);
  // A fresh state for the rules at this session's start values.
  void ResetRules(const dicemerge::rules::Start& start, std::vector<dicemerge::rules::Step>& steps);
  // The steps of the drop (or event) being played, and the next one to play.
  const dicemerge::rules::Step* NextStep(dicemerge::rules::StepKind kind) const;
  dicemerge::rules::Step TakeStep();
  std::vector<dicemerge::rules::Cell> TakePops();
  std::vector<dicemerge::rules::Step> _steps;
  size_t _nextStep = 0;

  // A saved game's record goes on when it plays to the game the save holds, with a note of the
  // session's random source; otherwise a record begins from the continued game.
  void ContinueRecord();
  void SaveRecord();
  std::optional<::rules::Entry> _resumed;

  int _blastsRunning = 0;
};
