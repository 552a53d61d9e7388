// What each game scene's data puts into the session's rules: the framework tests set the rules
// directly, so this is where a scene that fills them wrongly shows.
#include <gtest/gtest.h>

#include "framework/Manager.h"
#include "framework/UI_Manager.h"
#include "support/SceneHarness.h"

namespace {

using Count = SceneRules::EmptyCount;

TEST(SceneRulesTest, EachGameSceneFillsItsRules) {
  struct Case {
    const char* scene;
    Count count;
    bool bombs, tutorial, startsAtOnce, bannerAfterClose, bannerAfterFocus, staysHidden;
    bool cellHook, sliderHooks;
  };
  const Case cases[] = {
      {"OrbfallGame", Count::GridCells, true, true, false, true, true, false, true, false},
      {"BlockStack", Count::None, false, false, true, false, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    testing_support::SceneHarness h;
    h.Load(c.scene);
    const SceneRules& rules = h.Get<Manager>()->rules;
    EXPECT_EQ(rules.emptyCount, c.count);
    EXPECT_EQ(rules.hasBombs, c.bombs);
    EXPECT_EQ(rules.hasTutorial, c.tutorial);
    EXPECT_EQ(rules.newGameStartsAtOnce, c.startsAtOnce);
    EXPECT_EQ(rules.restartWhenSettingsCloseAfterGameOver, c.startsAtOnce);
    EXPECT_EQ(rules.bannerAfterSettingsClose, c.bannerAfterClose);
    EXPECT_EQ(rules.bannerAfterFocusChange, c.bannerAfterFocus);
    EXPECT_EQ(rules.bannerStaysHiddenAfterClick, c.staysHidden);
    EXPECT_FALSE(rules.tilesKeepPieceColour);
    EXPECT_EQ(static_cast<bool>(rules.isCellEmpty), c.cellHook);
    EXPECT_EQ(static_cast<bool>(rules.rewardPicture), c.sliderHooks);
    EXPECT_EQ(static_cast<bool>(rules.continueAfterSlider), c.sliderHooks);
    EXPECT_EQ(static_cast<bool>(rules.paintTouchButton), c.sliderHooks);

    // The HUD and the settings panel follow the rules.
    auto* ui = h.Get<UI_Manager>();
    EXPECT_EQ(ui->bombBtn->activeSelf(), c.bombs);
    EXPECT_FALSE(ui->bombAdBtn->activeSelf());
    EXPECT_EQ(ui->tutorialButton->activeSelf(), c.tutorial);
  }
}

}  // namespace
