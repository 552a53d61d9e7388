/*
 * Carries a Block Stack scene from one game to the next. Start schedules a first reset;
 * StartNewGame then resets again, opens a record and creates the controller that plays the game.
 * Score, level and the playing flags live in the shared Manager, so the reset has to put them back
 * before a controller reads them. A rewarded continue passes through here in two steps: the
 * multiplier is stored when the ad is asked for and handed to the controller once the ad has been
 * watched.
 */
#include "games/blockstack/Manager_BlockStack.h"

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/ConstantValues.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"
#include "framework/ads/BannerViewController.h"
#include "framework/ads/InterstitialAdController.h"
#include "framework/ads/RewardedInterstitialAdController.h"
#include "games/blockstack/BlockBS.h"
#include "games/blockstack/BlocksController_BlockStack.h"
#include "games/blockstack/Board_BlockStack.h"
#include "games/blockstack/GPGSIds_BlockStack.h"

namespace {
// The indicators mirror each other at local x -0.49 and 0.49.
constexpr float kReadyImageX = 0.49f;
}  // namespace

float Manager_BlockStack::Now() const {
  return static_cast<float>(engine().clock().Time());
}

// The ad controllers are tested before each use and may be absent from the scene. Manager, UI,
// theme, board and preferences are used untested, so the scene must hold them.
void Manager_BlockStack::Awake() {
  auto& s = scene();
  _manager = s.FindObjectOfType<Manager>();
  _ui_Manager = s.FindObjectOfType<UI_Manager>();
  _theme = s.FindObjectOfType<Themes>();
  _board = s.FindObjectOfType<Board_BlockStack>();
  _playerPrefsManager = s.FindObjectOfType<PlayerPrefsManager>();
  _audioManager = s.FindObjectOfType<AudioManager>();
  _BannerViewController = s.FindObjectOfType<BannerViewController>();
  _InterstitialAdController = s.FindObjectOfType<InterstitialAdController>();
  _RewardedInterstitialAdController = s.FindObjectOfType<RewardedInterstitialAdController>();
  _gameServices.config = gameservices::BlockStack();
  _gameServices.Bind(*this);
}

void Manager_BlockStack::Start() {
  // Starts the waiting time for interstitials when the scene opens, so the first one cannot come
  // straight away.
  _manager->isRewardedInterstitialAdTime = Now();
  rowNumber = 1;
  // Must be read before the delayed SetFirstValues, which paints the pad back in this colour.
  if (_touchButtonSR) _touchButtonDefaultColor = _touchButtonSR->color;
  engine().clock().SetRate(1);
  Invoke("SceneStart", 0.2f, [this] {
    engine().clock().SetRate(1);
    _gameServices.Activate();
    SetFirstValues();
    SetActiveIfPresent(_ui_Manager->settingsPanel, true);
    SetActiveIfPresent(_ui_Manager->continueGameButton, false);
  });
}

// Does nothing when there is no controller, so the second call during a new game, from
// InstantiateBlocksController, is harmless.
void Manager_BlockStack::RemoveBlocksController() {
  auto* controller = _blocksController.get();
  if (!controller) return;
  // Its routines would otherwise still run in the rest of this frame.
  controller->StopAllCoroutines();
  scene().Destroy(&controller->gameObject());
  _blocksController.Reset();
  engine().log().Info("_blocksController destroyed..");
}

void Manager_BlockStack::PlaceReadyImages() {
  // The indicators take their height from the lowest row's labels; with no labels there is nothing
  // to align to.
  if (_board->rowTexts.empty()) return;
  const auto& labels = _board->rowTexts.front();
  if (_readyImage)
    _readyImage->transform.localPosition = {-kReadyImageX, labels[0]->transform.localPosition.y};
  if (auto* right = scene().FindIncludingInactive("ReadyImageRight"))
    right->transform.localPosition = {kReadyImageX, labels[1]->transform.localPosition.y};
}

void Manager_BlockStack::ShowBestValue(engine::GameObject* text, int64_t value, float fontSize) {
  auto* part = TextInChildren(text);
  if (!part) return;
  part->text = engine().localization().FormatN0(value);
  part->fontSize = fontSize * _ui_Manager->fontSizeUnit;
}

// Leaves the scene between games: not playing, game over, not recording. StartNewGame has to set
// its own flags after this call, or they would be overwritten.
void Manager_BlockStack::SetFirstValues() {
  recording = false;
  engine().log().Info("SetFirstValues Çalıştı...");
  _manager->isBannerAdClicked = false;
  _manager->_isGamePlaying = false;
  _manager->_isGameOver = true;
  engine().clock().SetRate(1);

  // The controller goes before the blocks, since it keeps plain pointers to them in its lists.
  RemoveBlocksController();
  PlaceReadyImages();
  // Labels count from 1: row 0 shows 1, and the numbers of a scrolled board are undone.
  for (int r = 0; r < _board->height; ++r) _board->SetRowLabels(r, r + 1);
  for (const char* tag : {"Block", "BurstEffect", "PuanText", "PopUp", "FocusObj"})
    for (auto* object : scene().FindGameObjectsWithTag(tag)) scene().Destroy(object);
  _manager->_isTutorialActive = false;

  engine::Color scoreColor = _theme->colorScoreText;
  _manager->score = 0;
  if (auto* t = TextInChildren(_ui_Manager->scoreText)) {
    t->text = engine().localization().FormatN0(0);
    t->color = scoreColor;
  }
  _manager->bestScore = _playerPrefsManager->GetBestScore();
  _manager->bestLevel = _playerPrefsManager->GetBestLevel();
  ShowBestValue(_ui_Manager->bestScoreText, _manager->bestScore, 2);
  ShowBestValue(_ui_Manager->bestLevelText, _manager->bestLevel, 2);
  for (auto* text : {_ui_Manager->bestScoreText, _ui_Manager->bestLevelText})
    if (auto* t = TextInChildren(text)) t->color = scoreColor;
  _manager->isBestScore = false;
  _manager->isBestLevel = false;
  _manager->Level = 1;
  _ui_Manager->LeveliKontrolEtVeLevelTextiGuncelle();

  if (_touchButtonSR) _touchButtonSR->color = _touchButtonDefaultColor;
}

void Manager_BlockStack::StartNewGame() {
  // An interstitial comes before the new game when the row number is at least 11, more than the
  // required time has passed since the last mark and an ad is ready. The mark is set by Start and
  // by a watched rewarded ad, so a player who has just sat through one is spared a second.
  if (rowNumber >= 11 &&
      Now() - _manager->isRewardedInterstitialAdTime >
          ConstantValues::requiredTimeForRewardedInterstitialAd &&
      _InterstitialAdController && _InterstitialAdController->IsAdReady())
    _InterstitialAdController->ShowAd();

  SetFirstValues();
  // The record begins where the game's first draw will be taken (the new controller's first row).
  record = blockstack::rules::NewRecord(engine().random());
  recording = true;
  _manager->_isLastGameLoaded = false;
  _manager->_isGamePlaying = true;
  _manager->_isGameOver = false;
  _manager->isRewardedInterstitialWatched = false;

  InstantiateBlocksController();
  SetActiveIfPresent(_tutorialPanel, true);
}

// Stops and continues share one list, so their order in the record is the order of play. Outside a
// recorded game they are dropped.
void Manager_BlockStack::RecordMove(const blockstack::rules::Move& move) {
  if (recording) record.entries.push_back(blockstack::rules::Encode(move));
}

void Manager_BlockStack::RecordEvent(const blockstack::rules::Event& event) {
  if (recording) record.entries.push_back(blockstack::rules::Encode(event));
}

void Manager_BlockStack::InstantiateBlocksController() {
  RemoveBlocksController();
  auto& object = scene().Instantiate(_blocksControllerPrefab, {0, 0}, _blocksControllerParent);
  object.name = "BlocksController";
  _blocksController = object.GetBehaviour<BlocksController_BlockStack>();
  engine().log().Info("_blocksController Instantiated..");
}

// The level starts at 1, so the first stacked row makes it 2. Passing the best level raises and
// saves it each time, but the message appears once a game. With a best of 19, reaching 20 shows
// "Best Line" and returns before the "Line" message; at 30 the best rises again and "Line" 30 is
// shown.
void Manager_BlockStack::LevelUp() {
  int& level = _manager->Level;
  ++level;
  engine().log().Info("LevelUp çalıştı.. New Level = " + std::to_string(level));
  SetActiveIfPresent(_tutorialPanel, false);
  _playerPrefsManager->SetLevel(level);

  _gameServices.LevelAchievementGonder(level, GPGSIds::achievement_stack_blocks__lv_25,
                                       GPGSIds::achievement_stack_blocks__lv_50);
  _ui_Manager->LeveliKontrolEtVeLevelTextiGuncelle();

  if (level > _manager->bestLevel) {
    if (auto* t = TextInChildren(_ui_Manager->bestLevelText)) t->color = _theme->colorBestScoreText;
    _manager->bestLevel = level;
    // Slightly larger than the 2 used at the reset, so a new best stands out.
    ShowBestValue(_ui_Manager->bestLevelText, level, 2.1f);
    _playerPrefsManager->SetBestLevel(level);
    if (!_manager->isBestLevel) {
      _manager->isBestLevel = true;
      _ui_Manager->MesajPopupGoster("Best Line");
      return;
    }
  }
  if (level % 10 == 0) _ui_Manager->MesajPopupGoster("Line", level);
}

void Manager_BlockStack::ReklamlariHazirla() {
  // Once the banner has been clicked it is left as it is; SetFirstValues clears the flag.
  if (!_manager->isBannerAdClicked && _BannerViewController) {
    _BannerViewController->HideAd();
    _BannerViewController->ShowAd();
  }
  // Asking loads an ad of the format when none is loaded.
  if (_RewardedInterstitialAdController) _RewardedInterstitialAdController->IsAdReady();
  if (_InterstitialAdController) _InterstitialAdController->IsAdReady();
}

void Manager_BlockStack::ReklamOdulluGecisIzle(int rewardCount) {
  // Kept in a member because the reward arrives later, in ReklamOdulluGecisIzlendi, which takes no
  // count.
  _rewardCount = rewardCount;
  engine().log().Info("Ödül Geçiş Reklamı Gösteriliyor.");
  if (_RewardedInterstitialAdController) _RewardedInterstitialAdController->ShowAd();
}

void Manager_BlockStack::ReklamOdulluGecisIzlendi() {
  engine().log().Info(" Ödüllü Geçis reklamı izlendi ödül kazanıldı. Kazanılan ödül = " +
                      std::to_string(_rewardCount));
  _manager->isRewardedInterstitialWatched = true;
  _manager->isRewardedInterstitialAdTime = Now();
  // The controller may have been removed by then, in which case no continue takes place.
  if (auto* controller = blocksController()) controller->ContinueAfterAd(_rewardCount);
}

// Hides the game-over panel and grants nothing; the continue comes from ReklamOdulluGecisIzlendi
// alone.
void Manager_BlockStack::ReklamOdulluGecisKapatıldı() {
  engine().log().Info(" Ödüllü Geçis reklamı kapatıldı = ");
  SetActiveIfPresent(_ui_Manager->_gameOverPanelXSliderli, false);
}
