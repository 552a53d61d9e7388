#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "framework/BoardPosition.h"
#include "games/slidepuzzle/TutorialSteps_SlidePuzzle.h"

class Manager;
class UI_Manager;
class Themes;
class AudioManager;
class PlayerPrefsManager;
class Board_SlidePuzzle;
class BlocksController_SlidePuzzle;
class Manager_SlidePuzzle;
class BannerViewController;

// Walks the lesson's steps. The board's own rules do the rest: a marked block may be held while
// the game accepts no moves, its release counts only on its target, and the end of a settle cycle
// advances the lesson instead of checking for game over.
class TutorialManager_SlidePuzzle : public engine::Behaviour {
 public:
  int tutorialStep = -1;
  BoardPosition _targetBlockPos;
  std::vector<TutorialSteps_SlidePuzzle> tutorialSteps;
  engine::GameObject* tutorialPanel = nullptr;
  engine::GameObject* tutorialPanelIc = nullptr;
  engine::GameObject* tutorialContinueButton = nullptr;
  engine::GameObject* tutorial_Text = nullptr;
  engine::Template _3LeftArrowAnimPrefab;
  engine::Template _3RightArrowAnimPrefab;
  engine::GameObject* focus_levelImage = nullptr;
  engine::GameObject* focus_BombButton = nullptr;

  Manager* _manager = nullptr;
  UI_Manager* _ui_Manager = nullptr;
  Themes* _theme = nullptr;
  AudioManager* _audioManager = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  Board_SlidePuzzle* _board = nullptr;
  BlocksController_SlidePuzzle* _blocksController = nullptr;
  Manager_SlidePuzzle* _manager_SlidePuzzle = nullptr;
  BannerViewController* _BannerViewController = nullptr;

  void Awake() override;

  void StartTutorial();
  void ContinueButtonPressed();
  void LoadSteps();
  void MoveBlocksToUp();
  void DestroyAllFocusObj();
  void TutorialCompleted();

 private:
  void SetMenuButton(bool visible, bool interactable);
};
