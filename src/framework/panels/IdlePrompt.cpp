#include "framework/panels/IdlePrompt.h"

#include "engine/Scene.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/UI_Manager.h"

void IdlePrompt::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _ui_Manager = scene().FindObjectOfType<UI_Manager>();
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
  if (!_manager) return;
  _manager->SetFirstValuesEvent.AddListener([this] { _gameStarted = false; });
  _manager->StartNewGameEvent.AddListener([this] { _gameStarted = true; });
  _manager->ContinueLastGameEvent.AddListener([this] { _gameStarted = true; });
}

bool IdlePrompt::SomethingOpenOverTheBoard(const engine::Scene& scene,
                                           const engine::GameObject* except) {
  for (const engine::GameObject* o : scene.AllObjects()) {
    if (o == except || o->Parent() || !o->rect || !o->sprite || !o->sprite->raycastTarget) continue;
    const auto& r = *o->rect;
    bool fullScreen = r.anchorMin.x <= 0 && r.anchorMin.y <= 0 && r.anchorMax.x >= 1 &&
                      r.anchorMax.y >= 1 && r.sizeDelta.x >= 0 && r.sizeDelta.y >= 0;
    if (fullScreen && o->ActiveInHierarchy() && !o->IsDestroying()) return true;
  }
  return false;
}

bool IdlePrompt::BoardIsIdle() const {
  if (!_manager || _manager->_isTutorialActive) return false;
  // A finished game waits on its panel; a game over that waits for a bomb still plays.
  bool ended = _manager->_isGameOver && !_manager->_isGamePlaying;
  if (_gameStarted && !ended) return false;
  return !SomethingOpenOverTheBoard(scene(), &gameObject());
}

void IdlePrompt::LateUpdate() {
  if (!card) return;
  bool idle = BoardIsIdle();
  if (card->activeSelf() != idle) card->SetActive(idle);
  if (!idle || !continueButton) return;
  bool saved = _playerPrefsManager && _playerPrefsManager->GetIsGameContinue() == 1;
  if (continueButton->activeSelf() != saved) continueButton->SetActive(saved);
}

void IdlePrompt::NewGameButton() {
  if (_ui_Manager) _ui_Manager->Settings_NewGameButton();
}

void IdlePrompt::ContinueButton() {
  if (!_manager || !_ui_Manager) return;
  // From a tutorial or a rush game the settings panel's continue loads the saved game itself;
  // after a finished normal game it has to be loaded here first.
  if (!_manager->_isLastGameLoaded && !_manager->_isTutorialActive &&
      !_manager->_isRushModeActive) {
    _manager->SetFirstValues();
    _manager->LoadLastGame();
  }
  _ui_Manager->Settings_ContinueGameButton();
}
