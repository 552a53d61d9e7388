/*
 * Runs a Slide Puzzle game around the board: reset, new or continued game, level-ups, the end, the
 * bomb and hammer, and rewards. For most decisions it builds a rules state from the live
 * components, lets a rule function change that state, then copies the results back to Manager, the
 * controller and the saved values. The board's routines then play the outcome over time. Beside
 * this it keeps a record of moves and events, which must be written in the order they happen,
 * since continuing a game replays it and compares the result with the saved board.
 */
#include "games/slidepuzzle/Manager_SlidePuzzle.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "framework/AudioManager.h"
#include "framework/BoardPosition.h"
#include "framework/ConstantValues.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"
#include "framework/ads/AppOpenAdController.h"
#include "framework/ads/BannerViewController.h"
#include "framework/ads/InterstitialAdController.h"
#include "framework/ads/RewardedAdController.h"
#include "framework/ads/RewardedInterstitialAdController.h"
#include "games/slidepuzzle/BlockSP.h"
#include "games/slidepuzzle/BlocksController_SlidePuzzle.h"
#include "games/slidepuzzle/Board_SlidePuzzle.h"
#include "games/slidepuzzle/GPGSIds_SlidePuzzle.h"
#include "games/slidepuzzle/SaveKeys_SlidePuzzle.h"
#include "games/slidepuzzle/SceneRules.h"
#include "games/slidepuzzle/TutorialManager_SlidePuzzle.h"
#include "games/slidepuzzle/rules/Rules.h"
#include "games/slidepuzzle/rules/SlideRecord.h"

namespace sprules = slidepuzzle::rules;

namespace {
constexpr float kTutorialDelay = 0.2f;

// The saved board and values a record must lead to, to go on with it.
bool SameGame(const sprules::State& a, const sprules::State& b) {
  // Spawn row count and the used ad continue are not compared; ContinueRecord passes both on in
  // its Resume event.
  return a.root == b.root && a.score == b.score && a.level == b.level && a.bombs == b.bombs &&
         a.hammers == b.hammers && a.zorluk == b.zorluk;
}
}  // namespace

void Manager_SlidePuzzle::Awake() {
  auto& s = scene();
  _manager = s.FindObjectOfType<Manager>();
  _ui_Manager = s.FindObjectOfType<UI_Manager>();
  _theme = s.FindObjectOfType<Themes>();
  _playerPrefsManager = s.FindObjectOfType<PlayerPrefsManager>();
  _audioManager = s.FindObjectOfType<AudioManager>();
  _tutorialManager = s.FindObjectOfType<TutorialManager_SlidePuzzle>();
  _board = s.FindObjectOfType<Board_SlidePuzzle>();
  _blocksController = s.FindObjectOfType<BlocksController_SlidePuzzle>();
  _BannerViewController = s.FindObjectOfType<BannerViewController>();
  _InterstitialAdController = s.FindObjectOfType<InterstitialAdController>();
  _RewardedAdController = s.FindObjectOfType<RewardedAdController>();
  _RewardedInterstitialAdController = s.FindObjectOfType<RewardedInterstitialAdController>();
  _AppOpenAdController = s.FindObjectOfType<AppOpenAdController>();
  // An object already assigned to blocksController is kept; the one found in the scene only fills
  // the gap.
  if (!blocksController && _blocksController) blocksController = &_blocksController->gameObject();
  gameServices.config = gameservices::SlidePuzzle();
  gameServices.Bind(*this);
  // Bomb coins won on a panel bypass this class's reward methods, so this callback is what brings
  // them into the record.
  _manager->onPanelBombCoins = [this](int value) { RecordEvent(sprules::Event::Coins(value, 0)); };
}

float Manager_SlidePuzzle::Now() const {
  return static_cast<float>(engine().clock().Time());
}

// The saved template index counts within one of these lists, so reordering a list would change the
// blocks of saved games. Widths other than 1 to 4 give null.
const std::vector<BlockTemplateSP>* Manager_SlidePuzzle::TemplatesOfWidth(int width) const {
  switch (width) {
    case 1:
      return &_blocks1xList;
    case 2:
      return &_blocks2xList;
    case 3:
      return &_blocks3xList;
    case 4:
      return &_blocks4xList;
    default:
      return nullptr;
  }
}

void Manager_SlidePuzzle::Start() {
  if (!runGameFlow) return;
  auto& log = engine().log();
  _manager->isRewardedInterstitialAdTime = Now();
  gameServices.Activate();
  engine().clock().SetRate(1);
  _manager->Level = 1;
  SetFirstValues();

  // A missing tutorial manager is passed on like GetTutorial() == 1, so that the tutorial is not
  // asked for without the component that runs it.
  if (!_manager->OpenSettingsOrTutorial(_playerPrefsManager->GetTutorial() == 1 ||
                                        !_tutorialManager))
    return;
  log.Info(" Tutorial Started .....");
  _tutorialManager->tutorialStep = -1;
  Invoke("StartTutorial", kTutorialDelay, [this] { StartTutorial(); });
}

void Manager_SlidePuzzle::StartTutorial() {
  if (_tutorialManager) _tutorialManager->StartTutorial();
}

// --- set-up -----------------------------------------------------------------------------------

void Manager_SlidePuzzle::DestroyTagged(const char* tag) {
  for (auto* object : scene().FindGameObjectsWithTag(tag)) scene().Destroy(object);
}

void Manager_SlidePuzzle::ShowHammerCoin() {
  if (auto* t = TextInChildren(hammerButton)) t->text = std::to_string(hammerCoin);
}

// Brings the scene back to an empty board with no game running. ContinueLastGame calls it before
// loading, because it zeroes the score and clears the blocks that the load then fills in.
void Manager_SlidePuzzle::SetFirstValues() {
  engine().log().Info("SetFirstValues Çalıştı...");
  // Recording stops first, so nothing during the reset or a following load can write over the
  // stored record. StartNewGame and ContinueRecord turn it on again.
  _isRecording = false;
  _manager->ResetRun();

  for (const char* tag : {"Block", "BurstEffect", "PopUp", "FocusObj"}) DestroyTagged(tag);
  if (_ui_Manager->tutorialButton) _ui_Manager->tutorialButton->Btn().interactable = true;

  _manager->ReadBombCoins(0);

  hammerCoin = _playerPrefsManager->GetHammerCoin();
  ShowHammerCoin();
  if (hammerButton) hammerButton->Btn().interactable = false;

  _manager->score = 0;
  // This still reads the flag of the run that is ending; it is cleared further down. After a
  // tutorial the bests therefore start from 0 and 1, not from the saved values.
  if (_manager->_isTutorialActive) {
    _manager->bestScore = 0;
    _manager->bestLevel = 1;
  } else {
    _manager->bestScore = _playerPrefsManager->GetBestScore();
    _manager->bestLevel = _playerPrefsManager->GetBestLevel();
  }
  _manager->ShowScoreTexts(2.0f);
  _manager->isBestScore = false;
  _manager->isBestLevel = false;
  _ui_Manager->LeveliKontrolEtVeLevelTextiGuncelle();

  _manager->isGet_gift_BombChance = false;
  _manager->bombButtonClickedTime = 0;
  _manager->_comboCount = 0;

  if (_tutorialManager) SetActiveIfPresent(_tutorialManager->tutorialPanel, false);
  _manager->_isTutorialActive = false;
  DestroyTagged("BlockTarget");

  _board->RefreshBoardTileColors();
  _board->RefreshTheColoumnColours();

  // No routine or pending raise of the game before may go on over the fresh board.
  if (blocksController) {
    // Switching the object off and on is what ends its running routines; the component is then
    // fetched again before it is reset.
    blocksController->SetActive(false);
    blocksController->SetActive(true);
    _blocksController = blocksController->GetBehaviour<BlocksController_SlidePuzzle>();
  }
  if (_blocksController) _blocksController->ResetAllElements();
}

void Manager_SlidePuzzle::SetZorluk(int z) {
  // The running game always gets the new step, but the store gets it only when SavesBoard()
  // allows, so a rush run leaves the saved game's step alone.
  _blocksController->_zorlukLevel = z;
  if (_blocksController->SavesBoard()) _playerPrefsManager->SetZorlukLevel(z);
}

void Manager_SlidePuzzle::StartNewGame() {
  engine().log().Info("StartNewGame Çalıştı...");
  _manager->_isLastGameLoaded = false;
  _manager->_isGamePlaying = true;
  _manager->isBannerAdClicked = false;
  _manager->StartCoroutine(_manager->ReklamBannerPlanlaCo());
  SetActiveIfPresent(_ui_Manager->continueGameButton, false);

  _manager->rewardedAdWatchedTime = Now();
  _manager->rewardedAdWatchedCounter = 0;
  _manager->isRewardedAdWatchedEndOfTheGame = false;

  // A new game starts with at least one bomb: a saved 0 becomes 1, a saved 4 stays 4. The hammer
  // below follows the same rule.
  _manager->bombCoin = std::max(_playerPrefsManager->GetBombCoin(), 1);
  if (auto* t = TextInChildren(_ui_Manager->bombBtn)) t->text = std::to_string(_manager->bombCoin);
  SetActiveIfPresent(_ui_Manager->bombBtn, true);
  if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = false;
  SetActiveIfPresent(_ui_Manager->bombAdBtn, false);

  hammerCoin = std::max(_playerPrefsManager->GetHammerCoin(), 1);
  ShowHammerCoin();
  SetActiveIfPresent(hammerButton, true);
  if (hammerButton) hammerButton->Btn().interactable = false;
  SetActiveIfPresent(hammerAdButton, false);

  if (!_ui_Manager->CheckforRateTheGame()) _manager->ReklamGecisIzle();
  // Stored again because the minimum of one may have raised the counts, and a continued game reads
  // them from the store.
  _playerPrefsManager->SetHammerCoin(hammerCoin);
  _playerPrefsManager->SetBombCoin(_manager->bombCoin);
  const auto& random = engine().random();
  // The record is made before the controller starts the game, so the seed and draw count describe
  // the random stream ahead of the first blocks. Drawing anything between here and that call would
  // make a replay produce other blocks.
  record = sprules::NewGameRecord(_manager->Level, _manager->_isRushModeActive, _manager->bombCoin,
                                  hammerCoin, random.SeedValue(), random.Draws());
  // Tutorial moves are not recorded. With the flag off, RecordMove, RecordEvent and SaveRecord all
  // return at once.
  _isRecording = !_manager->_isTutorialActive;
  SaveRecord();
  _blocksController->StartNewGame();
}

// --- a saved game -----------------------------------------------------------------------------

void Manager_SlidePuzzle::LoadLastGame() {
  // Fills the emptied board from the store, cell by cell, and restores level, scores and coins.
  // The generator's step is not restored here; ContinueRecord reads it for the record.
  auto& log = engine().log();
  _manager->LoadSavedLevel();
  _ui_Manager->LeveliKontrolEtVeLevelTextiGuncelle();
  _manager->LoadSavedScores();

  _manager->bombCoin = _playerPrefsManager->GetBombCoin();
  _manager->CheckBombButton();
  hammerCoin = _playerPrefsManager->GetHammerCoin();
  ShowHammerCoin();
  SetActiveIfPresent(hammerButton, true);
  if (hammerButton) hammerButton->Btn().interactable = false;
  SetActiveIfPresent(hammerAdButton, false);

  auto* c = _blocksController;
  int width = _manager->_board_XMax, height = _manager->_board_YMax;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // A saved block travels as a BoardPosition: x holds its cell count and y its index in the
      // template list of that width.
      BoardPosition saved = _playerPrefsManager->LoadBlockSP({x, y});
      int cellCount = saved.x, index = saved.y;
      if (cellCount == kNone) continue;
      std::string cell = std::to_string(x) + "," + std::to_string(y);
      // The save keeps no check value: what names no template, leaves the board or lies over
      // another block is left out, and the cell is cleared so that it is not met again.
      auto refuse = [&](const std::string& why) {
        log.Info("Kayıtlı blok " + cell + " yüklenemedi (" + why + ")");
        _playerPrefsManager->SaveBlockSP({x, y}, kNone, kNone);
      };
      // The index is checked against the list of its own width, so the cell count has to be valid
      // first.
      const auto* list = TemplatesOfWidth(cellCount);
      if (cellCount < 1 || cellCount > 4) list = nullptr;
      if (!list) {
        refuse("cell count " + std::to_string(cellCount));
        continue;
      }
      if (index < 0 || index >= static_cast<int>(list->size())) {
        refuse("block index " + std::to_string(index));
        continue;
      }
      // The root is the leftmost cell, so a three-cell block at x 7 fits only when the board has
      // at least 10 columns.
      if (x + cellCount > width) {
        refuse("off the board");
        continue;
      }
      // Cells are read left to right, so only blocks already placed can be in the way. Rows 1 and
      // up are tested by their cell flags, and all rows by looking up to three cells to the left
      // for a root that reaches this far.
      bool overlaps = false;
      for (int i = 0; i < cellCount; ++i) {
        overlaps = overlaps || (y >= 1 && c->CellAt(x + i, y));
        // A block rooted inside the one just read, in the same row (row 0 has no flags).
        for (int j = 1; j < 4 && !overlaps; ++j) {
          // With a three-cell block rooted at 2, a saved block at 4 finds it at j = 2; 3 > 2, so
          // the two overlap and the second is refused.
          BlockSP* left = c->BlockAt(x + i - j, y);
          overlaps = left && left->_cellCount > j;
        }
      }
      if (overlaps) {
        refuse("overlaps another block");
        continue;
      }
      // Worked on as a copy, so setting the index leaves the shared template list as it was.
      BlockTemplateSP tpl = (*list)[static_cast<size_t>(index)];
      tpl._blockIndex = index;
      BlockSP* block = c->CreateBlock(tpl, x, y);
      if (!block) continue;
      // Blocks in play can be touched and mark their cells. The preview row gets neither, because
      // it joins the play only when the board rises.
      if (y >= 1) {
        block->SetTouchable(true);
        block->SetFullHeight(true);
        for (int i = 0; i < block->_cellCount; ++i) c->SetCell(x + i, y, true);
      } else {
        block->SetFullHeight(false);
        block->SetTouchable(false);
      }
    }
  }
}

void Manager_SlidePuzzle::ContinueLastGame() {
  engine().log().Info("ContinueLastGame Çalıştı...");
  SetFirstValues();
  LoadLastGame();
  _manager->_isLastGameLoaded = false;
  _manager->_isGamePlaying = true;
  _manager->isBannerAdClicked = false;
  _manager->StartCoroutine(_manager->ReklamBannerPlanlaCo());
  _manager->MarkBestsOfContinuedGame();
  if (!_ui_Manager->CheckforRateTheGame()) _manager->ReklamGecisIzle();
  // The record is checked against the board just loaded, so this comes after LoadLastGame. It also
  // comes before the controller resumes, while board and random stream are still as the Resume
  // event describes them.
  ContinueRecord();
  _blocksController->ContiuneGame();
}

// --- levels and the end -----------------------------------------------------------------------

void Manager_SlidePuzzle::LevelUp() {
  // The rules raise the level and the generator's step, and say when the panel halts the cycle.
  sprules::State rules = slidepuzzle::RulesStateOf({_manager, this, _blocksController});
  // The steps are not played here; level, generator step and phase are read from the changed state
  // instead.
  std::vector<sprules::Step> steps;
  sprules::RaiseLevel(rules, steps);
  const bool panel = rules.phase == sprules::Phase::LevelUpPanel;
  _manager->Level = rules.level;
  int level = _manager->Level;
  SetZorluk(rules.zorluk);
  engine().log().Info("LevelUp çalıştı..Level = " + std::to_string(level));
  _playerPrefsManager->SetLevel(level);
  gameServices.LevelAchievementGonder(level, GPGSIds::achievement_slide_puzzle__lv_25,
                                      GPGSIds::achievement_slide_puzzle__lv_50);
  _ui_Manager->LeveliKontrolEtVeLevelTextiGuncelle();

  bool bestAnnounced = _manager->RecordBestLevel(level);
  // At most one level message is shown: a new best has its own, the panel replaces the popup, and
  // otherwise even levels get it, so 6 does and 7 does not.
  if (!bestAnnounced && level % 2 == 0 && !panel) _ui_Manager->MesajPopupGoster("Level", level);
  if (panel) _ui_Manager->LevelUpPanelGoster(true);
  _manager->StartCoroutine(_manager->ReklamlarHazirmiKontrolEt(false));
}

void Manager_SlidePuzzle::GameOver() {
  SetActiveIfPresent(hammerButton, true);
  if (hammerButton) hammerButton->Btn().interactable = false;
  SetActiveIfPresent(hammerAdButton, false);
  engine().log().Info("GameOver çalıştı");
  // Scores are sent only when today's best score or level is beaten, and never from the tutorial.
  if (!_manager->_isTutorialActive &&
      (_manager->score > _manager->bestScore_Today || _manager->Level > _manager->bestLevel_Today))
    GooglePlayServiseGonder(_manager->score);

  // The rules end the game: a held bomb coin is offered, else the game-over panel.
  sprules::State rules = slidepuzzle::RulesStateOf({_manager, this, _blocksController});
  // As in LevelUp the steps are dropped; only the resulting phase matters.
  std::vector<sprules::Step> steps;
  sprules::EndGame(rules, steps);
  if (rules.phase == sprules::Phase::GameOver) {
    engine().log().Info(" ............ Game Over ............ ");
    _manager->_isGameOver = true;
    _manager->OpenGameOverPanel();
    return;
  }
  // Any phase but GameOver leaves the board lost but playable by bomb: the button is enabled and
  // highlighted, and _isGameOver is not set here.
  _playerPrefsManager->SetBombCoin(_manager->bombCoin);
  if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = true;
  SetActiveIfPresent(_ui_Manager->bombBtnFocus, true);
  _audioManager->PlayAndVibrate("gameFailed00", true, true, false, true);
}

void Manager_SlidePuzzle::ZorlukLeveliAzalt() {
  // Goes through SetZorluk so that the lowered step is also stored where the board is saved.
  SetZorluk(slidepuzzle::rules::LoweredZorluk(_blocksController->_zorlukLevel));
}

// --- buttons ----------------------------------------------------------------------------------

void Manager_SlidePuzzle::BombButtonClicked() {
  // Both buttons are switched off before the check, so a second click cannot start another action
  // while the first is handled.
  engine().log().Info("BombButton Clicked");
  SetActiveIfPresent(_ui_Manager->bombBtnFocus, false);
  if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = false;
  if (hammerButton) hammerButton->Btn().interactable = false;

  // The lesson's bomb is its own; in a game the rules take the bomb while the board waits for a
  // move or is lost, never while a cycle runs.
  bool allowed = _manager->_isTutorialActive
                     ? _manager->bombCoin >= 1
                     : _manager->_isGamePlaying && sprules::Legal(_blocksController->MoveState(),
                                                                  sprules::Move::Bomb(), nullptr);
  if (!allowed) {
    // A refused bomb spends and records nothing, but the hammer button was switched off above and
    // has to be judged again.
    CheckHammerButton();
    return;
  }
  // Recorded before the coin is taken, so the entry stands ahead of whatever the pops bring.
  RecordMove(sprules::Move::Bomb());
  // The rules take the coin, ease the generator and say how many rows the bomb pops.
  sprules::State rules = slidepuzzle::RulesStateOf({_manager, this, _blocksController});
  // This changes the local state only. The real coin is taken by BombCoinUsed below, while the row
  // count, the over flag and the generator's step are copied from here.
  const int rows = sprules::BombStarts(rules);
  _manager->bombButtonClickedTime = Now();
  _manager->BombCoinUsed(1);
  _blocksController->StartCoroutine(_blocksController->PopRowsFromTheBottomCo(rows));
  _manager->_isGameOver = rules.over;
  _manager->CheckBombButton();
  SetZorluk(rules.zorluk);
}

bool Manager_SlidePuzzle::IsRewardedAdReady() const {
  return _RewardedAdController && _RewardedAdController->IsAdReady();
}

// Chooses between the hammer button and the ad button that can take its place. With a coin in hand
// the hammer is enabled at once; without one it is disabled, and the ad button replaces it only if
// all the conditions below hold.
void Manager_SlidePuzzle::CheckHammerButton() {
  if (_manager->_isTutorialActive) return;
  if (hammerCoin >= 1) {
    SetActiveIfPresent(hammerButton, true);
    if (hammerButton) hammerButton->Btn().interactable = true;
    SetActiveIfPresent(hammerAdButton, false);
    return;
  }
  if (hammerButton) hammerButton->Btn().interactable = false;
  engine().log().Info("hammerCoin < 1 .......RewardedAdHazirMi bakılıyor.... ");
  float now = Now();
  // The last test keeps the offer back just after a hammer: if it was pressed at 100, the ad
  // button cannot appear until the clock has passed 110.
  if (IsRewardedAdReady() &&
      _manager->rewardedAdWatchedCounter <= ConstantValues::rewardedAdWatchedCounterMax &&
      now - _manager->rewardedAdWatchedTime >= ConstantValues::requiredTimeForRewardedAd &&
      now - hammerButtonClickedTime > 10) {
    SetActiveIfPresent(hammerAdButton, true);
    SetActiveIfPresent(hammerButton, false);
  }
}

void Manager_SlidePuzzle::HammerButtonClicked() {
  // Only between two moves: a hammer that started while a cycle waited between its steps would
  // split blocks under the cycle's feet.
  if (!_manager->_isGamePlaying || _blocksController->_movingBlockCount != 0 ||
      _manager->_isTutorialActive ||
      !sprules::Legal(_blocksController->MoveState(), sprules::Move::Hammer(), nullptr))
    return;
  RecordMove(sprules::Move::Hammer());
  if (hammerButton) hammerButton->Btn().interactable = false;
  if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = false;
  hammerButtonClickedTime = Now();
  // The rules ease the generator and choose the blocks the hammer splits.
  sprules::State& rules = _blocksController->RulesState();
  // The routine plays these steps over several frames, so they live in the controller and not in a
  // local. Clearing them first keeps the previous hammer's steps from being played again.
  _blocksController->_hammerSteps.clear();
  sprules::Hammer(rules, _blocksController->_hammerSteps);
  // Only the generator's step is copied back here; the coin is taken in HammerCoinUsed.
  SetZorluk(rules.zorluk);
  _blocksController->StartCoroutine(_blocksController->HammerUsedSplitBlocksCo());
}

void Manager_SlidePuzzle::HammerCoinUsed() {
  hammerCoin -= 1;
  engine().log().Info("HammerCoinUsed  çalıştı. Kalan HammerCoin = " + std::to_string(hammerCoin));
  ShowHammerCoin();
  _playerPrefsManager->SetHammerCoin(hammerCoin);
  // The bomb button was switched off when the hammer was pressed, so its state is worked out again
  // here.
  _manager->CheckBombButton();
}

void Manager_SlidePuzzle::HammerCoinEarned(int value) {
  // Saturating, so a very large count stops at the limit of int instead of wrapping to a negative
  // one, which would read as no coins.
  hammerCoin = engine::SaturatingAdd(hammerCoin, value);
  engine().log().Info("HammerCoinEarned  çalıştı. HammerCoin = " + std::to_string(hammerCoin));
  ShowHammerCoin();
  _playerPrefsManager->SetHammerCoin(hammerCoin);
  // Called after the count has changed, so an ad button on show gives way to the hammer.
  CheckHammerButton();
  if (hammerButton) hammerButton->Anim().SetTrigger("ZoomOut3Times");
}

void Manager_SlidePuzzle::HammerAdButtonClicked() {
  engine().log().Info("Hammer AdButton Clicked");
  SetActiveIfPresent(hammerAdButton, false);
  SetActiveIfPresent(hammerButton, true);
  if (hammerButton) hammerButton->Btn().interactable = false;
  // These amounts are read back in ReklamOdulluGecisIzlendi, so they must be set before the ad is
  // started: one bomb and three hammers.
  _manager->OdulBombCount = 1;
  _manager->OdulRotateCoinCount = 3;
  _manager->ReklamOdulluGecisIzle();
}

void Manager_SlidePuzzle::BombCoinEarned(int value) {
  engine().log().Info("BombCoinEarned  çalıştı. " + std::to_string(value) +
                      " adet jeton kazanıldı");
  // Only the sound and the button's animation belong here; this method changes no coin count.
  _audioManager->PlayAndVibrate("winCoin", true, true, true, true);
  if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Anim().SetTrigger("ZoomOut3Times");
}

void Manager_SlidePuzzle::TutorialButtonClicked() {
  engine().log().Info("TutorialButton Pressed.");
  _manager->SetFirstValues();
  _manager->_isGamePlaying = true;
  if (_tutorialManager) _tutorialManager->tutorialStep = -1;
  // Set after the reset, since SetFirstValues in this class clears the flag and would undo it.
  _manager->_isTutorialActive = true;
  engine().clock().SetRate(1);
  SetActiveIfPresent(_ui_Manager->settingsPanel, false);
  Invoke("StartTutorial", kTutorialDelay, [this] { StartTutorial(); });
}

// --- rewards ----------------------------------------------------------------------------------

void Manager_SlidePuzzle::ReklamOdulluGecisIzlendi() {
  engine().log().Info(" Ödüllü Geçis reklamı izlendi ödül jetonları kazanıldı.");
  // The coins go into the record before they are given. Without this entry a replay would end with
  // fewer bombs and hammers than the saved game, and SameGame would reject the record.
  RecordEvent(sprules::Event::Coins(_manager->OdulBombCount, _manager->OdulRotateCoinCount));
  _manager->BombCoinEarned(_manager->OdulBombCount);
  HammerCoinEarned(_manager->OdulRotateCoinCount);
}

void Manager_SlidePuzzle::ReklamOdulluIzlendi() {
  auto& log = engine().log();
  log.Info("Odullu Reklam sonuna kadar izlendi çalıştı.");
  _manager->rewardedAdWatchedTime = Now();
  _manager->rewardedAdWatchedCounter += 1;
  // The value tells what the ad was watched for: 1 gives coins, 0 continues a lost game, and
  // anything else only counts the ad.
  switch (_manager->whereFromComeThisRewardedAd) {
    case 1:
      log.Info(" Ödüllü Geçis reklamı izlendi ödül jetonları kazanıldı.");
      RecordEvent(sprules::Event::Coins(ConstantValues::reward_BombCoinCountForRewardAd, 2));
      _manager->BombCoinEarned(ConstantValues::reward_BombCoinCountForRewardAd);
      HammerCoinEarned(2);
      return;
    case 0:
      log.Info(" Ödüllü Geçis reklamı izlendi orta bloklar patlatılacak.");
      // Recorded before the rules change anything, as with the bomb.
      RecordEvent(sprules::Event::AdContinue());
      {
        // The rules take the game's one continue, ease the generator and say how many rows pop.
        sprules::State rules = slidepuzzle::RulesStateOf({_manager, this, _blocksController});
        // The state is a local copy, so the used continue, the over flag and the generator's step
        // are each copied back below.
        const int rows = sprules::AdContinueStarts(rules);
        _manager->isRewardedAdWatchedEndOfTheGame = rules.adContinueUsed;
        SetActiveIfPresent(_ui_Manager->gameOverPanel, false);
        // Play is switched on again before the pop routine starts, and the saved game is marked as
        // one that can be continued.
        _manager->_isGamePlaying = true;
        _manager->_isGameOver = rules.over;
        _playerPrefsManager->SetIsGameContinue(1);
        SetZorluk(rules.zorluk);
        _blocksController->StartCoroutine(_blocksController->PopRowsFromTheBottomCo(rows));
      }
      _manager->StartCoroutine(_manager->ReklamBannerPlanlaCo());
      return;
    default:
      return;
  }
}

// --- the game's record ------------------------------------------------------------------------

void Manager_SlidePuzzle::RecordMove(const sprules::Move& move) {
  if (!_isRecording) return;
  // Entries are only appended, so their order is the order of play that a replay follows.
  record.entries.push_back(sprules::Encode(move));
  SaveRecord();
}

void Manager_SlidePuzzle::RecordEvent(const sprules::Event& event) {
  if (!_isRecording) return;
  record.entries.push_back(sprules::Encode(event));
  SaveRecord();
}

void Manager_SlidePuzzle::SaveRecord() {
  if (!_isRecording) return;
  // The whole record is written again after each entry, so the stored text is complete up to the
  // latest move or event.
  _playerPrefsManager->WriteText(savekeys::GameRecord, ::rules::Record::ToText(record.Encode()));
}

void Manager_SlidePuzzle::ContinueRecord() {
  // Goes on with the stored record only if replaying it leads to exactly the game that was loaded;
  // otherwise a new record starts from the loaded state. Either way the player's game continues,
  // and only its earlier history may be lost.
  auto& log = engine().log();
  _isRecording = !_manager->_isTutorialActive;
  sprules::State loaded = slidepuzzle::RulesStateOf({_manager, this, _blocksController});
  // LoadLastGame does not set the controller's step, so the saved one is used. A continued board
  // counts as waiting for a move, whatever the components say at this moment.
  loaded.zorluk = _playerPrefsManager->GetZorlukLevel();
  loaded.over = false;
  loaded.phase = sprules::Phase::Ready;
  const auto& random = engine().random();
  // The random stream now may have another seed and position than the one the record began with,
  // so the event notes where later draws come from.
  sprules::Event resume = sprules::Event::Resume(random.SeedValue(), random.Draws(),
                                                 loaded.spawnRowCount, loaded.adContinueUsed);

  std::string text = _playerPrefsManager->ReadText(savekeys::GameRecord);
  // An empty text goes straight to the new record below, without a log line.
  if (!text.empty()) {
    std::string bytes, error;
    ::rules::Record saved;
    if (!::rules::Record::FromText(text, bytes)) {
      error = "it is not a record's text";
    } else if (::rules::Record::Decode(bytes, saved, error, sprules::kGameName)) {
      // The replay starts from the record alone and touches nothing in the scene, so a failed
      // check leaves the loaded game as it is.
      sprules::Played played = sprules::Play(saved);
      std::string why;
      // The checks run from the cheapest conclusion to the last: the replay must start and have no
      // refused entry, then match the saved game, and then accept the Resume event in the state it
      // reached.
      if (!played.started || played.result.refused >= 0)
        error = "it does not replay: " + played.result.why;
      else if (!SameGame(played.state, loaded))
        error = "it leads to another board or other values than the saved game";
      else if (!sprules::Legal(played.state, resume, &why))
        error = why;
      else {
        // The saved record is moved in first, because RecordEvent appends to the member and stores
        // it at once.
        record = std::move(saved);
        RecordEvent(resume);
        return;
      }
    }
    log.Info("The saved record is not used (" + error +
             "); a new record starts from the continued game");
  }
  // This record opens with the loaded board and values in place of a new game, so it needs no
  // Resume event, and saving it replaces the stored text.
  record = sprules::ContinuedRecord(loaded, random.SeedValue(), random.Draws());
  SaveRecord();
}
