/*
 * Handles one draggable piece of the block game, from its first turn to its drop. Start picks or
 * restores the rotation, CheckCellsForBoardTilesColor previews the piece on the board, and
 * _MouseButtonUp either returns it to its slot or fills the tiles under its cells. A drop is also
 * played on a rules board, whose steps supply the points and coins to book. The cells' targetTile
 * and isBlockOnEmptyBoardTile link piece and board and must be up to date before the preview or
 * the drop.
 */
#include "games/blockgame/Block.h"

#include <set>

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/UiParts.h"
#include "games/blockgame/BlockCell.h"
#include "games/blockgame/BlocksController_BlockGame.h"
#include "games/blockgame/BoardTile.h"
#include "games/blockgame/Board_BlockGame.h"
#include "games/blockgame/Manager_BlockGame.h"
#include "games/blockgame/SpawnedBlocksController.h"
#include "games/blockgame/TutorialManager_BlockGame.h"
#include "games/blockgame/rules/Rules.h"

namespace {
// Goes depth first with a parent before its children, so the order follows the hierarchy. That
// order matters: the drop takes the first cell as the anchor.
void CollectCells(engine::GameObject* object, std::vector<BlockCell*>& out) {
  if (auto* cell = object->GetBehaviour<BlockCell>()) out.push_back(cell);
  for (auto* child : object->Children()) CollectCells(child, out);
}

void SetLayer(engine::GameObject* object, int layer) {
  if (object->sprite) object->sprite->layer = layer;
  for (auto* child : object->Children()) SetLayer(child, layer);
}

void ColourCellSprites(engine::GameObject* object, const BlockSprite& art) {
  if (object->tag == "BlockCell" && object->sprite)
    ShowSprite(*object->sprite, art, engine::Color::White());
  for (auto* child : object->Children()) ColourCellSprites(child, art);
}
}  // namespace

void Block::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _theme = scene().FindObjectOfType<Themes>();
  _audioManager = scene().FindObjectOfType<AudioManager>();
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
  _manager_BlockGame = scene().FindObjectOfType<Manager_BlockGame>();
  _blocksController = scene().FindObjectOfType<BlocksController_BlockGame>();
  _board = scene().FindObjectOfType<Board_BlockGame>();
  _tutorialManager = scene().FindObjectOfType<TutorialManager_BlockGame>();
  _spawnedBlocksController = scene().FindObjectOfType<SpawnedBlocksController>();
  blokFirstPositon = gameObject().WorldPosition();
  blokFirstLocalScale = transform().localScale;
  ColourCellSprites(&gameObject(), _blockSprite);
}

void Block::Start() {
  if (!isBlockRotatable) return;
  if (!_manager->_isTutorialActive) {
    // A saved rotation outside 0 to 3 counts as none, and a turn is drawn instead.
    bool restored = _savedRotation >= 0 && _savedRotation <= 3;
    int r = restored ? _savedRotation : blockgame::rules::DrawTurn(engine().random());
    // The starting turn is kept apart from the current one because the drop hands both to the
    // rules, which compare them to charge for turning.
    _rotationIlkDeger = r;
    _rotation = r;
    RotateBlock(r);
    // Saving the turn at once lets a reloaded game show the piece as it first appeared.
    if (_manager_BlockGame && _manager_BlockGame->SavesBoard())
      _playerPrefsManager->SaveBlockTurn(_spawnPoint, r);
  }
  CheckRotateButton();
}

// For a rot outside 0 to 3 it returns false and leaves degrees untouched.
bool Block::AngleOf(int rot, float& degrees) {
  static constexpr float kAngles[] = {0, -90, -180, -270};
  if (rot < 0 || rot > 3) return false;
  degrees = kAngles[rot];
  return true;
}

void Block::RotateBlock(int rot) {
  // The button passes the current rotation plus one, so from 3 it asks for 4, which wraps to 0.
  if (rot == 4) rot = 0;
  _rotation = rot;
  AngleOf(rot, rotationZ);
  // Only the _cells child turns; the block's own transform keeps its rotation.
  if (_cells) _cells->transform.localRotation = rotationZ;
  if (_spawnedBlocksController) _spawnedBlocksController->_isBlockRotating = false;
}

void Block::BlockRotateButtonClicked() {
  RotateBlock(_rotation + 1);
}

void Block::CheckRotateButton() {
  if (!_rotateButton) return;
  bool show = isBlockRotatable && _manager_BlockGame && _manager_BlockGame->_isRotateButtonActive;
  _rotateButton->SetActive(show);
  if (show) _rotateButton->Anim().SetBool("Rotate", true);
}

std::vector<BlockCell*> Block::Cells() const {
  std::vector<BlockCell*> cells;
  CollectCells(&gameObject(), cells);
  return cells;
}

bool Block::IsAllCellsInEmptyBoardTile() const {
  for (BlockCell* cell : Cells())
    if (!cell->isBlockOnEmptyBoardTile) return false;
  return true;
}

bool Block::CellsOnDistinctTiles() const {
  std::set<const BoardTile*> tiles;
  // insert reports false for a tile already in the set, so a second cell on one tile fails the
  // test, as does a cell without a tile.
  for (BlockCell* cell : Cells())
    if (!cell->targetTile || !tiles.insert(cell->targetTile).second) return false;
  return true;
}

// Rotations 1 to 3 have their own lists; 0 and any other value use the R0 list.
const std::vector<int>& Block::OffsetsX(int rot) const {
  switch (rot) {
    case 1:
      return KontrolEdilecekHucreXR1;
    case 2:
      return KontrolEdilecekHucreXR2;
    case 3:
      return KontrolEdilecekHucreXR3;
    default:
      return KontrolEdilecekHucreXR0;
  }
}

const std::vector<int>& Block::OffsetsY(int rot) const {
  switch (rot) {
    case 1:
      return KontrolEdilecekHucreYR1;
    case 2:
      return KontrolEdilecekHucreYR2;
    case 3:
      return KontrolEdilecekHucreYR3;
    default:
      return KontrolEdilecekHucreYR0;
  }
}

void Block::SetSortingLayer(int layer) {
  SetLayer(&gameObject(), layer);
}

// Repaints the whole board from the tiles' own state, which wipes a preview: empty tiles get the
// theme's look, filled ones their stored sprite. Pass clearMarks as false while the piece is still
// held, so that the marks of the tiles under it survive. During a tutorial it does nothing.
void Block::RefreshBlockTiles(bool clearMarks) {
  if (_manager->_isTutorialActive) return;
  for (auto& column : _board->_boardTiles)
    for (BoardTile* tile : column) {
      if (tile->isTileEmpty) {
        tile->SetSprite(_board->_boardTileSprite);
        tile->SetColor(_theme->colorBoardTile);
        tile->_popEffectPrefab = _popEffectPrefabDefaultForBoardTile;
        if (clearMarks) tile->isBlockCellOnTile = false;
      } else {
        tile->SetSprite(tile->_blockSprite);
      }
    }
}

void Block::_MouseButtonUp() {
  // Two cells over one tile (a cell at a tile's edge) would fill fewer tiles than the piece has.
  if (!IsAllCellsInEmptyBoardTile() || !CellsOnDistinctTiles()) {
    ReturnToSlot();
    return;
  }
  namespace bgrules = blockgame::rules;
  // Both checks have passed, so each cell has a targetTile of its own and the code below can use
  // it without a null test.
  std::vector<BlockCell*> cells = Cells();
  // The first cell is the piece's anchor.
  const bgrules::Move move{bgrules::MoveKind::Place, _spawnPoint,
                           cells.front()->targetTile->position.x,
                           cells.front()->targetTile->position.y, _rotation};
  _manager_BlockGame->RecordMove(move);
  // The rules place the piece: its points and the rotate coin a turn costs.
  bgrules::State rules = _blocksController->RulesBoard(false);
  // The recorded move names the real spawn slot, while this copy uses slot 0, where the piece is
  // entered with its starting turn. The move carries the current turn, so the rules see both.
  bgrules::Move placed = move;
  placed.slot = 0;
  rules.slots[0] = {_blockId, _rotationIlkDeger};
  std::vector<bgrules::Step> steps;
  // After a refusal steps stays empty, so no points or coins are booked from it.
  std::string why;
  if (bgrules::Legal(rules, placed, &why))
    bgrules::Place(rules, placed, steps);
  else
    engine().log().Info("The rules refuse the drop (" + why + ")");
  for (BlockCell* cell : cells) {
    BoardTile& t = *cell->targetTile;
    t.SetColor(engine::Color::White());
    t.SetSprite(_blockSprite);
    // The sprite is stored on the tile as well as shown, because RefreshBlockTiles repaints filled
    // tiles from the stored one.
    t._blockSprite = _blockSprite;
    t.isTileEmpty = false;
    // The mark of a filled tile means nothing; left on, it would outlive the tile's clearing.
    t.isBlockCellOnTile = false;
    t._popEffectPrefab = _popEffectPrefab;
    if (_manager_BlockGame->SavesBoard())
      _playerPrefsManager->SaveBoardTile(t.position.x, t.position.y, _blockId);
  }
  // This has to follow the loop above: the piece's tiles now count as filled and keep their
  // sprite, while the marks on all empty tiles are cleared.
  RefreshBlockTiles(true);
  _audioManager->PlayAndVibrate("blokDropped", true, false, true, false);
  for (const bgrules::Step& step : steps)
    if (step.kind == bgrules::StepKind::Points)
      _manager->RefreshScore(static_cast<int>(step.points));

  // The step's value is negated for the call, so a value of -1 is passed on as 1 coin used.
  if (isBlockRotatable) {
    // Placing a piece in the rotation it appeared with costs nothing, however often it turned.
    for (const bgrules::Step& step : steps)
      if (step.kind == bgrules::StepKind::RotateCoins)
        _manager_BlockGame->RotateButtonCoinUsed(-step.value);
    if (auto* text = TextInChildren(_manager_BlockGame->_rotateButtonCoinText))
      text->text = std::to_string(_manager_BlockGame->_rotateButtonCoin);
  }

  if (_manager->_isTutorialActive) {
    if (_tutorialManager) _tutorialManager->DropBlockToBoard();
  } else {
    // Outside a tutorial the lines are checked once the piece's tiles are filled. The slot is then
    // saved as kNone, since the piece is now stored as board tiles and no longer waits there.
    _blocksController->CheckFilledRowsAndColumnsForPop(this);
    if (_manager_BlockGame->SavesBoard()) _playerPrefsManager->SaveBlock(_spawnPoint, kNone);
  }

  if (_manager_BlockGame->_isRotateButtonActive)
    _manager_BlockGame->RotateButtonClicked();
  else
    _manager_BlockGame->SetBlocksToStartValues();
  // The block goes last, because the line check above is still handed a pointer to it.
  scene().Destroy(&gameObject());
}

void Block::ReturnToSlot() {
  SetSortingLayer(_spawnedBlocksController ? _spawnedBlocksController->sortingLayerBlocks : 0);
  // RefreshBlockTiles does nothing during a tutorial, so the tiles under the cells get their plain
  // colour back here. Cells that are over no tile are skipped.
  for (BlockCell* cell : Cells()) {
    BoardTile* tile = cell->targetTile;
    if (!tile) continue;
    tile->SetColor(_theme->colorBoardTile);
    tile->_popEffectPrefab = _popEffectPrefabDefaultForBoardTile;
    tile->isTileEmpty = true;
  }
  _manager_BlockGame->SetBlocksToStartValues();
  RefreshBlockTiles(true);
}

void Block::CheckCellsForBoardTilesColor() {
  // The old preview is wiped first, or the refresh would paint over the new one. If a single cell
  // does not fit, no tile is highlighted.
  RefreshBlockTiles(false);
  if (!IsAllCellsInEmptyBoardTile()) return;
  for (BlockCell* cell : Cells())
    if (cell->targetTile) cell->targetTile->SetColor(_theme->colorBoardTileSelected);
  if (!_manager->_isTutorialActive) _blocksController->CheckFilledRowsAndColumnsForDisplay(this);
}
