// The Dice Merge lesson through its scene: played to its end by its scenario with several seeds
// (nothing stored but its flag), the pair's swapped placement refused, no bomb coin outside the
// bomb step, and a list cut short ending safely.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "games/dicemerge/DiceMergeFlow.h"

namespace dicemerge_flow_test {
namespace {

std::string TutorialScript() {
  std::ifstream in(std::string(ORBFALL_TEST_DIR) +
                   "/games/dicemerge/scenarios/dicemerge_tutorial.scenario");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The script's lines up to (not including) the first line that starts with `marker`.
std::string ScriptUntil(const std::string& marker) {
  std::istringstream in(TutorialScript());
  std::string line, out;
  while (std::getline(in, line) && line.rfind(marker, 0) != 0) out += line + "\n";
  return out;
}

TEST(TutorialManager_DiceMergeTest, PlayedToItsEndWithSeveralSeedsItStoresOnlyItsFlag) {
  for (uint64_t seed : {1, 2, 3, 17}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::cout << "seed " << seed << "\n";
    DiceMergeApp app(seed);
    app.h.Script(TutorialScript());
    app.Bind();
    auto values = app.h.prefs().Values();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values.begin()->first, "dicemerge_stut");
    EXPECT_EQ(app.prefs->GetTutorial(), 1);
    EXPECT_FALSE(app.manager->_isTutorialActive) << "the scene opened afresh in the normal flow";
    EXPECT_TRUE(DiceMergeApp::Shown(app.ui->settingsPanel));
  }
}

TEST(TutorialManager_DiceMergeTest, StepsWithoutTheBombLeaveNoBombCoin) {
  DiceMergeApp app;
  app.Load();
  ASSERT_TRUE(app.manager->_isTutorialActive);
  int stepsSeen = 0;
  // The script runs step by step; at each step before the bomb the player holds no coin.
  for (const char* marker :
       {"# Step 2", "# Step 3", "# Step 4", "# Step 5", "# Step 6", "# Step 7"}) {
    DiceMergeApp run;
    run.h.Script(ScriptUntil(marker));
    run.Bind();
    ++stepsSeen;
    EXPECT_EQ(run.manager->bombCoin, 0) << marker;
    EXPECT_FALSE(run.ui->bombBtn->Btn().interactable) << marker;
  }
  DiceMergeApp bomb;
  bomb.h.Script(ScriptUntil("press bombBtn"));
  bomb.Bind();
  EXPECT_EQ(bomb.manager->bombCoin, 1) << "the bomb step gives one coin";
  EXPECT_TRUE(bomb.ui->bombBtn->Btn().interactable);
  EXPECT_EQ(stepsSeen, 6);
}

TEST(TutorialManager_DiceMergeTest, ThePairGoesDownOnlyInItsOwnOrder) {
  DiceMergeApp app;
  app.h.Script(ScriptUntil("tap -0.33 -2.85"));
  app.Bind();
  ASSERT_EQ(app.tutorial->tutorialStep, 3);
  SpawnController_DiceMerge* spawner = app.Spawner();
  ASSERT_NE(spawner, nullptr);
  ASSERT_EQ(spawner->spawnDiceCount, 2);
  // Three quarter turns put the 3 on top: the same two cells, swapped.
  for (int turn = 0; turn < 3; ++turn) {
    app.h.Tap(spawner->_spawnedDices[0]->gameObject().WorldPosition());
    app.h.Tick(0.5);
  }
  app.h.Script("down 0 -2.85\nmove 1.19 -2.485\ntick 0.4\nup\ntick 1\n");
  EXPECT_EQ(app.Spawner(), spawner) << "the swapped placement is refused";
  EXPECT_EQ(app.game->DiceAt(3, 1), nullptr);
  EXPECT_EQ(app.game->DiceAt(3, 0), nullptr);
  EXPECT_EQ(app.tutorial->tutorialStep, 3);
  // Two more turns bring the 2 on top again: now it goes down.
  for (int turn = 0; turn < 2; ++turn) {
    app.h.Tap(spawner->_spawnedDices[0]->gameObject().WorldPosition());
    app.h.Tick(0.5);
  }
  app.h.Script("down 0 -2.85\nmove 1.19 -2.485\ntick 0.4\nup\ntick 1\n");
  ASSERT_NE(app.game->DiceAt(3, 1), nullptr);
  EXPECT_EQ(app.game->DiceAt(3, 1)->_value, 2);
  EXPECT_EQ(app.game->DiceAt(3, 0)->_value, 3);
  EXPECT_EQ(app.tutorial->tutorialStep, 4);
}

TEST(TutorialManager_DiceMergeTest, ADropOffTheRingsIsRefused) {
  DiceMergeApp app;
  app.Load();
  ASSERT_EQ(app.tutorial->tutorialStep, 0);
  app.h.Script("down 0 -2.85\nmove -1.78 -2.98\ntick 0.4\nup\ntick 1\n");
  EXPECT_EQ(app.game->DiceAt(0, 0), nullptr);
  EXPECT_EQ(app.tutorial->tutorialStep, 0);
  EXPECT_EQ(app.manager->_droppedItemCount, 0);
}

TEST(TutorialManager_DiceMergeTest, AListCutShortEndsTheLessonSafely) {
  DiceMergeApp app;
  app.Load();
  // Only the first two steps: after them no step is left to apply; the offers follow the plain
  // rule, nothing reads past the list and still nothing is stored.
  app.tutorial->tutorialSteps.resize(2);
  app.h.Script(
      "down 0 -2.85\nmove 0.2 -1.0\ntick 0.4\nup\ntick 1\n"
      "down 0 -2.85\nmove -0.79 -1.0\ntick 0.4\nup\ntick 1\n");
  EXPECT_EQ(app.tutorial->tutorialStep, 2);
  EXPECT_EQ(app.tutorial->CurrentStep(), nullptr);
  ASSERT_NE(app.Spawner(), nullptr);
  app.h.Script("down 0 -2.85\nmove 1.19 -1.0\ntick 0.4\nup\ntick 2\n");
  EXPECT_TRUE(app.manager->_isTutorialActive);
  for (auto& [key, value] : app.h.prefs().Values()) ADD_FAILURE() << "written: " << key;
}

}  // namespace
}  // namespace dicemerge_flow_test
