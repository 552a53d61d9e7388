// The Orbfall lesson through the scene: the scenario that plays it from step 1 to its end, the
// step-22 chain for every pair of numbers the two gray balls can open into, the bomb steps, the
// continue button at the end, and the ways into and out of a repeated lesson.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "games/orbfall/FlowFixture.h"

namespace orbfall_flow_test {
namespace {

std::string StepLine(int step) {
  return "Tutorial başladı. TutorialStep = " + std::to_string(step);
}

std::string ReadScenario() {
  std::ifstream in(std::string(ORBFALL_TEST_DIR) + "/scenarios/orbfall_tutorial.scenario");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The scenario's lines before `marker`, with its seed.
std::string ScenarioUpTo(const std::string& marker, uint64_t seed) {
  std::string text = ReadScenario();
  size_t end = text.find(marker);
  EXPECT_NE(end, std::string::npos) << marker;
  text = text.substr(0, end);
  size_t seedLine = text.find("\nseed 1\n");
  EXPECT_NE(seedLine, std::string::npos);
  return text.replace(seedLine, 8, "\nseed " + std::to_string(seed) + "\n");
}

class TutorialFlow : public FlowFixture {};

class TutorialRun : public FlowFixture, public ::testing::WithParamInterface<uint64_t> {
 public:
  TutorialRun() : FlowFixture(GetParam()) {}
};

TEST_P(TutorialRun, PlaysFromStepOneToTheEndWritingOnlyTheTutorialFlag) {
  uint64_t seed = GetParam();
  std::cout << "seed " << seed << "\n";
  h.Script(ScenarioUpTo("# Steps 33 and 34", seed));
  Bind();
  ASSERT_FALSE(HasFailure());
  // The step-22 chain: nine landings and one quiet evaluation, a 10-combo and its bomb coin.
  EXPECT_EQ(tutorial->tutorialStep, 32);
  for (int step = 1; step <= 32; ++step) EXPECT_EQ(LogCount(StepLine(step)), 1) << step;
  EXPECT_EQ(orbfall->_movedBallsCount, 0);
  EXPECT_TRUE(finder->currentMatches.empty());
  EXPECT_EQ(manager->bombCoin, 1);
  EXPECT_TRUE(Active(tutorial->focus_BombCoin));
  EXPECT_TRUE(Active(tutorial->tutorialContinueButton));

  // Step 33: the bomb board; the bomb is refused.
  h.Press("tutorialContinueButton");
  h.Tick(0.5);
  EXPECT_EQ(tutorial->tutorialStep, 33);
  EXPECT_EQ(Grid(4, 1), (std::vector<std::string>{"3 1 0 2 6 5 7", "6 1 5 6 1 3 6", "5 2 4 6 5 1 0",
                                                  "0 4 3 2 0 0 2"}));
  EXPECT_EQ(Grid(7, 5), (std::vector<std::string>(3, ". . . . . . .")));
  EXPECT_FALSE(h.TryPress("bombBtn"));
  orbfall->BombButtonClicked();
  h.Tick(1);
  EXPECT_EQ(tutorial->tutorialStep, 33);
  EXPECT_EQ(BallsInRow(1), 7);

  // Step 34 hands the bomb over; its pops and landings run the steps on to 42.
  h.Press("tutorialContinueButton");
  h.Tick(0.5);
  EXPECT_EQ(tutorial->tutorialStep, 34);
  EXPECT_FALSE(Active(tutorial->tutorialContinueButton));
  EXPECT_FALSE(Active("Backdrop"));
  h.Press("bombBtn");
  h.Tick(10);
  EXPECT_EQ(LogCount(StepLine(35)), 1);
  EXPECT_EQ(tutorial->tutorialStep, 42);
  EXPECT_TRUE(Active(tutorial->tutorialContinueButton));
  EXPECT_TRUE(Active("Backdrop"));
  EXPECT_FALSE(Interactable(ui->bombBtn));
  EXPECT_EQ(manager->bombCoin, 0);
  EXPECT_EQ(TakeWritten(), std::set<std::string>{}) << "the lesson saves nothing";

  h.Press("tutorialContinueButton");
  h.Frames(2);
  Bind();
  EXPECT_EQ(TakeWritten(), std::set<std::string>{"orbfall_stut"});
  EXPECT_EQ(store.GetInt("orbfall_stut"), 1);
  EXPECT_FALSE(manager->_isTutorialActive);
  EXPECT_TRUE(Active(ui->settingsPanel));
  EXPECT_FALSE(Active(ui->continueGameButton));
  EXPECT_FALSE(Active(tutorial->tutorialPanel));
  EXPECT_EQ(h.scene().FindGameObjectsWithTag("Ball").size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Orbfall, TutorialRun, ::testing::Values(1, 2, 3));

// The board the lesson has built when step 21's ball lands: column 0 a gray ball cracked twice,
// 5 5 5, a gray ball, a 3, a 4, 6 6 6, 7 7 7.
const std::vector<std::string> kStep22Board = {". 5 . . . 6 7", ". 5 . . . 6 7", "0:2 5 0 3 4 6 7"};

class StepTwentyTwo : public FlowFixture {
 protected:
  // Seeds whose first two gameplay draws from 1 to 7 give each pair of numbers.
  static std::map<std::pair<int, int>, uint64_t> SeedsByOpenings() {
    std::map<std::pair<int, int>, uint64_t> seeds;
    for (uint64_t seed = 1; seeds.size() < 49 && seed < 100000; ++seed) {
      engine::Random random(seed);
      int first = random.Range(1, 7);
      int second = random.Range(1, 7);
      seeds.emplace(std::make_pair(first, second), seed);
    }
    return seeds;
  }
};

TEST_F(StepTwentyTwo, TheChainEndsAtStep32WhateverTheGrayBallsOpenInto) {
  auto seeds = SeedsByOpenings();
  ASSERT_EQ(seeds.size(), 49u);
  for (auto [openings, seed] : seeds) {
    SCOPED_TRACE("openings " + std::to_string(openings.first) + "," +
                 std::to_string(openings.second) + " seed " + std::to_string(seed));
    Load();
    ASSERT_EQ(tutorial->tutorialStep, 1);
    h.scene().Destroy(&orbfall->topBall->gameObject());
    orbfall->topBall = nullptr;
    PlaceRows(kStep22Board);
    tutorial->tutorialStep = 21;
    h.engine.random().Seed(seed);
    tutorial->StartTutorial();
    ASSERT_TRUE(h.RunUntil([&] { return tutorial->tutorialStep >= 32; }, 30));
    h.Tick(1);  // nothing more follows the quiet evaluation
    EXPECT_EQ(tutorial->tutorialStep, 32);
    EXPECT_EQ(orbfall->_movedBallsCount, 0);
    EXPECT_EQ(manager->bombCoin, 1) << "the chain reached combo 10";
    // Exactly the two gray balls opened: the stream has moved on by two draws.
    engine::Random expected(seed);
    expected.Range(1, 7);
    expected.Range(1, 7);
    EXPECT_EQ(h.engine.random().Range(0, 1 << 30), expected.Range(0, 1 << 30));
    EXPECT_EQ(TakeWritten(), std::set<std::string>{});
  }
}

TEST_F(TutorialFlow, ContinueAtStep35GoesOnAndTheNextPressEndsTheLesson) {
  Load();
  tutorial->tutorialStep = 35;
  tutorial->ContinueButtonPressed();
  EXPECT_EQ(tutorial->tutorialStep, 36);
  h.Frames(1);
  EXPECT_FALSE(store.HasKey("orbfall_stut"));
  EXPECT_TRUE(manager->_isTutorialActive);
  tutorial->ContinueButtonPressed();
  EXPECT_EQ(LogCount("tutorial tamamlandı"), 1);
  h.Frames(2);
  Bind();
  EXPECT_EQ(store.GetInt("orbfall_stut"), 1);
  EXPECT_TRUE(Active(ui->settingsPanel));
  EXPECT_FALSE(manager->_isTutorialActive);
}

// The lesson is as long as its step list: a list cut short (damaged scene data) performs the steps
// it has, does nothing past them, and its continue button still ends the lesson.
TEST_F(TutorialFlow, AShortStepListEndsTheLessonAfterItsLastStep) {
  Load();
  ASSERT_EQ(tutorial->tutorialStep, 1);
  ASSERT_EQ(tutorial->tutorialSteps.size(), 35u);
  tutorial->tutorialSteps.resize(2);
  Drop(6);
  EXPECT_EQ(tutorial->tutorialStep, 2);
  EXPECT_EQ(tutorial->focusItemColon, 5) << "step 2 was performed";
  h.Tap({board->TilePosition(5, 4).x, 0});
  ASSERT_TRUE(h.RunUntil([&] { return tutorial->tutorialStep == 3; }, 3));
  h.Frames(30);
  EXPECT_EQ(tutorial->tutorialStep, 3);
  EXPECT_EQ(tutorial->focusItemColon, 5) << "nothing past the list's end";
  EXPECT_EQ(orbfall->topBall.get(), nullptr) << "no waiting ball past the list's end";
  EXPECT_EQ(tutorial->tutorial_Text_Step_LocalizedStringEntryReference, "Step 1");
  EXPECT_FALSE(store.HasKey("orbfall_stut"));
  tutorial->ContinueButtonPressed();
  EXPECT_EQ(LogCount("tutorial tamamlandı"), 1);
  h.Frames(2);
  Bind();
  EXPECT_EQ(store.GetInt("orbfall_stut"), 1);
  EXPECT_FALSE(manager->_isTutorialActive);
}

TEST_F(TutorialFlow, OnlyTheFocusColumnTakesADropAndDraggingStillMovesTheBall) {
  Load();
  ASSERT_EQ(tutorial->tutorialStep, 1);
  EXPECT_FALSE(Active(ui->menuBtn)) << "a first lesson hides the menu button";
  EXPECT_EQ(tutorial->focusItemColon, 6);
  Ball* waiting = orbfall->topBall.get();
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(waiting->number, 7);

  // A tap on another column neither moves nor drops the ball; the ball shakes and the hint's card
  // nudges instead.
  h.Frames(30);
  h.Tap({board->TilePosition(1, 4).x, 0});
  EXPECT_TRUE(waiting->gameObject().animator->IsPlaying());
  EXPECT_TRUE(tutorial->tutorialPanelIc->animator->IsPlaying());
  h.Frames(30);
  EXPECT_EQ(orbfall->topBall.get(), waiting);
  EXPECT_EQ(waiting->boardX, 3);
  EXPECT_FALSE(tutorial->tutorialPanelIc->animator->IsPlaying()) << "a short nudge";
  // A drag from there to column 5 moves it, and a release over column 5 drops nothing.
  h.Drag({board->TilePosition(1, 4).x, 0}, {board->TilePosition(5, 4).x, 0}, 0.2);
  h.Frames(30);
  EXPECT_EQ(orbfall->topBall.get(), waiting);
  EXPECT_EQ(waiting->boardX, 5);
  // On to column 6: the drop lands and performs step 2.
  h.Drag({board->TilePosition(5, 4).x, 0}, {board->TilePosition(6, 4).x, 0}, 0.2);
  ASSERT_TRUE(h.RunUntil([&] { return tutorial->tutorialStep == 2; }, 3));
  EXPECT_EQ(orbfall->BallAt(6, 1), waiting);
  EXPECT_EQ(tutorial->focusItemColon, 5);
  EXPECT_EQ(orbfall->topBall->number, 6);
  EXPECT_EQ(Markers(), 9);
}

// The lesson's card covers neither a marker, nor a highlight, nor the way of a waiting ball, and
// the markers stay on the screen.
struct CardCase {
  const char* upTo;  // the scenario's line the state is taken before
  int step;
};
void PrintTo(const CardCase& c, std::ostream* out) {
  *out << "step " << c.step;
}

// How far a marker's rings and arrows reach from its centre, in world units.
float Reach(const engine::GameObject& o) {
  float reach = o.sprite ? std::max(o.sprite->size.x, o.sprite->size.y) / 2 : 0;
  for (const engine::GameObject* child : o.Children()) {
    engine::Vec2 at = child->transform.localPosition;
    reach = std::max(reach, std::hypot(at.x, at.y) + Reach(*child));
  }
  return reach;
}

class TutorialCard : public FlowFixture, public ::testing::WithParamInterface<CardCase> {
 public:
  TutorialCard() : FlowFixture(1) {}
  bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }
};

TEST_P(TutorialCard, KeepsClearOfWhatTheStepPointsAt) {
  h.Script(ScenarioUpTo(GetParam().upTo, 1));
  Bind();
  h.Frames(2);
  ASSERT_EQ(tutorial->tutorialStep, GetParam().step);
  engine::Rect card = h.scene().PlaceOnCanvas(*tutorial->tutorialPanelIc).rect;
  engine::Vec2 canvas = h.engine.CanvasSize();
  EXPECT_GE(card.y, 0);
  EXPECT_LE(card.y + card.h, canvas.y);
  for (auto* lit :
       {tutorial->focus_levelImage, tutorial->focus_levelBalls, tutorial->focus_BombCoin}) {
    if (Active(lit)) {
      EXPECT_FALSE(Overlaps(card, h.scene().PlaceOnCanvas(*lit).rect)) << lit->name;
    }
  }
  for (auto* marker : h.scene().FindGameObjectsWithTag("FocusObj")) {
    if (!marker->ActiveInHierarchy()) continue;
    engine::Vec2 at = h.engine.WorldToCanvas(marker->WorldPosition());
    engine::Vec2 edge =
        h.engine.WorldToCanvas(marker->WorldPosition() + engine::Vec2{Reach(*marker), 0});
    float r = edge.x - at.x;
    EXPECT_FALSE(Overlaps(card, {at.x - r, at.y - r, 2 * r, 2 * r})) << marker->name;
    EXPECT_GE(at.x - r, 0) << marker->name << " inside the screen";
    EXPECT_LE(at.x + r, canvas.x) << marker->name << " inside the screen";
  }
  if (orbfall->topBall && tutorial->focusItemColon != 99) {
    engine::Vec2 low = h.engine.WorldToCanvas(board->boardTiles[0][0]->WorldPosition());
    engine::Vec2 side = h.engine.WorldToCanvas(board->boardTiles[1][0]->WorldPosition());
    EXPECT_GE(card.y, low.y + (side.x - low.x) / 2)
        << "the card lies below the field and its rising row while a ball waits";
  }
}

INSTANTIATE_TEST_SUITE_P(Orbfall, TutorialCard,
                         ::testing::Values(CardCase{"# Steps 1 and 2", 1}, CardCase{"tap 0 0", 3},
                                           CardCase{"# Step 7:", 7},
                                           CardCase{"# Steps 15 and 16", 15},
                                           CardCase{"# Steps 17 to 21", 17},
                                           CardCase{"# Steps 33 and 34", 32},
                                           CardCase{"press bombBtn", 34}),
                         [](const auto& info) { return "Step" + std::to_string(info.param.step); });

TEST_F(TutorialFlow, ARepeatedLessonKeepsTheMenuAndTheSavedGameCanBeContinuedFromIt) {
  TutorialDone();
  for (auto [key, value] : std::vector<std::pair<std::string, int>>{{"orbfall_igcnt", 1},
                                                                    {"orbfall_slvl", 4},
                                                                    {"orbfall_sblvl", 6},
                                                                    {"orbfall_sbcnt", 3},
                                                                    {"orbfall_sbnbr2_1g", 4},
                                                                    {"orbfall_stbll3_8g", 6}})
    store.Preload(key, value);
  Load();
  ASSERT_TRUE(Active(ui->continueGameButton));
  h.Press("tutorialButton");
  EXPECT_FALSE(Active(ui->settingsPanel));
  EXPECT_TRUE(manager->_isTutorialActive);
  EXPECT_EQ(tutorial->tutorialStep, 1);
  EXPECT_TRUE(Active(ui->menuBtn)) << "a repeat from the settings panel keeps the menu button";
  EXPECT_FALSE(Interactable(ui->tutorialButton));
  EXPECT_EQ(manager->Level, 1);
  EXPECT_EQ(Markers(), 10);

  h.Press("menuBtn");
  EXPECT_TRUE(Active(ui->continueGameButton)) << "the saved game is offered from the lesson";
  h.Press("continueGameButton");
  Settle();
  EXPECT_FALSE(manager->_isTutorialActive);
  EXPECT_FALSE(Active(tutorial->tutorialPanel));
  EXPECT_EQ(h.scene().FindGameObjectsWithTag("FocusObj").size(), 0u);
  EXPECT_EQ(manager->Level, 4);
  EXPECT_EQ(Grid(1, 1), (std::vector<std::string>{". . 4 . . . ."}));
  EXPECT_EQ(orbfall->topBall->number, 6);
  EXPECT_EQ(Markers(), 3);
  EXPECT_TRUE(manager->_isGamePlaying);
  EXPECT_TRUE(Interactable(ui->tutorialButton));
}

}  // namespace
}  // namespace orbfall_flow_test
