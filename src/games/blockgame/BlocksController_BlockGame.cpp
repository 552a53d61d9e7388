/*
 * Carries out the moves of the block game between the scene and the rules. Scene tiles are copied
 * into a rules State, the rules answer with a list of steps, and the methods here play those steps
 * as sprites, effects, sounds, saves and score. Where the rules need a draw, the engine's
 * generator is assigned to the State and written back afterwards, so the random sequence moves on.
 * After a placement, full lines are cleared first; a delayed coroutine then refills the slots once
 * no piece is left, and searches for a piece that still fits.
 */
#include "games/blockgame/BlocksController_BlockGame.h"

#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "framework/ads/BannerViewController.h"
#include "framework/popups/ComboAndPointPopupBGPrefab.h"
#include "games/blockgame/Block.h"
#include "games/blockgame/BoardTile.h"
#include "games/blockgame/Board_BlockGame.h"
#include "games/blockgame/GPGSIds_BlockGame.h"
#include "games/blockgame/Manager_BlockGame.h"
#include "games/blockgame/TutorialManager_BlockGame.h"
#include "games/blockgame/rules/Rules.h"

namespace bgrules = blockgame::rules;

void BlocksController_BlockGame::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _ui_Manager = scene().FindObjectOfType<UI_Manager>();
  _theme = scene().FindObjectOfType<Themes>();
  _audioManager = scene().FindObjectOfType<AudioManager>();
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
  _tutorialManager = scene().FindObjectOfType<TutorialManager_BlockGame>();
  _manager_BlockGame = scene().FindObjectOfType<Manager_BlockGame>();
  _board = scene().FindObjectOfType<Board_BlockGame>();
  _bannerViewController = scene().FindObjectOfType<BannerViewController>();
}

// Without a game manager in the scene, saving counts as on.
bool BlocksController_BlockGame::SavesBoard() const {
  return !_manager_BlockGame || _manager_BlockGame->SavesBoard();
}

// --- the offer --------------------------------------------------------------------------------

int BlocksController_BlockGame::LevelIndexFor(int level) {
  return blockgame::rules::LevelIndexFor(level);
}

// Restarts the alternation at 0 along with the new prefix; SpawnBlocksOnBoard hands both values to
// the rules at the next offer.
void BlocksController_BlockGame::CreateBlocksSelectedList(int level) {
  _blocksLevelIndex = LevelIndexFor(level);
  _blockSelector = 0;
}

void BlocksController_BlockGame::SpawnBlocksOnBoard() {
  // The rules draw the offer from the gameplay stream.
  bgrules::State rules;
  rules.level = _manager->Level;
  rules.blocksLevelIndex = _blocksLevelIndex;
  rules.blockSelector = _blockSelector;
  rules.random = engine().random();
  std::vector<bgrules::Step> steps;
  bgrules::Offer(rules, steps);
  // Writes the advanced generator back. Without this the engine would go on from the old state and
  // repeat draws the offer has already used.
  static_cast<::rules::Random&>(engine().random()) = rules.random;
  _blockSelector = rules.blockSelector;
  for (const bgrules::Step& step : steps) {
    if (step.kind != bgrules::StepKind::Offer) continue;
    const int slot = step.value;
    // The rules number pieces from 1 and the catalogue counts from 0: piece 7 is entry 6, whose
    // _blockId is 7 again. That id is what gets saved for the slot, and a null result saves
    // nothing.
    Block* block = CreateBlockInSlot(rules.slots[static_cast<size_t>(slot)].piece - 1, slot);
    if (block && SavesBoard()) _playerPrefsManager->SaveBlock(slot, block->_blockId);
  }
}

Block* BlocksController_BlockGame::CreateBlockInSlot(int index, int slot) {
  if (index < 0 || index >= static_cast<int>(_blocksAll.size())) {
    engine().log().Info("Blok katalogda yok: index " + std::to_string(index));
    return nullptr;
  }
  // Index and slot are both checked before anything is built, so a refused call leaves no stray
  // object in the scene.
  if (slot < 0 || slot >= static_cast<int>(_blockSpawnLocations.size())) return nullptr;
  engine::GameObject& object =
      scene().Instantiate(_blocksAll[static_cast<size_t>(index)].create, {0, 0},
                          _blockSpawnLocations[static_cast<size_t>(slot)]);
  Block* block = object.GetBehaviour<Block>();
  block->_spawnPoint = slot;
  return block;
}

// --- full lines -------------------------------------------------------------------------------

bgrules::State BlocksController_BlockGame::RulesBoard(bool withCovered) const {
  // The result is a snapshot: what the rules change in it reaches the scene only when the caller
  // copies it back. The slots and the generator are not filled in here, so a caller that needs
  // them must set them itself.
  bgrules::State rules;
  for (int x = 0; x < bgrules::kWidth; ++x)
    for (int y = 0; y < bgrules::kHeight; ++y) {
      // The loops run over the rules' own board size; a position with no scene tile gives null and
      // counts as empty.
      BoardTile* t = _board->Tile(x, y);
      // Filled tiles hold no piece id in the scene: any id counts as filled.
      const bool filled = t && (!t->isTileEmpty || (withCovered && t->isBlockCellOnTile));
      rules.tiles[x][y] = filled ? 1 : bgrules::kNone;
    }
  rules.combo = _comboCount;
  rules.level = _manager->Level;
  rules.lines = _popedBlocksCountForNextLevel;
  rules.blocksLevelIndex = _blocksLevelIndex;
  rules.blockSelector = _blockSelector;
  rules.rotateCoins = _manager_BlockGame ? _manager_BlockGame->_rotateButtonCoin : 0;
  rules.bombCoins = _manager->bombCoin;
  rules.rush = _manager->_isRushModeActive;
  return rules;
}

// Previews the lines a drop would complete. A row of w tiles with w - 2 filled and 2 under the
// piece counts as full here, though not in CheckFilledRowsAndColumnsForPop. Only sprites change;
// the tiles' filled and covered flags stay as they are, and so does their tint.
void BlocksController_BlockGame::CheckFilledRowsAndColumnsForDisplay(Block* piece) {
  int w = _manager->_board_XMax, h = _manager->_board_YMax;
  // A tile counts under the dragged piece as well.
  bgrules::FullLines full = bgrules::FullLinesOf(RulesBoard(true));
  _filledRows = std::move(full.rows);
  _filledColums = std::move(full.columns);
  for (int y : _filledRows)
    for (int x = 0; x < w; ++x) _board->Tile(x, y)->SetSprite(piece->_blockSprite);
  for (int x : _filledColums)
    for (int y = 0; y < h; ++y) _board->Tile(x, y)->SetSprite(piece->_blockSprite);
}

BoardPosition BlocksController_BlockGame::PopupTileForRows(int lastRow, int b, int height) {
  (void)height;
  auto [x, y] = blockgame::rules::PopupTileForRows(lastRow, b);
  return {x, y};
}

BoardPosition BlocksController_BlockGame::PopupTileForColumns(int c, int comboCount, int b) {
  auto [x, y] = blockgame::rules::PopupTileForColumns(c, comboCount, b);
  return {x, y};
}

const engine::Template& BlocksController_BlockGame::PopEffectOf(Block* piece) const {
  // The method returns a reference, so the empty template has to be static to outlive the call.
  static const engine::Template none;
  if (piece) return piece->_popEffectPrefab;
  return _blocksAll.empty() ? none : _blocksAll.front()._popEffectPrefab;
}

void BlocksController_BlockGame::EmptyTile(BoardTile& tile, const engine::Template& effect) {
  tile.SetColor(_theme->colorBoardTile);
  tile.SetSprite(_board->_boardTileSprite);
  // RulesBoard reads this flag and the next one, so both must be reset; a covered flag left set
  // would make the preview count the cleared tile as filled.
  tile.isTileEmpty = true;
  tile.isBlockCellOnTile = false;
  // An empty template tests false, so a clearing without an effect still empties the tile.
  if (effect) scene().Instantiate(effect, tile.gameObject().WorldPosition());
  if (SavesBoard()) _playerPrefsManager->SaveBoardTile(tile.position.x, tile.position.y, kNone);
}

// The piece's tiles must already be marked filled, because covered tiles are not counted here. The
// rules settle the whole clearing first; the scene then replays it, so combo, points and coins are
// known before the first tile is emptied.
void BlocksController_BlockGame::CheckFilledRowsAndColumnsForPop(Block* piece) {
  bgrules::State rules = RulesBoard(false);
  bgrules::FullLines full = bgrules::FullLinesOf(rules);
  // Copied rather than moved, as the number of full rows is needed again below to find where the
  // row tiles end.
  _filledRows = full.rows;
  _filledColums = full.columns;
  // The rules clear the lines and draw the pop-up's place from the gameplay stream.
  rules.random = engine().random();
  std::vector<bgrules::Step> steps;
  bgrules::ClearLines(rules, steps);
  static_cast<::rules::Random&>(engine().random()) = rules.random;

  // Every placed piece, the first of a new game too, makes the game one that can be continued:
  // its board is saved.
  _playerPrefsManager->SetIsGameContinue(1);
  // Taken over even when no line was cleared, so the rules also decide what a move without a
  // clearing does to the combo.
  _comboCount = rules.combo;
  const bgrules::Step* combo = nullptr;
  int puan = 0, rotateCoins = 0, bombCoins = 0;
  std::vector<BoardPosition> cleared;
  for (const bgrules::Step& step : steps) {
    if (step.kind == bgrules::StepKind::Clear) cleared.push_back({step.x, step.y});
    // Pointing into the list works because no step is added or removed after this.
    if (step.kind == bgrules::StepKind::Combo) combo = &step;
    if (step.kind == bgrules::StepKind::Points) puan = static_cast<int>(step.points);
    if (step.kind == bgrules::StepKind::RotateCoins) rotateCoins += step.value;
    if (step.kind == bgrules::StepKind::BombCoins) bombCoins += step.value;
  }
  if (combo) {
    const engine::Template& effect = PopEffectOf(piece);
    // The rows' tiles clear first; the points show over the rows, or after the columns when no
    // row is full.
    const size_t rowTiles = full.rows.size() * static_cast<size_t>(bgrules::kWidth);
    auto showPoints = [&] {
      engine::Vec2 at = _board->Tile(combo->x, combo->y)->gameObject().WorldPosition();
      ShowPointAndCombo(_comboCount, puan, at, rotateCoins, bombCoins);
    };
    for (size_t i = 0; i < cleared.size(); ++i) {
      // With a width of 8 and one full row, indices 0 to 7 are row tiles and i = 8 is the first
      // column tile, where the points appear. With rows only, i never reaches rowTiles, so the
      // check after the loop shows them instead. Either way they are shown, and paid out, once.
      if (i == rowTiles && rowTiles > 0) showPoints();
      EmptyTile(*_board->Tile(cleared[i].x, cleared[i].y), effect);
    }
    if (rowTiles == cleared.size() || rowTiles == 0) showPoints();
    _popedBlocksCountForNextLevel = rules.lines;
  }
  // Runs after every placement, with or without a full line, since either can leave the slots
  // empty or the remaining pieces without a place.
  StartCoroutine(IsGameOverCo());
}

void BlocksController_BlockGame::ShowPointAndCombo(int comboCount, int _blockPuani,
                                                   engine::Vec2 pos, int rotateCoins,
                                                   int bombCoins) {
  // While an object tagged PopUp exists, a further pop-up and its sound are skipped; the coins,
  // the achievement and the score below still go through.
  if (!scene().FindWithTag("PopUp") && comboPrefab) {
    engine::GameObject& popup = scene().Instantiate(comboPrefab, {pos.x, pos.y + 0.5f});
    if (auto* p = popup.GetBehaviourInChildren<ComboAndPointPopupBGPrefab>()) {
      p->_puan = _blockPuani;
      p->comboCount = comboCount;
      p->RefreshComboText();
      // A combo of 1 shows the points alone; from 2 on the combo group appears and the other pop
      // sound plays.
      if (p->comboGroup) p->comboGroup->SetActive(comboCount >= 2);
    }
    _audioManager->PlayAndVibrate(comboCount >= 2 ? "blockPop2" : "blockPop1", true, true, true,
                                  false);
  }
  // The coins are the rules' payout of the combo; a rush run earns no bomb coin, yet the combo
  // still counts for the achievements.
  if (rotateCoins > 0) _manager_BlockGame->RotateButtonCoinEarned(rotateCoins);
  if (bombCoins > 0) _manager->BombCoinEarned(bombCoins);
  if (comboCount >= bgrules::kComboForBombCoin) {
    if (_manager_BlockGame->isConnectedToGoogleServices)
      _manager_BlockGame->gameServices.ComboAchievementGonder(
          GPGSIds::achievement_block_game__x7_combos,
          GPGSIds::achievement_block_game__combo_master);
  }
  _manager->RefreshScore(_blockPuani);
}

// --- the end of a move ------------------------------------------------------------------------

engine::Routine BlocksController_BlockGame::IsGameOverCo() {
  // One fitting piece is enough for the game to go on. New pieces come only when no object tagged
  // Block is left, so a partly used offer is played out before the next one.
  co_await engine::Seconds(0.5);
  if (scene().FindGameObjectsWithTag("Block").empty()) {
    SpawnBlocksOnBoard();
    // New pieces take their rotation in their first frame; the search must see it.
    co_await engine::NextFrame();
  }
  bool fits = false;
  for (engine::GameObject* object : scene().FindGameObjectsWithTag("Block")) {
    // A piece on its way out may still be found by its tag and must not count as playable.
    if (object->IsDestroying()) continue;
    Block* block = object->GetBehaviour<Block>();
    // The search also stores the piece and its tiles, so stopping at the first fit leaves exactly
    // that fit behind for the hint.
    if (block && CheckBoardForBlock(block)) {
      fits = true;
      break;
    }
  }
  if (fits) {
    // The comparison is strict: with a limit of 20, the hint button turns on at 19 empty cells,
    // not at 20.
    _manager_BlockGame->HintButtonActive(_manager->CountNullCells() <
                                         _manager_BlockGame->_nullCellCountForHintButtonActive);
    _manager->CheckBombButton();
    if (_manager_BlockGame->_rotateButtonCoin <= 0) _manager_BlockGame->CheckRotateButtonCoins();
    _manager_BlockGame->CheckForLevelUp();
    co_return;
  }
  _manager_BlockGame->HintButtonActive(false);
  if (auto* ad = _manager_BlockGame->_rotateCoinAdButton) ad->SetActive(false);
  // A tutorial's board reports nothing to the leaderboards.
  if (!_manager->_isTutorialActive &&
      (_manager->score > _manager->bestScore_Today || _manager->Level > _manager->bestLevel_Today))
    _manager_BlockGame->GooglePlayServiseGonder(_manager->score);
  bgrules::State rules = RulesBoard(false);
  rules.bombCoins = _manager->bombCoin;
  std::vector<bgrules::Step> steps;
  bgrules::NoFit(rules, steps);
  // No piece fits, yet only the rules decide whether that ends the game. If they do not, the code
  // below makes the bomb button usable and leaves _isGameOver alone.
  if (rules.over) {
    engine().log().Info(" ............ Game Over ............ ");
    _manager->_isGameOver = true;
    _manager->OpenGameOverPanel();
    co_return;
  }
  _playerPrefsManager->SetBombCoin(_manager->bombCoin);
  if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = true;
  if (_ui_Manager->bombBtnFocus) _ui_Manager->bombBtnFocus->SetActive(true);
  _audioManager->PlayAndVibrate("gameFailed00", true, true, true, true);
}

// --- the fit search ---------------------------------------------------------------------------

bool BlocksController_BlockGame::CheckBoardForBlock(Block* piece) {
  // The piece is recorded and the old tiles are dropped before the search, so a failed search
  // leaves an empty list instead of the tiles of an earlier piece.
  blockObj_LastCheckedOnBoard = piece;
  auto& found = _foundedBoardTilesForLastCheckedBlock;
  found.clear();
  bgrules::State rules = RulesBoard(false);
  // The piece goes into slot 0 of this temporary state whatever its own spawn slot is, because the
  // search below asks about slot 0.
  rules.slots[0] = {piece->_blockId, piece->_rotation};
  rules.rotateCoins = _manager_BlockGame->_rotateButtonCoin;
  bgrules::Move fit;
  // Ids run from 1 to the number of pieces in the rules. The range is tested first, so an id
  // outside it fails here and never reaches FitOf.
  if (piece->_blockId < 1 || piece->_blockId > static_cast<int>(bgrules::Pieces().size()) ||
      !bgrules::FitOf(rules, 0, &fit))
    return false;
  for (auto [x, y] : bgrules::PlacedCells(fit, piece->_blockId))
    found.push_back(_board->Tile(x, y));
  return true;
}

// --- the bomb ---------------------------------------------------------------------------------

void BlocksController_BlockGame::BombUsedPopTheBlocks() {
  StartCoroutine(BombUsedPopTheBlocksCo());
}

// The rules work out the whole bomb before the first wait; the loop then only plays it, one tile
// every 0.1 seconds, so 9 tiles take about 0.9 seconds. The step list is a local of the coroutine
// and so survives each wait.
engine::Routine BlocksController_BlockGame::BombUsedPopTheBlocksCo() {
  _manager_BlockGame->HintButtonActive(false);
  // The rules pop the patterns, drawing the hook from the gameplay stream, and score the filled
  // tiles.
  bgrules::State rules = RulesBoard(false);
  rules.random = engine().random();
  std::vector<bgrules::Step> steps;
  bgrules::Bomb(rules, steps);
  static_cast<::rules::Random&>(engine().random()) = rules.random;
  // The patterns leave the saved board at once, with the coin paid for them: an app stopped
  // while the tiles pop one by one finds the whole bomb done, not a part of it.
  if (SavesBoard())
    for (const bgrules::Step& step : steps)
      if (step.kind == bgrules::StepKind::Pop)
        _playerPrefsManager->SaveBoardTile(step.x, step.y, kNone);
  for (size_t i = 0; i < steps.size(); ++i) {
    const bgrules::Step& step = steps[i];
    if (step.kind != bgrules::StepKind::Pop) continue;
    BoardTile* tile = _board->Tile(step.x, step.y);
    if (!tile) continue;
    tile->SetColor(_theme->colorBoardTile);
    tile->SetSprite(_board->_boardTileSprite);
    // Each tile shows the effect it carries itself, unlike a line clearing, where one effect
    // serves all tiles.
    if (tile->_popEffectPrefab)
      scene().Instantiate(tile->_popEffectPrefab, tile->gameObject().WorldPosition());
    _audioManager->PlayAndVibrate("blockCellPop", true, false, true, false);
    // A tile's points are the step right after its pop. The bound keeps the look-ahead inside the
    // list, and a pop followed by any other step adds no score.
    if (i + 1 < steps.size() && steps[i + 1].kind == bgrules::StepKind::Points)
      _manager->RefreshScore(static_cast<int>(steps[i + 1].points));
    // In a tutorial only the look changes: a filled tile keeps its state, and RulesBoard goes on
    // counting it as filled.
    if (!_manager->_isTutorialActive) tile->isTileEmpty = true;
    co_await engine::Seconds(0.1);
  }
  _playerPrefsManager->SetIsGameContinue(1);
  if (_manager->_isTutorialActive && _tutorialManager) _tutorialManager->StartTutorial();
}
