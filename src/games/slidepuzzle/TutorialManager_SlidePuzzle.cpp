/*
 * Runs a scripted lesson on the live game board, one step at a time. StartTutorial moves the step
 * counter on, clears the last step's highlights and either hands over to LoadSteps, which builds
 * the row, buttons and target of the new step, or ends the lesson. The continue button leads back
 * to StartTutorial. The lesson overwrites the manager's level, best values and bomb coins in
 * memory, so TutorialCompleted has to reset the game and read the player's own best values back
 * from the preferences.
 */
#include "games/slidepuzzle/TutorialManager_SlidePuzzle.h"

#include <string>

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/TutorialSteps.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"
#include "framework/ads/BannerViewController.h"
#include "games/slidepuzzle/BlockSP.h"
#include "games/slidepuzzle/BlocksController_SlidePuzzle.h"
#include "games/slidepuzzle/Board_SlidePuzzle.h"
#include "games/slidepuzzle/Manager_SlidePuzzle.h"

// Looks up the collaborators once. Most of them are later used without a null check and so must
// exist in the scene; the banner controller is tested before use, and the blocks controller is
// looked up again in StartTutorial if it was not found here.
void TutorialManager_SlidePuzzle::Awake() {
  auto& s = scene();
  _manager = s.FindObjectOfType<Manager>();
  _ui_Manager = s.FindObjectOfType<UI_Manager>();
  _theme = s.FindObjectOfType<Themes>();
  _audioManager = s.FindObjectOfType<AudioManager>();
  _playerPrefsManager = s.FindObjectOfType<PlayerPrefsManager>();
  _board = s.FindObjectOfType<Board_SlidePuzzle>();
  _blocksController = s.FindObjectOfType<BlocksController_SlidePuzzle>();
  _manager_SlidePuzzle = s.FindObjectOfType<Manager_SlidePuzzle>();
  _BannerViewController = s.FindObjectOfType<BannerViewController>();
  _manager->_isTutorialActive = false;
}

void TutorialManager_SlidePuzzle::SetMenuButton(bool visible, bool interactable) {
  SetActiveIfPresent(_ui_Manager->menuBtn, visible);
  if (_ui_Manager->menuBtn) _ui_Manager->menuBtn->Btn().interactable = interactable;
}

void TutorialManager_SlidePuzzle::DestroyAllFocusObj() {
  for (auto* object : scene().FindGameObjectsWithTag("FocusObj")) scene().Destroy(object);
}

// The call LoadSteps schedules by name and delay; it only forwards to the controller.
void TutorialManager_SlidePuzzle::MoveBlocksToUp() {
  _blocksController->MoveBlocksToUp();
}

// Runs for every step, not just the first: it advances the counter, resets what the steps share
// and then loads the step or completes the lesson.
void TutorialManager_SlidePuzzle::StartTutorial() {
  auto& log = engine().log();
  Manager_SlidePuzzle* game = _manager_SlidePuzzle;
  // The hammer is shown but locked with a count of 0, so it can't be used to change the board a
  // step relies on.
  SetActiveIfPresent(game->hammerButton, true);
  if (game->hammerButton) {
    game->hammerButton->Btn().interactable = false;
    if (auto* t = TextInChildren(game->hammerButton)) t->text = "0";
  }
  SetActiveIfPresent(game->hammerAdButton, false);

  // The counter starts at -1, so the first call lands on step 0 and its one-time setup below.
  tutorialStep += 1;
  log.Info("Tutorial başladı. TutorialStep = " + std::to_string(tutorialStep));
  if (!_blocksController)
    _blocksController = scene().FindObjectOfType<BlocksController_SlidePuzzle>();

  // Locked so that the lesson can't be started again from inside itself; TutorialCompleted unlocks
  // it.
  if (_ui_Manager->tutorialButton) _ui_Manager->tutorialButton->Btn().interactable = false;
  // These are hidden rather than destroyed, so a later step can show them again. The FocusObj
  // objects, in contrast, are removed for good.
  for (auto* object : scene().FindGameObjectsWithTag("FocusObjUI")) object->SetActive(false);
  DestroyAllFocusObj();

  switch (tutorialStep) {
    // Puts the game into a known state for the first step: level 1, no bomb coin, empty score
    // display and a reset board.
    case 0: {
      log.Info("Tutorial başladı. case = " + std::to_string(tutorialStep));
      if (_BannerViewController) _BannerViewController->HideAd();
      _manager->Level = 1;
      _ui_Manager->LeveliKontrolEtVeLevelTextiGuncelle();
      // Only the values in memory change here. TutorialCompleted replaces them with the saved
      // ones.
      _manager->bestLevel = 1;
      _manager->bestScore = 0;
      auto& loc = engine().localization();
      for (auto [object, value] : {std::pair{_ui_Manager->bestLevelText, int64_t{1}},
                                   std::pair{_ui_Manager->bestScoreText, int64_t{0}}}) {
        if (auto* t = TextInChildren(object)) {
          t->text = loc.FormatN0(value);
          t->color = _theme->colorScoreText;
        }
      }
      if (!_playerPrefsManager->CheckTutorial()) SetActiveIfPresent(_ui_Manager->menuBtn, false);
      SetActiveIfPresent(tutorialPanel, true);
      SetActiveIfPresent(tutorialPanelIc, true);
      SetActiveIfPresent(tutorialContinueButton, false);
      SetActiveIfPresent(_ui_Manager->bombAdBtn, false);
      SetActiveIfPresent(_ui_Manager->bombBtn, true);
      if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = false;
      _manager->bombCoin = 0;
      _manager->CheckBombButton();
      _blocksController->ResetAllElements();
      _blocksController->_slidedBlockCount = 10;
      break;
    }
    // Steps picked by number start with a fixed combo. The steps themselves are scene data, so
    // adding or removing one before these numbers shifts which step gets the combo.
    case 11:
    case 21:
      _manager->_comboCount = 0;
      break;
    case 30:
      _manager->_comboCount = 7;
      break;
    default:
      break;
  }

  // A counter equal to the number of steps is one past the last: with 40 steps, 39 is the last one
  // loaded and 40 completes the lesson.
  if (tutorialStep == static_cast<int>(tutorialSteps.size()))
    TutorialCompleted();
  else
    LoadSteps();
}

// Applies one step's data to the scene. Buttons, highlights and text come first, then the optional
// row, and last the move the player has to make; a step without a move returns before that part.
void TutorialManager_SlidePuzzle::LoadSteps() {
  auto& log = engine().log();
  log.Info("LoadSteps çalıştı.");
  const TutorialSteps_SlidePuzzle* step = tutorial::StepAt(tutorialSteps, tutorialStep);
  if (!step) return;
  const TutorialSteps_SlidePuzzle& s = *step;

  // This only ever switches the button on; ContinueButtonPressed hides it again. The menu is
  // locked while the player is expected to press continue.
  if (s.isContiuneButtonEnable) {
    SetActiveIfPresent(tutorialContinueButton, true);
    if (_ui_Manager->menuBtn) _ui_Manager->menuBtn->Btn().interactable = false;
  }
  SetActiveIfPresent(focus_BombButton, s.isFocusBombEnable);
  // A bomb step lends exactly one coin and unlocks the button. Other steps lock the button but
  // leave the coin count as it is.
  if (s.isBombEnable) {
    if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = true;
    _manager->isTutorialBombButtonActive = true;
    _manager->bombCoin = 1;
  } else {
    if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = false;
    _manager->isTutorialBombButtonActive = false;
  }
  // Comes after the coin and the flag are set, so that it works on this step's values.
  _manager->CheckBombButton();

  SetActiveIfPresent(focus_levelImage, s.isFocusLevelEnable);
  SetActiveIfPresent(tutorialPanelIc, s.isTutarialTextEnable);
  if (!s.stepText.empty()) tutorial::ShowStepText(engine(), tutorial_Text, s.stepText);

  auto* c = _blocksController;
  if (!s._blockListToSpawn.empty()) {
    // Both lists are emptied first, or the row would be spawned from the previous step's blocks as
    // well.
    c->_spaceBlocks.clear();
    c->_blockList.clear();
    c->_spaceBlocks.push_back({s._spaceBlockToSpawnCellCount, s._spaceBlockPosition});
    for (const auto& tpl : s._blockListToSpawn) c->_blockList.push_back(tpl);
    c->_isBlocksMovedUp = true;
    c->_isRowPopedThisRound = false;
    c->SpawnRandomBlocksOnTheBottom();
  }

  // The raise waits for the controller's delay, while the rest of the step is set up at once.
  if (s.isBlocksMoveToUp)
    Invoke("MoveBlocksToUp", c->_waitTimeForMoveBlocksToUp, [this] { MoveBlocksToUp(); });

  if (s._targetBlockPos.y == 0) return;
  BlockSP* block = c->BlockAt(s._sourceBlockPos.x, s._sourceBlockPos.y);
  // Without the source block there is nothing to mark, so the step shows no target or arrows and
  // _targetBlockPos keeps its earlier value.
  if (!block) {
    log.Info("Tutorial step " + std::to_string(tutorialStep) + ": no block at " +
             std::to_string(s._sourceBlockPos.x) + "," + std::to_string(s._sourceBlockPos.y));
    return;
  }
  _targetBlockPos = s._targetBlockPos;
  engine::Vec2 spawnPosition = _board->TileWorld(_targetBlockPos.x, _targetBlockPos.y);
  engine::GameObject* holder = _manager_SlidePuzzle->_blockSpawnParent;
  log.Info("_tutorialBlock = " + block->gameObject().name);
  log.Info("spawnPosition = (" + std::to_string(spawnPosition.x) + ", " +
           std::to_string(spawnPosition.y) + ")");
  log.Info("_manager_SlidePuzzle._blockSpawnParent = " + (holder ? holder->name : std::string()));

  // A copy of the block's look is placed on the goal tile to show where the block belongs; the
  // block itself stays where it is.
  engine::GameObject& target =
      block->CopyLook("Block_" + std::to_string(block->_cellCount) + "_Target", 0.3f);
  target.tag = "BlockTarget";
  target.transform.localScale = {1, 1};
  target.SetWorldPosition(spawnPosition);

  // A row of 0 means no arrow, as with the target, so most steps can leave the position at its
  // default.
  if (s._3LeftArrowAnimPos.y != 0 && _3LeftArrowAnimPrefab)
    scene()
        .Instantiate(_3LeftArrowAnimPrefab, {0, 0}, holder)
        .SetWorldPosition(_board->TileWorld(s._3LeftArrowAnimPos.x, s._3LeftArrowAnimPos.y));
  if (s._3RightArrowAnimPos.y != 0 && _3RightArrowAnimPrefab)
    scene()
        .Instantiate(_3RightArrowAnimPrefab, {0, 0}, holder)
        .SetWorldPosition(_board->TileWorld(s._3RightArrowAnimPos.x, s._3RightArrowAnimPos.y));
  block->_isThisTutorialBlock = true;
}

void TutorialManager_SlidePuzzle::ContinueButtonPressed() {
  auto& log = engine().log();
  log.Info("ContinueButtonPressed.. TutorialStep = " + std::to_string(tutorialStep));
  log.Info("tutorialSteps.Count.. = " + std::to_string(tutorialSteps.size()));
  // Needed because StartTutorial tests for equality: with 40 steps and the counter at 40, another
  // advance would give 41, which neither completes the lesson nor finds a step.
  if (tutorialStep >= static_cast<int>(tutorialSteps.size())) {
    TutorialCompleted();
    return;
  }
  SetActiveIfPresent(tutorialContinueButton, false);
  // Must come before StartTutorial, since the next step may lock the menu again.
  if (_ui_Manager->menuBtn) _ui_Manager->menuBtn->Btn().interactable = true;
  StartTutorial();
}

// Leaves the lesson and gives the game back to the player: buttons unlocked, state reset, best
// values restored and a saved game reloaded if there is one.
void TutorialManager_SlidePuzzle::TutorialCompleted() {
  engine().log().Info("tutorial tamamlandı");
  // Only the first completion is recorded and restarts the ad time; replaying the lesson changes
  // neither.
  if (_playerPrefsManager->GetTutorial() == 0) {
    _playerPrefsManager->SetTutorial(1);
    _manager->isRewardedInterstitialAdTime = static_cast<float>(engine().clock().Time());
  }
  _ui_Manager->SettingsButton();
  if (_ui_Manager->tutorialButton) _ui_Manager->tutorialButton->Btn().interactable = true;
  SetMenuButton(true, true);
  _manager->SetFirstValues();
  // The clean state above kept the lesson's best values (0 and 1); the player's own come back, so
  // that the next game does not take them for beaten and write over them.
  _manager->bestScore = _playerPrefsManager->GetBestScore();
  _manager->bestLevel = _playerPrefsManager->GetBestLevel();
  auto& loc = engine().localization();
  for (auto [object, value] :
       {std::pair{_ui_Manager->bestScoreText, _manager->bestScore},
        std::pair{_ui_Manager->bestLevelText, static_cast<int64_t>(_manager->bestLevel)}})
    if (auto* t = TextInChildren(object)) t->text = loc.FormatN0(value);
  // Comes last, because SetFirstValues would otherwise wipe the game just loaded.
  if (_playerPrefsManager->GetIsGameContinue() == 1) _manager->LoadLastGame();
}
