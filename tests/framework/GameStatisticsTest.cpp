#include "framework/GameStatistics.h"

#include <gtest/gtest.h>

#include "framework/Manager.h"
#include "framework/UI_Manager.h"
#include "support/SceneHarness.h"

namespace {

using testing_support::SceneHarness;

// Plays a table of games to their game over in Dice Merge's scene, as the panels start them.
TEST(GameStatisticsTest, EveryGameOverIsCountedOnceAndTheFiguresFollow) {
  SceneHarness h;
  h.engine.calendar().SetToday(20820);
  h.prefs().SetInt("dicemerge_stut", 1);
  h.Load("DiceMerge");
  h.Tick(0.5);
  auto* ui = h.Get<UI_Manager>();
  auto* manager = h.Get<Manager>();
  struct Played {
    int64_t score;
    int level;
    double seconds;
  };
  const Played table[] = {{1200, 2, 3}, {0, 1, 1}, {56000, 7, 6}, {800, 1, 2}};
  for (const Played& p : table) {
    ui->ChooseDifficultyButton(1);
    h.Tick(p.seconds);
    manager->score = p.score;
    manager->Level = p.level;
    manager->OpenGameOverPanel();
    h.Frames(1);
  }
  // Played on after a rewarded continue, the last game ends again: still one game.
  h.Tick(1);
  manager->score = 900;
  manager->OpenGameOverPanel();
  // A rush game is not one of the game's own.
  ui->Settings_RushModeButton();
  manager->score = 99999999;
  manager->OpenGameOverPanel();

  stats::Totals t = stats::Read(h.engine, "dicemerge_");
  EXPECT_EQ(t.played, 4);
  EXPECT_EQ(t.best, 56000);
  EXPECT_EQ(t.Average(), (1200 + 0 + 56000 + 900) / 4);
  ASSERT_EQ(t.games.size(), 4u);
  EXPECT_EQ(t.games.back(), (stats::Game{20820, 900, 1, 3}));
  EXPECT_NEAR(t.seconds, 3 + 1 + 6 + 3, 2);
  stats::Histogram levels = stats::LevelHistogram(t.games, 12);
  EXPECT_EQ(levels.width, 1);
  EXPECT_EQ(levels.counts, (std::vector<int>{2, 1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(stats::LevelHistogram({{0, 0, 130, 0}, {0, 0, 1, 0}}, 12).width, 11);
}

TEST(GameStatisticsTest, TheLastThousandGamesAreKept) {
  stats::Totals t;
  for (int i = 0; i < 1005; ++i) t.Add({0, i, 1, 1});
  EXPECT_EQ(t.played, 1005);
  ASSERT_EQ(t.games.size(), stats::kMostGames);
  EXPECT_EQ(t.games.front().score, 5);
  bool damaged = true;
  EXPECT_EQ(stats::Totals::Parse(t.ToText(), damaged).ToText(), t.ToText());
  EXPECT_FALSE(damaged);
}

TEST(GameStatisticsTest, ADamagedValueIsSetAsideAndRebuiltWithoutNegativeCounts) {
  struct Case {
    const char* text;
    int64_t played, best;
    size_t games;
  };
  const Case cases[] = {
      {"rubbish", 0, 0, 0},
      {"1;-5;-1;-7;-9;", 0, 0, 0},                                      // negative totals
      {"1;2;60;500;600;20820:500:3:30,bad,20821:100:1:30", 2, 500, 2},  // an entry lost
      {"1;1;0;0;0;20820:500:3:30,20821:100:1:30", 2, 500, 2},  // totals below the games kept
      {"1;9;x;1;1;20820:-4:3:30", 0, 0, 0},  // a bad field and a negative score: rebuilt from none
      {"7:20820:500:3:30", 0, 0, 0},         // no header
      {"20820:500:3:30,20821:600:2:10", 2, 600, 2},  // the header lost, the games kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SceneHarness h;
    h.prefs().SetString("orbfall_stats", c.text);
    h.prefs().SetString("blockgame_stats", "1;3;30;10;30;");
    stats::Totals t = stats::Read(h.engine, "orbfall_");
    EXPECT_EQ(t.played, c.played);
    EXPECT_EQ(t.best, c.best);
    EXPECT_EQ(t.games.size(), c.games);
    EXPECT_GE(t.seconds, 0);
    EXPECT_GE(t.Average(), 0);
    EXPECT_EQ(h.prefs().GetString("orbfall_stats.damaged"), c.text);
    EXPECT_EQ(h.prefs().GetString("blockgame_stats"), "1;3;30;10;30;");
    bool logged = false;
    for (const auto& line : h.log().Lines())
      logged |= line.find("were damaged") != std::string::npos;
    EXPECT_TRUE(logged);
    // Mended once: read again, nothing more is set aside.
    h.prefs().DeleteKey("orbfall_stats.damaged");
    stats::Read(h.engine, "orbfall_");
    EXPECT_FALSE(h.prefs().HasKey("orbfall_stats.damaged"));
  }
  SceneHarness h;
  h.prefs().SetInt("orbfall_stats", 3);
  EXPECT_EQ(stats::Read(h.engine, "orbfall_").played, 0);
}

}  // namespace
