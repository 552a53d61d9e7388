/*
 * Handles the main menu: language choice at start, the ad-consent question, opening games and
 * panels, and the app-wide switches. Awake looks up the managers the rest relies on; Start then
 * launches two routines, timed by frames so that the language is settled before consent is asked.
 * OpenDaily and OpenStatistics apply OpenGame's test for a playable game and fall back to its
 * notice. The sound, vibration and language buttons store their new value and call
 * RefreshSettingsRow, which redraws the row; Update does the same when the locale changed
 * elsewhere.
 */
#include "shell/Menu.h"

#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/ConstantValues.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/SaveKeys.h"
#include "framework/Themes.h"
#include "services/Ads.h"
#include "services/ShareService.h"
#include "shell/DailyPanel.h"
#include "shell/MenuWidgets.h"
#include "shell/StatisticsPanel.h"

namespace {
constexpr const char* kStrings = "Strings";
}  // namespace

void Menu::Awake() {
  // PlayerPrefsManager must be in the scene, because the language and switch code uses it
  // untested; the audio manager and themes may be missing, and their users check for null.
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
  _audioManager = scene().FindObjectOfType<AudioManager>();
  _themes = scene().FindObjectOfType<Themes>();
}

void Menu::Start() {
  if (appVersiyonu) appVersiyonu->Text().text = "v" + engine().app().Version();
  StartCoroutine(SetLocalizationCo());
  StartCoroutine(AskForAdConsentCo());
  RefreshSettingsRow();
}

// The ad-consent question belongs to the first start, in the menu and in the player's language,
// never over a game: the language is chosen on the first frame, the question comes after it. A
// choice once made is kept by the consent service, which then answers without asking.
engine::Routine Menu::AskForAdConsentCo() {
  // One frame would wake this together with SetLocalizationCo and leave the order to the
  // scheduler; the second puts it after the choice.
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  auto* consent = engine().Get<services::ConsentService>();
  if (!consent || consent->CanRequestAds()) co_return;
  engine::Log& log = engine().log();
  // Captures the log and not the Menu, so an answer that comes after the menu scene is left
  // touches nothing of it.
  consent->GatherConsent([&log](std::optional<std::string> error) {
    if (error) log.Info("Menu: ad consent not given yet: " + *error);
  });
}

void Menu::Update() {
  if (_shownLocale != engine().localization().SelectedLocale()) RefreshSettingsRow();
  // Back closes the panel on top; the update prompt looks after its own.
  if (!engine().input().BackPressed()) return;
  if (inAppUpdatesPanel && inAppUpdatesPanel->ActiveInHierarchy()) return;
  if (privacyPanel && privacyPanel->ActiveInHierarchy()) PrivacyPanel_CloseButton();
  if (dailyPanel && dailyPanel->gameObject().ActiveInHierarchy()) dailyPanel->Close();
  if (statisticsPanel && statisticsPanel->gameObject().ActiveInHierarchy())
    statisticsPanel->Close();
}

// --- language ------------------------------------------------------------------------------

int Menu::LocaleIndexForSystemLanguage(const std::string& code) {
  // Keeps the part before the first '-', '_' or '.', in lower case: "de-AT" gives "de",
  // "tr_TR.UTF-8" gives "tr" and "English" gives "english".
  std::string lang;
  for (char c : code) {
    if (c == '-' || c == '_' || c == '.') break;
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // The numbers are positions in the locale list and match the order that Settings_LanguageButton
  // steps through, so the three must change together. No match gives -1, as for "es".
  if (lang == "en" || lang == "english") return 0;
  if (lang == "de" || lang == "german") return 1;
  if (lang == "fr" || lang == "french") return 2;
  if (lang == "tr" || lang == "turkish") return 3;
  return -1;
}

engine::Routine Menu::SetLocalizationCo() {
  co_await engine::NextFrame();
  engine().log().Info("Localization için dil seçimini yapılıyor.");
  auto& localization = engine().localization();
  int localeCount = static_cast<int>(localization.Locales().size());
  // Read first: a damaged index is removed, and the language is chosen as on a first start.
  int saved = _playerPrefsManager->GetLanguage();
  if (engine().prefs().HasKey(savekeys::Name(savekeys::Language, ""))) {
    // With four locales a saved 2 is taken and ends the routine; 4 or -1 is out of range and falls
    // through to the system language.
    if (saved >= 0 && saved < localeCount) {
      localization.SelectLocale(saved);
      co_return;
    }
    // A damaged save: choose as on a first start rather than keep a language that is not there.
    engine().log().Info("Menu: saved language " + std::to_string(saved) +
                        " is not in the locale list; choosing by the system language");
  }
  int index = LocaleIndexForSystemLanguage(engine().app().SystemLanguage());
  // No usable match keeps the current locale and saves nothing, so the next start tries the system
  // language again.
  if (index < 0 || index >= localeCount) co_return;
  localization.SelectLocale(index);
  _playerPrefsManager->SetLanguage(index);
}

void Menu::Settings_LanguageButton() {
  auto& localization = engine().localization();
  int current = localization.SelectedLocale();
  // Steps 0, 1, 2, 3 and back to 0; any other index also goes to 0. The locale list needs at least
  // four entries for this.
  int next = current == 0 ? 1 : current == 1 ? 2 : current == 2 ? 3 : 0;
  localization.SelectLocale(next);
  _playerPrefsManager->SetLanguage(next);
  RefreshSettingsRow();
}

// --- games ---------------------------------------------------------------------------------

void Menu::Settings_OrbfallButton() {
  OpenGame(FindGameOfScene(games, "OrbfallGame"));
}
void Menu::Settings_BlockGameButton() {
  OpenGame(FindGameOfScene(games, "BlockGame"));
}
void Menu::Settings_DiceMergeButton() {
  OpenGame(FindGameOfScene(games, "DiceMerge"));
}
void Menu::Settings_SlideBlockButton() {
  OpenGame(FindGameOfScene(games, "SlidePuzzle"));
}
void Menu::Settings_BlockStackButton() {
  OpenGame(FindGameOfScene(games, "BlockStack"));
}

// A null game is allowed and is logged as "that game". Built() and HasScene must both hold before
// the load; otherwise the player gets the ComingSoon toast, if a toast is wired.
void Menu::OpenGame(const GameInfo* game) {
  if (game && game->Built() && engine().HasScene(game->scene)) {
    engine().LoadScene(game->scene);
    return;
  }
  engine().log().Info("Menu: " + (game ? game->scene : std::string("that game")) +
                      " is not in this build yet");
  if (toast) toast->Show(engine().localization().Get(kStrings, "ComingSoon"));
}

void Menu::OpenDaily(const GameInfo* game) {
  // OpenGame makes the same test, so from here it ends in its notice and doesn't load a scene.
  if (!game || !game->Built() || !engine().HasScene(game->scene)) return OpenGame(game);
  if (dailyPanel) dailyPanel->Open(game);
}

void Menu::OpenStatistics(const GameInfo* game) {
  if (!game || !game->Built() || !engine().HasScene(game->scene)) return OpenGame(game);
  if (statisticsPanel) statisticsPanel->Open(game);
}

// --- privacy panel -------------------------------------------------------------------------

void Menu::Settings_PrivacyButton() {
  privacyPanel->SetActive(true);
  PrivacyPanel_PrivacyPolicyButton();
}

void Menu::PrivacyPanel_PrivacyPolicyButton() {
  ShowPrivacyText(privacyPanelPrivacyPolicyButton, "PrivacyPanelPrivacyPolicyText");
}

void Menu::PrivacyPanel_TermConditionsButton() {
  ShowPrivacyText(PrivacyPanelTermConditionsButton, "PrivacyPanelTermConditionsText");
}

void Menu::ShowPrivacyText(engine::GameObject* tabLabel, const char* entry) {
  auto& localization = engine().localization();
  // The tab's label may still wait for its refresh after a change of language; read the entry
  // it is bound to, and keep the title bound to it too.
  engine::TextPart& label = tabLabel->Text();
  engine::TextPart& title = privacyPanelTitle->Text();
  // Copying table and entry keeps the title tied to the same text as the tab, and boundVersion
  // records the language version it was read in. A label with no entry lends its plain text.
  title.table = label.table;
  title.entry = label.entry;
  title.text = label.entry.empty() ? label.text : localization.Get(label.table, label.entry);
  title.boundVersion = localization.Version();

  engine::TextPart& body = privacyPanelScrollerText->Text();
  body.table = kStrings;
  body.entry = entry;
  body.text = localization.Get(kStrings, entry);
  body.boundVersion = localization.Version();
  // The content is as tall as the text; the scroll area needs that to scroll all of it.
  float width = scene().PlaceOnCanvas(*privacyPanelScrollerText).rect.w;
  // The height is estimated from the text's own width, which decides where lines wrap; without a
  // parent that has a rect it stays as it was.
  if (auto* content = privacyPanelScrollerText->Parent(); content && content->rect)
    content->rect->sizeDelta.y = shell::EstimateTextHeight(body.text, body.fontSize, width);

  // Set on each switch, so a tab does not start at the place where the other was scrolled to.
  privacyPanelScrollbar->scroll->value = 1;
  MarkSelectedTab(tabLabel);
}

void Menu::MarkSelectedTab(engine::GameObject* tabLabel) {
  for (auto* tab : {privacyPanelPrivacyPolicyButton, PrivacyPanelTermConditionsButton}) {
    if (!tab || !tab->sprite) continue;
    tab->sprite->color.a = tab == tabLabel ? 1.0f : 0.35f;
  }
}

void Menu::PrivacyPanel_CloseButton() {
  privacyPanel->SetActive(false);
}

// --- rate, share, exit ---------------------------------------------------------------------

void Menu::Settings_RateGameButton() {
  engine().app().OpenLink(ConstantValues::RateURLAndroid);
}

void Menu::ExitGameButton() {
  engine().app().Quit();
}

void Menu::ShareApp() {
  auto& localization = engine().localization();
  std::string subject = localization.Get(kStrings, "ShareSubject");
  std::string text = localization.Get(kStrings, "ShareText");
  engine().log().Info("ShareSubject = " + subject);
  engine().log().Info("ShareText = " + text + " " + ConstantValues::RateURLEditor);
  StartCoroutine(ShareAndroidText(subject, text));
}

// The strings are taken by value because ShareApp's locals are gone once the routine waits for the
// end of the frame.
engine::Routine Menu::ShareAndroidText(std::string _shareSubject, std::string _shareText) {
  co_await engine::EndOfFrame();
  auto* share = engine().Get<services::ShareService>();
  if (!share) {
    engine().log().Info("Menu: no share service in this build");
    co_return;
  }
  share->ShareText(_shareSubject, _shareText + " " + ConstantValues::RateURLEditor);
}

// --- the app-wide switches -----------------------------------------------------------------

void Menu::Settings_SoundButton() {
  // Anything but 1 counts as off, so a press on such a value switches the sound on.
  bool on = _playerPrefsManager->GetSound() != 1;
  _playerPrefsManager->SetSound(on ? 1 : 0);
  if (_audioManager) {
    // Set before the click is played, so that PlayAndVibrate already runs under the new setting.
    _audioManager->isSoundOn = on;
    _audioManager->PlayAndVibrate("menuButton", true, false, true, false);
  }
  RefreshSettingsRow();
}

void Menu::Settings_VibrationButton() {
  bool on = _playerPrefsManager->GetVibration() != 1;
  _playerPrefsManager->SetVibration(on ? 1 : 0);
  if (_audioManager) {
    _audioManager->isVibrationOn = on;
    _audioManager->PlayAndVibrate("menuButton", true, false, true, false);
  }
  RefreshSettingsRow();
}

void Menu::Settings_ThemeButton() {
  if (_audioManager) _audioManager->PlayAndVibrate("menuButton", true, false, true, false);
  if (_themes) _themes->SetNextTheme();
}

void Menu::RefreshSettingsRow() {
  auto& localization = engine().localization();
  // Recorded even when there is no label; otherwise Update would keep finding a difference and
  // call this each time.
  _shownLocale = localization.SelectedLocale();
  if (languageButtonLabel) {
    std::string code = localization.SelectedCode();
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    languageButtonLabel->Text().text = code;
  }
  if (soundButtonIcon)
    soundButtonIcon->Sprite().sprite =
        _playerPrefsManager->GetSound() == 1 ? "icon_sound_on" : "icon_sound_off";
  if (vibrationButtonIcon)
    vibrationButtonIcon->Sprite().sprite =
        _playerPrefsManager->GetVibration() == 1 ? "icon_vibration_on" : "icon_vibration_off";
}
