/*
 * Turns presses on the touch area into a flag on the current blocks controller, and tints the
 * button sprite on press and restores it on release; both handlers do nothing unless a game is
 * playing.
 */
#include "games/blockstack/TouchButton.h"

#include "framework/Manager.h"
#include "games/blockstack/BlocksController_BlockStack.h"
#include "games/blockstack/Manager_BlockStack.h"

void TouchButton::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _manager_BlockStack = scene().FindObjectOfType<Manager_BlockStack>();
}

void TouchButton::OnPointerDown() {
  if (!_manager->_isGamePlaying) return;
  BlocksController_BlockStack* controller = _manager_BlockStack->blocksController();
  // Each game has its own controller, so it is looked up per press and may be absent.
  if (!controller) return;
  controller->_isTouchButtonPressed = true;
  if (_manager_BlockStack->_touchButtonSR && controller->_readyImageRightSR)
    _manager_BlockStack->_touchButtonSR->color = controller->_readyImageRightSR->color;
}

void TouchButton::OnPointerUp() {
  if (!_manager->_isGamePlaying) return;
  if (_manager_BlockStack->_touchButtonSR)
    _manager_BlockStack->_touchButtonSR->color = _manager_BlockStack->_touchButtonDefaultColor;
}
