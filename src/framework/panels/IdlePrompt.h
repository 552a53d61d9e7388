#pragma once

#include "engine/GameObject.h"

class Manager;
class UI_Manager;
class PlayerPrefsManager;

// A board never waits without a word. Whenever no game runs and nothing is open over the board
// (the panel the scene opens with was closed before a game started, a finished game's panel was
// closed), a card over the board offers "New Game", and "Continue" while a saved game can be
// continued.
class IdlePrompt : public engine::Behaviour {
 public:
  // The card, hidden while a game runs; its continue button.
  engine::GameObject* card = nullptr;
  engine::GameObject* continueButton = nullptr;

  void Awake() override;
  void LateUpdate() override;

  // No game runs, no tutorial, and nothing that takes the screen's touches is open.
  bool BoardIsIdle() const;
  // The card's buttons: the settings panel's new-game path; the saved game, loaded first when
  // the scene has not loaded it.
  void NewGameButton();
  void ContinueButton();

  // A root UI object of the scene, other than `except`, that covers the whole screen and takes
  // its touches is showing: a panel's backdrop or a platform service's card.
  static bool SomethingOpenOverTheBoard(const engine::Scene& scene,
                                        const engine::GameObject* except);

 private:
  Manager* _manager = nullptr;
  UI_Manager* _ui_Manager = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  // A game was started or continued since the board was last set up.
  bool _gameStarted = false;
};
