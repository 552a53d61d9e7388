// Every flag of SceneRules holds at run time, on every path that could undo it: each row sets
// one flag both ways in an otherwise default scene, drives the paths the flag governs, and reads
// back what a player would see.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SessionFixture.h"
#include "framework/Manager.h"
#include "framework/SceneRules.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "framework/panels/LeavePrompt.h"
#include "panels/PanelsFixture.h"

namespace {

using services::AdFormat;

// A game under way in the panels scene, its banner up.
void PlayingWithBanner(PanelsFixture& run) {
  run.ads().SetReady(AdFormat::Banner, true);
  run.RunTo(31);
  run.manager->_isGameOver = false;
  run.manager->_isGamePlaying = true;
  run.manager->ReklamBannerGoster();
}

struct FlagCase {
  const char* name;
  bool SceneRules::*flag;
  // Builds a scene with the flag at `value`, runs its paths and says whether the behaviour the
  // flag names was seen.
  std::function<bool(bool value)> seen;
};

const FlagCase kFlags[] = {
    {"hasBombs", &SceneRules::hasBombs,
     [](bool value) {
       // Shown at the start, by the game-over panel, by a fresh game, by a bomb check or by an
       // ad asked for bombs: every path that shows a bomb button.
       PanelsFixture run;
       run.options.rules.hasBombs = value;
       run.Load();
       bool shown = false;
       auto look = [&] {
         shown = shown || run.Active(run.ui->bombBtn) || run.Active(run.ui->bombAdBtn);
       };
       look();
       run.manager->_isGamePlaying = true;
       run.manager->OpenGameOverPanel();
       look();
       run.manager->ResetBombButtons();
       look();
       run.manager->bombCoin = 0;
       run.manager->CheckBombButton();
       look();
       run.ui->AdButtonClicked();
       look();
       return shown;
     }},
    {"hasTutorial", &SceneRules::hasTutorial,
     [](bool value) {
       PanelsFixture run;
       run.options.rules.hasTutorial = value;
       run.Load();
       run.h.Press("menuBtn");
       run.manager->ClearTutorialTraces(nullptr);
       return run.Active(run.ui->tutorialButton);
     }},
    {"newGameStartsAtOnce", &SceneRules::newGameStartsAtOnce,
     [](bool value) {
       // From either game-over panel and from the settings panel.
       bool atOnce = true;
       for (int from = 0; from < 3; ++from) {
         PanelsFixture run;
         run.options.rules.newGameStartsAtOnce = value;
         run.Load();
         run.manager->_isGamePlaying = true;
         if (from == 0) run.manager->OpenGameOverPanel();
         if (from == 1) run.ui->GameOverPanelXSliderliGoster(false);
         if (from == 2) run.h.Press("menuBtn");
         run.ui->Settings_NewGameButton();
         bool started =
             run.game->Joined() == "StartNewGame" && !run.Active(run.ui->chooseDifficultyPanel) &&
             !run.Active(run.ui->gameOverPanel) && !run.Active(run.ui->_gameOverPanelXSliderli);
         atOnce = atOnce && started;
         if (!value) {
           EXPECT_TRUE(run.Active(run.ui->chooseDifficultyPanel)) << "from panel " << from;
         }
       }
       return atOnce;
     }},
    {"restartWhenSettingsCloseAfterGameOver", &SceneRules::restartWhenSettingsCloseAfterGameOver,
     [](bool value) {
       PanelsFixture run;
       run.options.rules.restartWhenSettingsCloseAfterGameOver = value;
       run.Load();
       run.h.Press("menuBtn");
       run.h.Press("Settings_CloseButton");
       return run.game->Joined() == "StartNewGame";
     }},
    {"asksBeforeLeaving", &SceneRules::asksBeforeLeaving,
     [](bool value) {
       PanelsFixture run;
       run.options.rules.asksBeforeLeaving = value;
       run.Load();
       run.manager->_isGameOver = false;
       auto* prompt = run.h.Get<LeavePrompt>();
       return prompt && prompt->Asks();
     }},
    {"bannerAfterSettingsClose", &SceneRules::bannerAfterSettingsClose,
     [](bool value) {
       PanelsFixture run;
       run.options.rules.bannerAfterSettingsClose = value;
       run.Load();
       PlayingWithBanner(run);
       run.h.Press("menuBtn");
       run.h.Press("Settings_CloseButton");
       return run.ads().bannerVisible();
     }},
    {"bannerAfterFocusChange", &SceneRules::bannerAfterFocusChange,
     [](bool value) {
       PanelsFixture run;
       run.options.rules.bannerAfterFocusChange = value;
       run.Load();
       PlayingWithBanner(run);
       engine::InputFrame lost;
       lost.focusChange = -1;
       run.h.engine.Step(lost);
       run.h.Tick(31);
       return run.ads().bannerVisible();
     }},
    {"bannerStaysHiddenAfterClick", &SceneRules::bannerStaysHiddenAfterClick,
     [](bool value) {
       PanelsFixture run;
       run.options.rules.bannerStaysHiddenAfterClick = value;
       run.Load();
       PlayingWithBanner(run);
       EXPECT_TRUE(run.ads().TapBanner());
       run.manager->ReklamBannerGoster();
       return !run.ads().bannerVisible();
     }},
    {"tilesKeepPieceColour", &SceneRules::tilesKeepPieceColour,
     [](bool value) {
       SessionFixture run;
       run.options.rules.tilesKeepPieceColour = value;
       run.Load();
       // The tiles of column 0 hold a piece.
       run.manager->rules.isTileEmpty = [](const engine::GameObject& t) {
         return t.name.rfind("BoardTile0_", 0) != 0;
       };
       const engine::Color piece = engine::Color::Hex(0xff0000);
       run.h.Find("BoardTile0_3")->Sprite().color = piece;
       run.themes->SetNextTheme();
       return run.h.Find("BoardTile0_3")->Sprite().color == piece;
     }},
};

TEST(SceneRulesFlagsTest, EveryFlagHoldsOnEveryPathBothWays) {
  for (const FlagCase& c : kFlags) {
    SceneRules defaults;
    for (bool value : {defaults.*c.flag, !(defaults.*c.flag)}) {
      SCOPED_TRACE(std::string(c.name) + " = " + (value ? "true" : "false"));
      EXPECT_EQ(c.seen(value), value);
    }
  }
}

}  // namespace
