/*
 * Follows the shared panels through button presses and checks what they do to the game's flags,
 * clock, saved values, ads and scene. A test loads a scene through PanelsFixture, presses objects
 * by name and reads game->Joined(), the game callbacks joined by commas in call order. Saved
 * values are preloaded and scene rules set before Load, while flags such as _isGameOver are set
 * after it to put the game in the wanted state. Opening the settings stops play and clock; the way
 * a panel is left decides whether the game resumes, continues from a save, starts anew or stays
 * finished.
 */
#include <gtest/gtest.h>

#include "PanelsFixture.h"
#include "framework/Themes.h"
#include "scenario/GameCatalogue.h"

namespace {

using services::AdFormat;

// The accessors dereference pointers that f.Load() fills in, so call them after it. Tests that
// need different saved values, rules or flags per case build their own PanelsFixture instead.
class PanelFlowsTest : public ::testing::Test {
 protected:
  PanelsFixture f;
  Manager& m() { return *f.manager; }
  UI_Manager& ui() { return *f.ui; }
  bool Interactable(const char* name) { return f.h.Find(name)->Btn().interactable; }
};

TEST_F(PanelFlowsTest, LevelPictureAndLevelUpTextFollowTheLevel) {
  struct Case {
    int level;
    UI_Manager::Picture UI_Manager::*picture;  // the scene data's picture of each band
    const char* shownText;
    const char* title;
  };
  // The table is built before Load, when there is no UI_Manager yet. Pointers to members allow
  // that: they name the field, and ui().*c.picture looks it up later. The rows sit on both sides
  // of the band edges, 24/25 and 49/50; 1200 also checks the thousands separator.
  const Case cases[] = {
      {24, &UI_Manager::level_1, "_levelUpPanel_Text_Easy", "Level - 24"},
      {25, &UI_Manager::level_25, "_levelUpPanel_Text_Hard", "Level - 25"},
      {49, &UI_Manager::level_25, "_levelUpPanel_Text_Hard", "Level - 49"},
      {50, &UI_Manager::level_50, "_levelUpPanel_Text_VeryHard", "Level - 50"},
      {1200, &UI_Manager::level_50, "_levelUpPanel_Text_VeryHard", "Level - 1,200"},
  };
  f.Load();
  // The three bands are told apart by their pictures.
  ASSERT_NE(ui().level_1.color, ui().level_25.color);
  ASSERT_NE(ui().level_25.sprite, ui().level_50.sprite);
  for (auto& c : cases) {
    SCOPED_TRACE(c.level);
    m().Level = c.level;
    ui().LeveliKontrolEtVeLevelTextiGuncelle();
    const UI_Manager::Picture& picture = ui().*c.picture;
    EXPECT_EQ(ui().levelImage->Sprite().sprite, picture.sprite);
    EXPECT_EQ(ui().levelImage->Sprite().color, picture.color);
    ui().LevelUpPanelGoster(false);
    for (const char* text :
         {"_levelUpPanel_Text_Easy", "_levelUpPanel_Text_Hard", "_levelUpPanel_Text_VeryHard"})
      EXPECT_EQ(f.Active(f.h.Find(text)), std::string(text) == c.shownText) << text;
    EXPECT_EQ(f.TextOf(ui()._levelUpPanel_Title), c.title);
    EXPECT_FALSE(m()._isGamePlaying);
    // Closing sets _isGamePlaying again, so in the next case the false value must come from
    // opening the panel and not from this one.
    ui().LevelUpPanelClose(0);
  }
}

TEST_F(PanelFlowsTest, DifficultyLocksFollowTheSavedBestLevel) {
  struct Case {
    int bestLevel;
    bool hard, veryHardAndRush;
  };
  // Hard opens at a best level of 25, very hard and rush together at 50. The rows at 24 and 49
  // show that one level less is not enough.
  const Case cases[] = {{1, false, false}, {24, false, false}, {25, true, false},
                        {30, true, false}, {49, true, false},  {50, true, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.bestLevel);
    PanelsFixture run;
    // Preloaded before Load, so the saved best level is there when the scene starts. The level of
    // the current game plays no part in the locks.
    run.prefs().Preload("test_sblvl", c.bestLevel);
    run.Load();
    run.h.Press("menuBtn");
    run.h.Press("Settings_NewGameButton");
    EXPECT_FALSE(run.Active(run.ui->settingsPanel));
    EXPECT_TRUE(run.Active(run.ui->chooseDifficultyPanel));
    EXPECT_EQ(run.h.Find("ChooseDifficultyButton_25")->Btn().interactable, c.hard);
    EXPECT_EQ(run.h.Find("ChooseDifficultyButton_50")->Btn().interactable, c.veryHardAndRush);
    EXPECT_EQ(run.h.Find("Settings_RushModeButton")->Btn().interactable, c.veryHardAndRush);
    // An unlock text is visible exactly while its button is locked, so text and button cannot
    // disagree.
    EXPECT_EQ(run.Active(run.ui->_Lv25UnlockTextParent), !c.hard);
    EXPECT_EQ(run.Active(run.ui->_Lv50UnlockTextParent), !c.veryHardAndRush);
    EXPECT_EQ(run.Active(run.ui->_Lv50UnlockTextRushParent), !c.veryHardAndRush);
    // A locked choice does not take the press.
    EXPECT_EQ(run.h.TryPress("ChooseDifficultyButton_50"), c.veryHardAndRush);
  }
}

TEST_F(PanelFlowsTest, ChoosingADifficultyStartsAFreshGameAtItsLevel) {
  // 30 is enough to unlock the level 25 button pressed below; under 25 it would not take the
  // press.
  f.prefs().Preload("test_sblvl", 30);
  f.prefs().Preload("test_igcnt", 1);
  f.Load();
  // The score and the rush flag are given values that a new game must not keep, so the checks
  // below can tell a real reset from untouched defaults.
  m().score = 777;
  m()._isRushModeActive = true;
  f.h.Press("menuBtn");
  f.h.Press("Settings_NewGameButton");
  f.h.Press("ChooseDifficultyButton_25");
  EXPECT_FALSE(f.Active(ui().chooseDifficultyPanel));
  // The order is part of the check: the values are reset before the new game starts.
  EXPECT_EQ(f.game->Joined(), "SetFirstValues,StartNewGame");
  EXPECT_EQ(m().Level, 25);
  EXPECT_EQ(m().score, 0);
  EXPECT_FALSE(m()._isRushModeActive);
  // The new state is already saved when the press returns. The score is stored as text, unlike the
  // level, and the flag of a saved game, preloaded as 1, goes back to 0.
  EXPECT_EQ(f.prefs().GetInt("test_slvl"), 25);
  EXPECT_EQ(f.prefs().GetString("test_scrLong"), "0");
  EXPECT_EQ(f.prefs().GetInt("test_igcnt"), 0);
}

TEST_F(PanelFlowsTest, RushChoiceStartsARushGameAndClosesTheChoice) {
  // The rush button shares the level 50 lock, so a lower best level would leave it without effect.
  f.prefs().Preload("test_sblvl", 50);
  f.Load();
  // Any level other than 1 serves here: it makes the reset to 1 visible.
  m().Level = 12;
  f.h.Press("menuBtn");
  f.h.Press("Settings_NewGameButton");
  f.h.Press("Settings_RushModeButton");
  EXPECT_FALSE(f.Active(ui().chooseDifficultyPanel));
  EXPECT_FALSE(f.Active(ui().settingsPanel));
  EXPECT_TRUE(m()._isRushModeActive);
  EXPECT_EQ(m().Level, 1);
  EXPECT_EQ(f.game->Joined(), "SetFirstValues,StartNewGame");
  EXPECT_TRUE(f.h.log().Contains("Settings_RushModeButton Pressed."));
}

TEST_F(PanelFlowsTest, NewGameFromTheGameOverPanelOfARushGameStartsAnotherRushGame) {
  f.Load();
  // No best level is preloaded, so this way into another rush game does not depend on the level 50
  // lock of the difficulty choice.
  m()._isRushModeActive = true;
  m().OpenGameOverPanel();
  f.h.Press("Settings_NewGameButton");  // the one on the game-over panel
  EXPECT_FALSE(f.Active(ui().gameOverPanel));
  EXPECT_FALSE(f.Active(ui().chooseDifficultyPanel));
  EXPECT_EQ(f.game->Joined(), "SetFirstValues,StartNewGame");
  // Outside rush mode the choice of difficulty opens.
  m()._isRushModeActive = false;
  m().OpenGameOverPanel();
  f.h.Press("Settings_NewGameButton");
  EXPECT_TRUE(f.Active(ui().chooseDifficultyPanel));
}

TEST_F(PanelFlowsTest, SettingsStopThePlayAndClosingResumesIt) {
  f.Load();
  // A loaded scene counts as finished until a game starts, so both flags are set here to have a
  // running game to pause.
  m()._isGameOver = false;
  m()._isGamePlaying = true;
  f.h.Press("menuBtn");
  EXPECT_TRUE(f.Active(ui().settingsPanel));
  EXPECT_EQ(f.h.engine.clock().Rate(), 0);
  EXPECT_FALSE(m()._isGamePlaying);
  // The backdrop takes the touches meant for the HUD under it.
  ui().bombAdBtn->SetActive(true);
  // The offer is active and logs its click when pressed, so the missing log line proves that the
  // backdrop took the touch.
  f.h.Press("bombAdBtn");
  EXPECT_FALSE(f.h.log().Contains("AdButton Clicked"));
  EXPECT_TRUE(f.h.engine.input().PressOverUi());
  f.h.Press("Settings_CloseButton");
  EXPECT_FALSE(f.Active(ui().settingsPanel));
  EXPECT_EQ(f.h.engine.clock().Rate(), 1);
  EXPECT_TRUE(m()._isGamePlaying);
  // Resuming only restores the clock and the flag. A callback here would mean that the board was
  // started or loaded again under the player.
  EXPECT_EQ(f.game->Joined(), "");
}

TEST_F(PanelFlowsTest, ClosingTheSettingsOfAFinishedGame) {
  // The finished board stays and the clock stays stopped, unless the scene starts again at once.
  for (bool restart : {false, true}) {
    SCOPED_TRACE(restart);
    PanelsFixture run;
    run.options.rules.restartWhenSettingsCloseAfterGameOver = restart;
    run.Load();
    // Nothing has to be played to the end: a scene that was just loaded already has _isGameOver
    // set.
    ASSERT_TRUE(run.manager->_isGameOver);
    run.h.Press("menuBtn");
    run.h.Press("Settings_CloseButton");
    EXPECT_EQ(run.game->Joined(), restart ? "StartNewGame" : "");
    if (!restart) {
      EXPECT_EQ(run.h.engine.clock().Rate(), 0);
      EXPECT_FALSE(run.manager->_isGamePlaying);
      // Now follows the game clock, so two more seconds of frames must leave it unchanged while
      // the rate is 0.
      double t = run.Now();
      run.h.Tick(2);
      EXPECT_EQ(run.Now(), t);
    }
  }
}

TEST_F(PanelFlowsTest, ClosingTheSettingsAfterALoadContinuesThatGame) {
  struct Case {
    const char* name;
    bool tutorial;
    const char* events;
  };
  // The tutorial takes precedence over a loaded game: with both flags set, closing the settings
  // just closes the panel and the saved game is not continued over the tutorial.
  const Case cases[] = {{"loaded game", false, "ContinueLastGame"},
                        {"loaded game, tutorial running", true, ""}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    PanelsFixture run;
    run.Load();
    run.manager->_isLastGameLoaded = true;
    run.manager->_isTutorialActive = c.tutorial;
    run.h.Press("menuBtn");
    run.h.Press("Settings_CloseButton");
    EXPECT_FALSE(run.Active(run.ui->settingsPanel));
    EXPECT_EQ(run.game->Joined(), c.events);
    EXPECT_EQ(run.h.log().Contains("Settings_ContinueGameButton Pressed."), !c.tutorial);
  }
}

TEST_F(PanelFlowsTest, ContinueFromATutorialOrRushGameRebuildsTheSavedGame) {
  struct Case {
    const char* name;
    bool tutorial, rush;
    int saved;
    bool offered;
    const char* events;
  };
  // The button is offered when a tutorial or rush game is running and a saved game exists. The
  // last row has the tutorial but no save, so there is nothing to go back to.
  const Case cases[] = {
      {"tutorial, saved game", true, false, 1, true,
       "SetFirstValues,LoadLastGame,ContinueLastGame"},
      {"rush, saved game", false, true, 1, true, "SetFirstValues,LoadLastGame,ContinueLastGame"},
      {"tutorial, nothing saved", true, false, 0, false, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    PanelsFixture run;
    run.prefs().Preload("test_igcnt", c.saved);
    run.Load();
    run.manager->_isTutorialActive = c.tutorial;
    run.manager->_isRushModeActive = c.rush;
    run.h.Press("menuBtn");
    EXPECT_EQ(run.Active(run.ui->continueGameButton), c.offered);
    EXPECT_EQ(run.h.log().Contains("Devam eden oyun bulundu"), c.offered);
    // Without the offer there is no button to press, and the rest of the case would have nothing
    // to check.
    if (!c.offered) continue;
    run.h.Press("continueGameButton");
    EXPECT_FALSE(run.Active(run.ui->continueGameButton));
    EXPECT_FALSE(run.manager->_isTutorialActive);
    EXPECT_FALSE(run.manager->_isRushModeActive);
    // The values of the tutorial or rush game are reset first, then the saved game is loaded over
    // them, and play continues last. A different order of these callbacks fails the test.
    EXPECT_EQ(run.game->Joined(), c.events);
  }
}

TEST_F(PanelFlowsTest, ClosingTheDifficultyChoice) {
  struct Case {
    const char* name;
    bool loaded, over;
    const char* events;
    int rate;
  };
  // The three outcomes depend on two flags. A loaded game goes on through ContinueLastGame, a
  // finished one keeps the clock stopped, and a running one gets its clock back without any
  // callback.
  const Case cases[] = {{"loaded game continues", true, false, "ContinueLastGame", 0},
                        {"finished game stays", false, true, "", 0},
                        {"running game resumes", false, false, "", 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    PanelsFixture run;
    run.Load();
    run.manager->_isLastGameLoaded = c.loaded;
    // Set in all cases, because Load leaves the flag true and the running game needs it false.
    run.manager->_isGameOver = c.over;
    run.h.Press("menuBtn");
    run.h.Press("Settings_NewGameButton");
    run.h.Press("ChooseDifficulty_CloseButton");
    EXPECT_FALSE(run.Active(run.ui->chooseDifficultyPanel));
    EXPECT_EQ(run.game->Joined(), c.events);
    // For a loaded game the callback is the outcome to check, so the rate in its row is not
    // compared.
    if (!c.loaded) {
      EXPECT_EQ(run.h.engine.clock().Rate(), c.rate);
    }
  }
}

TEST_F(PanelFlowsTest, SoundVibrationAndThemeButtons) {
  f.Load();
  f.h.Press("menuBtn");
  EXPECT_EQ(ui().menuSoundImage->Sprite().sprite, "icon_sound_off");  // a fresh install is quiet
  f.h.Press("Settings_SoundButton");
  EXPECT_EQ(f.prefs().GetInt("snd"), 1);
  EXPECT_EQ(ui().menuSoundImage->Sprite().sprite, "icon_sound_on");
  EXPECT_EQ(f.h.sound().Plays().back().clip, "menuButton");
  f.h.Press("Settings_VibrationButton");
  // Vibration starts switched on, unlike the sound, so the first press turns it off.
  EXPECT_EQ(f.prefs().GetInt("vib"), 0);
  EXPECT_EQ(ui().menuVibrationImage->Sprite().sprite, "icon_vibration_off");
  int theme = f.h.Get<Themes>()->themeSelected;
  f.h.Press("Settings_ThemeButton");
  // Which theme comes next is not fixed here; the press just has to change it.
  EXPECT_NE(f.h.Get<Themes>()->themeSelected, theme);
  EXPECT_TRUE(f.h.log().Contains("Settings_ThemeButton Pressed."));
}

TEST_F(PanelFlowsTest, SceneButtonsLoadTheirScenesAndExitQuits) {
  struct Case {
    const char* button;
    const char* scene;
  };
  // "More games" lists the catalogue's other games, each button named after its menu card.
  const Case cases[] = {
      {"Settings_GamesMenuButton", "Menu"},         {"BackMenuButton", "Menu"},
      {"Settings_BlockGameButton", "BlockGame"},    {"Settings_DiceMergeButton", "DiceMerge"},
      {"Settings_SlideBlockButton", "SlidePuzzle"}, {"Settings_BlockStackButton", "BlockStack"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.button);
    PanelsFixture run;
    run.options.games = &catalogue::Infos();
    // The target is a scene with one object, enough to tell by its name that the button led there.
    run.h.Register(c.scene, [](engine::Scene& s) { s.Create("Arrived"); });
    run.Load();
    run.h.Press("menuBtn");
    run.h.Press(c.button);
    // The scene change takes effect with the next frame, not inside the press.
    run.h.Frames(1);
    EXPECT_EQ(run.h.scene().Name(), c.scene);
  }
  // The design's handlers open their games the same way.
  struct Handler {
    void (UI_Manager::*handler)();
    const char* scene;
  };
  for (const Handler& c : {Handler{&UI_Manager::Settings_OrbfallButton, "OrbfallGame"},
                           Handler{&UI_Manager::Settings_BlockGameButton, "BlockGame"},
                           Handler{&UI_Manager::Settings_DiceMergeButton, "DiceMerge"}}) {
    SCOPED_TRACE(c.scene);
    PanelsFixture run;
    run.options.games = &catalogue::Infos();
    // Loaded under a name of its own, so that OrbfallGame is free to be registered as a target
    // below.
    run.Load("PanelsHere");
    run.h.Register(c.scene, [](engine::Scene& s) { s.Create("Arrived"); });
    (run.h.Get<UI_Manager>()->*c.handler)();
    run.h.Frames(1);
    EXPECT_EQ(run.h.scene().Name(), c.scene);
  }
  // The scene's own game is not offered; without the catalogue there is no row at all.
  f.options.games = &catalogue::Infos();
  f.Load("OrbfallGame");
  // Find also returns inactive objects, as the level-up texts above show, so null means that the
  // button was never built and not merely that its panel is closed.
  EXPECT_EQ(f.h.Find("Settings_OrbfallButton"), nullptr);
  EXPECT_NE(f.h.Find("Settings_BlockGameButton"), nullptr);
  PanelsFixture bare;
  bare.Load();
  EXPECT_EQ(bare.h.Find("GamesTitle"), nullptr);
  EXPECT_EQ(bare.h.Find("Settings_BlockGameButton"), nullptr);
  f.h.Press("menuBtn");
  f.h.Press("Settings_ExitGameButton");
  EXPECT_TRUE(f.h.engine.QuitRequested());
}

TEST_F(PanelFlowsTest, WhereTheAppIsNotQuitTheSettingsPanelHasNoExit) {
  engine::MemoryAppServices page;
  page.canQuit = false;
  // The engine gets the app before Load, because the exit button is left out while the scene is
  // built.
  f.h.engine.SetApp(&page);
  f.Load("OrbfallGame");
  EXPECT_EQ(f.h.Find("Settings_ExitGameButton"), nullptr);
  f.h.Press("menuBtn");
  f.h.Press("Settings_GamesMenuButton");
  f.h.Frames(1);
  EXPECT_EQ(f.h.scene().Name(), "Menu");
  // page is a local and dies before the fixture's engine does. The scene is unloaded while its app
  // still exists, then the engine lets go of the pointer; otherwise it would keep the address of a
  // destroyed object.
  f.h.engine.UnloadScene();
  f.h.engine.SetApp(nullptr);
}

TEST_F(PanelFlowsTest, RateCounterDecidesThePrompt) {
  struct Case {
    int count;
    bool shown;
    int stored;
  };
  // The prompt appears from a count of 6 up to 15, and showing it adds one: 6 becomes 7 and 15
  // becomes 16. At 16 it stays away for good, and outside the range the count is not touched.
  const Case cases[] = {
      {0, false, 0}, {5, false, 5}, {6, true, 7}, {15, true, 16}, {16, false, 16}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.count);
    PanelsFixture run;
    run.prefs().Preload("rtcnt", c.count);
    run.Load();
    EXPECT_EQ(run.ui->CheckforRateTheGame(), c.shown);
    EXPECT_EQ(run.Active(run.ui->ratePanel), c.shown);
    EXPECT_EQ(run.prefs().GetInt("rtcnt"), c.stored);
  }
}

TEST_F(PanelFlowsTest, RatePromptButtons) {
  struct Case {
    const char* button;
    int rewardFlag;
    int count, coins, links;
  };
  // Showing the prompt turns the preloaded 6 into 7. Rating and refusing both store 16, the value
  // at which the prompt no longer appears. Putting it off or closing it leaves the 7, so it comes
  // back.
  const Case cases[] = {
      {"RatePanel_IWantRateButton", 0, 16, 10, 1},
      {"RatePanel_IWantRateButton", 1, 16, 0, 1},  // the reward is given once
      {"RatePanel_IDontWantButtonButton", 0, 16, 0, 0},
      {"RatePanel_LaterRemindButton", 0, 7, 0, 0},
      {"RatePanel_CloseButton", 0, 7, 0, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " flag " + std::to_string(c.rewardFlag));
    PanelsFixture run;
    run.prefs().Preload("rtcnt", 6);
    run.prefs().Preload("rtodl", c.rewardFlag);
    run.Load();
    ASSERT_TRUE(run.ui->CheckforRateTheGame());
    run.h.Press(c.button);
    EXPECT_FALSE(run.Active(run.ui->ratePanel));
    EXPECT_EQ(run.prefs().GetInt("rtcnt"), c.count);
    EXPECT_EQ(run.manager->bombCoin, c.coins);
    // The flag ends as 1 if it was set before or if this press paid the coins. Row one goes from 0
    // to 1 with 10 coins, row two stays 1 with none, and the others stay 0.
    EXPECT_EQ(run.prefs().GetInt("rtodl"), c.rewardFlag == 1 || c.coins > 0 ? 1 : 0);
    // The engine hands out its app through a base type; the cast reaches the in-memory one, which
    // records opened links. The assertion below stops the test before a null pointer is used.
    auto* app = dynamic_cast<engine::MemoryAppServices*>(&run.h.engine.app());
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(static_cast<int>(app->openedLinks.size()), c.links);
  }
}

TEST_F(PanelFlowsTest, LevelUpCloseWithoutAndWithAMultiplier) {
  struct Case {
    int x;
    int interstitials, rewardedInterstitials;
    int sliderValue;
  };
  // Without a multiplier, closing asks for a plain interstitial. With 3 it asks for a rewarded
  // interstitial instead, and the 3 goes into the slider value and both reward counts.
  const Case cases[] = {{0, 1, 0, 0}, {3, 0, 1, 3}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.x);
    PanelsFixture run;
    run.Load();
    run.ads().SetReady(AdFormat::Interstitial, true);
    run.ads().SetReady(AdFormat::RewardedInterstitial, true);
    // Past the first minute, since the plain interstitial would otherwise be withheld and the
    // first case would fail. Both formats are ready, so the multiplier alone decides which one
    // appears.
    run.RunTo(61);
    run.manager->Level = 5;
    run.ui->LevelUpPanelGoster(false);
    run.h.Frames(1);
    EXPECT_EQ(run.h.scene().FindGameObjectsWithTag("BurstEffect").size(), 1u);
    run.ui->LevelUpPanelClose(c.x);
    // The burst is gone one frame after the closing, so the frame has to pass before the search by
    // tag.
    run.h.Frames(1);
    EXPECT_FALSE(run.Active(run.ui->levelUpPanel));
    EXPECT_TRUE(run.h.scene().FindGameObjectsWithTag("BurstEffect").empty());
    EXPECT_TRUE(run.manager->_isGamePlaying);
    EXPECT_EQ(run.h.engine.clock().Rate(), 1);
    EXPECT_EQ(run.Ad(AdFormat::Interstitial).shows, c.interstitials);
    EXPECT_EQ(run.Ad(AdFormat::RewardedInterstitial).shows, c.rewardedInterstitials);
    EXPECT_EQ(run.manager->XSliderValue, c.sliderValue);
    EXPECT_EQ(run.manager->OdulBombCount, c.sliderValue);
    EXPECT_EQ(run.manager->OdulRotateCoinCount, c.sliderValue);
    EXPECT_EQ(run.game->Joined(), "LevelUpPanelEvent");
  }
}

TEST_F(PanelFlowsTest, LevelUpOffersTheSliderOnlyWithAReadyRewardedInterstitial) {
  struct Case {
    bool asked, ready, slider;
  };
  // The slider needs both a request and a ready ad. In all other cases the plain continue button
  // takes its place, so the panel can always be left.
  const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.asked) + std::to_string(c.ready));
    PanelsFixture run;
    run.Load();
    run.ads().SetReady(AdFormat::RewardedInterstitial, c.ready);
    // Left-over values from earlier play: the checks below show that opening the panel clears
    // both, whether or not the slider is offered.
    run.manager->isBannerAdClicked = true;
    run.manager->XSliderValue = 4;
    run.ui->LevelUpPanelGoster(c.asked);
    EXPECT_EQ(run.Active(run.ui->levelUpRewardedAdFoundGroup), c.slider);
    EXPECT_EQ(run.Active(run.ui->levelUpContinueButton), !c.slider);
    // The log line is written whenever the slider is missing, also in the last case, where the ad
    // is ready but was not asked for.
    EXPECT_EQ(run.h.log().Contains("Ödül Geçiş Reklamı Hazır değil.."), !c.slider);
    EXPECT_FALSE(run.manager->isBannerAdClicked);
    EXPECT_EQ(run.manager->XSliderValue, 0);
  }
}

TEST_F(PanelFlowsTest, GameOverPanelButtons) {
  f.Load();
  f.ads().SetReady(AdFormat::Rewarded, true);
  // Ready on purpose, so that its absence after closing the panel can be put down to the
  // first-minute rule and not to a missing ad.
  f.ads().SetReady(AdFormat::Interstitial, true);
  m().OpenGameOverPanel();
  EXPECT_TRUE(f.Active(ui().gameOverPanelAdContButton));
  f.h.Press("gameOverPanelAdContButton");
  EXPECT_EQ(m().whereFromComeThisRewardedAd, 0);
  EXPECT_EQ(f.Ad(AdFormat::Rewarded).shows, 1);
  // Dismissed without the earned event, so the game-over panel is still open for the next press.
  f.ads().Close();
  // Closing asks for an interstitial, shown only when due (not in the first minute).
  f.h.Press("GameOverPanel_CloseButton");
  EXPECT_FALSE(f.Active(ui().gameOverPanel));
  EXPECT_EQ(f.Ad(AdFormat::Interstitial).shows, 0);
  EXPECT_EQ(f.h.engine.clock().Rate(), 1);
}

TEST_F(PanelFlowsTest, GameOverScoreShowsOnThePanel) {
  f.Load();
  // Set before the panel opens, because nothing in this test refreshes the text afterwards.
  m().score = 123456;
  m().OpenGameOverPanel();
  EXPECT_EQ(f.TextOf(f.h.Find("ScoreValue")), "123,456");
}

TEST_F(PanelFlowsTest, SliderGameOverPanel) {
  struct Case {
    bool ready, sliderWanted, offered;
  };
  const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ready) + std::to_string(c.sliderWanted));
    PanelsFixture run;
    // No multiplier is negative, so -1 shows that the hook has not been called.
    int handedOver = -1;
    run.extraBuild = [&](engine::Scene& scene, FakeGame&) {
      auto* m = scene.FindObjectOfType<Manager>();
      // The hook fills in sprite and colour through its references and returns true to say that
      // there is a picture to show.
      m->rules.rewardPicture = [](std::string& sprite, engine::Color& color) {
        sprite = "square", color = engine::Color::Hex(0x00ff00);
        return true;
      };
      m->rules.continueAfterSlider = [&](int x) { handedOver = x; };
    };
    // With this rule the new-game button below leads straight to StartNewGame, without the choice
    // of difficulty.
    run.options.rules.newGameStartsAtOnce = true;
    run.Load();
    run.ads().SetReady(AdFormat::RewardedInterstitial, c.ready);
    run.manager->_isGamePlaying = true;
    run.ui->GameOverPanelXSliderliGoster(c.sliderWanted);
    EXPECT_FALSE(run.manager->_isGamePlaying);
    EXPECT_TRUE(run.Active(run.ui->_gameOverPanelXSliderli));
    // The panel has two forms that exclude each other: the ad message with the slider group, or
    // the game-over message with the new-game button. The slider form needs a ready ad and the
    // caller's wish, as the last two rows show.
    EXPECT_EQ(run.Active(run.ui->_gameOverPanelXSliderliRewardedAdFoundGroup), c.offered);
    EXPECT_EQ(run.Active(run.ui->_gameOverPanelXSliderli_Msg_Text_Ad), c.offered);
    EXPECT_EQ(run.Active(run.ui->gameOverPanelXSliderli_Msg_Text_GameOver), !c.offered);
    EXPECT_EQ(run.Active(run.ui->_gameOverPanelXSliderli_NewGameButton), !c.offered);
    if (c.offered) {
      EXPECT_EQ(run.ui->_rewardImage->Sprite().sprite, "square");
      run.ui->GameOverPanelXSliderli_RewardedAdButtonClicked(4);
      // The multiplier goes to the scene's own hook, which decides how to continue; the panel
      // closes itself.
      EXPECT_EQ(handedOver, 4);
      EXPECT_FALSE(run.Active(run.ui->_gameOverPanelXSliderli));
    } else {
      run.h.Press("_gameOverPanelXSliderli_NewGameButton");
      EXPECT_EQ(run.game->Joined(), "StartNewGame");
      EXPECT_FALSE(run.Active(run.ui->_gameOverPanelXSliderli));
    }
  }
}

TEST_F(PanelFlowsTest, PrivacyAndRankingPanels) {
  f.Load();
  f.services.consent.formError = "no form";
  f.h.Press("menuBtn");
  f.h.Press("GDPRPanelShowAlert");
  EXPECT_TRUE(f.Active(ui().GDPRPanel));
  f.h.Press("GDPRContiuneButtonPressed");
  EXPECT_FALSE(f.Active(ui().GDPRPanel));
  // The form reports its result in a later frame, so the error is not in the log right after the
  // press.
  f.h.Frames(2);
  EXPECT_EQ(f.services.consent.formShows, 1);
  EXPECT_TRUE(f.h.log().Contains("Failed to show consent privacy form with error: no form"));
  f.services.consent.formError.reset();
  // Called directly, because the panel with the button is already closed. With the error removed,
  // the same path must now report success.
  ui().GDPRContiuneButtonPressed();
  f.h.Frames(2);
  EXPECT_TRUE(f.h.log().Contains("Privacy form opened successfully."));

  f.h.Press("Settings_RankButton");
  EXPECT_EQ(f.game->Joined(), "LeaderBoardGoster");
  ui().cantAccessToRankPanel->SetActive(true);
  f.h.Press("CantAccessToRankPanel_ContinueButton");
  // The list keeps the callbacks of the whole test, so the earlier LeaderBoardGoster still stands
  // in front.
  EXPECT_EQ(f.game->Joined(), "LeaderBoardGoster,ConnectToGoogleServices");
  EXPECT_FALSE(f.Active(ui().cantAccessToRankPanel));
}

TEST_F(PanelFlowsTest, VersionTextAndPanelLook) {
  f.Load();
  EXPECT_EQ(f.TextOf(ui().appVersiyonu), std::string("v") + ORBFALL_VERSION);
  // Panels open over a dimmed backdrop with a card that grows to its size.
  f.h.Press("menuBtn");
  auto* card = ui().settingsPanel->Find("Card");
  EXPECT_LT(card->transform.localScale.x, 1.0f);
  // The settings have stopped the game clock, yet the card must reach full size, so its growth
  // cannot depend on that clock.
  f.h.Tick(0.3);
  EXPECT_FLOAT_EQ(card->transform.localScale.x, 1.0f);
  EXPECT_GT(ui().settingsPanel->Sprite().color.a, 0.5f);
  EXPECT_TRUE(ui().settingsPanel->Sprite().raycastTarget);
  // Hidden buttons leave no hole: the card is shorter without the continue button.
  float with = card->Rect().sizeDelta.y;
  ui().continueGameButton->SetActive(true);
  // The card takes its new height with the next frame, not when the button is switched on.
  f.h.Frames(1);
  EXPECT_GT(card->Rect().sizeDelta.y, with + 100);
  // Closing: the panel goes at once; a plain copy fades in its place and takes no touch.
  f.h.Press("Settings_CloseButton");
  EXPECT_FALSE(f.Active(ui().settingsPanel));
  EXPECT_NE(f.h.scene().Find("PanelCloseGhost"), nullptr);
  // Pressed while the copy is still fading. If the copy took touches, it would cover the HUD and
  // this press would be lost.
  f.h.Press("menuBtn");
  EXPECT_TRUE(f.Active(ui().settingsPanel));
  f.h.Press("Settings_CloseButton");
  f.h.Tick(0.3);
  EXPECT_EQ(f.h.scene().Find("PanelCloseGhost"), nullptr);
}

}  // namespace
