#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "framework/GameInfo.h"

class Manager;
class AudioManager;
class Themes;
class PlayerPrefsManager;
class RewardedInterstitialAdController;
class GoogleMobileAdsConsentController;
class BannerViewController;

// The shared user interface of a game scene: the heads-up display, the panels (settings,
// difficulty, level-up, both game-over panels, rate prompt, privacy, ranking not reachable), the
// pop-ups, and the flows between them. Its button handlers are bound to the buttons in the scene
// data; the games call its display operations.
class UI_Manager : public engine::Behaviour {
 public:
  // A picture as the scene data gives it: a procedural sprite and its tint.
  struct Picture {
    std::string sprite;
    engine::Color color;
  };

  // --- events, wired by the scene data to the game manager ----------------------------------
  engine::Event ConnectToGoogleServicesEvent;
  engine::Event LeaderBoardGosterEvent;
  // Raised after the level-up panel closes (Slide Puzzle continues its move there); may be empty.
  engine::Event LevelUpPanelEvent;

  Manager* _manager = nullptr;
  AudioManager* _audioManager = nullptr;
  Themes* _theme = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  RewardedInterstitialAdController* _RewardedInterstitialAdController = nullptr;
  GoogleMobileAdsConsentController* _consentController = nullptr;

  // --- heads-up display (scene data) --------------------------------------------------------
  engine::GameObject* menuBtn = nullptr;
  // Carries a text child with the coin count and the animation trigger "ZoomOut3Times".
  engine::GameObject* bombBtn = nullptr;
  // Offers bombs for watching a rewarded ad; sits where the bomb button is.
  engine::GameObject* bombAdBtn = nullptr;
  engine::GameObject* bombBtnFocus = nullptr;
  engine::GameObject* scoreText = nullptr;
  engine::GameObject* bestScoreText = nullptr;
  engine::GameObject* levelText = nullptr;
  engine::GameObject* bestLevelText = nullptr;
  engine::GameObject* levelImage = nullptr;
  Picture level_1, level_25, level_50;
  // Canvas pixels per unit of the font sizes the game code sets on the HUD texts.
  float fontSizeUnit = 24.0f;
  // The level the badge shows; a higher one pulses the badge ("LevelUp"), so that no level-up
  // passes unseen. 0 until the badge first shows a level.
  int _shownLevel = 0;

  // --- game-over panel with the reward slider (Block Stack) ---------------------------------
  engine::GameObject* _gameOverPanelXSliderli = nullptr;
  engine::GameObject* _gameOverPanelXSliderli_Msg_Text_Ad = nullptr;
  engine::GameObject* gameOverPanelXSliderli_Msg_Text_GameOver = nullptr;
  engine::GameObject* _gameOverPanelXSliderli_NewGameButton = nullptr;
  engine::GameObject* _gameOverPanelXSliderliRewardedAdFoundGroup = nullptr;
  engine::GameObject* _rewardImage = nullptr;

  // --- level-up panel -----------------------------------------------------------------------
  engine::GameObject* levelUpPanel = nullptr;
  engine::GameObject* _levelUpPanel_Title = nullptr;
  engine::GameObject* _levelUpPanel_Text_Easy = nullptr;
  engine::GameObject* _levelUpPanel_Text_Hard = nullptr;
  engine::GameObject* _levelUpPanel_Text_VeryHard = nullptr;
  engine::GameObject* levelUpContinueButton = nullptr;
  engine::GameObject* levelUpRewardedAdFoundGroup = nullptr;
  engine::Template levelUpEffectPrefab;

  // --- game-over panel of the other four games ----------------------------------------------
  engine::GameObject* gameOverPanel = nullptr;
  engine::GameObject* gameOverPanelAdContButton = nullptr;
  engine::GameObject* gameOverPanel_Msg_Text_Ad = nullptr;
  engine::GameObject* gameOverPanel_Msg_Text_GameOver = nullptr;

  // --- settings panel -----------------------------------------------------------------------
  engine::GameObject* settingsPanel = nullptr;
  engine::GameObject* continueGameButton = nullptr;
  engine::GameObject* tutorialButton = nullptr;
  engine::GameObject* menuSoundImage = nullptr;
  engine::GameObject* menuVibrationImage = nullptr;
  std::string menuSoundOnSprite, menuSoundOffSprite, menuVibrateOnSprite, menuVibrateOffSprite;
  // The reduce-motion row's check mark, shown while motion is reduced.
  engine::GameObject* reduceMotionCheck = nullptr;
  engine::GameObject* appVersiyonu = nullptr;

  // --- difficulty panel ---------------------------------------------------------------------
  engine::GameObject* chooseDifficultyPanel = nullptr;
  engine::GameObject* _chooseDifficultyPanel_HardButton = nullptr;
  engine::GameObject* _chooseDifficultyPanel_VeryHardButton = nullptr;
  engine::GameObject* _chooseDifficultyPanel_RushButton = nullptr;
  engine::GameObject* _Lv25UnlockTextParent = nullptr;
  engine::GameObject* _Lv50UnlockTextParent = nullptr;
  engine::GameObject* _Lv50UnlockTextRushParent = nullptr;

  engine::GameObject* ratePanel = nullptr;
  engine::GameObject* GDPRPanel = nullptr;
  engine::GameObject* cantAccessToRankPanel = nullptr;

  // The games of the app in menu order (scene data, from the game catalogue; it outlives the
  // scene): the settings panel offers the others and its game handlers open them. Null in a
  // scene built without the catalogue.
  const std::vector<GameInfo>* games = nullptr;

  // --- templates ----------------------------------------------------------------------------
  engine::Template mesajPopupPrefab;
  engine::Template comboPopupPrefab;
  engine::Template gift_BombPrefab;

  void Awake() override;
  void Start() override;

  // --- display operations -------------------------------------------------------------------
  // Message pop-up with the localized entry of the table "UI Text".
  void MesajPopupGoster(const std::string& entryReferenceString);
  // The localized entry, " - " and the number.
  void MesajPopupGoster(const std::string& entryReferenceString, int _intValue);
  // Without an entry: a points pop-up, " + " and the number.
  void MesajPopupGoster(std::nullptr_t, int _intValue);
  void ShowCombo(int __comboCount);
  // The level picture and the level text from Manager.Level.
  void LeveliKontrolEtVeLevelTextiGuncelle();
  void LevelUpPanelGoster(bool isOdulluGroupActive);
  void LevelUpPanelClose(int xIndicatorValue);
  void GameOverPanelXSliderliGoster(bool _isSliderActive);
  void GameOverPanelXSliderli_RewardedAdButtonClicked(int xValue);
  void GameOverPanelXSliderli_CloseButton();
  // Shows the rate prompt when it is due; true when it did.
  bool CheckforRateTheGame();
  // The settings panel's sound and vibration images after AudioManager's two switches.
  void RefreshSoundAndVibrationSprites();

  // --- button handlers ----------------------------------------------------------------------
  void SettingsButton();
  void Settings_CloseButton();
  void Settings_ContinueGameButton();
  void Settings_NewGameButton();
  void Settings_RushModeButton();
  void ChooseDifficultyButton(int level);
  void ChooseDifficulty_CloseButton();
  void Settings_SoundButton();
  void Settings_VibrationButton();
  // Reduce motion on or off (app-wide).
  void Settings_MotionButton();
  void Settings_ThemeButton();
  void Settings_RateGameButton();
  void Settings_RankButton();
  void Settings_GamesMenuButton();
  void BackMenuButton();
  void Settings_BlockGameButton();
  void Settings_OrbfallButton();
  void Settings_DiceMergeButton();
  // Loads a game's scene, replacing this one: what every game button of the panel calls. A game
  // not in the list (null) or not built stays unopened, with a log line.
  void OpenGame(const GameInfo* game);
  void Settings_ExitGameButton();
  void AdButtonClicked();
  void GameOverPanel_CloseButton();
  void GameOverPanel_AdContButton();
  void RatePanel_CloseButton();
  void RatePanel_IDontWantButtonButton();
  void RatePanel_LaterRemindButton();
  void RatePanel_IWantRateButton();
  void GDPRPanelShowAlert();
  void GDPRContiuneButtonPressed();
  void CantAccessToRankPanel_ContinueButton();

 private:
  void ShowMesaj(const std::string& log, const std::string& text);
  void RemovePopUps();
  void ResumePlay();
  void HideBanner();
  void LoadSceneByName(const std::string& name);
};
