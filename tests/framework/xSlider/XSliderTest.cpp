/*
 * Tests the sweeping reward slider in two settings. In the shared panels scene the tests open a
 * panel through UI_Manager, step the harness clock, press the button, and follow the chosen value
 * into Manager, the scripted ad service or the scene's continue rule. In the hand-built scene a
 * few bare objects are placed directly, so end points and contacts can be set to exact numbers.
 * Both depend on order: the scene must be loaded before the slider is looked up, and the sweep
 * moves on as frames are run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "../panels/PanelsFixture.h"
#include "framework/xSlider/XSlider.h"
#include "framework/xSlider/xSliderCell.h"

namespace {

using services::AdFormat;

class XSliderTest : public ::testing::Test {
 protected:
  PanelsFixture f;
  // Null until OpenLevelUp runs; the game-over test leaves it null and looks up its own slider.
  XSlider* slider = nullptr;

  // Loading comes first because it fills in f.manager and f.ui. The ad is made ready before the
  // panel opens, so a later press has one to show.
  void OpenLevelUp() {
    f.Load();
    f.ads().SetReady(AdFormat::RewardedInterstitial, true);
    f.manager->Level = 8;
    f.ui->LevelUpPanelGoster(true);
    slider = f.h.Get<XSlider>();
    ASSERT_TRUE(f.Active(&slider->gameObject()));
  }
  // Uses the slider's own WorldX, the same measure the sweep test takes of the end points, so the
  // numbers can be compared directly.
  float IndicatorX() { return slider->WorldX(*slider->xSliderIndicator); }
  // The value of the cell whose rectangle holds the indicator's line.
  int CellUnderIndicator() {
    // Works from canvas rectangles instead of the slider's own xValue, which makes it an
    // independent check of that value.
    auto& scene = f.h.scene();
    float x = scene.PlaceOnCanvas(*slider->xSliderIndicator).rect.Center().x;
    for (auto* child : slider->gameObject().Children())
      if (auto* cell = child->GetBehaviour<xSliderCell>()) {
        auto r = scene.PlaceOnCanvas(*child).rect;
        // Both edges count as inside, so on an edge shared by two cells the earlier child wins.
        if (x >= r.x && x <= r.x + r.w) return cell->xValue;
      }
    // No cell has this value, so an indicator outside the cells cannot pass for a match.
    return -1;
  }
  // Whether the indicator's line lies over the track, from the first cell's left edge to the
  // last cell's right edge.
  bool IndicatorOverTheTrack() {
    auto& scene = f.h.scene();
    float x = scene.PlaceOnCanvas(*slider->xSliderIndicator).rect.Center().x;
    // The limits start reversed so the first cell replaces both; with no cells at all the result
    // is false.
    float left = 1e9f, right = -1e9f;
    for (auto* child : slider->gameObject().Children())
      if (child->GetBehaviour<xSliderCell>()) {
        auto r = scene.PlaceOnCanvas(*child).rect;
        left = std::min(left, r.x), right = std::max(right, r.x + r.w);
      }
    return x >= left && x <= right;
  }
};

TEST_F(XSliderTest, SweepsBothWaysTurningBeforeEachEnd) {
  OpenLevelUp();
  f.h.Tick(0.3);  // the card has grown to its size
  float minX = slider->WorldX(*slider->_sliderXminPoint);
  float maxX = slider->WorldX(*slider->_sliderXmaxPoint);
  float lo = 1e9f, hi = -1e9f, last = IndicatorX();
  int turns = 0, direction = 0;
  std::set<int> seen;
  int framesOffTheTrack = 0;
  for (int frame = 0; frame < 6 * 60; ++frame) {
    f.h.Frames(1);
    framesOffTheTrack += !IndicatorOverTheTrack();
    float x = IndicatorX();
    lo = std::min(lo, x), hi = std::max(hi, x);
    // Movement under 1e-5 gives 0, which neither counts as a turn nor overwrites the last
    // direction: right, still, left is 1, 0, -1 and adds one turn.
    int d = x > last + 1e-5f ? 1 : x < last - 1e-5f ? -1 : 0;
    if (d != 0 && direction != 0 && d != direction) ++turns;
    if (d != 0) direction = d;
    last = x;
    seen.insert(slider->xValue);
  }
  EXPECT_GE(turns, 2);
  EXPECT_EQ(framesOffTheTrack, 0) << "the indicator never passes the outer cells";
  // Each step covers a fraction of the remaining distance, so it turns a little short of 1.0.
  EXPECT_GE(lo, minX + 1.0f - 0.2f);
  EXPECT_LE(hi, maxX - 1.0f + 0.2f);
  // Together with the looser bounds above, this pins the turning points. With minX = -4 the lowest
  // position must lie between -3.2 and -2.999, so the sweep has to reach the turning distance
  // without overshooting much.
  EXPECT_LE(lo, minX + 1.0f + 1e-3f);
  EXPECT_GE(hi, maxX - 1.0f - 1e-3f);
  // Equality of the sets shows that each of the four values was reached and that no other value
  // appeared in any sampled frame.
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
  // The labels follow the cell under the indicator.
  EXPECT_EQ(f.TextOf(slider->_xSliderIndicator), "x" + std::to_string(slider->xValue));
  EXPECT_EQ(f.TextOf(slider->_xSliderSecondIndicator), "x" + std::to_string(slider->xValue));
}

TEST_F(XSliderTest, OnePressStopsTheSweepAndHandsTheValueOverAfterOneAndAHalfSeconds) {
  OpenLevelUp();
  f.h.Tick(0.7);
  f.h.Press("rewardedAdButton");
  EXPECT_FALSE(slider->rewardedAdButton->Btn().interactable);
  EXPECT_FALSE(f.h.TryPress("rewardedAdButton")) << "a second press";
  float stoppedAt = IndicatorX();
  int value = slider->xValue;
  EXPECT_EQ(value, CellUnderIndicator());
  // Stops 0.1 s short of the hand-over; the 0.15 s tick further down brings the total to 1.55 s,
  // just past it.
  f.h.Tick(1.4);
  EXPECT_EQ(IndicatorX(), stoppedAt);
  EXPECT_TRUE(f.Active(f.ui->levelUpPanel)) << "handed over too early";
  EXPECT_EQ(f.Ad(AdFormat::RewardedInterstitial).shows, 0);
  f.h.Tick(0.15);
  EXPECT_TRUE(f.h.log().Contains("Ödüllü Geçiş Reklamı Gösterilecek."));
  EXPECT_FALSE(f.Active(f.ui->levelUpPanel));
  EXPECT_EQ(f.manager->XSliderValue, value);
  EXPECT_EQ(f.manager->OdulBombCount, value);
  EXPECT_EQ(f.Ad(AdFormat::RewardedInterstitial).shows, 1);
  // The ad is showing but not finished, so the reward event must not be recorded yet.
  EXPECT_EQ(f.game->Joined(), "LevelUpPanelEvent");
  // Watching it to the end reaches the game; closing restarts the clock.
  f.ads().Finish();
  EXPECT_EQ(f.game->Joined(), "LevelUpPanelEvent,ReklamOdulluGecisIzlendi");
  EXPECT_EQ(f.h.engine.clock().Rate(), 1);
}

TEST_F(XSliderTest, ShowingAgainRearmsTheButtonAndSweepsOnFromWhereItStopped) {
  OpenLevelUp();
  f.h.Tick(0.5);
  f.h.Press("rewardedAdButton");
  // Longer than the 1.5 s delay, so the hand-over is done before the panel is shown again.
  f.h.Tick(1.6);
  auto position = [&] { return slider->xSliderIndicator->Rect().anchoredPosition.x; };
  float left = position();
  f.ui->LevelUpPanelGoster(true);
  EXPECT_TRUE(slider->rewardedAdButton->Btn().interactable);
  EXPECT_FALSE(slider->_rewardedAdButtonClicked);
  // No frame has run since the panel reopened, so exact equality shows that reopening does not
  // reset the indicator.
  EXPECT_EQ(position(), left);
  f.h.Tick(0.2);
  EXPECT_NE(position(), left);
}

TEST_F(XSliderTest, GameOverSliderHandsItsValueToTheScenesContinue) {
  int handedOver = -1;
  // Must be set before Load, which calls it while building the scene.
  f.extraBuild = [&](engine::Scene& scene, FakeGame&) {
    scene.FindObjectOfType<Manager>()->rules.continueAfterSlider = [&](int x) { handedOver = x; };
  };
  f.Load();
  f.ads().SetReady(AdFormat::RewardedInterstitial, true);
  f.ui->GameOverPanelXSliderliGoster(true);
  XSlider* over = nullptr;
  // The scene holds more than one XSlider, so the game-over one is picked by its flag.
  for (auto* s : f.h.scene().FindObjectsOfType<XSlider>())
    if (s->_isThisGameOverPanelSlider) over = s;
  ASSERT_NE(over, nullptr);
  f.h.Tick(0.4);
  f.h.Press("rewardedAdButton");
  f.h.Tick(1.55);
  EXPECT_TRUE(f.h.log().Contains("GameOverPanelXSliderli RewardedAdButton Clicked.. Value = " +
                                 std::to_string(over->xValue)));
  EXPECT_EQ(handedOver, over->xValue);
  // Rules out the initial -1 and any value below the lowest cell.
  EXPECT_GE(handedOver, 2);
  EXPECT_FALSE(f.Active(f.ui->_gameOverPanelXSliderli));
}

// A slider built by hand on the world, to reach the layouts the scene data never makes.
class HandSliderTest : public ::testing::Test {
 protected:
  testing_support::SceneHarness h;
  XSlider* slider = nullptr;
  engine::GameObject* indicator = nullptr;

  void Build(float minX, float maxX, float startX, bool withCells) {
    h.Register("Hand", [=, this](engine::Scene& scene) {
      auto& root = scene.Create("XSlider");
      slider = &root.AddBehaviour<XSlider>();
      if (withCells)
        for (int i = 0; i < 4; ++i) {
          auto& cell = scene.Create("cell", &root);
          // Centres fall at -3, -1, 1 and 3. At 2 wide the cells touch and cover -4 to 4, with
          // values 2 to 5 from left to right.
          cell.transform.localPosition = {-3 + 2.0f * i, 0};
          cell.Collider().size = {2, 1};
          cell.AddBehaviour<xSliderCell>().xValue = i + 2;
        }
      indicator = &scene.Create("xSliderIndicator", &root);
      indicator->transform.localPosition = {startX, 0};
      indicator->Collider().size = {0.1f, 1};
      auto& label = scene.Create("Label", indicator);
      label.Text().text = "x?";
      auto& minPoint = scene.Create("min", &root);
      minPoint.transform.localPosition = {minX, 0};
      auto& maxPoint = scene.Create("max", &root);
      maxPoint.transform.localPosition = {maxX, 0};
      slider->xSliderIndicator = indicator;
      slider->_xSliderIndicator = &label;  // no second label
      slider->_sliderXminPoint = &minPoint;
      slider->_sliderXmaxPoint = &maxPoint;
    });
    // Loading runs the builder, so slider and indicator are set once this returns.
    h.Load("Hand");
  }
};

TEST_F(HandSliderTest, EndsCloserThanTwoUnitsTurnEveryStep) {
  // The start is 0.6 from both ends, inside the 1.0 turning distance on each side, so the
  // direction flips without a step being taken.
  Build(-0.6f, 0.6f, 0, false);
  float x = indicator->transform.localPosition.x;
  h.Frames(30);
  EXPECT_EQ(indicator->transform.localPosition.x, x) << "never far enough from an end to move";
}

TEST_F(HandSliderTest, StartingNearTheRightEndSweepsLeftAtOnce) {
  // 3.5 is only 0.5 from the right end, already within the turning distance.
  Build(-4, 4, 3.5f, false);
  h.Frames(3);
  EXPECT_LT(indicator->transform.localPosition.x, 3.5f);
}

TEST_F(HandSliderTest, CellsSetTheValueAndAMissingSecondLabelIsSkipped) {
  Build(-5, 5, 0.5f, true);      // loading runs the first frame
  EXPECT_EQ(slider->xValue, 4);  // the cell from 0 to 2
  EXPECT_EQ(slider->_xSliderIndicator->text->text, "x4");
  // A press before any contact keeps the previous value.
  slider->xValue = 7;
  // Sets the flag directly because this scene has no button to press.
  slider->_rewardedAdButtonClicked = true;
  indicator->Collider().enabled = false;
  h.Frames(5);
  EXPECT_EQ(slider->xValue, 7);
}

}  // namespace
