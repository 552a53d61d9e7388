/*
 * Checks how the shared GameServices family signs in, reports scores, levels and achievements, and
 * takes best values back, against a scripted service that records what it is sent. A small game
 * manager carries the family inside a panel test scene, and each test loads that scene, activates
 * the family, runs a few frames and then calls it as a game would. What reaches the service is
 * read from its list of reports, and what stays on the device from the manager's bests and the
 * stored preferences. Both kinds of state carry over between calls, so the table tests build a
 * fresh run for each row.
 */
#include "framework/GameServices.h"

#include <gtest/gtest.h>

#include "games/blockgame/GPGSIds_BlockGame.h"
#include "games/blockstack/GPGSIds_BlockStack.h"
#include "games/dicemerge/GPGSIds_DiceMerge.h"
#include "games/orbfall/GPGSIds_Orbfall.h"
#include "games/slidepuzzle/GPGSIds_SlidePuzzle.h"
#include "panels/PanelsFixture.h"

namespace {

using Report = services::ScriptedGames::Report;

// A game manager's share of the family: its configuration, bound when it wakes.
class LeaderboardGame : public engine::Behaviour {
 public:
  GameServices games;
  // The configuration is stored at construction, so it is already in place when Awake binds the
  // family to this behaviour.
  explicit LeaderboardGame(GameServices::Config config) { games.config = std::move(config); }
  void Awake() override { games.Bind(*this); }
};

// One scene with a game manager carrying the family.
struct LeaderboardRun {
  PanelsFixture f;
  // Null until Load has run, and g() dereferences it. It points into the loaded scene, so a test
  // that loads another scene must fetch it again.
  LeaderboardGame* lb = nullptr;
  GameServices& g() { return lb->games; }
  Manager& m() { return *f.manager; }
  services::ScriptedGames& service() { return f.services.games; }

  // Order matters here: the sign-in answer has to be set before Activate, because activation makes
  // the first sign-in call. The frames after it let the sign-in run its course before a test looks
  // at the results.
  void Load(GameServices::Config config, bool signIn = true, const char* scene = "OrbfallGame") {
    service().SetSignInAnswer(signIn);
    // The config is captured by value because the builder stays in the fixture after Load returns
    // and runs again when a test reloads the scene.
    f.extraBuild = [config](engine::Scene& s, FakeGame&) {
      s.Create("GameManager").AddBehaviour<LeaderboardGame>(config);
    };
    f.Load(scene);
    lb = f.h.Get<LeaderboardGame>();
    g().Activate();
    f.h.Frames(3);
  }
  // Empties the service's list as it reads it, so each expectation sees only the reports made
  // since the previous call.
  std::vector<Report> TakeReports() {
    auto out = service().reports;
    service().reports.clear();
    return out;
  }
};

// Deriving from LeaderboardRun lets the test bodies call Load, g() and m() directly. Tests that
// loop over cases leave this run unused and make their own.
class GameServicesTest : public ::testing::Test, public LeaderboardRun {};

// Activation alone makes one sign-in call. A second attempt adds a call only after a failure, so
// the count is 1 when connected and 2 when refused.
TEST_F(GameServicesTest, ActivationSignsInAndRemembersTheResult) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    LeaderboardRun t;
    t.Load(gameservices::Orbfall(), ok);
    EXPECT_TRUE(t.service().activated);
    EXPECT_TRUE(t.service().debugLog);
    EXPECT_EQ(t.service().signInCalls, 1);
    EXPECT_EQ(t.g().isConnectedToGoogleServices, ok);
    // Connected, a new attempt signs in no more.
    t.g().ConnectToGoogleServices();
    EXPECT_EQ(t.service().signInCalls, ok ? 1 : 2);
  }
}

// A score or level is reported only when it beats the best so far. Level 3 goes out with the first
// score; at 250,000 the level is unchanged, so only the new score and its tier follow.
TEST_F(GameServicesTest, OrbfallScoresAndTiers) {
  Load(gameservices::Orbfall());
  m().Level = 3;
  g().GooglePlayServiseGonder(100'000);
  EXPECT_EQ(TakeReports(),
            (std::vector<Report>{{"score", GPGSIds::leaderboard_orbfall__high_score, 100000},
                                 {"score", GPGSIds::leaderboard_orbfall__high_level, 3},
                                 {"progress", GPGSIds::achievement_orbfall__score_100000, 100}}));
  g().GooglePlayServiseGonder(250'000);
  EXPECT_EQ(TakeReports(),
            (std::vector<Report>{{"score", GPGSIds::leaderboard_orbfall__high_score, 250000},
                                 {"progress", GPGSIds::achievement_orbfall__score_250000, 100}}));
  // The same game over again: no new value, and the achievement is checked but already sent.
  g().GooglePlayServiseGonder(250'000);
  EXPECT_TRUE(TakeReports().empty());
  // Three log lines show that the third call did run, so its empty report list comes from the
  // comparisons and not from a skipped call.
  EXPECT_EQ(f.LogCount("GooglePlayServiseGonder çalıştı"), 3);
  EXPECT_EQ(f.prefs().GetInt("test__" + std::string(GPGSIds::achievement_orbfall__score_250000)),
            1);
}

// Only the highest tier reached is sent and lower bounds are inclusive: 249,999 still gives the
// 100,000 achievement, 250,000 gives its own and not the lower one as well.
TEST_F(GameServicesTest, OrbfallTierBoundaries) {
  struct Case {
    int64_t score;
    const char* achievement;  // null: none
  };
  const Case cases[] = {{99'999, nullptr},
                        {100'000, GPGSIds::achievement_orbfall__score_100000},
                        {249'999, GPGSIds::achievement_orbfall__score_100000},
                        {250'000, GPGSIds::achievement_orbfall__score_250000},
                        {999'999, GPGSIds::achievement_orbfall__score_250000},
                        {1'000'000, GPGSIds::achievement_orbfall__score_1000000},
                        {10'000'000, GPGSIds::achievement_orbfall__score_10000000}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.score);
    LeaderboardRun t;
    t.Load(gameservices::Orbfall());
    t.g().GooglePlayServiseGonder(c.score);
    // Each score also produces score reports, so the progress entries are picked out before
    // comparing.
    std::vector<std::string> progress;
    for (auto& r : t.TakeReports())
      if (r.kind == "progress") progress.push_back(r.id);
    EXPECT_EQ(progress,
              c.achievement ? std::vector<std::string>{c.achievement} : std::vector<std::string>{});
  }
}

// In rush mode the score and level go to the rush boards and the rush best, while the normal bests
// keep their starting values of 0 and 1.
TEST_F(GameServicesTest, OrbfallRushReportsOnlyToTheRushBoards) {
  Load(gameservices::Orbfall());
  m()._isRushModeActive = true;
  m().Level = 4;
  g().GooglePlayServiseGonder(5000);
  EXPECT_EQ(TakeReports(),
            (std::vector<Report>{{"score", GPGSIds::leaderboard_orbfall__high_score__rush, 5000},
                                 {"score", GPGSIds::leaderboard_orbfall__high_level__rush, 4}}));
  EXPECT_EQ(m().bestScore_Today, 0);
  EXPECT_EQ(m().bestLevel_Today, 1);
  EXPECT_EQ(m().bestScoreRush_Today, 5000);
  EXPECT_TRUE(f.h.log().Contains("Günlük Rush Skor Yenilendi Google gönderilecek "));
}

// Score and level are compared separately. 120,000 is below the 300,000 already reached, so the
// score best stays, but level 6 beats 2 and is sent. No progress report comes with it, although
// 120,000 is past this game's 100,000 mark.
TEST_F(GameServicesTest, BlockGameReportsAHigherLevelAloneWithoutAScoreAchievement) {
  Load(gameservices::BlockGame());
  m().Level = 2;
  g().GooglePlayServiseGonder(300'000);
  // Drops the first call's reports so that the next check covers the second call alone.
  TakeReports();
  m().Level = 6;
  g().GooglePlayServiseGonder(120'000);  // below this scene's best score
  EXPECT_EQ(TakeReports(),
            (std::vector<Report>{{"score", GPGSIds::leaderboard_block_game__high_level, 6}}));
  EXPECT_EQ(m().bestScore_Today, 300'000);
  EXPECT_EQ(m().bestLevel_Today, 6);
}

// Each game has its own thresholds, tested at the boundary and just below it. The score in the row
// decides, not the number in the id: Dice Merge sends nothing at 999,999 and its score_100000 id
// at 1,000,000.
TEST_F(GameServicesTest, ScoreAchievementsOfTheOtherGames) {
  struct Case {
    const char* game;
    GameServices::Config config;
    int64_t score;
    const char* achievement;
  };
  const Case cases[] = {
      {"dice", gameservices::DiceMerge(), 999'999, nullptr},
      {"dice", gameservices::DiceMerge(), 1'000'000, GPGSIds::achievement_dice_merge__score_100000},
      {"block", gameservices::BlockGame(), 99'999, nullptr},
      {"block", gameservices::BlockGame(), 100'000, GPGSIds::achievement_block_game__score_100000},
      {"block", gameservices::BlockGame(), 10'000'000,
       GPGSIds::achievement_block_game___score_10000000},
      {"slide", gameservices::SlidePuzzle(), 999'999,
       GPGSIds::achievement_slide_puzzle__score_100000},
      {"slide", gameservices::SlidePuzzle(), 1'000'000,
       GPGSIds::achievement_slide_puzzle__score_1000000},
      {"stack", gameservices::BlockStack(), 9'999, nullptr},
      {"stack", gameservices::BlockStack(), 10'000, GPGSIds::achievement_stack_blocks__score_10000},
      {"stack", gameservices::BlockStack(), 50'000, GPGSIds::achievement_stack_blocks__score_50000},
      {"stack", gameservices::BlockStack(), 100'000,
       GPGSIds::achievement_stack_blocks__score_100000},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.game) + " " + std::to_string(c.score));
    // A fresh run for each row, since an achievement already marked as sent or a higher best from
    // an earlier row would suppress reports.
    LeaderboardRun t;
    t.Load(c.config);
    t.g().GooglePlayServiseGonder(c.score);
    std::vector<std::string> progress;
    for (auto& r : t.TakeReports())
      if (r.kind == "progress") progress.push_back(r.id);
    EXPECT_EQ(progress,
              c.achievement ? std::vector<std::string>{c.achievement} : std::vector<std::string>{});
  }
}

// Without a connection the family stops before it calls the service, which is why the refused list
// is empty too. The best of the day also stays at 0.
TEST_F(GameServicesTest, NothingIsReportedWithoutSignIn) {
  Load(gameservices::Orbfall(), false);
  m().Level = 9;
  g().GooglePlayServiseGonder(500'000);
  g().GooglePlayAchievementGonder(GPGSIds::achievement_orbfall__x10_combos);
  EXPECT_TRUE(service().reports.empty());
  EXPECT_TRUE(service().refused.empty());
  EXPECT_EQ(m().bestScore_Today, 0);
}

// The sent mark lives in the preferences, which survive the scene reload, so neither a repeated
// call nor a new game manager sends the achievement again.
TEST_F(GameServicesTest, AnAchievementIsSentOncePerInstallEvenIfTheServiceLostIt) {
  Load(gameservices::Orbfall());
  g().GooglePlayAchievementGonder(GPGSIds::achievement_orbfall__x10_combos);
  g().GooglePlayAchievementGonder(GPGSIds::achievement_orbfall__x10_combos);
  EXPECT_EQ(TakeReports().size(), 1u);
  // A new scene (and a service that forgot it) still sends nothing.
  f.h.Load("OrbfallGame");
  f.h.Frames(1);
  // The reload built another LeaderboardGame, so the pointer is renewed before g() is used.
  lb = f.h.Get<LeaderboardGame>();
  g().Activate();
  f.h.Frames(3);
  g().GooglePlayAchievementGonder(GPGSIds::achievement_orbfall__x10_combos);
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(GameServicesTest, NoAchievementDuringTheTutorial) {
  Load(gameservices::Orbfall());
  m()._isTutorialActive = true;
  g().GooglePlayAchievementGonder(GPGSIds::achievement_orbfall__x10_combos);
  EXPECT_TRUE(TakeReports().empty());
  // The mark must not be stored either, as a stored mark would keep the achievement from being
  // sent after the tutorial.
  EXPECT_FALSE(f.prefs().HasKey("test__" + std::string(GPGSIds::achievement_orbfall__x10_combos)));
}

// Two combos give one progress report but two increments, because only the former is limited to
// once per install. For levels, 24 is one short of the first mark and sends nothing, while 50
// sends only its own achievement, not the one for 25.
TEST_F(GameServicesTest, ComboAndLevelAchievements) {
  Load(gameservices::SlidePuzzle());
  g().ComboAchievementGonder(GPGSIds::achievement_slide_puzzle__x10_combos,
                             GPGSIds::achievement_slide_puzzle__combo_master);
  g().ComboAchievementGonder(GPGSIds::achievement_slide_puzzle__x10_combos,
                             GPGSIds::achievement_slide_puzzle__combo_master);
  // The step is made on every such combo; the achievement once.
  EXPECT_EQ(TakeReports(), (std::vector<Report>{
                               {"progress", GPGSIds::achievement_slide_puzzle__x10_combos, 100},
                               {"increment", GPGSIds::achievement_slide_puzzle__combo_master, 1},
                               {"increment", GPGSIds::achievement_slide_puzzle__combo_master, 1}}));
  g().LevelAchievementGonder(24, GPGSIds::achievement_slide_puzzle__lv_25,
                             GPGSIds::achievement_slide_puzzle__lv_50);
  g().LevelAchievementGonder(50, GPGSIds::achievement_slide_puzzle__lv_25,
                             GPGSIds::achievement_slide_puzzle__lv_50);
  EXPECT_EQ(TakeReports(),
            (std::vector<Report>{{"progress", GPGSIds::achievement_slide_puzzle__lv_50, 100}}));
}

// The last argument, false, lets the increment go to the service without a connection, where it is
// refused and recorded. The x5 achievement is still held back, so exactly one refused entry is
// left.
TEST_F(GameServicesTest, DiceMergeStepsItsComboMasterEvenWhenNotConnected) {
  Load(gameservices::DiceMerge(), false);
  g().ComboAchievementGonder(GPGSIds::achievement_dice_merge__x5_combos,
                             GPGSIds::achievement_dice_merge__combo_master, false);
  EXPECT_TRUE(service().reports.empty());
  ASSERT_EQ(service().refused.size(), 1u);
  EXPECT_EQ(service().refused[0].kind, "increment");
}

// The manager ends with the higher of the saved and the board value. A board of 5000 beats 3000
// and is saved and shown; "5,000" does not parse, counts as 0 and changes nothing. During the
// tutorial the best in memory still rises to 5000, but the preferences and the texts stay as they
// were.
TEST_F(GameServicesTest, BestValuesComeBackFromTheLeaderboards) {
  struct Case {
    const char* name;
    std::string entry;
    int64_t saved;
    bool tutorial;
    int64_t best;
    const char* savedAfter;
    const char* shown;
  };
  const Case cases[] = {
      {"higher on the board", "5000", 3000, false, 5000, "5000", "5,000"},
      {"lower on the board", "2000", 3000, false, 3000, "3000", "0"},
      {"text with separators", "5,000", 3000, false, 3000, "3000", "0"},
      {"during the tutorial", "5000", 3000, true, 5000, "3000", "0"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    LeaderboardRun t;
    // The steps of Load are spelled out here because the saved best must exist before the scene
    // loads, and the tutorial flag and texts must be set between loading and Activate.
    t.f.prefs().Preload("test_bScrLong", std::to_string(c.saved));
    t.service().SetPlayerEntry(GPGSIds::leaderboard_orbfall__high_score, {0, c.entry, 1, "Player"});
    t.service().SetPlayerEntry(GPGSIds::leaderboard_orbfall__high_level, {0, "40", 1, "Player"});
    t.service().SetSignInAnswer(true);
    t.f.extraBuild = [](engine::Scene& s, FakeGame&) {
      s.Create("GameManager").AddBehaviour<LeaderboardGame>(gameservices::Orbfall());
    };
    t.f.Load();
    t.lb = t.f.h.Get<LeaderboardGame>();
    t.m()._isTutorialActive = c.tutorial;
    // A known starting text makes it visible whether activation wrote to it.
    t.f.ui->bestScoreText->Text().text = "0";
    t.f.ui->bestLevelText->Text().text = "0";
    t.g().Activate();
    t.f.h.Frames(4);
    EXPECT_EQ(t.m().bestScore, c.best);
    EXPECT_EQ(t.f.prefs().GetString("test_bScrLong"), c.savedAfter);
    EXPECT_EQ(t.f.ui->bestScoreText->Text().text, c.shown);
    EXPECT_EQ(t.m().bestLevel, 40);
    EXPECT_EQ(t.f.ui->bestLevelText->Text().text, c.tutorial ? "0" : "40");
  }
}

// The button tries to sign in again when not connected, which makes the second call after the one
// from activation. If that fails too, the panel opens and no leaderboard is shown.
TEST_F(GameServicesTest, LeaderboardButtonShowsTheBoardsOrTheNotReachablePanel) {
  Load(gameservices::Orbfall(), false);
  g().LeaderBoardGoster();
  EXPECT_TRUE(f.Active(f.ui->cantAccessToRankPanel));
  EXPECT_EQ(service().signInCalls, 2);
  EXPECT_EQ(service().leaderboardShows, 0);
  service().SetSignInAnswer(true);
  f.ui->CantAccessToRankPanel_ContinueButton();  // wired to a game manager elsewhere
  g().ConnectToGoogleServices();
  f.h.Frames(2);
  g().LeaderBoardGoster();
  EXPECT_EQ(service().leaderboardShows, 1);
  EXPECT_TRUE(TakeReports().empty()) << "nothing saved, nothing to add";
}

// The bests are stored after activation, so the reports can only come from the button, which reads
// the preferences and sends both values as it opens the board.
TEST_F(GameServicesTest, TheLeaderboardShowsTheSavedBestsReachedBeforeTheSignIn) {
  Load(gameservices::Orbfall());
  f.prefs().SetString("test_bScrLong", "2075310");
  f.prefs().SetInt("test_sblvl", 34);
  g().LeaderBoardGoster();
  EXPECT_EQ(TakeReports(),
            (std::vector<Report>{{"score", GPGSIds::leaderboard_orbfall__high_score, 2075310},
                                 {"score", GPGSIds::leaderboard_orbfall__high_level, 34}}));
  EXPECT_EQ(service().leaderboardShows, 1);
}

// Surrounding spaces and a minus sign are accepted. Text with separators, empty text and values
// above 2,147,483,647, such as 3000000000, all give 0, which cannot beat a positive saved best.
TEST(GameServicesParseTest, EntryTextIsA32BitDecimal) {
  EXPECT_EQ(GameServices::ParseEntryText("5000"), 5000);
  EXPECT_EQ(GameServices::ParseEntryText(" 42 "), 42);
  EXPECT_EQ(GameServices::ParseEntryText("-7"), -7);
  EXPECT_EQ(GameServices::ParseEntryText("5,000"), 0);
  EXPECT_EQ(GameServices::ParseEntryText("3000000000"), 0);
  EXPECT_EQ(GameServices::ParseEntryText(""), 0);
}

}  // namespace
