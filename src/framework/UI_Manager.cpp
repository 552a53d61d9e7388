/*
 * Runs the panels, pop-ups and buttons that the games share, leaving game-specific decisions to
 * Manager and its rules. Opening the settings stops the clock and clears _isGamePlaying; the
 * level-up and slider game-over panels clear only the flag. The closing handlers then choose
 * between resuming, continuing a loaded game, starting anew and leaving a finished board as it is.
 * Awake has to run before the handlers, since it finds the components they use, and the scene must
 * hold a Manager.
 */
#include "framework/UI_Manager.h"

#include <algorithm>

#include <string>

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/ConstantValues.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/UiParts.h"
#include "framework/ads/BannerViewController.h"
#include "framework/ads/GoogleMobileAdsConsentController.h"
#include "framework/ads/RewardedInterstitialAdController.h"
#include "framework/popups/ComboPrefab.h"
#include "framework/popups/MesajPopup.h"

namespace {
constexpr const char* kUiText = "UI Text";
constexpr const char* kPopUpTag = "PopUp";
constexpr const char* kBurstEffectTag = "BurstEffect";
// Best levels at which the harder starts unlock.
constexpr int kHardLevel = 25;
constexpr int kVeryHardLevel = 50;
}  // namespace

void UI_Manager::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _audioManager = scene().FindObjectOfType<AudioManager>();
  _theme = scene().FindObjectOfType<Themes>();
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
  _RewardedInterstitialAdController = scene().FindObjectOfType<RewardedInterstitialAdController>();
  _consentController = scene().FindObjectOfType<GoogleMobileAdsConsentController>();
}

void UI_Manager::Start() {
  if (auto* t = TextInChildren(appVersiyonu)) t->text = "v" + engine().app().Version();
}

void UI_Manager::HideBanner() {
  // The banner component is looked up each time: it may come and go with the scene's ads.
  if (auto* banner = scene().FindObjectOfType<BannerViewController>()) banner->HideAd();
}

// The counterpart of SettingsButton, which stops both: the flag and the clock have to come back
// together.
void UI_Manager::ResumePlay() {
  _manager->_isGamePlaying = true;
  engine().clock().SetRate(1);
}

// --- pop-ups ------------------------------------------------------------------------------

void UI_Manager::RemovePopUps() {
  for (auto* popUp : scene().FindGameObjectsWithTag(kPopUpTag)) scene().Destroy(popUp);
}

// All MesajPopupGoster overloads end here. The sound and vibration call follows even when no
// pop-up prefab is set.
void UI_Manager::ShowMesaj(const std::string& log, const std::string& text) {
  // One pop-up at a time: a new message replaces the one on screen.
  RemovePopUps();
  engine().log().Info(log);
  if (mesajPopupPrefab) {
    auto& popUp = scene().Instantiate(mesajPopupPrefab, {0, 0});
    if (auto* mesaj = popUp.GetBehaviourInChildren<MesajPopup>())
      if (auto* t = TextInChildren(mesaj->mesajText)) t->text = text;
  }
  if (_audioManager) _audioManager->PlayAndVibrate("mesajPoped", true, true, true, false);
}

void UI_Manager::MesajPopupGoster(const std::string& entryReferenceString) {
  ShowMesaj(" Popup gösterilen mesaj = " + entryReferenceString,
            engine().localization().Get(kUiText, entryReferenceString));
}

void UI_Manager::MesajPopupGoster(const std::string& entryReferenceString, int _intValue) {
  ShowMesaj("Popup gösterilen mesaj = " + entryReferenceString,
            engine().localization().Get(kUiText, entryReferenceString) + " - " +
                std::to_string(_intValue));
}

// Shows the number alone, 5 as " + 5", with no text looked up.
void UI_Manager::MesajPopupGoster(std::nullptr_t, int _intValue) {
  ShowMesaj("Popup gösterilen mesaj = ", " + " + std::to_string(_intValue));
}

void UI_Manager::ShowCombo(int __comboCount) {
  // A combo gives way to any pop-up already on screen, where ShowMesaj would replace it.
  if (scene().FindWithTag(kPopUpTag) || !comboPopupPrefab) return;
  auto& popUp = scene().Instantiate(comboPopupPrefab, {0, 0});
  if (auto* combo = popUp.GetBehaviourInChildren<ComboPrefab>()) {
    combo->__comboCount = __comboCount;
    combo->RefreshComboText();
  }
}

// --- heads-up display ---------------------------------------------------------------------

void UI_Manager::LeveliKontrolEtVeLevelTextiGuncelle() {
  int level = _manager->Level;
  // Each limit belongs to the harder side: level 24 still takes level_1, 25 takes level_25 and 50
  // takes level_50.
  const Picture& picture = level < kHardLevel       ? level_1
                           : level < kVeryHardLevel ? level_25
                                                    : level_50;
  if (levelImage) {
    levelImage->Sprite().sprite = picture.sprite;
    levelImage->Sprite().color = picture.color;
    // Only a rise from a level shown before is animated; with _shownLevel at 0 the badge just
    // changes.
    if (_shownLevel > 0 && level > _shownLevel) levelImage->Anim().SetTrigger("LevelUp");
  }
  // Kept after a fall too: a new game at level 1 after level 30 is not animated, but its step to 2
  // is.
  _shownLevel = level;
  // Before the first game the level is not set yet: the badge shows the level a game starts at.
  if (auto* t = TextInChildren(levelText))
    t->text = engine().localization().FormatN0(std::max(level, 1));
}

void UI_Manager::RefreshSoundAndVibrationSprites() {
  if (menuVibrationImage)
    menuVibrationImage->Sprite().sprite =
        _audioManager->isVibrationOn ? menuVibrateOnSprite : menuVibrateOffSprite;
  if (menuSoundImage)
    menuSoundImage->Sprite().sprite =
        _audioManager->isSoundOn ? menuSoundOnSprite : menuSoundOffSprite;
  if (reduceMotionCheck && _playerPrefsManager)
    reduceMotionCheck->SetActive(_playerPrefsManager->GetReduceMotion() == 1);
}

// --- level-up panel -----------------------------------------------------------------------

void UI_Manager::LevelUpPanelGoster(bool isOdulluGroupActive) {
  _manager->_isGamePlaying = false;
  // Cleared first because LevelUpPanelClose writes it only for a nonzero value.
  _manager->XSliderValue = 0;
  if (levelUpEffectPrefab) scene().Instantiate(levelUpEffectPrefab, {0, 0});
  // The banner may show again after a tap on it.
  _manager->isBannerAdClicked = false;

  SetActiveIfPresent(levelUpPanel, true);
  // All three are hidden before one is shown, so the text of an earlier level-up does not stay
  // beside the new one.
  SetActiveIfPresent(_levelUpPanel_Text_Easy, false);
  SetActiveIfPresent(_levelUpPanel_Text_Hard, false);
  SetActiveIfPresent(_levelUpPanel_Text_VeryHard, false);
  int level = _manager->Level;
  SetActiveIfPresent(level < kHardLevel       ? _levelUpPanel_Text_Easy
                     : level < kVeryHardLevel ? _levelUpPanel_Text_Hard
                                              : _levelUpPanel_Text_VeryHard,
                     true);
  auto& loc = engine().localization();
  if (auto* t = TextInChildren(_levelUpPanel_Title))
    t->text = loc.Get(kUiText, "Level") + " - " + loc.FormatN0(level);

  bool adReady =
      _RewardedInterstitialAdController && _RewardedInterstitialAdController->IsAdReady();
  // The rewarded offer and the plain continue button exclude each other, so without a ready ad the
  // panel still has a way out.
  if (isOdulluGroupActive && adReady) {
    engine().log().Info("Ödül Geçiş Reklamı Hazır");
    SetActiveIfPresent(levelUpRewardedAdFoundGroup, true);
    SetActiveIfPresent(levelUpContinueButton, false);
  } else {
    engine().log().Info("Ödül Geçiş Reklamı Hazır değil..");
    SetActiveIfPresent(levelUpRewardedAdFoundGroup, false);
    SetActiveIfPresent(levelUpContinueButton, true);
  }
}

// Closes the level-up panel and resumes play before either Reklam method is called. A value of 0
// takes the plain path; any other value is stored in XSliderValue and passed to
// ReklamOdulluGecisIzle. Listeners of LevelUpPanelEvent are called last.
void UI_Manager::LevelUpPanelClose(int xIndicatorValue) {
  SetActiveIfPresent(levelUpPanel, false);
  for (auto* effect : scene().FindGameObjectsWithTag(kBurstEffectTag)) scene().Destroy(effect);
  ResumePlay();
  if (xIndicatorValue != 0) {
    _manager->XSliderValue = xIndicatorValue;
    _manager->ReklamOdulluGecisIzle(xIndicatorValue);
  } else {
    _manager->ReklamGecisIzle();
  }
  LevelUpPanelEvent.Invoke();
}

// --- game-over panels ---------------------------------------------------------------------

void UI_Manager::GameOverPanelXSliderliGoster(bool _isSliderActive) {
  _manager->_isGamePlaying = false;
  HideBanner();
  SetActiveIfPresent(_gameOverPanelXSliderli, true);
  _manager->KeepFinishedRecord();
  _manager->GameEnded();
  // Readiness is asked first: asking also loads an ad when none is loaded.
  bool adReady =
      _RewardedInterstitialAdController && _RewardedInterstitialAdController->IsAdReady();
  // One flag drives all four parts below, so the offer and the new-game button never show
  // together.
  bool offer = adReady && _isSliderActive;
  SetActiveIfPresent(_gameOverPanelXSliderli_Msg_Text_Ad, offer);
  SetActiveIfPresent(gameOverPanelXSliderli_Msg_Text_GameOver, !offer);
  SetActiveIfPresent(_gameOverPanelXSliderliRewardedAdFoundGroup, offer);
  SetActiveIfPresent(_gameOverPanelXSliderli_NewGameButton, !offer);
  if (offer && _rewardImage && _manager->rules.rewardPicture) {
    std::string sprite;
    engine::Color color;
    // The hook may return false; the reward image then keeps its present picture.
    if (_manager->rules.rewardPicture(sprite, color)) {
      _rewardImage->Sprite().sprite = sprite;
      _rewardImage->Sprite().color = color;
    }
  }
  _audioManager->PlayAndVibrate("gameFailed00", true, true, true, true);
}

// The value goes to the game's continueAfterSlider hook; a game without one only has its panel
// closed.
void UI_Manager::GameOverPanelXSliderli_RewardedAdButtonClicked(int xValue) {
  engine().log().Info("GameOverPanelXSliderli RewardedAdButton Clicked.. Value = " +
                      std::to_string(xValue));
  SetActiveIfPresent(_gameOverPanelXSliderli, false);
  if (_manager->rules.continueAfterSlider) _manager->rules.continueAfterSlider(xValue);
}

void UI_Manager::GameOverPanelXSliderli_CloseButton() {
  // Only the panel goes; nothing is resumed or restarted here.
  SetActiveIfPresent(_gameOverPanelXSliderli, false);
}

void UI_Manager::GameOverPanel_AdContButton() {
  _manager->ReklamOdulluIzle(0);
}

void UI_Manager::GameOverPanel_CloseButton() {
  _manager->ReklamGecisIzle();
  SetActiveIfPresent(gameOverPanel, false);
}

void UI_Manager::AdButtonClicked() {
  engine().log().Info("AdButton Clicked");
  SetActiveIfPresent(bombAdBtn, false);
  SetActiveIfPresent(bombBtn, _manager->rules.hasBombs);
  if (bombBtn) bombBtn->Btn().interactable = false;
  _manager->ReklamOdulluIzle(1);
}

// --- settings panel -----------------------------------------------------------------------

void UI_Manager::SettingsButton() {
  HideBanner();
  engine().clock().SetRate(0);
  _manager->_isGamePlaying = false;
  SetActiveIfPresent(settingsPanel, true);
  // The saved normal game can be resumed from inside the tutorial or a rush game.
  if ((_manager->_isTutorialActive || _manager->_isRushModeActive) &&
      _playerPrefsManager->GetIsGameContinue() == 1) {
    engine().log().Info("Devam eden oyun bulundu");
    SetActiveIfPresent(continueGameButton, true);
  }
}

void UI_Manager::Settings_CloseButton() {
  // With a loaded game, closing the settings means continuing that game. The method called hides
  // the panel itself, and the banner step at the end is skipped.
  if (_manager->_isLastGameLoaded && !_manager->_isTutorialActive) {
    Settings_ContinueGameButton();
    return;
  }
  SetActiveIfPresent(settingsPanel, false);
  if (_manager->_isGameOver) {
    // Some games start again at once; elsewhere the finished board stays, the clock stopped.
    if (_manager->rules.restartWhenSettingsCloseAfterGameOver) _manager->StartNewGame();
  } else {
    ResumePlay();
  }
  // SettingsButton hid the banner, so games whose rules ask for it get it back here.
  if (_manager->rules.bannerAfterSettingsClose) _manager->ReklamBannerGoster();
}

void UI_Manager::Settings_ContinueGameButton() {
  engine().log().Info("Settings_ContinueGameButton Pressed.");
  SetActiveIfPresent(settingsPanel, false);
  SetActiveIfPresent(continueGameButton, false);
  // Leaving a tutorial or rush game: the flags are cleared first, so that SetFirstValues and
  // LoadLastGame run as for a normal game. Otherwise the present game simply goes on with
  // ContinueLastGame.
  if (_manager->_isTutorialActive || _manager->_isRushModeActive) {
    _manager->_isTutorialActive = false;
    _manager->_isRushModeActive = false;
    _manager->SetFirstValues();
    _manager->LoadLastGame();
  }
  _manager->ContinueLastGame();
}

// Decides how a new game begins once the settings are closed. Games whose rules start at once go
// straight to StartNewGame, a fixed start level skips the choice of difficulty, a lost rush game
// starts another, and everything else opens the difficulty panel.
void UI_Manager::Settings_NewGameButton() {
  engine().log().Info("Settings_NewGameButton Pressed.");
  SetActiveIfPresent(settingsPanel, false);
  // A start of a fixed level (a daily challenge) has no difficulty to choose.
  _manager->PrepareNewGame();
  if (_manager->_start.level > 0 && !_manager->rules.newGameStartsAtOnce) {
    SetActiveIfPresent(gameOverPanel, false);
    // This calls PrepareNewGame a second time, so that method has to bear being repeated.
    ChooseDifficultyButton(_manager->_start.level);
    return;
  }
  if (_manager->rules.newGameStartsAtOnce) {
    // Whichever game-over panel is up goes with the finished game.
    SetActiveIfPresent(_gameOverPanelXSliderli, false);
    SetActiveIfPresent(gameOverPanel, false);
    _manager->StartNewGame();
    return;
  }
  // Rush restarts only when the game-over panel was up; a new game asked for during a rush game
  // goes on to the difficulty panel.
  if (gameOverPanel && gameOverPanel->activeSelf()) {
    gameOverPanel->SetActive(false);
    // A lost rush game starts another rush game at once.
    if (_manager->_isRushModeActive) {
      Settings_RushModeButton();
      return;
    }
  }
  SetActiveIfPresent(chooseDifficultyPanel, true);
  int bestLevel = _playerPrefsManager->GetBestLevel();
  // The buttons start locked in the scene data; they are only ever unlocked here.
  if (bestLevel >= kHardLevel) {
    if (_chooseDifficultyPanel_HardButton)
      _chooseDifficultyPanel_HardButton->Btn().interactable = true;
    SetActiveIfPresent(_Lv25UnlockTextParent, false);
  }
  // Tested separately from the first limit, so a best level of 60 passes both blocks, while 30
  // unlocks only the hard start.
  if (bestLevel >= kVeryHardLevel) {
    if (_chooseDifficultyPanel_VeryHardButton)
      _chooseDifficultyPanel_VeryHardButton->Btn().interactable = true;
    if (_chooseDifficultyPanel_RushButton)
      _chooseDifficultyPanel_RushButton->Btn().interactable = true;
    SetActiveIfPresent(_Lv50UnlockTextParent, false);
    SetActiveIfPresent(_Lv50UnlockTextRushParent, false);
  }
}

// Starts a rush game from level 1 with no score. This method itself writes no preference, so it
// leaves the continue mark of a saved normal game, which SettingsButton checks to offer that game
// again. The flag is set before SetFirstValues and StartNewGame, so both already see rush mode.
void UI_Manager::Settings_RushModeButton() {
  engine().log().Info("Settings_RushModeButton Pressed.");
  SetActiveIfPresent(settingsPanel, false);
  _manager->score = 0;
  _manager->Level = 1;
  _manager->_isRushModeActive = true;
  _manager->SetFirstValues();
  _manager->StartNewGame();
}

// Starts a normal game at the given level, from the difficulty panel or from a start with a fixed
// level. Level and score are set both in Manager and in the preferences, and the continue mark is
// cleared, because the saved game is given up. All of this comes before SetFirstValues and
// StartNewGame, so they run with the new values in place.
void UI_Manager::ChooseDifficultyButton(int level) {
  SetActiveIfPresent(chooseDifficultyPanel, false);
  _manager->PrepareNewGame();
  _manager->_isRushModeActive = false;
  _playerPrefsManager->SetIsGameContinue(0);
  _manager->Level = level;
  _playerPrefsManager->SetLevel(level);
  _manager->score = 0;
  _playerPrefsManager->SetScore(0);
  _manager->SetFirstValues();
  _manager->StartNewGame();
}

void UI_Manager::ChooseDifficulty_CloseButton() {
  SetActiveIfPresent(chooseDifficultyPanel, false);
  // Backing out has three ends: a loaded game is continued, a finished one stays as it is, and a
  // running one resumes.
  if (_manager->_isLastGameLoaded) {
    Settings_ContinueGameButton();
    return;
  }
  if (_manager->_isGameOver) return;
  ResumePlay();
}

void UI_Manager::Settings_SoundButton() {
  // The flag flips before the click is played, so PlayAndVibrate already meets the new setting.
  _audioManager->isSoundOn = !_audioManager->isSoundOn;
  _playerPrefsManager->SetSound(_audioManager->isSoundOn ? 1 : 0);
  RefreshSoundAndVibrationSprites();
  _audioManager->PlayAndVibrate("menuButton", true, false, true, false);
}

void UI_Manager::Settings_VibrationButton() {
  _audioManager->isVibrationOn = !_audioManager->isVibrationOn;
  _playerPrefsManager->SetVibration(_audioManager->isVibrationOn ? 1 : 0);
  RefreshSoundAndVibrationSprites();
  _audioManager->PlayAndVibrate("menuButton", true, false, true, false);
}

void UI_Manager::Settings_MotionButton() {
  // The preference is the only state here: 1 turns to 0, and any other value turns to 1.
  _playerPrefsManager->SetReduceMotion(_playerPrefsManager->GetReduceMotion() == 1 ? 0 : 1);
  RefreshSoundAndVibrationSprites();
  _audioManager->PlayAndVibrate("menuButton", true, false, true, false);
}

void UI_Manager::Settings_ThemeButton() {
  engine().log().Info("Settings_ThemeButton Pressed.");
  _audioManager->PlayAndVibrate("menuButton", true, false, true, false);
  _theme->SetNextTheme();
}

void UI_Manager::Settings_RateGameButton() {
  engine().app().OpenLink(ConstantValues::RateURLAndroid);
}

void UI_Manager::Settings_RankButton() {
  LeaderBoardGosterEvent.Invoke();
}

void UI_Manager::LoadSceneByName(const std::string& name) {
  engine().LoadScene(name);
}

void UI_Manager::Settings_GamesMenuButton() {
  LoadSceneByName("Menu");
}

void UI_Manager::BackMenuButton() {
  LoadSceneByName("Menu");
}

void UI_Manager::Settings_BlockGameButton() {
  // The game is looked up by scene name in the games list; OpenGame deals with a null result.
  OpenGame(FindGameOfScene(games, "BlockGame"));
}

void UI_Manager::Settings_OrbfallButton() {
  OpenGame(FindGameOfScene(games, "OrbfallGame"));
}

void UI_Manager::Settings_DiceMergeButton() {
  OpenGame(FindGameOfScene(games, "DiceMerge"));
}

void UI_Manager::OpenGame(const GameInfo* game) {
  // An unknown game and one that is not built end the same way, with a log line and the current
  // scene still loaded.
  if (!game || !game->Built()) {
    engine().log().Info("UI_Manager: that game is not in this build");
    return;
  }
  LoadSceneByName(game->scene);
}

void UI_Manager::Settings_ExitGameButton() {
  engine().log().Info("Settings_ExitGameButton Pressed.");
  engine().app().Quit();
}

// --- rate prompt --------------------------------------------------------------------------

bool UI_Manager::CheckforRateTheGame() {
  // The prompt shows while the count is above ratePanelIcinGerekenCount and not above
  // rateMaxCount. Each showing adds one, so the prompts run out by themselves even if the player
  // never answers.
  int rateCount = _playerPrefsManager->GetrateCount();
  if (rateCount <= ConstantValues::ratePanelIcinGerekenCount ||
      rateCount > ConstantValues::rateMaxCount)
    return false;
  SetActiveIfPresent(ratePanel, true);
  _playerPrefsManager->SetrateCount(rateCount + 1);
  return true;
}

void UI_Manager::RatePanel_IWantRateButton() {
  // The reward is paid once: the first tap sets the saved rateOdul to 1, and later taps skip the
  // block.
  if (_playerPrefsManager->GetrateOdul() == 0) {
    if (_manager->onPanelBombCoins) _manager->onPanelBombCoins(ConstantValues::rateReward_BombCoin);
    _manager->BombCoinEarned(ConstantValues::rateReward_BombCoin);
    _playerPrefsManager->SetrateOdul(1);
  }
  SetActiveIfPresent(ratePanel, false);
  _playerPrefsManager->SetrateCount(ConstantValues::rateMaxCount + 1);  // never ask again
  Settings_RateGameButton();
}

void UI_Manager::RatePanel_IDontWantButtonButton() {
  // One past the maximum fails the upper check in CheckforRateTheGame, so the prompt does not
  // return.
  _playerPrefsManager->SetrateCount(ConstantValues::rateMaxCount + 1);
  SetActiveIfPresent(ratePanel, false);
}

// Leaves the count alone, so the prompt can return until the maximum is passed.
void UI_Manager::RatePanel_LaterRemindButton() {
  SetActiveIfPresent(ratePanel, false);
}

void UI_Manager::RatePanel_CloseButton() {
  SetActiveIfPresent(ratePanel, false);
}

// --- privacy and ranking ------------------------------------------------------------------

void UI_Manager::GDPRPanelShowAlert() {
  SetActiveIfPresent(GDPRPanel, true);
}

void UI_Manager::GDPRContiuneButtonPressed() {
  // Closed first, so the panel goes even in a scene without a consent controller.
  SetActiveIfPresent(GDPRPanel, false);
  if (!_consentController) return;
  engine::Log& log = engine().log();
  // The form may close after this scene is gone; the log outlives it.
  _consentController->ShowPrivacyOptionsForm([&log](std::optional<std::string> error) {
    if (error)
      log.Info("Failed to show consent privacy form with error: " + *error);
    else
      log.Info("Privacy form opened successfully.");
  });
}

void UI_Manager::CantAccessToRankPanel_ContinueButton() {
  ConnectToGoogleServicesEvent.Invoke();
  SetActiveIfPresent(cantAccessToRankPanel, false);
}
