/*
 * Runs the board's turn cycle: blocks fall, full rows pop, and both checks repeat until no row is
 * full; then a row rises if one is due, the tutorial takes over, or the game is tested for loss
 * and the next preview row is made. The decisions come from the rules: the scene is turned into a
 * rules state, the rules answer with steps, and the methods here replay those on the blocks,
 * grids, save and score. Coroutines wait for _movingBlockCount to reach zero before acting on the
 * board, and _isBlocksReadyForMoving stays false while a cycle runs.
 */
#include "games/slidepuzzle/BlocksController_SlidePuzzle.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/BoardPosition.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/UI_Manager.h"
#include "framework/popups/ComboAndPointPopupBGPrefab.h"
#include "games/slidepuzzle/BlockSP.h"
#include "games/slidepuzzle/Board_SlidePuzzle.h"
#include "games/slidepuzzle/GPGSIds_SlidePuzzle.h"
#include "games/slidepuzzle/Manager_SlidePuzzle.h"
#include "games/slidepuzzle/SceneRules.h"
#include "games/slidepuzzle/TutorialManager_SlidePuzzle.h"
#include "games/slidepuzzle/rules/Rules.h"

namespace sprules = slidepuzzle::rules;

namespace {
constexpr int kMovesForClearedBoardBonus = sprules::kMovesForClearedBoardBonus;
}  // namespace

void BlocksController_SlidePuzzle::Awake() {
  auto& s = scene();
  _manager = s.FindObjectOfType<Manager>();
  _audioManager = s.FindObjectOfType<AudioManager>();
  _ui_Manager = s.FindObjectOfType<UI_Manager>();
  _playerPrefsManager = s.FindObjectOfType<PlayerPrefsManager>();
  _board = s.FindObjectOfType<Board_SlidePuzzle>();
  _manager_SlidePuzzle = s.FindObjectOfType<Manager_SlidePuzzle>();
  _tutorialManager = s.FindObjectOfType<TutorialManager_SlidePuzzle>();
  // Comes last because the grids are sized from `_manager`.
  ResetAllElements();
}

// --- the grids ------------------------------------------------------------------------------

sprules::State& BlocksController_SlidePuzzle::RulesState(bool withRandom) {
  // One shared member is refilled and returned by reference, so a later call overwrites the state
  // an earlier caller still holds. Take results out before anything can ask again.
  slidepuzzle::RulesStateOf({_manager, _manager_SlidePuzzle, this}, _rulesState);
  // This is a copy of the stream; a caller whose rules draw from it must write it back, as
  // PopTheCollectedRows() does, or the same numbers would be drawn again.
  if (withRandom) _rulesState.random = engine().random();
  return _rulesState;
}

// Adds the phase, derived from two flags. A finished game with one bomb left gives BombOffer and
// with none GameOver, while a game that is neither over nor accepting moves is Settling.
sprules::State& BlocksController_SlidePuzzle::MoveState() {
  sprules::State& rules = RulesState();
  const bool over = _manager->_isGameOver, accepting = _isBlocksReadyForMoving;
  // A board that takes moves is not lost, and a lost one takes no slide; anything else is a
  // cycle still running.
  if (!over && accepting)
    rules.phase = sprules::Phase::Ready;
  else if (over && !accepting)
    rules.phase = rules.bombs > 0 ? sprules::Phase::BombOffer : sprules::Phase::GameOver;
  else
    rules.phase = sprules::Phase::Settling;
  return rules;
}

// Both grids are indexed [x][y], while the noted flags form one flat list. Flags and pending cells
// are emptied together, so no change noted on the old board reaches the save of the new one.
void BlocksController_SlidePuzzle::AllocateGrids() {
  int w = _manager->_board_XMax, h = _manager->_board_YMax;
  _boardBlocks.assign(w, std::vector<engine::Ref<BlockSP>>(h));
  _boardCells.assign(w, std::vector<bool>(h, false));
  _cellNoted.assign(static_cast<size_t>(w * h), false);
  _changedCells.clear();
}

// Answers for root cells only: a block of width 3 at x = 2 gives null at 3 and 4. Ask CellAt()
// whether a cell is covered.
BlockSP* BlocksController_SlidePuzzle::BlockAt(int x, int y) const {
  if (x < 0 || x >= static_cast<int>(_boardBlocks.size())) return nullptr;
  if (y < 0 || y >= static_cast<int>(_boardBlocks[x].size())) return nullptr;
  return _boardBlocks[x][y].get();
}

// Outside the board reads as free, so a caller that cares about the edge has to test it
// separately, as MoveBlockToNearCell() does.
bool BlocksController_SlidePuzzle::CellAt(int x, int y) const {
  if (x < 0 || x >= static_cast<int>(_boardCells.size())) return false;
  if (y < 0 || y >= static_cast<int>(_boardCells[x].size())) return false;
  return _boardCells[x][y];
}

void BlocksController_SlidePuzzle::SetCell(int x, int y, bool value) {
  if (x < 0 || x >= static_cast<int>(_boardCells.size())) return;
  if (y < 0 || y >= static_cast<int>(_boardCells[x].size())) return;
  _boardCells[x][y] = value;
}

void BlocksController_SlidePuzzle::SetBlockAt(int x, int y, BlockSP* block) {
  if (x < 0 || x >= static_cast<int>(_boardBlocks.size())) return;
  if (y < 0 || y >= static_cast<int>(_boardBlocks[x].size())) return;
  _boardBlocks[x][y] = block;
}

// The columns come from the block but the row from the caller, so the old and the new row can both
// be written whichever of them `position.y` holds at that moment.
void BlocksController_SlidePuzzle::SetBlockCells(const BlockSP& block, int row, bool value) {
  for (int i = 0; i < block._cellCount; ++i) SetCell(block.position.x + i, row, value);
}

// The block's own cells count as taken, so this is false for a row the block already fills.
bool BlocksController_SlidePuzzle::RowFreeFor(const BlockSP& block, int row) const {
  for (int i = 0; i < block._cellCount; ++i)
    if (CellAt(block.position.x + i, row)) return false;
  return true;
}

bool BlocksController_SlidePuzzle::IsAnyBlockInRow(int row) const {
  for (int x = 0; x < _manager->_board_XMax; ++x)
    if (BlockAt(x, row)) return true;
  return false;
}

// Starts at row 1 because row 0 holds only the preview.
bool BlocksController_SlidePuzzle::IsAnyBlokOnBoard() const {
  for (int y = 1; y < _manager->_board_YMax; ++y)
    if (IsAnyBlockInRow(y)) return true;
  return false;
}

// Rush mode keeps its blocks and difficulty out of the save, so the board stored by another game
// survives it.
bool BlocksController_SlidePuzzle::SavesBoard() const {
  return !_manager->_isRushModeActive;
}

// A block is saved under its root cell with its width and template index; kNone in both marks the
// cell as empty.
void BlocksController_SlidePuzzle::SaveCell(BoardPosition at, const BlockSP* block) {
  if (!SavesBoard()) return;
  if (block)
    _playerPrefsManager->SaveBlockSP(at, block->_cellCount, block->_blockIndex);
  else
    _playerPrefsManager->SaveBlockSP(at, kNone, kNone);
}

// Collects each cell once, however often it changes. With a height of 10, cell (2, 3) has index
// 23. `y` needs its own check because (2, 10) would give 30, the index of (3, 0); an `x` past the
// last column runs beyond the list and is dropped.
void BlocksController_SlidePuzzle::NoteChanged(int x, int y) {
  int h = _manager->_board_YMax;
  if (x < 0 || y < 0 || y >= h) return;
  size_t i = static_cast<size_t>(x * h + y);
  if (i >= _cellNoted.size() || _cellNoted[i]) return;
  _cellNoted[i] = true;
  _changedCells.push_back({x, y});
}

// Saves what the grid holds now, not what each step did. A cell that one block left and another
// entered is therefore written once, with its final owner.
void BlocksController_SlidePuzzle::SaveChangedCells() {
  int h = _manager->_board_YMax;
  for (BoardPosition at : _changedCells) {
    SaveCell(at, BlockAt(at.x, at.y));
    _cellNoted[static_cast<size_t>(at.x * h + at.y)] = false;
  }
  _changedCells.clear();
}

// Relies on `position` still matching the grids. The object itself stays until DestroyBlock().
void BlocksController_SlidePuzzle::RemoveFromBoard(BlockSP& block) {
  SetBlockCells(block, block.position.y, false);
  SetBlockAt(block.position.x, block.position.y, nullptr);
  SaveCell(block.position, nullptr);
}

// Files the block under its root cell but neither marks its cells as covered nor saves it. Preview
// blocks get their cells when they rise to row 1, and hammer pieces take over cells that the split
// block had already marked. Returns null when the template has no prefab or the prefab carries no
// BlockSP.
BlockSP* BlocksController_SlidePuzzle::CreateBlock(const BlockTemplateSP& tpl, int x, int y) {
  if (!tpl.prefab) return nullptr;
  engine::GameObject* holder = _manager_SlidePuzzle->_blockSpawnParent;
  engine::GameObject& object = scene().Instantiate(tpl.prefab, {0, 0}, holder);
  object.SetWorldPosition(_board->TileWorld(x, y));
  BlockSP* block = object.GetBehaviour<BlockSP>();
  if (!block) {
    scene().Destroy(&object);
    return nullptr;
  }
  object.name = "Block_x" + std::to_string(block->_cellCount);
  block->position = {x, y};
  block->_blockIndex = tpl._blockIndex;
  SetBlockAt(x, y, block);
  return block;
}

// --- set-up and starts --------------------------------------------------------------------------

void BlocksController_SlidePuzzle::ResetAllElements() {
  engine().log().Info("ResetAllElements() çalıştı...");
  _spaceBlocks.clear();
  _blockList.clear();
  _popList.clear();
  _isBlocksReadyForMoving = false;
  _isBlocksMovedUp = false;
  _slidedBlockCount = 0;
  _popedRowCount = 0;
  // A move of the game before that was cut short never counts itself off; nothing of that game
  // moves any more.
  _movingBlockCount = 0;
  // ContiuneGame() and CheckForIsGameOverCo() schedule this raise by name; one still pending would
  // start a second cycle in the new game.
  CancelInvoke("MoveBlocksToUp");
  AllocateGrids();
}

void BlocksController_SlidePuzzle::StartNewGame() {
  ResetAllElements();
  // Clears the stored cells too, so blocks of the previous game cannot mix with the new board;
  // SaveCell() skips this in rush mode.
  for (int x = 0; x < _manager->_board_XMax; ++x)
    for (int y = 0; y < _manager->_board_YMax; ++y) SaveCell({x, y}, nullptr);
  _playerPrefsManager->SetLevel(_manager->Level);
  _spawnRowCount = sprules::SpawnRowCountForNewGame(_manager->Level);
  _zorlukLevel = _manager->Level;
  if (SavesBoard()) _playerPrefsManager->SetZorlukLevel(_zorlukLevel);
  _isBlocksReadyForMoving = false;
  // The grids are empty, so nothing rises; the call is there to start the cycle. It returns early
  // unless `_isGamePlaying` is already set.
  MoveBlocksToUp();
}

void BlocksController_SlidePuzzle::ContiuneGame() {
  // The slide count starts at the bonus threshold instead of zero, as if that many slides had
  // already been made.
  _slidedBlockCount = kMovesForClearedBoardBonus;
  _zorlukLevel = _playerPrefsManager->GetZorlukLevel();
  if (_zorlukLevel < 1) {
    engine().log().Info("Kayıtlı zorluk " + std::to_string(_zorlukLevel) +
                        " geçersiz; zorluk 1 ile devam");
    _zorlukLevel = 1;
  }
  _isBlocksMovedUp = true;
  Invoke("MoveBlocksToUp", _waitTimeForMoveBlocksToUp, [this] { MoveBlocksToUp(); });
}

void BlocksController_SlidePuzzle::ContiuneGameAfterLevelUpPanel() {
  const bool reward = _manager->XSliderValue != 0;
  _manager_SlidePuzzle->RecordEvent(sprules::Event::LevelUpClosed(reward));
  // The rules end the combo, set the new level's preview rows and say how many rows pop.
  sprules::State& rules = RulesState();
  const int rows = sprules::LevelUpPanelCloses(rules, reward);
  // The rules change only their own state, so each result the scene needs is carried back by hand;
  // whatever is not copied is lost at the next RulesState().
  _spawnRowCount = rules.spawnRowCount;
  _manager->_comboCount = rules.combo;
  StartCoroutine(PopRowsFromTheBottomCo(rows));
}

// --- the move cycle -------------------------------------------------------------------------

void BlocksController_SlidePuzzle::BlockMoved() {
  engine().log().Info("Blok sağa / sola kaydırıldı...");
  if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = false;
  // The rules end the combo unless a row popped since the last slide, and count the move.
  sprules::State& rules = RulesState();
  sprules::Slid(rules);
  _manager->_comboCount = rules.combo;
  // Closes the board to presses for the whole cycle; CheckForIsGameOverCo() opens it again once
  // the rules wait for a move.
  _isBlocksReadyForMoving = false;
  _isBlocksMovedUp = rules.movedUp;
  _isRowPopedThisRound = rules.rowPopped;
  _slidedBlockCount = rules.slided;
  // The first slide of a new game makes it one that can be continued: its board is saved.
  _playerPrefsManager->SetIsGameContinue(1);
  _audioManager->PlayAndVibrate("slide", true, true, true, false);
  StartCoroutine(CheckTheBlocksForDropTheDown());
}

// First half of the loop: it waits until no block is moving, lets blocks fall and hands over to
// CheckTheBlocksForPop(), which comes back here after each pop. The loop ends when no row is full,
// or as soon as either half starts while the game is not being played.
engine::Routine BlocksController_SlidePuzzle::CheckTheBlocksForDropTheDown() {
  if (!_manager->_isGamePlaying) co_return;
  co_await engine::Seconds(0.2);
  while (_movingBlockCount > 0) co_await engine::Seconds(0.2);
  engine().log().Info("Bloklardan aşağı düşecek olanlar varmı? kontrol edilecek...");

  bool anyBlockDropped = DropTheBlocks();
  StartCoroutine(CheckTheBlocksForPop(anyBlockDropped));
}

// Replays the rules' falls in the order given, since a later step may start from or end in a cell
// that an earlier one emptied. For a block of width 2 at x = 3 falling from row 4 to row 2, the
// root moves from (3, 4) to (3, 2), and cells 3 and 4 are set in row 2 and cleared in row 4.
bool BlocksController_SlidePuzzle::DropTheBlocks() {
  sprules::State& rules = RulesState();
  std::vector<sprules::Step> steps;
  bool anyBlockDropped = sprules::DropPass(rules, steps);
  for (const sprules::Step& fall : steps) {
    BlockSP* block = BlockAt(fall.x, fall.y);
    if (!block) continue;
    block->position = {fall.x, fall.to};
    SetBlockAt(fall.x, fall.to, block);
    SetBlockAt(fall.x, fall.y, nullptr);
    NoteChanged(fall.x, fall.to);
    NoteChanged(fall.x, fall.y);
    SetBlockCells(*block, fall.to, true);
    SetBlockCells(*block, fall.y, false);
    block->MoveBlokToDown(_board->TileWorld(fall.x, fall.to));
  }
  // Saved after all the falls because one cell can lose a block and gain another in the same pass.
  SaveChangedCells();
  return anyBlockDropped;
}

int BlocksController_SlidePuzzle::CollectFullRows() {
  return sprules::FullRows(RulesState());
}

void BlocksController_SlidePuzzle::PopTheCollectedRows(int fullRows) {
  sprules::State& rules = RulesState(true);
  std::vector<sprules::Step> steps;
  sprules::PopEvent(rules, steps);
  // The rules drew the block the points are shown at from the gameplay stream.
  static_cast<::rules::Random&>(engine().random()) = rules.random;
  // Taken out now, because `rules` is the shared state and a later RulesState() call would refill
  // it.
  const int popped = rules.popped;
  _popList.clear();
  // `points` and `bonus` point into `steps`, which must not change once this loop has set them.
  const sprules::Step* points = nullptr;
  bool comboReward = false;
  const sprules::Step* bonus = nullptr;
  bool levelUp = false;
  for (const sprules::Step& step : steps) {
    if (step.kind == sprules::StepKind::Pop) _popList.push_back(BlockAt(step.x, step.y));
    if (step.kind == sprules::StepKind::Points) points = &step;
    comboReward = comboReward || step.kind == sprules::StepKind::ComboReward;
    if (step.kind == sprules::StepKind::Bonus) bonus = &step;
    levelUp = levelUp || step.kind == sprules::StepKind::LevelUp;
  }
  (void)fullRows;  // the rules count the rows again
  if (!points) return;

  engine().log().Info("PAtlayacak blok bulundu . sayısı = " + std::to_string(_popList.size()));
  _playerPrefsManager->SetIsGameContinue(1);
  engine::Vec2 point{};
  // Read before the blocks are removed: once the loop below has cleared the grid, BlockAt()
  // returns null for a popped block and its place is lost.
  if (BlockSP* shown = BlockAt(points->x, points->y)) point = shown->gameObject().WorldPosition();
  // Keeps the popup away from the sides: a block in column 0 shows its points at column 2, and one
  // in column 7 at column 5.
  point.x = std::clamp(point.x, _board->TileWorld(2, 0).x, _board->TileWorld(5, 0).x);
  for (auto& ref : _popList) {
    BlockSP* block = ref.get();
    if (!block) continue;
    RemoveFromBoard(*block);
    block->DestroyBlock(false);
  }
  // In a Points step `cells` carries the combo count and not a width. It is stored before
  // ShowPointAndCombo(), which sets the count back to zero when a reward is due.
  _manager->_comboCount = points->cells;
  _isRowPopedThisRound = true;
  ShowPointAndCombo(points->cells, static_cast<int>(points->value), point, comboReward);

  if (bonus) {
    int value = static_cast<int>(bonus->value);
    _manager->RefreshScore(value);
    _ui_Manager->MesajPopupGoster(nullptr, value);
    _audioManager->PlayAndVibrate("blockCellPop", true, true, true, false);
  }

  _popedRowCount = popped;
  // Left for last, when the popped blocks, the score and the row count are all up to date.
  if (levelUp) _manager_SlidePuzzle->LevelUp();
}

engine::Routine BlocksController_SlidePuzzle::CheckTheBlocksForPop(bool _anyBlockDropTheDown) {
  if (!_manager->_isGamePlaying) co_return;
  auto& log = engine().log();
  log.Info("Bloklardan Patlatılacak olan var mı ? Kontrolü yapılacak");
  co_await engine::Seconds(0.2);
  while (_movingBlockCount > 0) co_await engine::Seconds(0.2);

  int fullRows = CollectFullRows();
  if (fullRows == 0) {
    // The landing sound plays only when no row pops afterwards, since a pop brings its own.
    if (_anyBlockDropTheDown) _audioManager->PlayAndVibrate("blokDropped", true, true, true, false);
    // A due raise goes ahead of the loss test, so the board is judged only after the new row has
    // come up and settled.
    if (sprules::RaiseDue(RulesState())) {
      _isBlocksMovedUp = true;
      MoveBlocksToUp();
    } else if (_manager->_isTutorialActive) {
      // During the tutorial its manager takes over here: no loss test, no preview row, and the
      // board is not opened to slides.
      if (_tutorialManager) _tutorialManager->StartTutorial();
    } else {
      CheckForIsGameOverCo();
    }
    co_return;
  }

  PopTheCollectedRows(fullRows);
  // Removed rows leave gaps, so blocks above may fall and fill further rows.
  StartCoroutine(CheckTheBlocksForDropTheDown());
}

void BlocksController_SlidePuzzle::MoveBlocksToUp() {
  _isBlocksMovedUp = true;
  if (!_manager->_isGamePlaying) return;
  // A leftover count from a move that was cut short would keep the checks waiting forever.
  _movingBlockCount = 0;
  engine().log().Info("Bloklar 1 üste  taşınacak..");
  // A block left in the top row (a saved game that was waiting for its bomb) would be run into
  // by the row below it: the rules raise nothing, and the check that follows ends the game again.
  if (!RaiseTheBlocks()) engine().log().Info("En üst satırda blok var; bloklar yukarı taşınmadı.");
  StartCoroutine(CheckTheBlocksForDropTheDown());
}

// The steps have to come with the upper rows first. With blocks at (2, 1) and (2, 2), raising the
// lower one first would write it over the upper one's entry at (2, 2), and the upper block's own
// step would then pick up the wrong block.
bool BlocksController_SlidePuzzle::RaiseTheBlocks() {
  sprules::State& rules = RulesState();
  if (rules.AnyInRow(sprules::kTopRow)) return false;
  std::vector<sprules::Step> steps;
  sprules::RaiseAll(rules, steps);
  for (const sprules::Step& rise : steps) {
    BlockSP* block = BlockAt(rise.x, rise.y);
    if (!block) continue;
    int y = rise.y;
    // Preview blocks never marked their cells in row 0, so there is nothing to clear for them.
    if (y >= 1) SetBlockCells(*block, y, false);
    SetBlockCells(*block, y + 1, true);
    SetBlockAt(rise.x, y, nullptr);
    SetBlockAt(rise.x, y + 1, block);
    block->position.y = y + 1;
    NoteChanged(rise.x, y);
    NoteChanged(rise.x, y + 1);
    if (y == 0) {
      // A block leaving the preview row enters play here: it gets its full height and can be held
      // from now on.
      block->SetFullHeight(true);
      block->SetTouchable(true);
    }
    block->MoveBlokToUp(_board->TileWorld(rise.x, y + 1));
  }
  SaveChangedCells();
  return true;
}

void BlocksController_SlidePuzzle::CheckForIsGameOverCo() {
  auto& log = engine().log();
  log.Info("Üstte board dışına çıkan blok var mı? Oyun Bitti mi? Kontrolü yapılacak");
  if (sprules::Lost(RulesState())) {
    // `_isBlocksReadyForMoving` stays false on this path; MoveState() needs both flags to tell a
    // lost game from a running cycle.
    _manager->_isGameOver = true;
    _manager_SlidePuzzle->GameOver();
    return;
  }
  log.Info("Oyun Bitmedi devam ediyor.");
  // Must run before the state below is taken, so that the rules see the new row 0.
  PrepareRandomBlockForTheBottom();
  // The rules say whether the board now waits for a move or another row rises first.
  sprules::State& rules = RulesState();
  std::vector<sprules::Step> steps;
  const bool waits = sprules::WaitsForMove(rules, steps);
  _spawnRowCount = rules.spawnRowCount;
  if (waits) {
    _isBlocksReadyForMoving = true;
    _manager->CheckBombButton();
    _manager_SlidePuzzle->CheckHammerButton();
  } else {
    // More rows have to come up first: the board stays closed, and the raise leads through the
    // whole cycle back to this method until the rules wait for a move.
    Invoke("MoveBlocksToUp", _waitTimeForMoveBlocksToUp, [this] { MoveBlocksToUp(); });
  }
}

// --- aids -------------------------------------------------------------------------------------

engine::Routine BlocksController_SlidePuzzle::PopRowsFromTheBottomCo(int _rowCount) {
  engine().log().Info("PopRowsFromTheBottom() çalıştı.. Alttan Bloklar patlatılacak ...");
  // The drop check started at the end returns at once unless the game is being played.
  _manager->_isGamePlaying = true;
  // A bomb used while the board waits for a move: no block may be slid while the rows go.
  _isBlocksReadyForMoving = false;
  sprules::State& rules = RulesState();
  std::vector<sprules::Step> steps;
  // The whole removal is worked out before the first wait, so the shared `rules` is not needed
  // once other code can run. The blocks then go one by one, 0.05 s apart: ten of them take half a
  // second.
  sprules::PopBottom(rules, _rowCount, steps);
  int64_t points = 0;
  for (const sprules::Step& step : steps) {
    // This step carries only the score for the whole removal; its cell is not looked up.
    if (step.kind == sprules::StepKind::BottomPoints) {
      points = step.value;
      continue;
    }
    BlockSP* block = BlockAt(step.x, step.y);
    if (!block) continue;
    RemoveFromBoard(*block);
    block->DestroyBlock(true);
    co_await engine::Seconds(0.05);
  }
  _manager->RefreshScore(static_cast<int>(points));
  _audioManager->PlayAndVibrate("blockPop2", true, true, true, false);
  StartCoroutine(CheckTheBlocksForDropTheDown());
}

void BlocksController_SlidePuzzle::ShowPointAndCombo(int comboCount, int _blockPuani,
                                                     engine::Vec2 _pos, bool comboReward) {
  // One popup at a time: while an object tagged PopUp exists, the popup and its sound are left
  // out, but the reward and the score below still apply.
  if (!scene().FindWithTag("PopUp") && _manager_SlidePuzzle->comboPrefab) {
    engine::GameObject& object =
        scene().Instantiate(_manager_SlidePuzzle->comboPrefab, {_pos.x, _pos.y + 0.5f});
    if (auto* popup = object.GetBehaviour<ComboAndPointPopupBGPrefab>()) {
      popup->_puan = _blockPuani;
      popup->comboCount = comboCount;
      popup->RefreshComboText();
      if (popup->comboGroup) popup->comboGroup->SetActive(comboCount >= 2);
    }
    _audioManager->PlayAndVibrate(comboCount >= 2 ? "blockPop2" : "blockPop1", true, true, true,
                                  false);
  }
  engine().log().Info("Combo = " + std::to_string(_manager->_comboCount));
  // The reward ends the combo, so the next pop starts counting from zero. The tutorial gives the
  // coins too but reports no achievement.
  if (comboReward) {
    _manager->BombCoinEarned(1);
    _manager_SlidePuzzle->HammerCoinEarned(1);
    _manager->_comboCount = 0;
    if (!_manager->_isTutorialActive)
      _manager_SlidePuzzle->gameServices.ComboAchievementGonder(
          GPGSIds::achievement_slide_puzzle__x10_combos,
          GPGSIds::achievement_slide_puzzle__combo_master);
  }
  _manager->RefreshScore(_blockPuani);
}

engine::Routine BlocksController_SlidePuzzle::HammerUsedSplitBlocksCo() {
  // With both flags off, slides are refused and a cycle coroutine that starts now ends at once, so
  // the board holds still while blocks are split.
  _manager->_isGamePlaying = false;
  _isBlocksReadyForMoving = false;
  _movingBlockCount = 0;
  // The rules chose the blocks when the hammer was pressed (nothing else changes the board while
  // it works); each is split in its turn.
  const std::vector<sprules::Step> splits = std::move(_hammerSteps);
  _hammerSteps.clear();
  bool used = false;
  for (const sprules::Step& split : splits) {
    if (split.kind != sprules::StepKind::Split) continue;
    BlockSP* chosen = BlockAt(split.x, split.y);
    if (!chosen) continue;
    BoardPosition at = chosen->position;
    // The old root leaves the grid before the pieces are made because the first piece takes the
    // same cell. Width 3 at x = 2 becomes pieces at 2, 3 and 4; those cells stay marked as covered
    // throughout.
    SetBlockAt(at.x, at.y, nullptr);
    SaveCell(at, nullptr);
    for (int i = 0; i < chosen->_cellCount; ++i) {
      BlockSP* piece = CreateBlock(chosen->rootblock, at.x + i, at.y);
      if (!piece) continue;
      piece->SetFullHeight(true);
      piece->SetTouchable(true);
      SaveCell(piece->position, piece);
    }
    // One count for each block hit, given back in HammerHitDestroyBlock() 0.8 s later. The next
    // hit starts after 0.4 s, so two hammers overlap, and the wait after the loop lasts until the
    // final block is gone.
    _movingBlockCount += 1;
    used = true;
    chosen->HammerHit();
    co_await engine::Seconds(0.4);
  }

  co_await engine::Seconds(0.2);
  while (_movingBlockCount > 0) co_await engine::Seconds(0.2);
  // Set before the drop check starts, which would otherwise return at once.
  _manager->_isGamePlaying = true;
  if (used) {
    _manager_SlidePuzzle->HammerCoinUsed();
    StartCoroutine(CheckTheBlocksForDropTheDown());
  } else {
    // Nothing was split, so no coin is spent and no cycle runs; the board has to be opened again
    // right here.
    _manager->CheckBombButton();
    _audioManager->PlayAndVibrate("hammerFail", true, false, true, false);
    _isBlocksReadyForMoving = true;
  }
}

// --- the bottom-row generator -------------------------------------------------------------------

const std::vector<BlockTemplateSP>* BlocksController_SlidePuzzle::TemplatesOfWidth(
    int width) const {
  return _manager_SlidePuzzle->TemplatesOfWidth(width);
}

void BlocksController_SlidePuzzle::PrepareRandomBlockForTheBottom() {
  if (!_manager->_isGamePlaying) return;
  auto& log = engine().log();
  log.Info("Altta Bloklar oluşturulacak...");
  // A preview row still waiting to rise is kept, and nothing is drawn from the random stream.
  if (IsAnyBlockInRow(0)) return;
  _spaceBlocks.clear();
  _blockList.clear();
  // The rules draw the row from the gameplay stream; the scene builds the blocks of their steps.
  std::vector<sprules::Step> steps;
  // The engine's own stream is passed in, so unlike in PopTheCollectedRows() there is no copy to
  // write back.
  sprules::SpawnRow(_zorlukLevel, engine().random(), steps);
  for (const sprules::Step& step : steps) {
    const auto* list = TemplatesOfWidth(step.cells);
    // In these steps `to` is the template's place in the list for its width, not a row.
    if (!list || step.to < 0 || step.to >= static_cast<int>(list->size())) {
      log.Info("No block template " + std::to_string(step.to) + " of width " +
               std::to_string(step.cells) + "; the block is left out");
      continue;
    }
    // A copy, so that setting the index leaves the shared template list unchanged.
    BlockTemplateSP chosen = (*list)[static_cast<size_t>(step.to)];
    chosen._blockIndex = step.to;
    BlockSP* block = CreateBlock(chosen, step.x, 0);
    if (!block) continue;
    block->SetFullHeight(false);
    block->SetTouchable(false);
    SaveCell(block->position, block);
  }
}

void BlocksController_SlidePuzzle::SpawnRandomBlocksOnTheBottom() {
  // The rules place the row; a block's entry in the plan is its place in _blockList.
  sprules::RowPlan plan;
  for (const SpaceBlock& gap : _spaceBlocks)
    plan.gaps.push_back({gap.cellCount, static_cast<sprules::GapPlace>(gap.position)});
  for (size_t i = 0; i < _blockList.size(); ++i)
    plan.blocks.push_back({_blockList[i]._cellCount, static_cast<int>(i)});
  // Moved out only after the plan was built from this list; `templates` keeps the order that the
  // plan's indexes refer to.
  std::vector<BlockTemplateSP> templates = std::move(_blockList);
  _blockList.clear();
  _spaceBlocks.clear();
  std::vector<sprules::Placed> placed = sprules::PlaceRow(plan, _manager->_board_XMax);
  if (placed.size() < templates.size())
    engine().log().Info(std::to_string(templates.size() - placed.size()) +
                        " blocks of the row would leave the board; they are left out");
  for (const sprules::Placed& p : placed) {
    // `index` is the block's place in the plan, not in `placed`; the two drift apart as soon as a
    // block is left out.
    BlockSP* block = CreateBlock(templates[static_cast<size_t>(p.index)], p.x, 0);
    if (!block) continue;
    block->SetFullHeight(false);
    block->SetTouchable(false);
    SaveCell(block->position, block);
  }
}
