#pragma once

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "framework/GameInfo.h"
#include "framework/SceneRules.h"
#include "scenes/GameHud.h"

class Manager;
class UI_Manager;
class PlayerPrefsManager;
class AudioManager;
class Themes;
class BannerViewController;
class InterstitialAdController;
class RewardedAdController;
class RewardedInterstitialAdController;
class AppOpenAdController;
class GoogleMobileAdsController;
class GoogleMobileAdsConsentController;
class XSlider;

namespace scenes {

// What a game scene tells the shared part of its scene.
struct SharedUiOptions {
  // The save-key prefix of the scene's game.
  std::string gamePrefix = "game_";
  // The session's board size and the bomb-button threshold.
  int boardXMax = 7;
  int boardYMax = 9;
  int nullCellsCountForBombCoinActive = 10;
  // The start levels of the three difficulty buttons.
  int easyLevel = 1, hardLevel = 25, veryHardLevel = 50;
  // The multipliers of the slider cells, left to right.
  std::vector<int> sliderValues{2, 3, 4, 5, 4, 3, 2};
  // The scene's background sprite, painted by the theme (may be null; see BuildGameBackground).
  engine::GameObject* background = nullptr;
  // What the session and panels do differently in this scene (Manager.rules). Its flags are
  // scene data; its hooks are usually filled when the scene wires its game manager. Without
  // bombs the HUD hides both bomb buttons, without a tutorial the settings panel hides its
  // tutorial button.
  SceneRules rules;
  // The round tool buttons of the bottom band and the bomb button's focus ring.
  HudTools tools;
  // The game's name ("Strings" entry, as on its menu card): the title of the settings panel when
  // the game opens it (on entry, after the tutorial); the menu button opens it as "Settings".
  // Empty: always "Settings".
  std::string titleEntry;
  // Every game of the app (the game catalogue's list, which outlives the scene): the settings
  // panel's "More games" row offers the other built ones. Null: no such row.
  const std::vector<GameInfo>* games = nullptr;

  // The prefix, the title and the list of games from the scene's catalogue entry.
  void For(const GameEntry& entry) {
    gamePrefix = entry.game.prefix;
    titleEntry = entry.game.titleEntry;
    games = &entry.games;
  }
};

// The shared components of a game scene, as BuildSharedUi made them.
struct SharedUi {
  Manager* manager = nullptr;
  UI_Manager* ui = nullptr;
  PlayerPrefsManager* prefs = nullptr;
  AudioManager* audio = nullptr;
  Themes* themes = nullptr;
  BannerViewController* banner = nullptr;
  InterstitialAdController* interstitial = nullptr;
  RewardedAdController* rewarded = nullptr;
  RewardedInterstitialAdController* rewardedInterstitial = nullptr;
  AppOpenAdController* appOpen = nullptr;
  GoogleMobileAdsController* adsStartup = nullptr;
  GoogleMobileAdsConsentController* consent = nullptr;
  XSlider* levelUpSlider = nullptr;
  XSlider* gameOverSlider = nullptr;
  HudParts hud;
};

// The shared components a template hands to the objects it builds, once per scene, so that an
// object made during play need not look them up in the scene.
struct ScenePeers {
  Manager* manager = nullptr;
  UI_Manager* ui = nullptr;
  PlayerPrefsManager* prefs = nullptr;
  AudioManager* audio = nullptr;
  Themes* themes = nullptr;
};
inline ScenePeers PeersOf(const SharedUi& shared) {
  return {shared.manager, shared.ui, shared.prefs, shared.audio, shared.themes};
}

// Builds everything the five game scenes share: Manager, PlayerPrefsManager, AudioManager,
// Themes, UI_Manager, the heads-up display, every panel and pop-up template, the advertising
// components and the ads start-up, with the shared buttons and advertising events wired.
//
// The scene still wires what belongs to its game: Manager's four lifecycle events, the bomb
// button (hud.bombBtn), the settings panel's tutorialButton, the earned-reward events of
// `rewarded` and `rewardedInterstitial`, UI_Manager's ConnectToGoogleServicesEvent,
// LeaderBoardGosterEvent and LevelUpPanelEvent (all through WireGame, scenes/GameWiring.h), and
// the hooks of Manager.rules.
//
// Object names for scripts and tests (press NAME): HUD menuBtn, bombBtn, bombAdBtn; settings panel
// settingsPanel with continueGameButton, Settings_NewGameButton, tutorialButton,
// Settings_SoundButton, Settings_VibrationButton, Settings_ThemeButton, Settings_RateGameButton,
// Settings_RankButton, GDPRPanelShowAlert, Settings_<the menu card's name> for each other game
// ("More games": Settings_OrbfallButton, Settings_BlockGameButton, ...), Settings_GamesMenuButton,
// Settings_ExitGameButton, BackMenuButton, Settings_CloseButton; chooseDifficultyPanel with
// ChooseDifficultyButton_<easy|hard|veryHard level>, Settings_RushModeButton (the rush choice),
// ChooseDifficulty_CloseButton; levelUpPanel with levelUpContinueButton and rewardedAdButton;
// gameOverPanel with gameOverPanelAdContButton, Settings_NewGameButton, GameOverPanel_CloseButton;
// _gameOverPanelXSliderli with rewardedAdButton, _gameOverPanelXSliderli_NewGameButton,
// GameOverPanelXSliderli_CloseButton; ratePanel with RatePanel_IWantRateButton,
// RatePanel_LaterRemindButton, RatePanel_IDontWantButtonButton, RatePanel_CloseButton; GDPRPanel
// with GDPRContiuneButtonPressed; cantAccessToRankPanel with CantAccessToRankPanel_ContinueButton.
SharedUi BuildSharedUi(engine::Scene& scene, const SharedUiOptions& options);

// The start of every game scene: the main camera and the full-screen background sprite the
// theme paints, behind everything else. Pass it as SharedUiOptions.background.
engine::GameObject& BuildGameBackground(engine::Scene& scene);

// The points pop-up with its combo badge (ComboAndPointPopupBGPrefab) for the games that use
// one, in the given colour; tagged "PuanText", it goes after a second.
engine::Template ComboAndPointPopupTemplate(engine::Color color);

}  // namespace scenes
