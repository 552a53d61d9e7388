/*
 * Runs one press at a time through three flags: clicked on the press, then either rotating after a
 * quick tap in rotate mode or moving once the piece is lifted. LateUpdate drives it all: it
 * handles the press or release, decides on a lift, and then moves the lifted piece towards the
 * pointer. The pressed piece is kept in _block between frames and is tested for null before each
 * use.
 */
#include "games/blockgame/SpawnedBlocksController.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Physics.h"
#include "framework/AudioManager.h"
#include "framework/Manager.h"
#include "games/blockgame/Block.h"
#include "games/blockgame/BlocksController_BlockGame.h"
#include "games/blockgame/BoardTile.h"
#include "games/blockgame/Board_BlockGame.h"
#include "games/blockgame/Manager_BlockGame.h"

void SpawnedBlocksController::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _audioManager = scene().FindObjectOfType<AudioManager>();
  _manager_BlockGame = scene().FindObjectOfType<Manager_BlockGame>();
  _board = scene().FindObjectOfType<Board_BlockGame>();
  _blocksController = scene().FindObjectOfType<BlocksController_BlockGame>();
  _camera = &scene().MainCamera();
  _block = nullptr;
  _isBlockMoving = _isBlockClicked = _isBlockRotating = false;
}

float SpawnedBlocksController::Now() const {
  return static_cast<float>(engine().clock().Time());
}

bool SpawnedBlocksController::IsDiceDragged() const {
  // Compares squared lengths: with the limit at 0.02, a move of (0.1, 0.05) gives 0.0125 and is no
  // drag, while (0.2, 0) gives 0.04 and is one.
  engine::Vec2 d = engine().input().PointerWorld() - _mousePositonWhenButtonDown;
  return d.x * d.x + d.y * d.y > _spawnControllerCornerLength;
}

engine::Vec2 SpawnedBlocksController::GetMousePos() const {
  engine::Vec2 p = engine().input().PointerWorld();
  int w = _manager->_board_XMax, h = _manager->_board_YMax;
  // Without board dimensions there are no corner tiles to clamp to, so the pointer is returned as
  // it is.
  if (w <= 0 || h <= 0) return p;
  engine::Vec2 a = _board->Tile(0, 0)->gameObject().WorldPosition();
  engine::Vec2 b = _board->Tile(w - 1, h - 1)->gameObject().WorldPosition();
  return {std::min(b.x, std::max(p.x, a.x)), std::min(b.y, std::max(p.y + 1.25f, a.y - 1))};
}

Block* SpawnedBlocksController::PieceAt(engine::Vec2 world) const {
  // The topmost collider at the point, as the engine's hit test ranks them; only a piece's own
  // box counts (its cells and the tiles have trigger areas of their own).
  Block* best = nullptr;
  std::pair<int, int> bestRank{0, 0};
  for (engine::GameObject* object : scene().FindGameObjectsWithTag("Block")) {
    if (object->IsDestroying() || !object->collider || !object->collider->enabled ||
        !object->ActiveInHierarchy())
      continue;
    if (!engine::ContainsPoint(engine::PlaceCollider(*object), world)) continue;
    std::pair<int, int> rank = object->sprite
                                   ? std::make_pair(object->sprite->layer, object->sprite->order)
                                   : std::make_pair(0, 0);
    // Ranks compare by layer first, then by order. On a tie the later object wins, and the test
    // for no best yet lets a first hit with a negative rank count.
    if (!best || rank >= bestRank) {
      best = object->GetBehaviour<Block>();
      bestRank = rank;
    }
  }
  return best;
}

void SpawnedBlocksController::LateUpdate() {
  if (!_manager->_isGamePlaying && !_manager->_isTutorialActive) return;
  const engine::Input& input = engine().input();
  bool rotateMode = _manager_BlockGame->_isRotateButtonActive;

  if (input.GetMouseButtonDown()) {
    _block = nullptr;
    // A press on a button of the interface is not a press on a piece below it.
    Block* piece = input.PressOverUi() ? nullptr : PieceAt(input.PointerWorld());
    if (piece) {
      _block = piece;
      _lastMouseButtonDownTime = Now();
      _isBlockClicked = true;
      _mousePositonWhenButtonDown = input.PointerWorld();
      piece->SetSortingLayer(sortingLayerEffects);
    }
  } else if (input.GetMouseButtonUp() && _isBlockClicked) {
    Block* piece = _block.get();
    // A tap needs a short press, rotate mode and a piece that was not lifted. It keeps _block, and
    // the rotating flag set here holds off the lift below. Any other release drops the piece.
    if (Now() - _lastMouseButtonDownTime < _blockRotateOverTime && !_isBlockRotating &&
        !_isBlockMoving && rotateMode) {
      _isBlockRotating = true;
      if (piece) piece->BlockRotateButtonClicked();
    } else {
      _isBlockMoving = false;
      if (piece) piece->_MouseButtonUp();
      _block = nullptr;
    }
    _isBlockClicked = false;
  }

  // In rotate mode a press may still become a tap, so a piece that turns waits for a drag or for
  // the tap time to pass. Outside rotate mode it lifts in the same frame as the press.
  if (_isBlockClicked && !_isBlockRotating && !_isBlockMoving) {
    Block* piece = _block.get();
    bool lift = IsDiceDragged() || !rotateMode || (piece && !piece->isBlockRotatable) ||
                Now() - _lastMouseButtonDownTime > _blockRotateOverTime;
    if (lift) _isBlockMoving = true;
  }

  // Fetched again because the release branch above may have cleared _block.
  Block* piece = _block.get();
  if (_isBlockMoving && piece) {
    piece->CheckCellsForBoardTilesColor();
    // PieceAt skips pieces whose collider is off, so a carried piece cannot be hit there.
    if (piece->gameObject().collider) piece->gameObject().collider->enabled = false;
    // SmoothDamp keeps its speed in _velocity from frame to frame, so that value has to outlive
    // this call.
    engine::Vec2 at = engine::SmoothDamp(piece->gameObject().WorldPosition(), GetMousePos(),
                                         _velocity, _blockSpeed, engine().clock().DeltaTime());
    piece->gameObject().SetWorldPosition(at);
    piece->transform().localScale = _touchedBlockSize;
    if (piece->_rotateButton) piece->_rotateButton->SetActive(false);
  }
}
