// The lesson played through its scene: each step waits for what it says (the continue button,
// the marked block on its target, the bomb, or a raise that settles), a marked block released
// short of its target snaps back, the combo of 7 set at step 30 reaches 10 three pops later,
// nothing but the final flag is saved, and a second completion keeps the ad timer.
#include <fstream>
#include <iostream>
#include <sstream>

#include "games/slidepuzzle/SlidePuzzleFixture.h"
#include "games/slidepuzzle/TutorialManager_SlidePuzzle.h"
#include "scenario/GameCatalogue.h"

namespace slidepuzzle_test {
namespace {

class TutorialTest : public SlidePuzzleFixture {
 public:
  explicit TutorialTest(uint64_t seed = 1) : SlidePuzzleFixture(seed, true) {}

 protected:
  TutorialManager_SlidePuzzle* tutorial = nullptr;

  void SetUp() override {
    SlidePuzzleFixture::SetUp();
    tutorial = h.Get<TutorialManager_SlidePuzzle>();
    ASSERT_TRUE(h.RunUntil([&] { return tutorial->tutorialStep == 0; }, 2));
  }
  const TutorialSteps_SlidePuzzle& Step() const {
    return tutorial->tutorialSteps[static_cast<size_t>(tutorial->tutorialStep)];
  }
  bool Done() const {
    return tutorial->tutorialStep >= static_cast<int>(tutorial->tutorialSteps.size());
  }
  // Waits until the step asks for the player (or the lesson moves on by itself).
  void WaitForStep(int step) {
    ASSERT_TRUE(h.RunUntil(
        [&] {
          return tutorial->tutorialStep != step ||
                 (controller->_movingBlockCount == 0 &&
                  h.engine.scheduler().RoutineCountOf(controller) == 0 &&
                  !tutorial->IsInvoking("MoveBlocksToUp"));
        },
        10))
        << "step " << step << " never settled";
  }
  // Does what the current step asks; returns the step it was at.
  int PlayStep() {
    int step = tutorial->tutorialStep;
    WaitForStep(step);
    if (tutorial->tutorialStep != step) return step;
    const TutorialSteps_SlidePuzzle& s = Step();
    if (s._targetBlockPos.y != 0) {
      Slide(s._sourceBlockPos.x, s._sourceBlockPos.y, s._targetBlockPos.x - s._sourceBlockPos.x);
    } else if (s.isBombEnable) {
      h.Press("bombBtn");
    } else if (s.isContiuneButtonEnable) {
      h.Press("tutorialContinueButton");
    }
    h.RunUntil([&] { return tutorial->tutorialStep != step; }, 10);
    return step;
  }
};

TEST_F(TutorialTest, PlaysFromTheFirstStepToTheEnd) {
  std::map<int, int> comboAfter;
  int guard = 0;
  while (!Done() && guard++ < 200 && !HasFailure() && manager->_isTutorialActive) {
    int step = PlayStep();
    EXPECT_NE(tutorial->tutorialStep, step) << "step " << step << " did not end";
    comboAfter[step] = manager->_comboCount;
    ExpectConsistent();
  }
  EXPECT_FALSE(manager->_isTutorialActive);
  EXPECT_EQ(prefs->GetTutorial(), 1);
  EXPECT_TRUE(ui->settingsPanel->activeSelf());
  // The pops of the lesson: a single pop at 2, a double at 7, the cascade at 12, and from the
  // combo of 7 at step 30 the ten-combo at 34, which restarts it.
  EXPECT_EQ(comboAfter[2], 1);
  EXPECT_EQ(comboAfter[12], 2);
  EXPECT_EQ(comboAfter[31], 9);
  EXPECT_EQ(comboAfter[34], 0);
}

// Nothing of the lesson is saved but the flag that it was completed.
TEST_F(TutorialTest, WritesNothingButTheFinalFlag) {
  auto before = h.prefs().Values();
  while (!Done() && !HasFailure() && manager->_isTutorialActive) PlayStep();
  auto after = h.prefs().Values();
  for (auto& [key, value] : after) {
    if (key == "slidepuzzle_stut") continue;
    auto it = before.find(key);
    EXPECT_TRUE(it != before.end() && it->second == value) << key << " was written";
  }
  EXPECT_EQ(prefs->GetTutorial(), 1);
}

TEST_F(TutorialTest, AMarkedBlockReleasedShortOfItsTargetGoesBack) {
  while (Step()._targetBlockPos.y == 0) PlayStep();
  ASSERT_EQ(tutorial->tutorialStep, 2);
  WaitForStep(2);
  auto grid = Grid(3, 1);
  Slide(0, 2, 2);  // one cell short of column 3
  h.Frames(10);
  EXPECT_EQ(tutorial->tutorialStep, 2);
  EXPECT_EQ(Grid(3, 1), grid);
  ExpectConsistent();
  EXPECT_TRUE(h.Find("Block_2_Target")) << "the target stays shown";
  // A block the lesson did not mark takes no touch.
  Slide(0, 1, 1);
  EXPECT_EQ(Grid(3, 1), grid);
  PlayStep();
  EXPECT_EQ(tutorial->tutorialStep, 3);
  EXPECT_FALSE(h.Find("Block_2_Target"));
}

TEST_F(TutorialTest, ARaiseStepAdvancesByItself) {
  ASSERT_TRUE(Step().isBlocksMoveToUp);
  ASSERT_TRUE(h.RunUntil([&] { return tutorial->tutorialStep == 2; }, 5));
  EXPECT_EQ(Grid(2, 0), (std::vector<std::string>{"2-......", "3--..3--", "........"}));
}

TEST_F(TutorialTest, ASecondCompletionKeepsTheRewardedInterstitialTimer) {
  while (!Done() && !HasFailure() && manager->_isTutorialActive) PlayStep();
  float first = manager->isRewardedInterstitialAdTime;
  h.Tick(5);
  h.Press("tutorialButton");
  ASSERT_TRUE(h.RunUntil([&] { return tutorial->tutorialStep == 0; }, 2));
  while (!Done() && !HasFailure() && manager->_isTutorialActive) PlayStep();
  EXPECT_FALSE(manager->_isTutorialActive);
  EXPECT_FLOAT_EQ(manager->isRewardedInterstitialAdTime, first);
}

class TutorialSeeds : public TutorialTest, public ::testing::WithParamInterface<uint64_t> {
 public:
  TutorialSeeds() : TutorialTest(GetParam()) {}
};

TEST_P(TutorialSeeds, EndsTheSameWhateverTheRandomSource) {
  std::cout << "seed " << GetParam() << "\n";
  while (!Done() && !HasFailure() && manager->_isTutorialActive) PlayStep();
  EXPECT_EQ(prefs->GetTutorial(), 1);
  EXPECT_FALSE(controller->IsAnyBlokOnBoard());
}

INSTANTIATE_TEST_SUITE_P(SlidePuzzle, TutorialSeeds, ::testing::Values(3, 17, 99));

// The lesson's scenario, as a player would play it by world points and buttons, with the seed
// line replaced.
std::string TutorialScript(uint64_t seed) {
  std::ifstream in(std::string(ORBFALL_TEST_DIR) +
                   "/games/slidepuzzle/scenarios/slidepuzzle_tutorial.scenario");
  std::stringstream text;
  text << in.rdbuf();
  std::string script = text.str();
  size_t at = script.find("\nseed 1\n");
  if (at != std::string::npos) script.replace(at, 8, "\nseed " + std::to_string(seed) + "\n");
  return script;
}

class TutorialScenario : public SlidePuzzleFixture, public ::testing::WithParamInterface<uint64_t> {
 public:
  TutorialScenario() : SlidePuzzleFixture(GetParam(), true) {}
  // The script loads the scene itself.
  void SetUp() override {
    h.Register("SlidePuzzle", [](engine::Scene& s) {
      scenes::BuildSlidePuzzleScene(s, catalogue::Entry("slidepuzzle"));
    });
  }
};

TEST_P(TutorialScenario, PlayedToItsEndItStoresOnlyItsFlag) {
  std::cout << "seed " << GetParam() << "\n";
  h.Script(TutorialScript(GetParam()));
  Find();
  auto values = h.prefs().Values();
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values.begin()->first, "slidepuzzle_stut");
  EXPECT_FALSE(manager->_isTutorialActive);
  EXPECT_FALSE(controller->IsAnyBlokOnBoard()) << "the settings panel opens over a clean board";
  EXPECT_EQ(manager->bombCoin, 0) << "the lesson's coins are not the player's";
  EXPECT_EQ(game->hammerCoin, 0);
}

INSTANTIATE_TEST_SUITE_P(SlidePuzzle, TutorialScenario, ::testing::Values(1, 2, 17));

}  // namespace
}  // namespace slidepuzzle_test
