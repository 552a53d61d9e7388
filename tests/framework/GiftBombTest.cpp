/*
 * Tests gift_Bomb in a loaded scene: first the draw that decides whether a gift is due, then the
 * object Give creates, which pays its coin after about 1.5 seconds of game time and disappears.
 * SetUp stores the sound setting before loading, and game time advances through Tick, so the
 * payment is pinned by one tick just before it and one just after.
 */
#include "framework/gift_Bomb.h"

#include <gtest/gtest.h>

#include "panels/PanelsFixture.h"

namespace {

class GiftBombTest : public ::testing::Test {
 protected:
  PanelsFixture f;
  void SetUp() override {
    f.prefs().Preload("snd", 1);
    f.Load();
  }
  Manager& m() { return *f.manager; }
  // Gifts are placed in world units while the button lives on the canvas, so its centre has to be
  // converted before the two can be compared.
  engine::Vec2 ButtonWorld() {
    return f.h.engine.CanvasToWorld(f.h.scene().PlaceOnCanvas(*f.ui->bombBtn).rect.Center());
  }
};

TEST_F(GiftBombTest, ChanceRuleDrawsOnlyWhenTheOtherConditionsHold) {
  struct Case {
    const char* name;
    int coins;
    bool tutorial, given;
    bool draws;
  };
  const Case cases[] = {{"no coins", 0, false, false, true},
                        {"one coin held", 1, false, false, false},
                        {"tutorial", 0, true, false, false},
                        {"already given in this game", 0, false, true, false}};
  const uint64_t seed = 20261223;
  std::printf("GiftBombTest seed %llu\n", static_cast<unsigned long long>(seed));
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    m().bombCoin = c.coins;
    m()._isTutorialActive = c.tutorial;
    m().isGet_gift_BombChance = c.given;
    // Both generators share one seed, so twin shows what random would yield next if the rule had
    // consumed nothing.
    engine::Random random(seed), twin(seed);
    int gifts = 0;
    for (int i = 0; i < 3000; ++i)
      if (gift_Bomb::IsGiftChance(m(), random)) ++gifts;
    if (c.draws) {
      // 1 in 150 over 3000 pops.
      EXPECT_GT(gifts, 5);
      // The average is 3000 / 150 = 20 gifts, and the fixed seed repeats the same count on each
      // run.
      EXPECT_LT(gifts, 45);
    } else {
      EXPECT_EQ(gifts, 0);
      // Nothing was drawn: the gameplay stream is untouched.
      EXPECT_EQ(random.Range(0, 1'000'000), twin.Range(0, 1'000'000));
    }
  }
}

TEST_F(GiftBombTest, AtMostOneGiftPerGame) {
  m().bombCoin = 0;
  engine::Random random(7);
  int draws = 0;
  while (!gift_Bomb::IsGiftChance(m(), random)) ASSERT_LT(++draws, 10000);
  ASSERT_NE(gift_Bomb::Give(m(), f.ui->gift_BombPrefab, {0, 1}), nullptr);
  EXPECT_TRUE(m().isGet_gift_BombChance);
  for (int i = 0; i < 3000; ++i) EXPECT_FALSE(gift_Bomb::IsGiftChance(m(), random));
}

TEST_F(GiftBombTest, PaysOneCoinAtOneAndAHalfSecondsEvenWhenTheFlightFallsShort) {
  engine::Vec2 target = ButtonWorld();
  engine::Vec2 start{1.5f, target.y - 1.5f};  // below the button: it flies
  auto* gift = gift_Bomb::Give(m(), f.ui->gift_BombPrefab, start);
  ASSERT_NE(gift, nullptr);
  engine::Ref<engine::GameObject> item(&gift->gameObject());
  f.h.sound().Clear();
  f.h.Tick(1.4);
  ASSERT_TRUE(item);
  EXPECT_EQ(m().bombCoin, 0);
  engine::Vec2 p = item->WorldPosition();
  EXPECT_GT(p.y, start.y + 0.5f);
  EXPECT_LT(p.y, target.y + 0.5f) << "still short of the button";
  // 1.4 + 0.12 = 1.52 s, just past the payment time.
  f.h.Tick(0.12);
  EXPECT_FALSE(item);
  EXPECT_EQ(m().bombCoin, 1);
  EXPECT_EQ(f.prefs().GetInt("test_sbmbc"), 1);
  ASSERT_FALSE(f.h.sound().Plays().empty());
  EXPECT_EQ(f.h.sound().Plays().front().clip, "winCoin");  // the gift cue's clip
  EXPECT_TRUE(f.h.log().Contains("BombCoinEarned  çalıştı. 1 adet jeton kazanıldı"));
}

TEST_F(GiftBombTest, AGiftAboveTheButtonRestsAndStillPays) {
  engine::Vec2 start{0, ButtonWorld().y + 2};
  auto* gift = gift_Bomb::Give(m(), f.ui->gift_BombPrefab, start);
  f.h.Tick(1);
  EXPECT_EQ(gift->gameObject().WorldPosition(), start);
  f.h.Tick(0.55);
  EXPECT_EQ(m().bombCoin, 1);
}

TEST_F(GiftBombTest, TheGiftWaitsWhileTheClockIsStopped) {
  auto* gift = gift_Bomb::Give(m(), f.ui->gift_BombPrefab, {0, 0});
  engine::Ref<engine::GameObject> item(&gift->gameObject());
  f.h.Tick(0.5);
  f.ui->SettingsButton();
  f.h.Tick(5);
  EXPECT_TRUE(item);
  EXPECT_EQ(m().bombCoin, 0);
  f.h.engine.clock().SetRate(1);
  // The 5 s under the panel did not count: 0.5 + 1.1 = 1.6 s of game time.
  f.h.Tick(1.1);
  EXPECT_FALSE(item);
  EXPECT_EQ(m().bombCoin, 1);
}

}  // namespace
