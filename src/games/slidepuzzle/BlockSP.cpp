/*
 * Turns a press, drag and release into a block sliding cell by cell along its row, and animates
 * the falls, rises and removals that the controller asks for. A drag moves the drawn object
 * freely, but the grids, the save and `position` change together only when it passes halfway to
 * the next cell. The release snaps the object to its cell and then hands a real move to
 * BlockMoved(), restarts the drop check for a solved tutorial slide, or puts a wrong tutorial
 * slide back. Vertical animations are counted in the controller's _movingBlockCount, which its
 * coroutines wait on before they go on.
 */
#include "games/slidepuzzle/BlockSP.h"

#include <string>

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/BoardPosition.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "games/slidepuzzle/BlocksController_SlidePuzzle.h"
#include "games/slidepuzzle/Board_SlidePuzzle.h"
#include "games/slidepuzzle/Manager_SlidePuzzle.h"
#include "games/slidepuzzle/TutorialManager_SlidePuzzle.h"

namespace {
constexpr float kPreviewHeight = 0.4f;
}  // namespace

void BlockSP::Awake() {
  // A block placed on the board takes the board's references; one placed elsewhere finds them.
  for (auto* o = gameObject().Parent(); o && !_board; o = o->Parent())
    _board = o->GetBehaviour<Board_SlidePuzzle>();
  // A board whose controller reference is not set yet cannot serve as the source; the scene search
  // below then replaces `_board` as well.
  if (_board && _board->_blocksController) {
    _manager = _board->_manager;
    _playerPrefsManager = _board->_playerPrefsManager;
    _audioManager = _board->_audioManager;
    _blocksController = _board->_blocksController;
    _tutorialManager = _board->_tutorialManager;
    if (hammer) hammer->SetActive(false);
    return;
  }
  auto& s = scene();
  _manager = s.FindObjectOfType<Manager>();
  _playerPrefsManager = s.FindObjectOfType<PlayerPrefsManager>();
  _audioManager = s.FindObjectOfType<AudioManager>();
  _board = s.FindObjectOfType<Board_SlidePuzzle>();
  _blocksController = s.FindObjectOfType<BlocksController_SlidePuzzle>();
  _tutorialManager = s.FindObjectOfType<TutorialManager_SlidePuzzle>();
  if (hammer) hammer->SetActive(false);
}

// From the canvas point: during the press itself the input's world point still holds the
// pointer's previous place.
engine::Vec2 BlockSP::PointerWorld() const {
  return engine().CanvasToWorld(engine().input().PointerCanvas());
}

void BlockSP::SetTouchable(bool touchable) {
  if (gameObject().collider) gameObject().collider->enabled = touchable;
}

void BlockSP::SetFullHeight(bool full) {
  transform().localScale = {1, full ? 1.0f : kPreviewHeight};
}

// Overwrites the alpha instead of scaling it, so a part that was already translucent ends up like
// the rest of the subtree.
void BlockSP::SetAlpha(engine::GameObject& object, float alpha) {
  if (object.sprite) object.sprite->color.a = alpha;
  if (object.text) object.text->color.a = alpha;
  for (auto* child : object.Children()) SetAlpha(*child, alpha);
}

void BlockSP::SetLayer(engine::GameObject& object, int layer) {
  if (object.sprite) object.sprite->layer = layer;
  for (auto* child : object.Children()) SetLayer(*child, layer);
}

engine::GameObject& BlockSP::CopyLook(const std::string& name, float alpha) {
  // A copy of the look only: a copy of the whole template would carry a BlockSP of its own.
  auto& copy = scene().Create(name, gameObject().Parent());
  // The copy shares the block's parent, so the same local transform puts it exactly over the
  // block.
  copy.transform = transform();
  if (gameObject().sprite) copy.Sprite() = *gameObject().sprite;
  for (auto* part : gameObject().Children()) {
    // Hidden parts stay out of the copy; a hammer among the children is one of them, since Awake()
    // switches it off.
    if (!part->sprite || !part->activeSelf()) continue;
    auto& piece = scene().Create(part->name, &copy);
    piece.transform = part->transform;
    piece.Sprite() = *part->sprite;
  }
  // Layer and alpha come last because both walk the children, which have to exist by then.
  SetLayer(copy, _ballsLayer);
  SetAlpha(copy, alpha);
  return copy;
}

void BlockSP::SnapTo(BoardPosition cell) {
  gameObject().SetWorldPosition(_board->TileWorld(cell.x, cell.y));
}

void BlockSP::ShowColumns(BoardPosition at, bool show) {
  for (int i = 0; i < _cellCount; ++i) _board->ShowColumn(at.x + i, show);
}

// Occupancy covers the full width, while SetBlockAt() files a block under its root cell alone: a
// block of width 3 at x = 2 fills cells 2, 3 and 4 but is found only at 2.
void BlockSP::SetCells(BoardPosition at, bool value) {
  for (int i = 0; i < _cellCount; ++i) _blocksController->SetCell(at.x + i, at.y, value);
}

// --- touch ----------------------------------------------------------------------------------

void BlockSP::OnPointerDown() {
  bool accepted =
      _isThisTutorialBlock ||
      (_manager->_isGamePlaying && _blocksController->_isBlocksReadyForMoving && !_isBlockMoving);
  if (!accepted) return;
  _isBlockMoving = true;
  // Kept so that the release can tell a real move from a return to the start, and can undo a wrong
  // tutorial slide.
  firstPosition = position;
  firstTouchPosition = PointerWorld();
  ShowColumns(position, true);

  // The shadow marks the cell where the press began and does not follow the drag; one left from an
  // earlier press goes first.
  if (_blockShodow) scene().Destroy(_blockShodow.get());
  _blockShodow = &CopyLook("Block_" + std::to_string(_cellCount) + "_Shodow", 0.5f);
}

void BlockSP::OnPointerDrag() {
  if (!_isBlockMoving || !(_manager->_isGamePlaying || _isThisTutorialBlock)) return;
  finalTouchPosition = PointerWorld();
  if (finalTouchPosition.x == firstTouchPosition.x || _isBlockDragging) return;
  _isBlockDragging = true;
  MoveBlockToNearCell(finalTouchPosition.x - firstTouchPosition.x);
  _isBlockDragging = false;
}

// Moves at most one cell per call. The cell tested is the one next to the block's edge: with width
// 3 at x = 2 that is cell 1 on the left and cell 5 on the right. When the way is blocked,
// firstTouchPosition stays as it was, so the finger must come back past that point before the
// block can follow it the other way.
void BlockSP::MoveBlockToNearCell(float value) {
  int x = position.x, y = position.y;
  int target;
  if (value < 0 && x > 0 && !_blocksController->CellAt(x - 1, y))
    target = x - 1;
  else if (value > 0 && x + _cellCount < _manager->_board_XMax &&
           !_blocksController->CellAt(x + _cellCount, y))
    target = x + 1;
  else
    return;

  engine::Vec2 drawn = gameObject().WorldPosition();
  drawn.x += value;
  gameObject().SetWorldPosition(drawn);

  float current = _board->TileWorld(x, y).x;
  float targetX = _board->TileWorld(target, y).x;
  // Halfway between the two cells in either direction: from 1.0 to 2.0 it is 2.0 - 0.5 = 1.5, and
  // from 2.0 to 1.0 it is 1.0 + 0.5 = 1.5.
  float midpoint = targetX + (targetX - current) * -0.5f;
  bool crossed = (value < 0 && drawn.x < midpoint) || (value > 0 && drawn.x > midpoint);
  if (crossed) {
    _blocksController->SetBlockAt(target, y, this);
    _blocksController->SetBlockAt(x, y, nullptr);
    // The old place is cleared before the new one is set because the two overlap for wide blocks.
    // Width 3 going from 2 to 3 clears 2 to 4 and then sets 3 to 5; the other way round, cells 3
    // and 4 would end up empty.
    ShowColumns(position, false);
    SetCells(position, false);
    _blocksController->SaveCell(position, nullptr);
    position = {target, y};
    _blocksController->SaveCell(position, this);
    ShowColumns(position, true);
    SetCells(position, true);
    SnapTo(position);
  }
  // The drawn place already includes this travel, so the next event has to measure from here or
  // the same distance would be added twice.
  firstTouchPosition = finalTouchPosition;
}

bool BlockSP::IsTutorialTarget() const {
  return _tutorialManager && position == _tutorialManager->_targetBlockPos;
}

void BlockSP::OnPointerUp() {
  if (!_isBlockMoving) return;
  _isBlockMoving = false;
  ShowColumns(position, false);
  if (_blockShodow) scene().Destroy(_blockShodow.get());
  _blockShodow = nullptr;
  SnapTo(position);

  if (_manager->_isTutorialActive) {
    if (IsTutorialTarget()) {
      _isThisTutorialBlock = false;
      for (const char* tag : {"BlockTarget", "FocusObj"})
        for (auto* object : scene().FindGameObjectsWithTag(tag)) scene().Destroy(object);
      // A solved tutorial slide skips BlockMoved() and RecordMove(), so it is neither counted nor
      // recorded as a move.
      _blocksController->StartCoroutine(_blocksController->CheckTheBlocksForDropTheDown());
      return;
    }
    // The drag has already changed the grids, so a wrong tutorial slide is undone here. Clearing
    // comes before setting: if the block never left its cell, both places are the same, and the
    // reverse order would wipe it from the grids.
    SetCells(position, false);
    SetCells(firstPosition, true);
    _blocksController->SetBlockAt(position.x, position.y, nullptr);
    _blocksController->SetBlockAt(firstPosition.x, firstPosition.y, this);
    SnapTo(firstPosition);
    position = firstPosition;
    return;
  }
  // A block dragged away and brought back to its first cell counts as no move.
  if (position == firstPosition) return;
  if (auto* game = _blocksController->_manager_SlidePuzzle)
    game->RecordMove(slidepuzzle::rules::Move::Slide(firstPosition.x, firstPosition.y, position.x));
  _blocksController->BlockMoved();
}

void BlockSP::DumpValues(std::vector<std::pair<std::string, int>>& out) const {
  out.insert(out.end(), {{"width", _cellCount},
                         {"cellX", position.x},
                         {"cellY", position.y},
                         {"blockIndex", _blockIndex}});
}

// --- vertical moves -----------------------------------------------------------------------------

void BlockSP::MoveBlokToDown(engine::Vec2 target) {
  StartCoroutine(MoveVerticalCo(target, true));
}

void BlockSP::MoveBlokToUp(engine::Vec2 target) {
  StartCoroutine(MoveVerticalCo(target, false));
}

// Covers a share of the remaining distance each frame: at speed 20 and 1/60 s that is a third.
// Such steps only approach the target, hence the 0.01 tolerance and the exact placement at the
// end. The clamp stops a frame longer than 0.05 s from overshooting.
engine::Routine BlockSP::MoveVerticalCo(engine::Vec2 target, bool down) {
  _blocksController->_movingBlockCount += 1;
  for (;;) {
    engine::Vec2 at = gameObject().WorldPosition();
    bool away = down ? at.y > target.y + 0.01f : at.y < target.y - 0.01f;
    if (!away) break;
    float t = engine::Clamp01(_blockSpeedDownUp * engine().clock().DeltaTime());
    gameObject().SetWorldPosition(at + (target - at) * t);
    co_await engine::EndOfFrame();
  }
  // The block is put at rest before it is counted off, so a coroutine that sees the count reach
  // zero finds it on its tile.
  gameObject().SetWorldPosition(target);
  _blocksController->_movingBlockCount -= 1;
}

// --- removal --------------------------------------------------------------------------------

void BlockSP::DestroyBlock(bool _isAudioPlay) {
  if (destroyEffect) scene().Instantiate(destroyEffect, gameObject().WorldPosition());
  if (_isAudioPlay) _audioManager->PlayAndVibrate("blockPop1", true, false, true, false);
  scene().Destroy(&gameObject());
}

void BlockSP::HammerHit() {
  if (hammer) hammer->SetActive(true);
  _audioManager->PlayAndVibrate("hammerHit", true, false, true, false);
  Invoke("HammerHitDestroyBlock", 0.8f, [this] { HammerHitDestroyBlock(); });
}

void BlockSP::HammerHitDestroyBlock() {
  if (destroyEffect) scene().Instantiate(destroyEffect, gameObject().WorldPosition());
  // Gives back the count that HammerUsedSplitBlocksCo() took for this block; play resumes only
  // after that.
  _blocksController->_movingBlockCount -= 1;
  scene().Destroy(&gameObject());
}
