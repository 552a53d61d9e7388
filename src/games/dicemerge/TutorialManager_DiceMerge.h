#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "games/dicemerge/TutorialSteps_DiceMerge.h"

class Manager;
class UI_Manager;
class Themes;
class AudioManager;
class PlayerPrefsManager;
class Board_DiceMerge;
class Manager_DiceMerge;
class BannerViewController;

// The Dice Merge lesson: a scripted list of steps, each fixing the offer, the cells its dice
// must be dropped on, the text and what is highlighted. Nothing is saved while it runs but the
// flag that it was completed.
class TutorialManager_DiceMerge : public engine::Behaviour {
 public:
  // -1 before the first step.
  int tutorialStep = -1;
  std::vector<TutorialSteps_DiceMerge> tutorialSteps;
  engine::GameObject* tutorialPanel = nullptr;
  engine::GameObject* tutorialPanelIc = nullptr;
  engine::GameObject* tutorialContinueButton = nullptr;
  engine::GameObject* tutorial_Text = nullptr;
  // Marker over a pointed cell, tagged "FocusObj".
  engine::Template focus_3Circle_Prefab;
  engine::GameObject* focus_levelImage = nullptr;
  engine::GameObject* focus_BombButton = nullptr;

  Manager* _manager = nullptr;
  UI_Manager* _ui_Manager = nullptr;
  Themes* _theme = nullptr;
  AudioManager* _audioManager = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  Board_DiceMerge* _board = nullptr;
  Manager_DiceMerge* _manager_DiceMerge = nullptr;
  BannerViewController* _bannerViewController = nullptr;

  void Awake() override;

  // Advances to the next step.
  void StartTutorial();
  void LoadSteps();
  void ContinueButtonPressed();
  void TutorialCompleted();
  void DestroyAllFocusObj();

  // The step now running; null before the first and after the last.
  const TutorialSteps_DiceMerge* CurrentStep() const;

  // --- behaviours that steps name ---------------------------------------------------------------
  // The nearly full board of the bomb step: four full rows without a group of three, so that
  // the bomb button offers itself and its blast has dice to take.
  void BuildBombBoard();
};
