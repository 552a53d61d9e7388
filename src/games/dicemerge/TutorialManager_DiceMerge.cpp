/*
 * Leads the player through a list of lesson steps on the game's own board. StartTutorial advances
 * to the next step, and LoadSteps applies what that step asks for: set-up, panels, buttons, coins,
 * text and cell markers. The shared board, rules and displays are reset only when the advance
 * reaches step 0, so the counter must stand at -1 before the first call. The continue button moves
 * on to the next step or, on the last one, stores the tutorial as done and loads the scene again.
 */
#include "games/dicemerge/TutorialManager_DiceMerge.h"

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/TutorialSteps.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"
#include "framework/ads/BannerViewController.h"
#include "games/dicemerge/Board_DiceMerge.h"
#include "games/dicemerge/Dice.h"
#include "games/dicemerge/Manager_DiceMerge.h"

void TutorialManager_DiceMerge::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _ui_Manager = scene().FindObjectOfType<UI_Manager>();
  _theme = scene().FindObjectOfType<Themes>();
  _audioManager = scene().FindObjectOfType<AudioManager>();
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
  _board = scene().FindObjectOfType<Board_DiceMerge>();
  _manager_DiceMerge = scene().FindObjectOfType<Manager_DiceMerge>();
  _bannerViewController = scene().FindObjectOfType<BannerViewController>();
  _manager->_isTutorialActive = false;
}

const TutorialSteps_DiceMerge* TutorialManager_DiceMerge::CurrentStep() const {
  return tutorial::StepAt(tutorialSteps, tutorialStep);
}

// Fills rows 0 to 3 and leaves the top row alone; cells that already hold a die keep it.
void TutorialManager_DiceMerge::BuildBombBoard() {
  // Indexed [y][x], so the first group is the bottom row. No two orthogonal neighbours in the
  // table are equal.
  static const int kRows[4][5] = {
      {1, 2, 3, 4, 5}, {3, 4, 5, 6, 1}, {5, 6, 1, 2, 3}, {2, 3, 4, 5, 6}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      if (_manager_DiceMerge->DiceAt(x, y)) continue;
      // The result is used directly, so every value in the table needs a die template:
      // CreateBoardDice returns null for a value without one.
      _manager_DiceMerge->CreateBoardDice(kRows[y][x], x, y)->transform().localScale = {0.2625f,
                                                                                        0.2625f};
    }
}

void TutorialManager_DiceMerge::DestroyAllFocusObj() {
  for (auto* marker : scene().FindGameObjectsWithTag("FocusObj")) scene().Destroy(marker);
}

void TutorialManager_DiceMerge::StartTutorial() {
  tutorialStep += 1;
  if (_ui_Manager->tutorialButton) _ui_Manager->tutorialButton->Btn().interactable = false;
  // These markers are only hidden and can be shown again, while those tagged FocusObj are
  // destroyed.
  for (auto* marker : scene().FindGameObjectsWithTag("FocusObjUI")) marker->SetActive(false);
  DestroyAllFocusObj();

  if (tutorialStep == 0) {
    if (_bannerViewController) _bannerViewController->HideAd();
    auto& loc = engine().localization();
    _manager->Level = 1;
    _manager->bestLevel = 1;
    _ui_Manager->LeveliKontrolEtVeLevelTextiGuncelle();
    if (auto* t = TextInChildren(_ui_Manager->bestLevelText)) {
      t->text = loc.FormatN0(1);
      t->color = _theme->colorScoreText;
    }
    _manager->bestScore = 0;
    if (auto* t = TextInChildren(_ui_Manager->bestScoreText)) {
      t->text = loc.FormatN0(0);
      t->color = _theme->colorScoreText;
    }
    // The menu button stays visible when the tutorial is replayed after having been completed.
    if (!_playerPrefsManager->CheckTutorial()) SetActiveIfPresent(_ui_Manager->menuBtn, false);
    SetActiveIfPresent(tutorialPanel, true);
    SetActiveIfPresent(tutorialPanelIc, true);
    SetActiveIfPresent(_ui_Manager->continueGameButton, false);
    SetActiveIfPresent(_ui_Manager->bombAdBtn, false);
    SetActiveIfPresent(_ui_Manager->bombBtn, true);
    if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = false;
    _manager->bombCoin = 0;
    _manager->CheckBombButton();
    // The spawner comes last because its Start asks the rules for an offer, which needs the
    // lesson's state and empty board in place.
    _manager_DiceMerge->StartLessonRules();
    _manager_DiceMerge->AllocateBoardDices();
    _manager_DiceMerge->CreateSpawnController();
  }
  LoadSteps();
}

void TutorialManager_DiceMerge::LoadSteps() {
  const TutorialSteps_DiceMerge* step = CurrentStep();
  // Past the end of the list nothing changes.
  if (!step) return;
  if (step->setUp) (this->*step->setUp)();
  SetActiveIfPresent(tutorialPanelIc, step->isTutarialTextEnable);
  // A step with a continue button pauses the game: the spawner ignores touches while
  // _isGamePlaying is false, until ContinueButtonPressed sets it again.
  if (step->isContiuneButtonEnable) {
    SetActiveIfPresent(tutorialContinueButton, true);
    if (_ui_Manager->menuBtn) _ui_Manager->menuBtn->Btn().interactable = false;
    _manager->_isGamePlaying = false;
  }
  SetActiveIfPresent(focus_BombButton, step->isFocusBombEnable);
  if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = step->isBombEnable;
  _manager->isTutorialBombButtonActive = step->isBombEnable;
  // A bomb step grants exactly one coin and any other step none. The next line gives the rules the
  // same number, so that the button and the rules agree.
  _manager->bombCoin = step->isBombEnable ? 1 : 0;
  _manager_DiceMerge->SetLessonCoins(_manager->bombCoin);
  if (auto* t = TextInChildren(_ui_Manager->bombBtn)) t->text = std::to_string(_manager->bombCoin);
  _manager->CheckBombButton();

  SetActiveIfPresent(focus_levelImage, step->isFocusLevelEnable);
  tutorial::ShowStepText(engine(), tutorial_Text, step->stepText);
  for (const BoardPosition& cell : step->_pointedCells) {
    if (!focus_3Circle_Prefab) break;
    engine::GameObject& marker = scene().Instantiate(focus_3Circle_Prefab, {0, 0});
    marker.SetWorldPosition(_manager_DiceMerge->CellWorldPosition(cell.x, cell.y));
  }
}

void TutorialManager_DiceMerge::ContinueButtonPressed() {
  // With 5 steps, pressing at index 4 completes the tutorial. The cast keeps the subtraction
  // signed, so an empty list gives -1 and completes at once.
  if (tutorialStep >= static_cast<int>(tutorialSteps.size()) - 1) {
    TutorialCompleted();
    return;
  }
  SetActiveIfPresent(tutorialContinueButton, false);
  // Resumed before StartTutorial, because the next step may pause the game again in LoadSteps.
  _manager->_isGamePlaying = true;
  if (_ui_Manager->menuBtn) _ui_Manager->menuBtn->Btn().interactable = true;
  StartTutorial();
}

void TutorialManager_DiceMerge::TutorialCompleted() {
  // Stored before the scene loads, so the new scene finds the tutorial done.
  _playerPrefsManager->SetTutorial(1);
  engine().LoadScene("DiceMerge");
}
