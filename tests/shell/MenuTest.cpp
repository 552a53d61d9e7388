/*
 * Drives the menu scene from outside: the tests press buttons by object name through the harness
 * and read back texts, sprites, saved preferences, log lines and what the app services recorded.
 * MenuStart stands for one start of the app; preloaded values, registered scenes and app settings
 * go in between its construction and Open(), which loads the scene. A second MenuStart built over
 * the first one's preferences plays the restart, which shows that language, switches and theme
 * survive it. The panel tests share a fixture that opens an English menu before each test. The
 * last test needs no scene and feeds shell::ReadGameStats from a bare preference store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/AppServices.h"
#include "framework/ConstantValues.h"
#include "services/ScriptedServices.h"
#include "shell/Menu.h"
#include "shell/MenuWidgets.h"
#include "support/SceneHarness.h"

namespace {

using testing_support::SceneHarness;

// One start of the app on the menu: a fresh engine over the saved values of the last start.
struct MenuStart {
  // Declared before the harness because the engine is given a pointer to it: members are destroyed
  // in reverse order, so the engine goes first and its pointer stays valid for its whole life.
  engine::MemoryAppServices app;
  std::unique_ptr<SceneHarness> h = std::make_unique<SceneHarness>();

  // Does everything that has to precede the scene, but does not load it, so a test can still
  // change `app` or preload more values before Open(). savedFrom is only read here and the pointer
  // is not kept; null means a first start with no saved values.
  explicit MenuStart(const std::string& systemLanguage,
                     const engine::PreferenceStore* savedFrom = nullptr) {
    app.systemLanguage = systemLanguage;
    h->engine.SetApp(&app);
    if (savedFrom)
      for (auto& [key, value] : savedFrom->Values()) h->prefs().Preload(key, value);
  }
  // Loads the menu and lets its start routines run.
  void Open() {
    h->Load("Menu");
    h->Frames(2);
  }
  int Selected() { return h->engine.localization().SelectedLocale(); }
  // Dereferences what Find returns, so the named object must exist: call it after Open() and only
  // for names the menu has built.
  std::string Text(const std::string& name) { return h->Find(name)->Text().text; }
};

// The second start reports English, which alone would select locale 0. Getting 1 again therefore
// shows that the saved German choice was used and the system language was not asked.
TEST(MenuLanguageTest, FirstStartChoosesBySystemLanguageAndTheSavedChoiceWinsLater) {
  MenuStart first("de");
  first.Open();
  EXPECT_EQ(first.Selected(), 1);
  EXPECT_TRUE(first.h->prefs().HasKey("lng"));
  EXPECT_EQ(first.h->prefs().GetInt("lng", -1), 1);
  EXPECT_TRUE(first.h->log().Contains("Localization için dil seçimini yapılıyor."));
  EXPECT_EQ(first.Text("LanguageButtonLabel"), "DE");

  MenuStart later("en", &first.h->prefs());
  later.Open();
  EXPECT_EQ(later.Selected(), 1);
  EXPECT_EQ(later.h->prefs().GetInt("lng", -1), 1);
  EXPECT_EQ(later.Text("OrbfallButtonTagline"),
            later.h->engine.localization().Get("Strings", "TaglineOrbfall"));
  // The check above would also pass if both sides fell back to the English text, so this one makes
  // sure that the tagline really changed.
  EXPECT_NE(later.Text("OrbfallButtonTagline"), "Drop, match and chain orbs");
}

// Each row is a separate start. A saved index from 0 to 3 wins over the system language, as {"de",
// 2} stays on 2; otherwise the language decides, and one without a locale shows locale 0 without
// saving it.
TEST(MenuLanguageTest, SystemLanguagesMapToTheFourLocalesAndOthersSaveNothing) {
  struct Case {
    const char* system;
    int savedBefore;  // -1: no key
    int selected;
    int saved;  // -1: no key afterwards
  };
  // Region suffixes with either separator and capital letters must not matter: "fr-CA" gives 2,
  // "tr_TR" gives 3 and "DE" gives 1. Since -1 means "no key" in this table, the negative damaged
  // index is tried with -5.
  const Case cases[] = {
      {"en", -1, 0, 0},
      {"de", -1, 1, 1},
      {"fr", -1, 2, 2},
      {"tr", -1, 3, 3},
      {"fr-CA", -1, 2, 2},
      {"tr_TR", -1, 3, 3},
      {"DE", -1, 1, 1},
      {"ja", -1, 0, -1},
      {"", -1, 0, -1},
      {"ja", 3, 3, 3},
      {"de", 2, 2, 2},
      // A saved index outside the list is a damaged save: removed, and chosen again as on a
      // first start (for a language not in the list, nothing is saved).
      {"tr", 7, 3, 3},
      {"ja", -5, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.system) + " saved " + std::to_string(c.savedBefore));
    MenuStart start(c.system);
    // Preloaded before Open(), because the language is chosen while the menu starts.
    if (c.savedBefore != -1) start.h->prefs().Preload("lng", c.savedBefore);
    start.Open();
    EXPECT_EQ(start.Selected(), c.selected);
    // The key itself is checked here, since the selected locale cannot tell the cases apart: "en"
    // and "ja" both show locale 0, but only "en" saves it.
    if (c.saved == -1) {
      EXPECT_FALSE(start.h->prefs().HasKey("lng"));
    } else {
      // The fallback of -100 appears nowhere in the table, so a missing key fails the check
      // instead of passing for a saved value.
      EXPECT_EQ(start.h->prefs().GetInt("lng", -100), c.saved);
    }
  }
  // Nothing is saved for an unknown language, so the next start asks again.
  MenuStart unknown("ja");
  unknown.Open();
  MenuStart next("fr", &unknown.h->prefs());
  next.Open();
  EXPECT_EQ(next.Selected(), 2);
  EXPECT_EQ(next.h->prefs().GetInt("lng", -1), 2);
}

// Opening in English starts at locale 0, so four presses go through 1, 2 and 3 and wrap round to
// 0. The saved value is read after each press, which shows that every step is stored and not just
// the last.
TEST(MenuLanguageTest, TheLanguageButtonCyclesTheFourLocalesAndSavesEach) {
  MenuStart start("en");
  start.Open();
  std::vector<int> selected, saved;
  std::vector<std::string> labels;
  for (int i = 0; i < 4; ++i) {
    start.h->Press("LanguageButton");
    start.h->Frames(1);
    selected.push_back(start.Selected());
    saved.push_back(start.h->prefs().GetInt("lng", -1));
    labels.push_back(start.Text("LanguageButtonLabel"));
  }
  EXPECT_EQ(selected, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(saved, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(labels, (std::vector<std::string>{"DE", "FR", "TR", "EN"}));
  EXPECT_EQ(start.Text("OrbfallButtonTagline"), "Drop, match and chain orbs");
}

class MenuPanelTest : public ::testing::Test {
 protected:
  MenuStart start{"en"};
  // Bound to the harness that `start` owns, so `start` has to stay declared above it: members are
  // initialised in the order of their declaration.
  SceneHarness& h = *start.h;
  // The menu is already open when a test body begins, so values that must be there at loading time
  // cannot be preloaded in these tests.
  void SetUp() override { start.Open(); }
  engine::GameObject* Panel() { return h.Find("privacyPanel"); }
  // The scroll position is 1 at the top of the text and falls as the text is dragged up.
  engine::ScrollArea& Scroll() { return *h.Find("privacyPanelScrollbar")->scroll; }
  std::string Get(const char* entry) { return h.engine.localization().Get("Strings", entry); }
  // Drags the long text up by most of its view.
  void ScrollDown() {
    // Canvas y grows downwards, so the finger goes from 40% of the height below the centre to 40%
    // above it. In a view 1000 high that is from +400 to -400, a drag of 800 that begins and ends
    // inside the view.
    auto rect = h.scene().PlaceOnCanvas(*h.Find("privacyPanelScrollbar")).rect;
    engine::Vec2 c = rect.Center();
    h.driver.Down(h.engine.CanvasToWorld({c.x, c.y + rect.h * 0.4f}));
    h.driver.Move(h.engine.CanvasToWorld({c.x, c.y - rect.h * 0.4f}));
    h.driver.Up();
  }
};

// Scrolls away from the top before changing the tab and again before closing. Without those drags
// the position would be 1 anyway and the checks for a reset would prove nothing.
TEST_F(MenuPanelTest, PrivacyPanelOpensOnThePolicyAtTheTopAndEachTabScrollsToTheTop) {
  EXPECT_FALSE(Panel()->activeSelf());
  h.Press("PrivacyButton");
  ASSERT_TRUE(Panel()->activeSelf());
  EXPECT_EQ(start.Text("privacyPanelTitle"), Get("PrivacyPolicy"));
  EXPECT_EQ(start.Text("privacyPanelScrollerText"), Get("PrivacyPanelPrivacyPolicyText"));
  EXPECT_EQ(Scroll().value, 1);

  ScrollDown();
  EXPECT_LT(Scroll().value, 0.9f);
  h.Press("PrivacyPanelTermConditionsButton");
  EXPECT_EQ(start.Text("privacyPanelTitle"), Get("TermsConditions"));
  EXPECT_EQ(start.Text("privacyPanelScrollerText"), Get("PrivacyPanelTermConditionsText"));
  EXPECT_EQ(Scroll().value, 1);

  ScrollDown();
  h.Press("PrivacyPanelCloseButton");
  EXPECT_FALSE(Panel()->activeSelf());
  // Closed on the terms, scrolled down: it opens again on the policy, at the top.
  h.Press("PrivacyButton");
  EXPECT_EQ(start.Text("privacyPanelTitle"), Get("PrivacyPolicy"));
  EXPECT_EQ(start.Text("privacyPanelScrollerText"), Get("PrivacyPanelPrivacyPolicyText"));
  EXPECT_EQ(Scroll().value, 1);
}

// The language changes while the panel is closed, so its texts have to be right when it opens
// later, not only when the button is pressed.
TEST_F(MenuPanelTest, PanelTextsFollowTheLanguageAndTheBackKeyCloses) {
  h.Press("LanguageButton");  // German
  h.Press("PrivacyButton");
  h.Frames(1);
  EXPECT_EQ(start.Text("privacyPanelTitle"), Get("PrivacyPolicy"));
  EXPECT_NE(start.Text("privacyPanelTitle"), "Privacy Policy");
  EXPECT_EQ(start.Text("privacyPanelScrollerText"), Get("PrivacyPanelPrivacyPolicyText"));
  // The panel's backdrop takes the touches meant for the menu behind it.
  h.Tap(h.engine.CanvasToWorld({60, 40}));
  EXPECT_TRUE(Panel()->activeSelf());
  engine::InputFrame back;
  back.back = true;
  // One step carrying the back key is enough to close the panel. The scene must still be the menu
  // afterwards, so the key closes the panel without also leaving the scene.
  h.engine.Step(back);
  EXPECT_FALSE(Panel()->activeSelf());
  EXPECT_EQ(h.scene().Name(), "Menu");
}

// The first loop gives every game an empty scene and presses the preview inside the card, which
// must open the game as well. The second loop presses the card itself and runs only for games
// whose scene the engine does not have.
TEST(MenuGamesTest, EachGameButtonOpensItsSceneAndAMissingSceneShowsANote) {
  struct Case {
    const char* button;
    const char* scene;
  };
  const Case cases[] = {{"OrbfallButton", "OrbfallGame"},
                        {"BlockGameButton", "BlockGame"},
                        {"DiceMergeButton", "DiceMerge"},
                        {"SlideBlockButton", "SlidePuzzle"},
                        {"BlockStackButton", "BlockStack"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    MenuStart start("en");
    // An empty builder will do, because only the name of the scene that opens is checked.
    start.h->Register(c.scene, [](engine::Scene&) {});
    start.Open();
    EXPECT_FALSE(start.h->Find(std::string(c.button) + "ComingSoon")->activeSelf());
    start.h->Press(std::string(c.button) + "Preview");
    start.h->Frames(1);
    EXPECT_EQ(start.h->scene().Name(), c.scene);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    MenuStart start("en");
    // Only the games the app has no scene for yet show the note.
    if (start.h->engine.HasScene(c.scene)) continue;
    start.h->Register("OrbfallGame", [](engine::Scene&) {});
    start.Open();
    EXPECT_TRUE(start.h->Find(std::string(c.button) + "ComingSoon")->activeSelf());
    start.h->Press(c.button);
    start.h->Frames(1);
    EXPECT_EQ(start.h->scene().Name(), "Menu");
    auto* toast = start.h->Find("Toast");
    ASSERT_TRUE(toast->activeSelf());
    EXPECT_EQ(start.Text("ToastText"), "Coming soon");
    // The note goes by itself, also while the game clock stands still.
    start.h->engine.clock().SetRate(0);
    // Goes just past the note's full time in one tick; with the clock's rate at 0, game time
    // cannot be what hides it.
    start.h->Tick(shell::Toast::kSeconds + 0.1);
    EXPECT_FALSE(toast->activeSelf());
  }
}

// Covers sound, damaged and old-format saves at once, one game each, and then compares the whole
// store with its state before the menu opened to find any write to a game's key.
TEST(MenuGamesTest, CardsShowEachGamesBestValuesWithoutWritingThem) {
  MenuStart start("en");
  for (const char* scene : {"OrbfallGame", "BlockGame", "DiceMerge", "SlidePuzzle", "BlockStack"})
    start.h->Register(scene, [](engine::Scene&) {});
  auto& prefs = start.h->prefs();
  prefs.Preload("orbfall_bScrLong", std::string("1234567"));
  prefs.Preload("orbfall_sblvl", 27);
  // This 900 must not show on the card, because the newer blockgame_bScrLong key is set below and
  // wins over it.
  prefs.Preload("blockgame_sbscr", 900);  // older save format, not converted yet
  prefs.Preload("dicemerge_bScrLong", std::string("-250"));
  prefs.Preload("dicemerge_sblvl", 2147483647);  // no game reaches it: damage, as in the game
  prefs.Preload("slidepuzzle_bScrLong", std::string("not a number"));
  prefs.Preload("blockstack_sblvl", 0);
  prefs.Preload("blockstack_bScrLong", std::string("42"));
  // Read as the game's own score reader reads it (negating it would be undefined).
  prefs.Preload("blockgame_bScrLong", std::string("-9223372036854775808"));
  // A copy, taken after the last preload and before Open(), so that every later difference comes
  // from the menu.
  auto before = prefs.Values();
  start.Open();
  struct Case {
    const char* card;
    const char* best;
    const char* level;
  };
  // "-250" shows as 250, and the lowest 64-bit number, which has no positive counterpart, shows as
  // the highest one. Text that is not a number gives 0. Levels of 0 and 2147483647, like a missing
  // level, show as 1.
  const Case cases[] = {{"OrbfallButton", "Best 1,234,567", "Level 27"},
                        {"BlockGameButton", "Best 9,223,372,036,854,775,807", "Level 1"},
                        {"DiceMergeButton", "Best 250", "Level 1"},
                        {"SlideBlockButton", "Best 0", "Level 1"},
                        {"BlockStackButton", "Best 42", "Level 1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    EXPECT_EQ(start.Text(std::string(c.card) + "BestScore"), c.best);
    EXPECT_EQ(start.Text(std::string(c.card) + "BestLevel"), c.level);
  }
  start.h->Press("LanguageButton");
  start.h->Frames(1);
  EXPECT_EQ(start.Text("OrbfallButtonBestScore"), "Rekord 1.234.567");
  EXPECT_EQ(start.Text("OrbfallButtonBestLevel"), "Level 27");
  // The menu reads the games' keys and writes only the app-wide ones and its own theme.
  const std::set<std::string> allowed = {"lng", "snd", "vib", "menu_sthm", "CheckUpdateToggle"};
  for (auto& [key, value] : prefs.Values()) {
    auto old = before.find(key);
    // Skips entries that are unchanged, so new keys and changed values are both held against the
    // allowed list.
    if (old != before.end() && old->second == value) continue;
    EXPECT_TRUE(allowed.count(key)) << "menu wrote " << key;
  }
}

TEST(MenuSettingsTest, VersionRateShareAndExit) {
  MenuStart start("en");
  // Set after construction but before Open(): the engine has a pointer to `app`, so the menu finds
  // this version when it loads.
  start.app.version = "2.3.4";
  start.Open();
  EXPECT_EQ(start.Text("appVersiyonu"), "v2.3.4");
  start.h->Press("RateGameButton");
  ASSERT_EQ(start.app.openedLinks.size(), 1u);
  EXPECT_NE(start.app.openedLinks[0].find("details?id="), std::string::npos);
  start.h->Press("ShareButton");
  auto& loc = start.h->engine.localization();
  EXPECT_TRUE(start.h->log().Contains("ShareSubject = " + loc.Get("Strings", "ShareSubject")));
  // The trailing " http" checks that a link follows the text after exactly one space, without
  // fixing which link.
  EXPECT_TRUE(start.h->log().Contains("ShareText = " + loc.Get("Strings", "ShareText") + " http"));
  EXPECT_FALSE(start.app.quitRequested);
  start.h->Press("ExitGameButton");
  EXPECT_TRUE(start.app.quitRequested);
}

TEST(MenuSettingsTest, TheSettingsAreFullSizeLabelledButtonsInCentredRows) {
  for (bool canQuit : {true, false}) {
    SCOPED_TRACE(canQuit ? "with exit" : "a browser page");
    MenuStart start("en");
    // Has to be set before Open(), because the exit button is not just hidden when the app cannot
    // quit: Find must return null for it.
    start.app.canQuit = canQuit;  // a browser page is not quit
    start.Open();
    EXPECT_EQ(start.h->Find("ExitGameButton") != nullptr, canQuit);
    engine::Scene& scene = *start.h->engine.scene();
    auto rect = [&](const std::string& name) {
      return scene.PlaceOnCanvas(*start.h->Find(name)).rect;
    };
    std::vector<std::string> buttons = {"LanguageButton", "SoundButton",   "VibrationButton",
                                        "ThemeButton",    "PrivacyButton", "ShareButton",
                                        "RateGameButton"};
    if (canQuit) buttons.push_back("ExitGameButton");
    for (const auto& name : buttons) {
      SCOPED_TRACE(name);
      auto button = rect(name);
      EXPECT_GE(button.w, 130);
      EXPECT_GE(button.h, 130);
      auto label = rect(name + "Text");
      EXPECT_FALSE(start.Text(name + "Text").empty());
      EXPECT_GT(label.y, button.y + button.h - 1) << "the label under its button";
    }
    // The language's badge lies on its button.
    auto language = rect("LanguageButton"), badge = rect("LanguageButtonLabel");
    EXPECT_GE(badge.x, language.x);
    EXPECT_LE(badge.x + badge.w, language.x + language.w);
    EXPECT_LE(badge.y + badge.h, language.y + language.h);
    // Four to a row; the second row is centred in the panel.
    auto row = rect("SettingsRow"), first = rect("PrivacyButton"), last = rect(buttons.back());
    // The gap on the left of the second row must equal the gap on its right. If the panel spans 60
    // to 1020 and the first button begins at 150, the last must end at 930, leaving 90 on both
    // sides. The last button is Exit or, without it, Rate, so rows of four and of three are both
    // measured.
    EXPECT_NEAR(first.x - row.x, row.x + row.w - (last.x + last.w), 1.0f);
    EXPECT_GT(first.y, language.y + language.h);
  }
  MenuStart start("en");
  start.app.canQuit = false;
  start.Open();
  start.h->Press("RateGameButton");
  EXPECT_EQ(start.app.openedLinks.size(), 1u);
}

TEST(MenuSettingsTest, ShareHandsTheLocalizedTextAndTheStoreLinkToTheShareSheet) {
  // Declared before `start` so that it is destroyed after the engine it is attached to.
  services::ScriptedServices services;
  MenuStart start("fr");
  services.AttachTo(start.h->engine);
  start.Open();
  start.h->Press("ShareButton");
  ASSERT_EQ(services.share.shared.size(), 1u);
  auto& loc = start.h->engine.localization();
  EXPECT_EQ(services.share.shared[0].subject, loc.Get("Strings", "ShareSubject"));
  const std::string text = loc.Get("Strings", "ShareText") + " http";
  // Compares only the beginning, since the rest of the link follows. substr stops at the end of a
  // shorter text, which then fails the comparison rather than throwing.
  EXPECT_EQ(services.share.shared[0].text.substr(0, text.size()), text);
  EXPECT_NE(services.share.shared[0].text.find(ConstantValues::RateURLEditor), std::string::npos);
  EXPECT_NE(services.share.shared[0].subject, "Orbfall: five puzzle games");
}

// Once the opening frames have run, nothing may keep the loop awake: neither a request for the
// next frame nor a waiting timer.
TEST(MenuSettingsTest, AnIdleMenuAsksForNoFrames) {
  services::ScriptedServices services;
  MenuStart start("en");
  services.AttachTo(start.h->engine);
  start.Open();
  start.h->Frames(2);
  EXPECT_FALSE(start.h->engine.WantsNextFrame());
  EXPECT_FALSE(start.h->engine.SecondsToNextTimer().has_value());
  // The note asks for frames while it fades, and not after.
  start.h->Press("BlockGameButton");
  EXPECT_TRUE(start.h->engine.WantsNextFrame());
  start.h->Tick(shell::Toast::kSeconds + 0.1);
  start.h->Frames(2);
  EXPECT_FALSE(start.h->engine.WantsNextFrame());
}

TEST(MenuSettingsTest, SoundVibrationAndThemeSwitchesAreSavedForTheWholeApp) {
  MenuStart start("en");
  start.Open();
  // Looks the object up on every call, so it reads the icon as it is after the latest press.
  auto icon = [&](const char* name) { return start.h->Find(name)->Sprite().sprite; };
  // A fresh install: sound off, vibration on.
  EXPECT_EQ(icon("SoundButtonIcon"), "icon_sound_off");
  EXPECT_EQ(icon("VibrationButtonIcon"), "icon_vibration_on");
  start.h->Press("SoundButton");
  EXPECT_EQ(start.h->prefs().GetInt("snd", -1), 1);
  EXPECT_EQ(icon("SoundButtonIcon"), "icon_sound_on");
  // Switching sound on is heard at once.
  ASSERT_FALSE(start.h->sound().Plays().empty());
  EXPECT_EQ(start.h->sound().Plays().back().clip, "menuButton");
  start.h->Press("VibrationButton");
  EXPECT_EQ(start.h->prefs().GetInt("vib", -1), 0);
  EXPECT_EQ(icon("VibrationButtonIcon"), "icon_vibration_off");
  start.h->Press("SoundButton");
  EXPECT_EQ(start.h->prefs().GetInt("snd", -1), 0);

  engine::Color before = start.h->Find("Background")->Sprite().color;
  start.h->Press("ThemeButton");
  EXPECT_EQ(start.h->prefs().GetInt("menu_sthm", -1), 1);
  EXPECT_NE(start.h->Find("Background")->Sprite().color, before);

  MenuStart later("en", &start.h->prefs());
  later.Open();
  EXPECT_EQ(later.h->Find("SoundButtonIcon")->Sprite().sprite, "icon_sound_off");
  EXPECT_EQ(later.h->Find("VibrationButtonIcon")->Sprite().sprite, "icon_vibration_off");
  // Compared with the menu that was switched, whose colour has just been shown to differ from the
  // default, so a restart that ignored the saved theme would fail here.
  EXPECT_EQ(later.h->Find("Background")->Sprite().color,
            start.h->Find("Background")->Sprite().color);
}

TEST(MenuStatsTest, ReadGameStatsTable) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, engine::PrefValue>> saved;
    int64_t best;
    int level;
  };
  // The whole text must be a number: "12abc" gives 0, not 12. A value of the wrong type counts as
  // missing, so the integer 5 under the text key gives 0 and the text "9" under the level key
  // gives level 1. 9000000000 does not fit in 32 bits and must come back whole.
  const Case cases[] = {
      {"fresh install", {}, 0, 1},
      {"saved", {{"g_bScrLong", std::string("9000")}, {"g_sblvl", 50}}, 9000, 50},
      {"64-bit", {{"g_bScrLong", std::string("9000000000")}}, 9000000000LL, 1},
      {"negative repaired for display", {{"g_bScrLong", std::string("-250")}}, 250, 1},
      {"legacy integer best", {{"g_sbscr", 1500}}, 1500, 1},
      {"new key wins over legacy", {{"g_sbscr", 1500}, {"g_bScrLong", std::string("7")}}, 7, 1},
      {"garbage text", {{"g_bScrLong", std::string("12abc")}}, 0, 1},
      {"value in the wrong slot", {{"g_bScrLong", 5}, {"g_sblvl", std::string("9")}}, 0, 1},
      {"other prefix ignored", {{"h_bScrLong", std::string("5")}, {"h_sblvl", 9}}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each row, so that no key from an earlier case can leak into the next.
    engine::PreferenceStore prefs;
    for (auto& [key, value] : c.saved) prefs.Preload(key, value);
    // The prefix includes its underscore and is put directly before the key names, so "g_" reads
    // g_bScrLong and leaves h_bScrLong alone.
    shell::GameStats stats = shell::ReadGameStats(prefs, "g_");
    EXPECT_EQ(stats.bestScore, c.best);
    EXPECT_EQ(stats.bestLevel, c.level);
  }
}

}  // namespace
