#pragma once

#include <array>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "framework/BoardPosition.h"
#include "games/blockgame/BlockPrefab.h"
#include "games/blockgame/rules/Rules.h"

class Manager;
class UI_Manager;
class Themes;
class AudioManager;
class PlayerPrefsManager;
class TutorialManager_BlockGame;
class Manager_BlockGame;
class Board_BlockGame;
class BannerViewController;
class BoardTile;
class Block;

// The rules of Block Game: the pieces offered in the slots, full rows and columns and their
// points, the combo, the search for a place where a piece fits, and the bomb.
class BlocksController_BlockGame : public engine::Behaviour {
 public:
  int _comboCount = 0;
  // Lines cleared since the last level-up.
  int _popedBlocksCountForNextLevel = 0;
  // The score-and-combo pop-up (scene data).
  engine::Template comboPrefab;
  // The piece catalogue, easy first; entry i has _blockId i + 1 (scene data).
  std::vector<BlockPrefab> _blocksAll;
  // The catalogue prefix the level draws from and the easy-or-level alternation: the rules'
  // values, kept for the next offer.
  int _blocksLevelIndex = 5;
  int _blockSelector = 0;
  // The spawn slots (scene data).
  std::vector<engine::GameObject*> _blockSpawnLocations;
  // The tiles of the last fit found, anchor first.
  std::vector<BoardTile*> _foundedBoardTilesForLastCheckedBlock;
  std::vector<int> _filledRows;
  std::vector<int> _filledColums;
  // The piece last passed to the fit search; its colour paints the hint.
  engine::Ref<Block> blockObj_LastCheckedOnBoard;

  Manager* _manager = nullptr;
  UI_Manager* _ui_Manager = nullptr;
  Themes* _theme = nullptr;
  AudioManager* _audioManager = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  TutorialManager_BlockGame* _tutorialManager = nullptr;
  Manager_BlockGame* _manager_BlockGame = nullptr;
  Board_BlockGame* _board = nullptr;
  BannerViewController* _bannerViewController = nullptr;

  void Awake() override;

  // The catalogue prefix a level may draw from.
  static int LevelIndexFor(int level);
  void CreateBlocksSelectedList(int level);
  // Fills every slot with a new piece.
  void SpawnBlocksOnBoard();
  // Catalogue entry `index` in slot `slot`; null for an index outside the catalogue or a slot
  // that does not exist.
  Block* CreateBlockInSlot(int index, int slot);

  void CheckFilledRowsAndColumnsForDisplay(Block* piece);
  // The board as the rules see it (with the tiles under a dragged piece when asked), with the
  // combo, level and lines toward the next level.
  blockgame::rules::State RulesBoard(bool withCovered) const;
  // Clears full lines after a placement and scores them, then starts the end-of-move check.
  // Without a piece (a restored game) catalogue entry 0 stands in for it.
  void CheckFilledRowsAndColumnsForPop(Block* piece);
  // The pop-up of a clearing and its payout: the points and the combo's coins the rules gave.
  void ShowPointAndCombo(int comboCount, int _blockPuani, engine::Vec2 pos, int rotateCoins = 0,
                         int bombCoins = 0);
  engine::Routine IsGameOverCo();
  bool CheckBoardForBlock(Block* piece);
  void BombUsedPopTheBlocks();
  engine::Routine BombUsedPopTheBlocksCo();

  // The pop-up's tile for the lines cleared: rows first (the last row, one lower at the top row),
  // else the first column; `b` is the draw from 2 to 5.
  static BoardPosition PopupTileForRows(int lastRow, int b, int height);
  static BoardPosition PopupTileForColumns(int firstColumn, int comboCount, int b);

 private:
  bool SavesBoard() const;
  const engine::Template& PopEffectOf(Block* piece) const;
  void EmptyTile(BoardTile& tile, const engine::Template& effect);
};
