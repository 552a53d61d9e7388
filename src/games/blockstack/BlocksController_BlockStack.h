#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "framework/BoardPosition.h"
#include "games/blockstack/rules/Rules.h"

class Manager;
class Themes;
class UI_Manager;
class AudioManager;
class Board_BlockStack;
class Manager_BlockStack;
class BlockBS;

// Runs one game of Block Stack: the moving row bouncing between the edges, the stop on a touch,
// the judging of the blocks that rest on the row below, the score, the speed-up, the clear-down of
// the lower stack and its scroll, the game over and the continue after a rewarded ad. A fresh one
// is made for every game.
class BlocksController_BlockStack : public engine::Behaviour {
 public:
  // --- scene data ---------------------------------------------------------------------------
  // Indicator colours, by how many blocks of the row stand on their targets.
  engine::Color color_Green;
  engine::Color color_GreenLight1;
  engine::Color color_Yellow;
  engine::Color color_Red;
  std::vector<engine::Template> _blocks;

  // The template of the current game's rows (drawn at every new row).
  engine::Template _blockPrefab;
  // Which of _blocks it is.
  int _blockPrefabIndex = -1;
  // Every block on the board: stacked, lost and moving.
  std::vector<BlockBS*> _blocksList;
  // The moving row, left to right.
  std::vector<BlockBS*> _activeBlocksList;
  // Where the next row's blocks are created, left to right.
  std::vector<BoardPosition> _positions;
  // Seconds between two steps of the moving row; single precision on purpose (the speed-up's
  // last step depends on it).
  float _movementWaitTime = 0.4f;
  // The row number of the next clear-down.
  int _targetNumber = 12;
  int _numberOfRowsToDestroy = 0;
  // The blocks the clear-down removes, by their cells.
  std::vector<BoardPosition> _removals;
  // The moving row's first step: 1 right, -1 left.
  int _direction = 1;
  bool _isTouchButtonPressed = false;
  // Steps the moving row has taken since it was made: a stop is recorded by it.
  long _stepsTaken = 0;
  engine::GameObject* _readyImageLeft = nullptr;
  engine::GameObject* _readyImageRight = nullptr;
  engine::SpriteRenderer* _readyImageLeftSR = nullptr;
  engine::SpriteRenderer* _readyImageRightSR = nullptr;
  // Falling blocks still moving.
  int _movingBlockCount = 0;

  Manager* _manager = nullptr;
  Themes* _theme = nullptr;
  UI_Manager* _ui_Manager = nullptr;
  AudioManager* _audioManager = nullptr;
  Board_BlockStack* _board = nullptr;
  Manager_BlockStack* _manager_BlockStack = nullptr;

  void Awake() override;
  void Start() override;

  void CreateBlocks();
  void StartMoving();
  engine::Routine MoveToLeftCo();
  engine::Routine MoveToRightCo();
  void RefreshReadyImageColor();
  void IsGameOver();
  engine::Routine GameOver();
  engine::Routine BlinkerBoardColor();
  // Plays the steps of a stacked row: the row number, the speed-up and the clear-down.
  void CreateBlocksOnUpperRow(const std::vector<blockstack::rules::Step>& steps);
  // The failed row is replaced by _rewardCount stacked blocks and play goes on, when the rules
  // allow the continue (from row 11, once a game).
  void ContinueAfterAd(int _rewardCount);
  // The game as the rules keep it: the stack, the moving row, the values and the gameplay
  // stream, which draws each row's picture and first direction.
  const blockstack::rules::State& Rules() const { return _rules; }
  engine::Routine DestroyBlocksCo();
  engine::Routine ScrollBlocksToDownCo();

 private:
  blockstack::rules::State _rules;
  BlockBS& CreateBlock(BoardPosition cell);
  void MoveRow(int dx);
  void PlaceIndicators(int row);
};
