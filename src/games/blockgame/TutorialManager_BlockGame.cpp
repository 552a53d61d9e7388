/*
 * Runs the tutorial as a list of scene-defined steps, with tutorialStep as the shared position.
 * StartTutorial moves to the next step and LoadSteps sets up its text, focus markers, pieces and
 * open cells. The step then ends through DropBlockToBoard or ContinueButtonPressed, which either
 * call StartTutorial at once or start a coroutine that pops lines and calls it a second later.
 * When the list runs out, the tutorial is stored as done and the game scene is loaded.
 */
#include "games/blockgame/TutorialManager_BlockGame.h"

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"
#include "framework/ads/BannerViewController.h"
#include "games/blockgame/Block.h"
#include "games/blockgame/BlocksController_BlockGame.h"
#include "games/blockgame/BoardTile.h"
#include "games/blockgame/Board_BlockGame.h"
#include "games/blockgame/Manager_BlockGame.h"
#include "games/blockgame/rules/Rules.h"

void TutorialManager_BlockGame::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _ui_Manager = scene().FindObjectOfType<UI_Manager>();
  _theme = scene().FindObjectOfType<Themes>();
  _audioManager = scene().FindObjectOfType<AudioManager>();
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
  _manager_BlockGame = scene().FindObjectOfType<Manager_BlockGame>();
  _blocksController = scene().FindObjectOfType<BlocksController_BlockGame>();
  _board = scene().FindObjectOfType<Board_BlockGame>();
  _bannerViewController = scene().FindObjectOfType<BannerViewController>();
  _manager->_isTutorialActive = false;
}

// Gives null before the first step (-1) and past the last one. LoadSteps takes that null as the
// end of the tutorial, and the other callers must check for it.
const TutorialSteps* TutorialManager_BlockGame::CurrentStep() const {
  if (tutorialStep < 0 || tutorialStep >= static_cast<int>(tutorialSteps.size())) return nullptr;
  return &tutorialSteps[static_cast<size_t>(tutorialStep)];
}

void TutorialManager_BlockGame::DestroyAllFocusObj() {
  for (auto* object : scene().FindGameObjectsWithTag("FocusObj")) scene().Destroy(object);
}

void TutorialManager_BlockGame::StartTutorial() {
  // Each call advances by one, so this begins the tutorial and also continues it: the initial -1
  // becomes step 0.
  tutorialStep += 1;
  if (_ui_Manager->tutorialButton) _ui_Manager->tutorialButton->Btn().interactable = false;
  // Clears the previous step's focus objects first, because LoadSteps below switches on those of
  // the new step.
  for (auto* object : scene().FindGameObjectsWithTag("FocusObjUI")) object->SetActive(false);
  DestroyAllFocusObj();

  auto& loc = engine().localization();
  // The one-time setup: level and score counters at their starting values, bomb and rotate buttons
  // disabled, and the whole board locked.
  if (tutorialStep == 0) {
    if (_bannerViewController) _bannerViewController->HideAd();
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
    // The menu stays out of reach on a first run only.
    if (!_playerPrefsManager->CheckTutorial()) SetActiveIfPresent(_ui_Manager->menuBtn, false);
    SetActiveIfPresent(tutorialPanel, true);
    SetActiveIfPresent(tutorialPanelIc, true);
    SetActiveIfPresent(tutorialContinueButton, false);
    SetActiveIfPresent(_ui_Manager->bombAdBtn, false);
    SetActiveIfPresent(_ui_Manager->bombBtn, true);
    if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = false;
    if (auto* rotate = _manager_BlockGame->_rotateButton) rotate->Btn().interactable = false;
    _manager_BlockGame->_isRotateButtonActive = false;
    // A tile marked as not empty takes no piece, so this locks the board although the tiles look
    // empty. LoadSteps then opens only the cells a step points at.
    for (auto& column : _board->_boardTiles)
      for (BoardTile* tile : column) {
        tile->SetColor(_theme->colorBoardTile);
        tile->SetSprite(_board->_boardTileSprite);
        tile->isTileEmpty = false;
      }
  } else if (tutorialStep == 13) {
    // The level-up is tied to the position in tutorialSteps, counted from 0. Adding or removing a
    // step before it means changing this number too.
    _manager->Level = 2;
    _manager->bestLevel = 2;
    _ui_Manager->LeveliKontrolEtVeLevelTextiGuncelle();
    if (auto* t = TextInChildren(_ui_Manager->bestLevelText)) {
      t->text = loc.FormatN0(2);
      t->color = _theme->colorBestScoreText;
    }
    _ui_Manager->MesajPopupGoster("Level Up");
  }
  LoadSteps();
}

void TutorialManager_BlockGame::LoadSteps() {
  const TutorialSteps* step = CurrentStep();
  // Past the last step there is nothing to show, so the tutorial finishes here.
  if (!step) {
    TutorialCompleted();
    return;
  }
  SetActiveIfPresent(tutorialPanelIc, step->isTutarialTextEnable);
  // Only ever switches the button on; ContinueButtonPressed hides it again.
  if (step->isContiuneButtonEnable) SetActiveIfPresent(tutorialContinueButton, true);
  SetActiveIfPresent(focus_BombButton, step->isFocusBombEnable);
  if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = step->isFocusBombEnable;
  _manager->isTutorialBombButtonActive = step->isFocusBombEnable;
  // The rotate button becomes usable at the first step that asks for it and stays so, as later
  // steps do not disable it here. The bomb button, in contrast, is set anew at each step.
  if (step->isFocusRotateButtonEnable) {
    SetActiveIfPresent(focusRotateButton, true);
    if (auto* rotate = _manager_BlockGame->_rotateButton) rotate->Btn().interactable = true;
  }
  SetActiveIfPresent(focus_levelImage, step->isFocusLevelEnable);
  SetActiveIfPresent(focusHintButton, step->isFocusHintEnable);
  // A step without a text entry leaves the previous text in place.
  if (tutorial_Text && !step->stepText.empty()) {
    auto& text = tutorial_Text->Text();
    text.table = "Tutorials";
    text.entry = step->stepText;
    text.text = engine().localization().Get("Tutorials", step->stepText);
  }
  for (BoardPosition cell : step->pointedCels) {
    BoardTile* tile = _board->Tile(cell.x, cell.y);
    if (!tile) continue;
    if (focus_3Circle_Prefab)
      scene().Instantiate(focus_3Circle_Prefab, tile->gameObject().WorldPosition());
    // Opens the cell for the player's piece; LockPointedCells closes it again after the drop.
    tile->isTileEmpty = true;
  }
  if (!step->blocksToSpawn.empty()) {
    auto& slots = _blocksController->_blockSpawnLocations;
    // Stops at the shorter of the two lists, so two pieces for three slots leave the third slot
    // without a new piece.
    for (size_t i = 0; i < slots.size() && i < step->blocksToSpawn.size(); ++i) {
      engine::GameObject& object =
          scene().Instantiate(step->blocksToSpawn[i].create, {0, 0}, slots[i]);
      // The piece has to know its slot index, which is the number block saves are keyed by.
      if (Block* block = object.GetBehaviour<Block>()) block->_spawnPoint = static_cast<int>(i);
    }
  }
  if (step->isFocusRowEnable && focusRowPrefab && _board->Tile(0, 1))
    scene().Instantiate(focusRowPrefab, {0, _board->Tile(0, 1)->gameObject().WorldPosition().y});
}

// Must run before StartTutorial advances, since CurrentStep would then name the next step's cells
// and leave these open.
void TutorialManager_BlockGame::LockPointedCells() {
  const TutorialSteps* step = CurrentStep();
  if (!step) return;
  for (BoardPosition cell : step->pointedCels)
    if (BoardTile* tile = _board->Tile(cell.x, cell.y)) tile->isTileEmpty = false;
}

void TutorialManager_BlockGame::DropBlockToBoard() {
  LockPointedCells();
  const TutorialSteps* step = CurrentStep();
  // Rows take precedence: a step that lists both rows and columns pops only its rows. The
  // coroutines call StartTutorial themselves, so only the last branch does it here.
  if (step && !step->RowYToPop.empty()) {
    StartCoroutine(PopBoardRowsCo());
  } else if (step && !step->ColumnXToPop.empty()) {
    StartCoroutine(PopBoardColumnCo());
  } else {
    DestroyAllFocusObj();
    StartTutorial();
  }
}

void TutorialManager_BlockGame::ContinueButtonPressed() {
  SetActiveIfPresent(tutorialContinueButton, false);
  const TutorialSteps* step = CurrentStep();
  // Only rows are popped from this button. A step that lists just columns moves straight on.
  if (step && !step->RowYToPop.empty())
    StartCoroutine(PopBoardRowsCo());
  else
    StartTutorial();
}

engine::Routine TutorialManager_BlockGame::PopBoardRowsCo() {
  DestroyAllFocusObj();
  const TutorialSteps* step = CurrentStep();
  if (!step) co_return;
  std::vector<int> rows = step->RowYToPop;
  for (int y : rows)
    for (int x = 0; x < _manager->_board_XMax; ++x) {
      BoardTile* tile = _board->Tile(x, y);
      if (!tile) continue;
      tile->SetColor(_theme->colorBoardTile);
      tile->SetSprite(_board->_boardTileSprite);
      if (tile->_popEffectPrefab)
        scene().Instantiate(tile->_popEffectPrefab, tile->gameObject().WorldPosition());
      // The popped tile looks empty but stays locked, as the rest of the tutorial board does.
      tile->isTileEmpty = false;
    }
  _audioManager->PlayAndVibrate("blockCellPop", true, false, true, false);
  int r = static_cast<int>(rows.size());
  // The popup shows the number of rows as both combo and line count: two rows at level 1 give 8 *
  // 2 * 1 * 2 = 32 times LinePuan's default cell point. rows.front() needs a non-empty list, which
  // both callers check.
  if (BoardTile* at = _board->Tile(3, rows.front()))
    _blocksController->ShowPointAndCombo(r, blockgame::rules::LinePuan(r, _manager->Level, r),
                                         at->gameObject().WorldPosition());
  // tutorialStep changes only after this wait, so CurrentStep still names the popped step during
  // it.
  co_await engine::Seconds(1);
  StartTutorial();
}

// The column counterpart of PopBoardRowsCo: it walks the board's height instead of its width and
// anchors the popup at row 5 of the first listed column. DropBlockToBoard starts it only with a
// non-empty column list.
engine::Routine TutorialManager_BlockGame::PopBoardColumnCo() {
  DestroyAllFocusObj();
  const TutorialSteps* step = CurrentStep();
  if (!step) co_return;
  std::vector<int> columns = step->ColumnXToPop;
  for (int x : columns)
    for (int y = 0; y < _manager->_board_YMax; ++y) {
      BoardTile* tile = _board->Tile(x, y);
      if (!tile) continue;
      tile->SetColor(_theme->colorBoardTile);
      tile->SetSprite(_board->_boardTileSprite);
      if (tile->_popEffectPrefab)
        scene().Instantiate(tile->_popEffectPrefab, tile->gameObject().WorldPosition());
      tile->isTileEmpty = false;
    }
  _audioManager->PlayAndVibrate("blockCellPop", true, false, true, false);
  int c = static_cast<int>(columns.size());
  if (BoardTile* at = _board->Tile(columns.front(), 5))
    _blocksController->ShowPointAndCombo(c, blockgame::rules::LinePuan(c, _manager->Level, c),
                                         at->gameObject().WorldPosition());
  co_await engine::Seconds(1);
  StartTutorial();
}

void TutorialManager_BlockGame::TutorialCompleted() {
  // Stored before the scene loads, so the new scene already finds the tutorial marked as done.
  _playerPrefsManager->SetTutorial(1);
  engine().LoadScene("BlockGame");
}
