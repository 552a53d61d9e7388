#include <gtest/gtest.h>

#include "SessionFixture.h"

namespace {

TEST(UI_ManagerHudTest, LevelPictureAndTextFollowTheLevel) {
  SessionFixture f;
  f.Load();
  struct Case {
    int level;
    const UI_Manager::Picture* picture;
    const char* text;
  };
  // Both sides of each limit are tried: 24 and 25, 49 and 50. The last case also shows the
  // thousands separator.
  const Case cases[] = {
      {1, &f.ui->level_1, "1"},    {24, &f.ui->level_1, "24"},  {25, &f.ui->level_25, "25"},
      {49, &f.ui->level_25, "49"}, {50, &f.ui->level_50, "50"}, {1234, &f.ui->level_50, "1,234"},
  };
  // The scene gives each band its own look.
  ASSERT_NE(f.ui->level_1.color, f.ui->level_25.color);
  ASSERT_NE(f.ui->level_25.color, f.ui->level_50.color);
  for (auto& c : cases) {
    SCOPED_TRACE(c.level);
    f.manager->Level = c.level;
    f.ui->LeveliKontrolEtVeLevelTextiGuncelle();
    EXPECT_EQ(f.ui->levelImage->Sprite().sprite, c.picture->sprite);
    EXPECT_EQ(f.ui->levelImage->Sprite().color, c.picture->color);
    EXPECT_EQ(f.ui->levelText->Text().text, c.text);
  }
}

// Before the first game the level is 0: the badge shows the level a game starts at. A level-up
// pulses the badge; showing the same level again, or a lower one, does not.
TEST(UI_ManagerHudTest, TheBadgeShowsOneBeforeAGameAndPulsesAtEachLevelUp) {
  SessionFixture f;
  f.Load();
  auto& anim = f.ui->levelImage->Anim();
  struct Case {
    int level;
    const char* text;
    bool pulses;
  } cases[] = {{0, "1", false}, {1, "1", false}, {2, "2", true},
               {2, "2", false}, {1, "1", false}, {5, "5", true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.level);
    anim.Advance(5);  // the last pulse is over
    ASSERT_FALSE(anim.IsPlaying());
    f.manager->Level = c.level;
    f.ui->LeveliKontrolEtVeLevelTextiGuncelle();
    EXPECT_EQ(f.ui->levelText->Text().text, c.text);
    anim.Advance(0.01f);
    EXPECT_EQ(anim.IsPlaying(), c.pulses);
  }
}

TEST(UI_ManagerHudTest, HudElementsKeepTheirFieldNames) {
  SessionFixture f;
  f.Load();
  // Scenario scripts and tests press and check them by these names.
  EXPECT_EQ(f.ui->bombBtn, f.h.Find("bombBtn"));
  EXPECT_EQ(f.ui->bombAdBtn, f.h.Find("bombAdBtn"));
  EXPECT_EQ(f.ui->menuBtn, f.h.Find("menuBtn"));
  EXPECT_EQ(f.ui->scoreText, f.h.Find("scoreText"));
  EXPECT_EQ(f.ui->bestScoreText, f.h.Find("bestScoreText"));
  EXPECT_EQ(f.ui->levelText, f.h.Find("levelText"));
  EXPECT_EQ(f.ui->bestLevelText, f.h.Find("bestLevelText"));
  // The ad button starts hidden; Manager's CheckBombButton is what offers it.
  EXPECT_FALSE(f.ui->bombAdBtn->activeSelf());
}

}  // namespace
