#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "framework/GameInfo.h"

class AudioManager;
class PlayerPrefsManager;
class Themes;

namespace shell {
class DailyPanel;
class GameCard;
class StatisticsPanel;
class Toast;
}  // namespace shell

// The main menu: the version label, the display language, the five games, the privacy and terms
// texts, sharing, rating and quitting. Also the app-wide sound, vibration and theme switches.
class Menu : public engine::Behaviour {
 public:
  // The panel that shows the privacy policy or the terms, and its parts.
  engine::GameObject* privacyPanel = nullptr;
  engine::GameObject* privacyPanelTitle = nullptr;
  // The labels of the panel's two tab buttons; their texts also serve as the title.
  engine::GameObject* privacyPanelPrivacyPolicyButton = nullptr;
  engine::GameObject* PrivacyPanelTermConditionsButton = nullptr;
  engine::GameObject* privacyPanelScrollerText = nullptr;
  // The scroll area of the long text (its value 1 is the top).
  engine::GameObject* privacyPanelScrollbar = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  engine::GameObject* appVersiyonu = nullptr;

  // The menu's own parts: the settings row, the game cards and the note at the bottom.
  engine::GameObject* languageButtonLabel = nullptr;
  engine::GameObject* soundButtonIcon = nullptr;
  engine::GameObject* vibrationButtonIcon = nullptr;
  std::vector<shell::GameCard*> gameCards;
  // The games of the app in menu order (scene data, from the game catalogue; it outlives the
  // scene): a card for each, and the game handlers open them.
  const std::vector<GameInfo>* games = nullptr;
  shell::Toast* toast = nullptr;
  // The panels of a game's daily challenge and statistics, opened from its card.
  shell::DailyPanel* dailyPanel = nullptr;
  shell::StatisticsPanel* statisticsPanel = nullptr;
  // The update prompt's panel: while it shows, the back key is its own.
  engine::GameObject* inAppUpdatesPanel = nullptr;
  AudioManager* _audioManager = nullptr;
  Themes* _themes = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;

  // --- button handlers -----------------------------------------------------------------------
  void Settings_LanguageButton();
  void Settings_OrbfallButton();
  void Settings_BlockGameButton();
  void Settings_DiceMergeButton();
  void Settings_SlideBlockButton();
  void Settings_BlockStackButton();
  // Loads a game's scene, replacing the menu: what every game card calls. A game not built yet
  // (or null: not in the list) shows the "Coming soon" note instead.
  void OpenGame(const GameInfo* game);
  // A game card's Daily button and statistics button.
  void OpenDaily(const GameInfo* game);
  void OpenStatistics(const GameInfo* game);
  void Settings_RateGameButton();
  void Settings_PrivacyButton();
  void PrivacyPanel_PrivacyPolicyButton();
  void PrivacyPanel_TermConditionsButton();
  void PrivacyPanel_CloseButton();
  void ExitGameButton();
  void ShareApp();
  void Settings_SoundButton();
  void Settings_VibrationButton();
  void Settings_ThemeButton();

  // --- routines ------------------------------------------------------------------------------
  engine::Routine AskForAdConsentCo();
  engine::Routine SetLocalizationCo();
  engine::Routine ShareAndroidText(std::string _shareSubject, std::string _shareText);

  // Index into the locale list for a device language code ("de", "de-AT", "fr_CA"); -1 for a
  // language the app is not translated into.
  static int LocaleIndexForSystemLanguage(const std::string& code);

 private:
  void ShowPrivacyText(engine::GameObject* tabLabel, const char* entry);
  void MarkSelectedTab(engine::GameObject* tabLabel);
  void RefreshSettingsRow();

  int _shownLocale = -1;
};
