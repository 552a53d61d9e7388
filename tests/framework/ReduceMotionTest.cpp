#include <gtest/gtest.h>

#include <cmath>

#include "engine/Animator.h"
#include "framework/gift_Bomb.h"
#include "framework/panels/PanelAnimation.h"
#include "panels/PanelsFixture.h"
#include "scenes/Sparks.h"

namespace {

using engine::Animator;

// Under reduce motion every motion that scales, turns or moves is drawn as a fade over the same
// time; a plain fade stays as it is.
TEST(ReduceMotionAnimator, MotionsBecomeFadesOverTheSameTime) {
  struct Case {
    const char* name;
    Animator::Rule rule;
  };
  const Case cases[] = {
      {"appearing zoom", {"appear", true, Animator::Motion::Zoom, 0.3f, 0.4f}},
      {"pop", {"pop", true, Animator::Motion::Pop, 0.25f, 0.1f}},
      {"shake", {"miss", true, Animator::Motion::Shake, 0.4f, 12}},
      {"pulse loop", {"Pulse", false, Animator::Motion::Pulse, 0.8f, 0.15f}},
      {"turning loop", {"Rotate", false, Animator::Motion::Rotate, 1, 90}},
      {"bounce loop", {"Bounce", false, Animator::Motion::Bounce, 0.9f, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Animator moving, reduced;
    for (Animator* a : {&moving, &reduced}) {
      a->AddRule(c.rule);
      if (c.rule.isTrigger)
        a->SetTrigger(c.rule.parameter);
      else
        a->SetBool(c.rule.parameter, true);
    }
    bool moved = false, faded = false;
    for (int frame = 0; frame < 30; ++frame) {
      bool movingPlays = moving.Advance(1 / 60.0f);
      bool reducedPlays = reduced.Advance(1 / 60.0f, true);
      EXPECT_EQ(reducedPlays, movingPlays) << "frame " << frame;
      moved = moved || moving.scale != 1 || moving.rotation != 0 || moving.offset.x != 0 ||
              moving.offset.y != 0;
      EXPECT_EQ(reduced.scale, 1);
      EXPECT_EQ(reduced.rotation, 0);
      EXPECT_EQ(reduced.offset.x, 0);
      EXPECT_EQ(reduced.offset.y, 0);
      EXPECT_GE(reduced.alpha, 0);
      EXPECT_LE(reduced.alpha, 1);
      faded = faded || reduced.alpha < 0.95f;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(faded);
    // A one-shot ends as it would have, and leaves the object as it was.
    if (c.rule.isTrigger) {
      EXPECT_FALSE(reduced.IsPlaying());
      EXPECT_EQ(reduced.alpha, 1);
    }
  }
  // An appearing object is in full sight after the short fade, however long the zoom was.
  Animator slow;
  slow.AddRule({"appear", true, Animator::Motion::Zoom, 2.0f, 0.4f});
  slow.SetTrigger("appear");
  slow.Advance(0.01f, true);
  EXPECT_LT(slow.alpha, 0.2f);
  slow.Advance(Animator::kReducedFadeSeconds, true);
  EXPECT_EQ(slow.alpha, 1);
}

class ReduceMotionTest : public ::testing::TestWithParam<bool> {
 protected:
  PanelsFixture f;
  bool reduced() const { return GetParam(); }
  void SetUp() override {
    if (reduced()) f.prefs().Preload("rmot", 1);
    f.Load();
  }
  engine::Vec2 ButtonWorld() {
    return f.h.engine.CanvasToWorld(f.h.scene().PlaceOnCanvas(*f.ui->bombBtn).rect.Center());
  }
};

TEST_P(ReduceMotionTest, TheStoredChoiceIsTheEngines) {
  EXPECT_EQ(f.h.engine.ReduceMotion(), reduced());
  ASSERT_NE(f.ui->reduceMotionCheck, nullptr);
  EXPECT_EQ(f.ui->reduceMotionCheck->activeSelf(), reduced());
}

TEST_P(ReduceMotionTest, TheSettingsRowTurnsItOnAndOff) {
  f.ui->SettingsButton();
  f.h.Tick(0.3);
  f.h.Press("Settings_MotionButton");
  EXPECT_EQ(f.prefs().GetInt("rmot"), reduced() ? 0 : 1);
  EXPECT_EQ(f.h.engine.ReduceMotion(), !reduced());
  EXPECT_EQ(f.ui->reduceMotionCheck->activeSelf(), !reduced());
  f.h.Press("Settings_MotionButton");
  EXPECT_EQ(f.prefs().GetInt("rmot"), reduced() ? 1 : 0);
  EXPECT_EQ(f.h.engine.ReduceMotion(), reduced());
}

// The panel's card stands at its size while the backdrop fades in; with motion it grows.
TEST_P(ReduceMotionTest, APanelOpensWithAFade) {
  f.ui->SettingsButton();
  auto* animation = f.ui->settingsPanel->GetBehaviour<PanelAnimation>();
  ASSERT_NE(animation, nullptr);
  f.h.Frames(2);
  float scale = animation->card->transform.localScale.x;
  float backdrop = animation->backdrop->sprite->color.a;
  EXPECT_GT(backdrop, 0);
  EXPECT_LT(backdrop, animation->backdropAlpha);
  if (reduced())
    EXPECT_EQ(scale, 1);
  else
    EXPECT_LT(scale, 1);
}

// The gift does not fly: it fades out where it appeared and in at the bomb button, and pays at
// the same moment as a flying one.
TEST_P(ReduceMotionTest, TheGiftBombFadesToTheButtonAndPaysOnTime) {
  engine::Vec2 target = ButtonWorld();
  engine::Vec2 start{1.5f, target.y - 1.5f};
  auto* gift = gift_Bomb::Give(*f.manager, f.ui->gift_BombPrefab, start);
  ASSERT_NE(gift, nullptr);
  engine::Ref<engine::GameObject> item(&gift->gameObject());
  float full = item->sprite->color.a;
  f.h.Tick(0.1);
  if (reduced()) {
    EXPECT_EQ(item->WorldPosition(), start);
    EXPECT_LT(item->sprite->color.a, full);
  } else {
    EXPECT_GT(item->WorldPosition().y, start.y);
  }
  f.h.Tick(0.6);
  if (reduced()) {
    EXPECT_EQ(item->WorldPosition(), target);
    EXPECT_EQ(item->sprite->color.a, full);
  }
  f.h.Tick(1.4 - 0.7);
  ASSERT_TRUE(item);
  EXPECT_EQ(f.manager->bombCoin, 0);
  f.h.Tick(0.12);
  EXPECT_FALSE(item);
  EXPECT_EQ(f.manager->bombCoin, 1);
}

// The sparks of a pop stay where they are and fade, and the view does not shake; the cosmetic
// stream is drawn as with motion, so every later effect looks the same either way.
TEST(ReduceMotionEffects, SparksFadeInPlaceTheViewStaysStillAndTheCosmeticStreamRunsTheSame) {
  float nextDraw[2] = {};
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "moving");
    PanelsFixture f;
    if (reduced) f.prefs().Preload("rmot", 1);
    f.Load();
    scenes::BurstLook look{"Burst", 1, 0.2f, 1.4f, 0.4f, 4, 0.2f, 1, 2, 0.6f, 5};
    auto& burst = f.h.scene().Instantiate(scenes::BurstTemplate(engine::Color::White(), look),
                                          engine::Vec2{0, 0});
    std::vector<engine::Vec2> before;
    for (auto* spark : burst.Children()) before.push_back(spark->transform.localPosition);
    f.h.engine.Shake(0.2f, 12);
    f.h.Frames(6);
    size_t moved = 0;
    for (size_t i = 0; i < before.size(); ++i) {
      auto* spark = burst.Children()[i];
      if (spark->transform.localPosition != before[i]) ++moved;
      EXPECT_LT(spark->sprite->color.a, 1);
    }
    EXPECT_EQ(moved, reduced ? 0u : before.size());
    engine::Vec2 shake = f.h.engine.drawList().shake;
    EXPECT_EQ(shake.x == 0 && shake.y == 0, reduced);
    nextDraw[reduced] = f.h.engine.cosmeticRandom().RangeF(0, 1);
  }
  EXPECT_EQ(nextDraw[1], nextDraw[0]);
}

INSTANTIATE_TEST_SUITE_P(MotionAndReduced, ReduceMotionTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "reduced" : "moving"; });

}  // namespace
