/*
 * Runs a sideways-moving row of blocks that the player stops with a touch, and shows the outcome
 * that the rules decide. One cycle goes from CreateBlocks through the two sweep coroutines to
 * IsGameOver, which applies the stop to _rules and turns the returned steps into marks, score and
 * the next row's cells. CreateBlocksOnUpperRow then either creates that row at once or first sends
 * the board through removal and scrolling. _rules must be updated before a row is created, since
 * its picture, direction and wait are read from there, while _positions carries the row's cells
 * from one stage to the next.
 */
#include "games/blockstack/BlocksController_BlockStack.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/Manager.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"
#include "games/blockstack/BlockBS.h"
#include "games/blockstack/Board_BlockStack.h"
#include "games/blockstack/Manager_BlockStack.h"

namespace bsrules = blockstack::rules;

namespace {
using ColorField = engine::Color BlocksController_BlockStack::*;
using C = BlocksController_BlockStack;

// Indicator colour by k (blocks on a target, rows) and n (blocks in the row, columns 1 to 4);
// null where the table has no entry and the indicator keeps its colour.
constexpr std::array<std::array<ColorField, 4>, 5> kIndicatorTable{{
    {&C::color_Red, &C::color_Red, &C::color_Red, &C::color_Red},
    {&C::color_Green, &C::color_GreenLight1, &C::color_Yellow, &C::color_Yellow},
    {nullptr, &C::color_Green, &C::color_GreenLight1, &C::color_Yellow},
    {nullptr, nullptr, &C::color_Green, &C::color_GreenLight1},
    {nullptr, nullptr, nullptr, &C::color_Green},
}};

constexpr float kReadyImageX = 0.49f;

// MoveRow leaves the name alone, so a block created at (3, 0) stays "Block - 3,0" until a scroll
// renames it.
std::string BlockName(BoardPosition cell) {
  return "Block - " + std::to_string(cell.x) + "," + std::to_string(cell.y);
}

// Compares the block's current cell, which MoveRow keeps up to date, not the cell it was created
// in.
bool At(const BlockBS& block, const bsrules::Step& step) {
  return block._position == BoardPosition{step.x, step.y};
}
}  // namespace

void BlocksController_BlockStack::Awake() {
  auto& s = scene();
  _manager = s.FindObjectOfType<Manager>();
  _theme = s.FindObjectOfType<Themes>();
  _ui_Manager = s.FindObjectOfType<UI_Manager>();
  _audioManager = s.FindObjectOfType<AudioManager>();
  _board = s.FindObjectOfType<Board_BlockStack>();
  _manager_BlockStack = s.FindObjectOfType<Manager_BlockStack>();
}

void BlocksController_BlockStack::Start() {
  _readyImageLeft = scene().FindIncludingInactive("ReadyImageLeft");
  _readyImageRight = scene().FindIncludingInactive("ReadyImageRight");
  _readyImageLeftSR = SpriteInChildren(_readyImageLeft);
  _readyImageRightSR = SpriteInChildren(_readyImageRight);
  _board->RefreshColorToDefault();

  _blocksList.clear();
  // Cells run from left to right, and the sweeps rely on that: the front block is tested against
  // the left edge and the back block against the right one.
  _positions = {{2, 0}, {3, 0}, {4, 0}, {5, 0}};

  // Set before CreateBlocks, which starts the row moving only while this flag is true.
  _manager->_isGamePlaying = true;
  // The rules make the first row and draw its picture and direction.
  _rules = bsrules::NewGame(engine().random());
  _movementWaitTime = _rules.wait;
  _manager_BlockStack->rowNumber = _rules.rowNumber;
  _targetNumber = _rules.targetNumber;

  CreateBlocks();
}

// Adds the block to _blocksList only; a caller that wants it to move must also put it in
// _activeBlocksList. Where the board has no tile for the cell, the object keeps the place it was
// instantiated at.
BlockBS& BlocksController_BlockStack::CreateBlock(BoardPosition cell) {
  auto& object = scene().Instantiate(_blockPrefab, {0, 0}, &gameObject());
  if (auto* tile = _board->Tile(cell)) object.SetWorldPosition(tile->WorldPosition());
  object.name = BlockName(cell);
  auto* block = object.GetBehaviour<BlockBS>();
  block->_position = cell;
  block->_targetPosition = cell;
  block->_blocksController = this;
  _blocksList.push_back(block);
  return *block;
}

void BlocksController_BlockStack::CreateBlocks() {
  if (_blocks.empty()) return;
  // The row's draws were the rules'; the gameplay stream goes on after them from here.
  static_cast<::rules::Random&>(engine().random()) = _rules.random;
  // The remainder keeps the index inside the prefab list: kind 7 with 5 prefabs picks index 2. The
  // empty list was turned away above, so this never divides by zero.
  _blockPrefabIndex = _rules.kind % static_cast<int>(_blocks.size());
  _blockPrefab = _blocks[static_cast<size_t>(_blockPrefabIndex)];

  _activeBlocksList.clear();
  // Counted afresh for each row, because this number is all that the rules are told about where
  // the row stopped.
  _stepsTaken = 0;
  for (BoardPosition p : _positions) _activeBlocksList.push_back(&CreateBlock(p));

  if (!_positions.empty()) PlaceIndicators(_positions.front().y);
  if (_manager->_isGamePlaying) StartMoving();
}

void BlocksController_BlockStack::PlaceIndicators(int row) {
  if (row < 0 || row >= static_cast<int>(_board->rowTexts.size())) return;
  const auto& labels = _board->rowTexts[static_cast<size_t>(row)];
  if (_readyImageLeft) {
    _readyImageLeft->transform.localPosition = {-kReadyImageX,
                                                labels[0]->transform.localPosition.y};
    _readyImageLeft->SetActive(true);
  }
  if (_readyImageRight) {
    _readyImageRight->transform.localPosition = {kReadyImageX,
                                                 labels[1]->transform.localPosition.y};
    _readyImageRight->SetActive(true);
  }
}

void BlocksController_BlockStack::StartMoving() {
  // Cleared before the sweep starts, otherwise the press that stopped the last row would stop this
  // one too.
  _isTouchButtonPressed = false;
  _direction = _rules.direction;
  if (_direction > 0)
    StartCoroutine(MoveToRightCo());
  else
    StartCoroutine(MoveToLeftCo());
}

// Steps are counted in both directions, not as a net distance: two to the right and one to the
// left make 3. A block's cell changes even where the board has no tile, and then only its picture
// stays behind.
void BlocksController_BlockStack::MoveRow(int dx) {
  ++_stepsTaken;
  for (BlockBS* block : _activeBlocksList) {
    block->_position.x += dx;
    if (auto* tile = _board->Tile(block->_position))
      block->gameObject().SetWorldPosition(tile->WorldPosition());
  }
}

// Steps left until the front block reaches column 0, then hands over to MoveToRightCo. A press
// during the wait is noticed when the wait ends, before another step, so the row is judged in the
// cells where it is shown. If play has stopped without a press, neither branch runs and the
// movement ends.
engine::Routine BlocksController_BlockStack::MoveToLeftCo() {
  while (!_activeBlocksList.empty() && _activeBlocksList.front()->_position.x > 0 &&
         !_isTouchButtonPressed && _manager->_isGamePlaying) {
    MoveRow(-1);
    RefreshReadyImageColor();
    if (_isTouchButtonPressed) break;
    co_await engine::Seconds(_movementWaitTime);
  }
  if (_isTouchButtonPressed)
    IsGameOver();
  else if (_manager->_isGamePlaying)
    StartCoroutine(MoveToRightCo());
}

// The mirror of MoveToLeftCo, bounded by the back block. With a _board_XMax of 8, a row on columns
// 2 to 5 takes two steps and turns when its back block is on column 7.
engine::Routine BlocksController_BlockStack::MoveToRightCo() {
  while (!_activeBlocksList.empty() &&
         _activeBlocksList.back()->_position.x < _manager->_board_XMax - 1 &&
         !_isTouchButtonPressed && _manager->_isGamePlaying) {
    MoveRow(1);
    RefreshReadyImageColor();
    if (_isTouchButtonPressed) break;
    co_await engine::Seconds(_movementWaitTime);
  }
  if (_isTouchButtonPressed)
    IsGameOver();
  else if (_manager->_isGamePlaying)
    StartCoroutine(MoveToLeftCo());
}

// Colours the indicators by how many blocks would stay if the row stopped now. With 4 blocks of
// which 3 would stay, the entry is [3][3], color_GreenLight1; with none staying it is color_Red.
void BlocksController_BlockStack::RefreshReadyImageColor() {
  int n = static_cast<int>(_activeBlocksList.size());
  int k = bsrules::StaysAfter(_rules, _stepsTaken);
  // The table has columns for 1 to 4 blocks only, so any other row size keeps the last colour.
  if (_readyImageRightSR && n >= 1 && n <= 4) {
    ColorField field = kIndicatorTable[static_cast<size_t>(k)][static_cast<size_t>(n - 1)];
    if (field) _readyImageRightSR->color = this->*field;
  }
  if (_readyImageLeftSR && _readyImageRightSR) _readyImageLeftSR->color = _readyImageRightSR->color;
}

// Runs at every stop of the row, whether or not it ends the game. The steps are read in one pass
// into the next row's cells, the missed blocks, the points and the end flag, and only then shown.
void BlocksController_BlockStack::IsGameOver() {
  engine().log().Info("IsGameOver.. running..");
  const bsrules::Move move{_stepsTaken};
  _manager_BlockStack->RecordMove(move);
  // The rules judge the stop and make the next row.
  std::vector<bsrules::Step> steps;
  bsrules::Apply(_rules, move, steps);
  _positions.clear();
  std::vector<BlockBS*> missed;
  bool over = false;
  int points = 0;
  for (const bsrules::Step& step : steps) {
    if (step.kind == bsrules::StepKind::Stay) {
      // A block that stays carries the next row's block right above it: one staying at (3, 4)
      // gives the cell (3, 5).
      _positions.push_back({step.x, step.y + 1});
    } else if (step.kind == bsrules::StepKind::Lose) {
      auto block = std::find_if(_activeBlocksList.begin(), _activeBlocksList.end(),
                                [&](const BlockBS* b) { return At(*b, step); });
      if (block != _activeBlocksList.end()) missed.push_back(*block);
    } else if (step.kind == bsrules::StepKind::GameOver) {
      over = true;
    } else if (step.kind == bsrules::StepKind::Points) {
      points = static_cast<int>(step.points);
    }
  }

  // Handled before the game-over branch, so that the lost blocks are marked on the final stop as
  // well as on a partial miss.
  if (!missed.empty()) {
    engine().log().Info("_missedBlockList.Count = " + std::to_string(missed.size()));
    StartCoroutine(BlinkerBoardColor());
    for (BlockBS* block : missed) {
      block->ImageX(true);
      if (auto* sprite = block->gameObject().sprite.get()) sprite->color.a = 0.5f;
    }
    _audioManager->PlayAndVibrate("blockPop2", true, false, true, false);
  }

  if (over) {
    engine().log().Info("----- Game Over -----");
    StartCoroutine(GameOver());
    return;
  }
  _manager->RefreshScore(points);
  _audioManager->PlayAndVibrate("blokDropped", true, false, false, false);
  CreateBlocksOnUpperRow(steps);
}

// Play stops at once, while the panel waits 1.5 seconds, leaving the marked blocks in view first.
engine::Routine BlocksController_BlockStack::GameOver() {
  _manager->_isGamePlaying = false;
  // Marked over as well, so that closing the settings panel now starts a new game, as it does
  // before the first one, instead of resuming a board that has nothing left to move.
  _manager->_isGameOver = true;
  co_await engine::Seconds(1.5);
  SetActiveIfPresent(_manager_BlockStack->_tutorialPanel, false);
  _ui_Manager->GameOverPanelXSliderliGoster(bsrules::ContinueOffered(_rules));
  _manager_BlockStack->GooglePlayServiseGonder(_manager->score);
}

engine::Routine BlocksController_BlockStack::BlinkerBoardColor() {
  if (_board->_boardSR) _board->_boardSR->color = color_Red;
  if (_manager_BlockStack->_touchButtonSR) _manager_BlockStack->_touchButtonSR->color = color_Red;
  co_await engine::Seconds(0.25);
  // After a losing stop the flag is already off by now, so the board and button stay red until
  // ContinueAfterAd restores them.
  if (!_manager->_isGamePlaying) co_return;
  _board->RefreshColorToDefault();
  if (_manager_BlockStack->_touchButtonSR)
    _manager_BlockStack->_touchButtonSR->color = _manager_BlockStack->_touchButtonDefaultColor;
}

// Serves both a normal stop and a continue, and expects _rules to have been advanced and
// _positions filled already.
void BlocksController_BlockStack::CreateBlocksOnUpperRow(const std::vector<bsrules::Step>& steps) {
  auto& log = engine().log();
  log.Info("CreateBlocksOnUpperRow...running....Üstte doğacak blok var => oyun devam ediyor... ");
  int& rowNumber = _manager_BlockStack->rowNumber;
  const bsrules::Step* clearDown = nullptr;
  // Kept in members because DestroyBlocksCo and the scroll go on after this call, when the
  // caller's step list may be gone.
  _removals.clear();
  for (const bsrules::Step& step : steps) {
    if (step.kind == bsrules::StepKind::RowUp) rowNumber = step.a;
    if (step.kind == bsrules::StepKind::ClearDown) clearDown = &step;
    if (step.kind == bsrules::StepKind::Remove) _removals.push_back({step.x, step.y});
  }
  log.Info("_manager_BlockStack.rowNumber = " + std::to_string(rowNumber));
  _manager_BlockStack->LevelUp();
  _movementWaitTime = _rules.wait;

  // The next row is not created here in this case; ScrollBlocksToDownCo does it once the stack has
  // come down.
  if (clearDown) {
    log.Info("..Hedefe Ulaşıldı... _targetNumber = " + std::to_string(_targetNumber));
    _targetNumber = _rules.targetNumber;
    _numberOfRowsToDestroy = clearDown->a;
    StartCoroutine(DestroyBlocksCo());
    return;
  }
  CreateBlocks();
  // True at rows 20, 30, 40 and so on; row 10 fails the first test, and a row that clears down has
  // returned before this.
  if (rowNumber >= 11 && rowNumber % 10 == 0) _manager_BlockStack->ReklamlariHazirla();
}

void BlocksController_BlockStack::ContinueAfterAd(int _rewardCount) {
  const bsrules::Event event{_rewardCount};
  std::string why;
  // Checked before anything changes, so a refused continue leaves the flags, the board and the
  // record as they were.
  if (!bsrules::Legal(_rules, event, &why)) {
    engine().log().Info("ContinueAfterAd: no continue (" + why + ")");
    return;
  }
  _manager->_isGamePlaying = true;
  _manager->_isGameOver = false;
  engine().log().Info("ContinueAfterAd.. running.// ._rewardCount = " +
                      std::to_string(_rewardCount));
  _board->RefreshColorToDefault();
  if (_manager_BlockStack->_touchButtonSR)
    _manager_BlockStack->_touchButtonSR->color = _manager_BlockStack->_touchButtonDefaultColor;

  _manager_BlockStack->RecordEvent(event);
  // The rules replace the failed row with the reward's blocks (an empty reward gives one block,
  // and the row stays narrower than the board so that it can move) and make the next row.
  std::vector<bsrules::Step> steps;
  bsrules::Apply(_rules, event, steps);
  // The failed row leaves both lists as it is destroyed, so no later search or scroll touches a
  // removed block.
  for (BlockBS* block : _activeBlocksList) {
    std::erase(_blocksList, block);
    block->DestroyBlock();
  }
  _activeBlocksList.clear();
  _positions.clear();
  for (const bsrules::Step& step : steps) {
    if (step.kind != bsrules::StepKind::Continue) continue;
    // A step with x 2, y 6 and a 3 creates blocks at (2, 6), (3, 6) and (4, 6) and puts the next
    // row at y 7. These blocks are not added to the active list, so they stand still.
    for (int i = 0; i < step.a; ++i) {
      BoardPosition cell{step.x + i, step.y};
      CreateBlock(cell);
      _positions.push_back({cell.x, cell.y + 1});
    }
  }
  CreateBlocksOnUpperRow(steps);
}

engine::Routine BlocksController_BlockStack::DestroyBlocksCo() {
  engine().log().Info("----- DestroyTheBlocksCo Started -----");
  std::vector<BlockBS*> removal;
  // Blocks are matched by their current cell and leave the lists before the first one is
  // destroyed, since the loop below pauses between blocks and other code could meet the lists half
  // done.
  std::erase_if(_blocksList, [&](BlockBS* block) {
    if (std::find(_removals.begin(), _removals.end(), block->_position) == _removals.end())
      return false;
    removal.push_back(block);
    return true;
  });
  for (BlockBS* block : removal) std::erase(_activeBlocksList, block);

  for (BlockBS* block : removal) {
    block->DestroyBlock();
    co_await engine::Seconds(0.05);
  }
  engine().log().Info("----- DestroyTheBlocksCo Completed -----");
  StartCoroutine(ScrollBlocksToDownCo());
}

engine::Routine BlocksController_BlockStack::ScrollBlocksToDownCo() {
  engine().log().Info("----- ScrollBlocksToDownCo Started -----");
  // Reset before the falls begin, as each fall is counted in it and the wait below ends when it is
  // back at zero.
  _movingBlockCount = 0;
  const int rows = _numberOfRowsToDestroy;

  for (BlockBS* block : _blocksList) {
    // The cell changes at once and the picture follows: with 6 rows cleared, a block at y 9
    // belongs to y 3 while it is still falling.
    block->_position.y -= rows;
    block->_targetPosition = block->_position;
    block->gameObject().name = BlockName(block->_position);
    if (auto* tile = _board->Tile(block->_position))
      block->StartCoroutine(block->MoveBlokToDown(tile->WorldPosition()));
  }
  for (int r = 0; r < _board->height; ++r)
    _board->SetRowLabels(r, _board->RowLabelNumber(r) + rows);
  // These cells were worked out before the scroll, so they must drop by the same amount or the
  // next row would appear too high above the stack.
  for (BoardPosition& p : _positions) p.y -= rows;

  // Waits half a second at least, then checks every half second, so that the new row starts only
  // after the last fall has ended.
  co_await engine::Seconds(0.5);
  while (_movingBlockCount > 0) co_await engine::Seconds(0.5);
  CreateBlocks();
  engine().log().Info("----- ScrollBlocksToDownCo Completed -----");
}
