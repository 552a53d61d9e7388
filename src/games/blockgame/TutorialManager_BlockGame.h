#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "framework/BoardPosition.h"
#include "games/blockgame/BlockPrefab.h"

class Manager;
class UI_Manager;
class Themes;
class AudioManager;
class PlayerPrefsManager;
class Manager_BlockGame;
class BlocksController_BlockGame;
class Board_BlockGame;
class BannerViewController;

// One step of the Block Game tutorial (scene data).
struct TutorialSteps {
  // One piece per spawn slot, entry i in slot i; empty for none.
  std::vector<BlockPrefab> blocksToSpawn{};
  // The cells the player must fill: each gets a focus marker and is unlocked.
  std::vector<BoardPosition> pointedCels{};
  std::vector<int> ColumnXToPop{};
  std::vector<int> RowYToPop{};
  bool isContiuneButtonEnable = false;
  bool isFocusRotateButtonEnable = false;
  bool isFocusRowEnable = false;
  bool isFocusLevelEnable = false;
  bool isFocusBombEnable = false;
  // Highlights the hint button (which the lesson only points out: it has no fit to show).
  bool isFocusHintEnable = false;
  bool isTutarialTextEnable = true;
  // The entry of the "Tutorials" table.
  std::string stepText{};
};

// Walks a first-time player through Block Game, one scripted step at a time, on a board that is
// locked except for the cells the step points at.
class TutorialManager_BlockGame : public engine::Behaviour {
 public:
  int tutorialStep = -1;
  std::vector<TutorialSteps> tutorialSteps;
  engine::GameObject* tutorialPanel = nullptr;
  engine::GameObject* tutorialPanelIc = nullptr;
  engine::GameObject* tutorialContinueButton = nullptr;
  engine::GameObject* tutorial_Text = nullptr;
  engine::Template focus_3Circle_Prefab;
  engine::Template focusRowPrefab;
  engine::GameObject* focus_levelImage = nullptr;
  engine::GameObject* focus_BombButton = nullptr;
  engine::GameObject* focusRotateButton = nullptr;
  engine::GameObject* focusHintButton = nullptr;

  Manager* _manager = nullptr;
  UI_Manager* _ui_Manager = nullptr;
  Themes* _theme = nullptr;
  AudioManager* _audioManager = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  Manager_BlockGame* _manager_BlockGame = nullptr;
  BlocksController_BlockGame* _blocksController = nullptr;
  Board_BlockGame* _board = nullptr;
  BannerViewController* _bannerViewController = nullptr;

  void Awake() override;

  void StartTutorial();
  void LoadSteps();
  // The player placed the step's piece.
  void DropBlockToBoard();
  void ContinueButtonPressed();
  engine::Routine PopBoardRowsCo();
  engine::Routine PopBoardColumnCo();
  void TutorialCompleted();
  void DestroyAllFocusObj();

  const TutorialSteps* CurrentStep() const;

 private:
  void LockPointedCells();
};
