#pragma once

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

// Runs a Dice Merge game: the board's dice, the resolution of every drop (groups of three or
// more equal dice merging into one die of the next value, chains, the blasts of top-value groups
// and bomb dice), the level, game over on a full board, the bomb button and the rewards of ads.
class Manager_DiceMerge : public engine::Behaviour {
 public:
  // An inclusive block of cells.
  struct Neighbours {
    int xMin, xMax, yMin, yMax;
  };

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
  // Bonus factor of a top-value merge.
  int _extraPuan = 100;
  // One more than the highest value merged in this game; bounds the offered values.
  int _maxMergedDiceNumber = 1;
  // Points pop-up (scene data): tagged "PuanText", text on its first text child.
  engine::Template puanTextPrefab;
  // How far apart two points pop-ups stand at the least, across and up (the size of one).
  engine::Vec2 puanTextSpacing{0.9f, 0.45f};
  // Off, the scene is a bare board for the board's own tests and benchmarks: no start and no
  // tutorial (scene data).
  bool runGameFlow = true;

  // The running game's record: its start and every move and outside event since, saved with the
  // game's other keys after each of them.
  ::rules::Record record;
  bool recording = false;
  // The record as it stands, the note of a continued session included (it enters the save with
  // the session's first entry, so that a game continued and left at once keeps its save).
  ::rules::Record CurrentRecord() const;
  void RecordMove(const dicemerge::rules::Move& move);
  void RecordEvent(const dicemerge::rules::Event& event);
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
  // (E, P): the empty cells, and those of them with an empty orthogonal neighbour.
  std::pair<int, int> GetOddAndEvenEmtyTileCount() const;
  // The die in cell (x, y); null for an empty cell, a die on its way out, or a cell off the grid.
  Dice* DiceAt(int x, int y) const;
  int TopValue() const { return static_cast<int>(_dices.size()); }
  // The spawner with the next offer, under the spawn location.
  void CreateSpawnController();
  // Adds points to the score and shows them where they were won.
  void AddPoints(int points, engine::Vec2 worldPosition);
  // The points pop-up alone, for points already added; a bonus shows in the combo colour.
  void ShowPoints(int points, engine::Vec2 worldPosition, bool bonus = false);

  // --- the resolution of a drop -------------------------------------------------------------
  engine::Routine CheckDicesForMergeCo();
  engine::Routine CheckNeighbourDicesCo(Dice* _dice);
  engine::Routine MergeFoundDicesCo();
  Neighbours GetNeighbours(int x, int y) const;
  engine::Routine PopNeighbourDices(int x, int y);
  engine::Routine UseDiceBomb(Dice* _diceBomb);
  void PopCenterDices();
  // A blast is removing dice now.
  bool IsBlasting() const { return _blastsRunning > 0; }

  // The steps of the resolution that take no time, in the order the routines run them:
  // the group of `dice` in depth-first order into _foundDices;
  void FloodFill(Dice* dice);
  // the target of the group found, moved to its front;
  void ChooseMergeTarget();
  // a group die merged into the target: its cell emptied, its points counted, the die removed;
  void RemoveMergedDice(Dice* dice);
  // Empties the saved cells of the dice that slid into a merge's target and adds their points.
  void SaveSlidDice(std::vector<BoardPosition>& slid, int won);
  // the new die of value + 1 in place of the target, to be examined next.
  Dice* CreateMergedDice(Dice* target, int value);

  // --- levels, game over, buttons, rewards ----------------------------------------------------
  void LevelUp();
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
  // (x, y) of the board, in the grid; null for a value no template shows.
  Dice* CreateBoardDice(int value, int x, int y);
  // An empty grid of the session's size.
  void AllocateBoardDices();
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
  // The count of upper neighbours (dice of value + 1 around the die) that chooses the target.
  int UpperNeighbourCount(const Dice& dice, int value) const;
  void FinishDrop();

  // A saved game's record goes on when it plays to the game the save holds, with a note of the
  // session's random source; otherwise a record begins from the continued game.
  void ContinueRecord();
  void SaveRecord();
  std::optional<::rules::Entry> _resumed;

  int _blastsRunning = 0;
};
