/*
 * Asks before a running game is left: Ask stores the playing flag and clock rate before stopping
 * both, Stay puts them back, and Leave loads the menu.
 */
#include "framework/panels/LeavePrompt.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "framework/Manager.h"

Manager* LeavePrompt::manager() const {
  if (!_manager) _manager = scene().FindObjectOfType<Manager>();
  return _manager;
}

bool LeavePrompt::Asks() const {
  return manager() && !_manager->_isGameOver && !_manager->_isTutorialActive;
}

void LeavePrompt::Ask() {
  // Asking again while the panel shows would store the paused state, and Stay would then restore a
  // stopped game.
  if (!panel || Showing()) return;
  _wasPlaying = manager() && _manager->_isGamePlaying;
  _rate = engine().clock().Rate();
  if (_manager) _manager->_isGamePlaying = false;
  engine().clock().SetRate(0);
  panel->SetActive(true);
}

void LeavePrompt::Stay() {
  if (!Showing()) return;
  panel->SetActive(false);
  if (_manager) _manager->_isGamePlaying = _wasPlaying;
  engine().clock().SetRate(static_cast<float>(_rate));
}

void LeavePrompt::Leave() {
  engine().LoadScene("Menu");
}
