/*
 * Carries out what the controller decides for one block: the lost mark, the removal and the fall
 * after a clear-down. Falls are counted in the controller's _movingBlockCount, which
 * ScrollBlocksToDownCo polls before it makes the next row.
 */
#include "games/blockstack/BlockBS.h"

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/Manager.h"
#include "games/blockstack/BlocksController_BlockStack.h"

void BlockBS::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _audioManager = scene().FindObjectOfType<AudioManager>();
  // Blocks are made under the controller of their game.
  for (auto* o = gameObject().Parent(); o && !_blocksController; o = o->Parent())
    _blocksController = o->GetBehaviour<BlocksController_BlockStack>();
}

void BlockBS::ImageX(bool value) {
  if (_imageX) _imageX->SetActive(value);
}

// The controller's lists are not touched here; the caller has to take the block out of them.
void BlockBS::DestroyBlock() {
  if (destroyEffect) scene().Instantiate(destroyEffect, gameObject().WorldPosition());
  if (_audioManager) _audioManager->PlayAndVibrate("blockPop1", true, false, true, false);
  scene().Destroy(&gameObject());
}

engine::Routine BlockBS::MoveBlokToDown(engine::Vec2 target) {
  if (_blocksController) ++_blocksController->_movingBlockCount;
  while (gameObject().WorldPosition().y - target.y > 0.01f) {
    // A share of the remaining distance: at speed 10 a frame of 0.02 s covers 20 %, and one of 0.1
    // s or more lands at once.
    float t = engine::Clamp01(_blockSpeedDownUp * engine().clock().DeltaTime());
    gameObject().SetWorldPosition(engine::Lerp(gameObject().WorldPosition(), target, t));
    co_await engine::EndOfFrame();
  }
  // The shrinking steps end up to 0.01 short, so the block is put exactly on its target.
  gameObject().SetWorldPosition(target);
  if (_blocksController) --_blocksController->_movingBlockCount;
}
