#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "framework/BoardPosition.h"
#include "games/slidepuzzle/SpaceBlock.h"
#include "games/slidepuzzle/rules/Rules.h"

class Manager;
class AudioManager;
class UI_Manager;
class PlayerPrefsManager;
class Board_SlidePuzzle;
class Manager_SlidePuzzle;
class TutorialManager_SlidePuzzle;
class BlockSP;

// Everything on the Slide Puzzle board between two moves: the fall of unsupported blocks, full
// rows popping with points and combo, the rise of the preview row, the game-over check and the
// next preview row; besides, the hammer and the bottom-row pop. It owns the occupancy grids that
// every Slide Puzzle component reads and writes.
class BlocksController_SlidePuzzle : public engine::Behaviour {
 public:
  // [column][row]: the block rooted in a cell (its leftmost cell), empty elsewhere.
  std::vector<std::vector<engine::Ref<BlockSP>>> _boardBlocks;
  // [column][row]: a cell of rows 1 and above covered by a block. Row 0 is never marked.
  std::vector<std::vector<bool>> _boardCells;
  std::vector<SpaceBlock> _spaceBlocks;
  std::vector<BlockTemplateSP> _blockList;
  std::vector<engine::Ref<BlockSP>> _popList;
  int _slidedBlockCount = 0;
  bool _isBlocksReadyForMoving = false;
  int _movingBlockCount = 0;
  int _spawnRowCount = 1;
  int _popedRowCount = 0;
  float _waitTimeForMoveBlocksToUp = 0.1f;
  bool _isBlocksMovedUp = false;
  bool _isRowPopedThisRound = false;
  int _zorlukLevel = 1;

  Manager* _manager = nullptr;
  AudioManager* _audioManager = nullptr;
  UI_Manager* _ui_Manager = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  Board_SlidePuzzle* _board = nullptr;
  Manager_SlidePuzzle* _manager_SlidePuzzle = nullptr;
  TutorialManager_SlidePuzzle* _tutorialManager = nullptr;

  void Awake() override;

  void ResetAllElements();
  void StartNewGame();
  void ContiuneGame();
  void ContiuneGameAfterLevelUpPanel();
  void BlockMoved();
  void MoveBlocksToUp();
  engine::Routine CheckTheBlocksForDropTheDown();
  engine::Routine CheckTheBlocksForPop(bool _anyBlockDropTheDown);
  engine::Routine PopRowsFromTheBottomCo(int _rowCount);
  // `comboReward`: the rules gave this pop event's combo its bomb and hammer.
  void ShowPointAndCombo(int comboCount, int _blockPuani, engine::Vec2 _pos, bool comboReward);
  void CheckForIsGameOverCo();
  bool IsAnyBlokOnBoard() const;
  engine::Routine HammerUsedSplitBlocksCo();
  void PrepareRandomBlockForTheBottom();
  void SpawnRandomBlocksOnTheBottom();

  // --- the rule steps the routines run, each at once: the rules decide, the board plays --------
  // One drop pass (lower rows first, so one pass settles the board); true when a block fell.
  bool DropTheBlocks();
  // The number of full rows.
  int CollectFullRows();
  // One pop event of the full rows (their blocks into _popList): removal, combo, points, bonus,
  // level progress.
  void PopTheCollectedRows(int fullRows);
  // Every block up by one row, the preview row into play; false (nothing moved) when the top row
  // holds a block.
  bool RaiseTheBlocks();
  // The rules' view of the board and the game's values now; `withRandom`, on the gameplay stream
  // where it stands (for a step that draws).
  slidepuzzle::rules::State& RulesState(bool withRandom = false);
  // The same, in the phase the player's moves meet: waiting for a move, lost, or with the last
  // move's cycle still running.
  slidepuzzle::rules::State& MoveState();
  // The hammer's steps, decided when it was pressed and played by HammerUsedSplitBlocksCo.
  std::vector<slidepuzzle::rules::Step> _hammerSteps;

  // --- the grids --------------------------------------------------------------------------------
  // The block rooted at (x, y); null for none or a cell off the board.
  BlockSP* BlockAt(int x, int y) const;
  bool CellAt(int x, int y) const;
  void SetCell(int x, int y, bool value);
  void SetBlockAt(int x, int y, BlockSP* block);
  // Every cell of a block's row is free in row `row` for its columns.
  bool RowFreeFor(const BlockSP& block, int row) const;
  bool IsAnyBlockInRow(int row) const;

  // Places a block made from `tpl` at cell (x, y) under the block holder, named as the game
  // names its blocks, entered in _boardBlocks; the caller marks cells and saves.
  BlockSP* CreateBlock(const BlockTemplateSP& tpl, int x, int y);

  // A rush run is never continued: the cells and the difficulty step it would write are those of
  // the saved game that the settings panel still offers to continue, and they stay as it left them.
  bool SavesBoard() const;
  void SaveCell(BoardPosition at, const BlockSP* block);

 private:
  void AllocateGrids();
  // A rule step that moves many blocks notes the cells it changes and saves each once, with the
  // block it holds at the end.
  void NoteChanged(int x, int y);
  void SaveChangedCells();
  void SetBlockCells(const BlockSP& block, int row, bool value);
  void RemoveFromBoard(BlockSP& block);
  const std::vector<BlockTemplateSP>* TemplatesOfWidth(int width) const;

  slidepuzzle::rules::State _rulesState;  // RulesState()'s, kept so it is not made anew
  std::vector<BoardPosition> _changedCells;
  std::vector<bool> _cellNoted;  // [x * rows + y]: in _changedCells
};
