#include "framework/DailyChallenge.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/GameStatistics.h"
#include "framework/Manager.h"
#include "framework/UI_Manager.h"
#include "scenario/GameCatalogue.h"
#include "support/SceneHarness.h"

namespace {

using testing_support::SceneHarness;

int64_t Day(const char* text) {
  return engine::DayNumber(*engine::ParseDate(text));
}

void SetDay(SceneHarness& h, const char* text) {
  h.engine.calendar().SetToday(Day(text));
}

// Opens the game's daily as the menu's Daily button does and waits until it plays.
Manager& OpenDaily(SceneHarness& h, const GameInfo& game) {
  h.prefs().SetInt(game.prefix + "stut", 1);  // past the tutorial
  daily::Daily(h.engine, game).RequestForNextScene();
  h.Load(game.scene);
  Manager* manager = h.Get<Manager>();
  EXPECT_TRUE(h.RunUntil([&] { return manager->_isGamePlaying; }, 5)) << game.name;
  return *manager;
}

void GameOver(SceneHarness& h, Manager& manager, int64_t score, int level) {
  manager.score = score;
  manager.Level = level;
  manager.GameEnded();
  manager._isGameOver = true;
  h.Frames(1);
}

// The entries under a prefix, as text.
std::map<std::string, std::string> Under(SceneHarness& h, const std::string& prefix) {
  std::map<std::string, std::string> out;
  for (const auto& entry : h.prefs().Values()) {
    const std::string& key = entry.first;
    if (key.rfind(prefix, 0) != 0) continue;
    std::visit(
        [&](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
            out[key] = v;
          else
            out[key] = std::to_string(v);
        },
        entry.second);
  }
  return out;
}

TEST(DailyChallengeTest, TwoStoresWithTheSameDateGetTheSameOffers) {
  for (const auto& entry : catalogue::Games()) {
    const GameInfo& game = entry.info;
    SCOPED_TRACE(game.name);
    std::map<std::string, std::string> boards[2];
    for (int run = 0; run < 2; ++run) {
      // Two players: their own stores, their own random sources, the same day.
      SceneHarness h(run == 0 ? 1 : 987654321);
      SetDay(h, "2027-03-14");
      h.prefs().SetString(game.prefix + "scrLong", "4321");  // the normal saved game
      h.prefs().SetInt(game.prefix + "slvl", 7);
      Manager& manager = OpenDaily(h, game);
      EXPECT_EQ(manager.Level, daily::kLevel);
      h.Tick(1);
      boards[run] = Under(h, daily::CountedSlot(game.prefix));
      EXPECT_FALSE(boards[run].empty());
      EXPECT_EQ(h.prefs().GetString(game.prefix + "scrLong"), "4321");
      EXPECT_EQ(h.prefs().GetInt(game.prefix + "slvl"), 7);
      EXPECT_EQ(daily::Daily(h.engine, game).StateToday(), daily::State::InProgress);
    }
    EXPECT_EQ(boards[0], boards[1]);
  }
  EXPECT_NE(daily::Seed("orbfall", Day("2027-03-14")), daily::Seed("orbfall", Day("2027-03-15")));
  EXPECT_NE(daily::Seed("orbfall", Day("2027-03-14")), daily::Seed("dicemerge", Day("2027-03-14")));
  // The documented hash: the same number on every machine and in the browser.
  EXPECT_EQ(daily::Seed("orbfall", Day("2027-01-02")), daily::Seed("orbfall", 20820));
}

TEST(DailyChallengeTest, StreaksCountDaysInARowUpToTodayOrYesterday) {
  struct Case {
    std::vector<int64_t> days;
    int64_t today;
    int streak;
  };
  const Case cases[] = {
      {{}, 10, 0},
      {{8, 9, 10}, 10, 3},       // played today
      {{8, 9, 10}, 11, 3},       // not yet today: it holds
      {{8, 9, 10}, 12, 0},       // a whole day missed
      {{5, 6, 8, 9}, 9, 2},      // a missed day ends the older run
      {{8, 9, 10}, 4, 3},        // the clock set back breaks nothing
      {{9, 10, 9000}, 9000, 1},  // a day far ahead earns one day, not the days between
      {{9, 10, 9000}, 11, 2},    // and back from it, it adds nothing
      {{2, 3, 8, 9}, 5, 2},      // set back between two runs: the one ahead holds
  };
  for (const Case& c : cases) EXPECT_EQ(daily::Streak(c.days, c.today), c.streak) << c.today;
  EXPECT_EQ(daily::LongestStreak({1, 2, 3, 7, 8, 20}), 3);
}

// One game's daily over days: the first attempt counts, later ones are practice; midnight, a
// missed day and a clock set back.
TEST(DailyChallengeTest, OneCountedAttemptADayAcrossMidnightAndABackwardsClock) {
  const GameInfo& game = catalogue::Find("dicemerge")->info;
  SceneHarness h;
  daily::Daily d(h.engine, game);

  SetDay(h, "2027-05-01");
  EXPECT_EQ(d.StateToday(), daily::State::NotPlayed);
  Manager* m = &OpenDaily(h, game);
  EXPECT_EQ(m->_start.slot, daily::CountedSlot(game.prefix));
  // Begun on the 1st, finished after midnight: it counts for the 1st.
  SetDay(h, "2027-05-02");
  GameOver(h, *m, 500, 3);
  EXPECT_EQ(d.ReadBook().ResultOf(Day("2027-05-01"))->score, 500);
  EXPECT_EQ(d.CurrentStreak(), 1);

  // The 2nd: counted, then a new game in the same scene is practice and changes nothing.
  m = &OpenDaily(h, game);
  EXPECT_EQ(m->_start.slot, daily::CountedSlot(game.prefix));
  GameOver(h, *m, 900, 4);
  EXPECT_EQ(d.StateToday(), daily::State::Done);
  h.Get<UI_Manager>()->Settings_NewGameButton();
  h.Frames(2);
  EXPECT_EQ(m->_start.slot, daily::PracticeSlot(game.prefix));
  EXPECT_FALSE(m->_isGameOver);
  GameOver(h, *m, 99999, 9);
  EXPECT_EQ(d.ReadBook().ResultOf(Day("2027-05-02"))->score, 900);
  EXPECT_EQ(d.CurrentStreak(), 2);

  // The clock set back: the 1st, begun and finished, is practice; April 20th was never begun, so
  // its first attempt counts (one counted attempt a day) and the streak earned stays.
  struct Back {
    const char* day;
    daily::State state;
    bool counted;
  };
  for (const Back& back : {Back{"2027-05-01", daily::State::Done, false},
                           Back{"2027-04-20", daily::State::NotPlayed, true},
                           Back{"2027-04-20", daily::State::Done, false}}) {
    SCOPED_TRACE(back.day);
    SetDay(h, back.day);
    EXPECT_EQ(d.StateToday(), back.state);
    m = &OpenDaily(h, game);
    EXPECT_EQ(m->_start.slot,
              back.counted ? daily::CountedSlot(game.prefix) : daily::PracticeSlot(game.prefix));
    GameOver(h, *m, 7, 1);
    EXPECT_EQ(d.CurrentStreak(), 2);
  }
  EXPECT_EQ(d.ReadBook().results.size(), 3u);
  EXPECT_EQ(d.ReadBook().ResultOf(Day("2027-04-20"))->score, 7);

  // The 3rd is missed; on the 4th the streak is gone, and a new one begins.
  SetDay(h, "2027-05-04");
  EXPECT_EQ(d.CurrentStreak(), 0);
  m = &OpenDaily(h, game);
  GameOver(h, *m, 10, 1);
  EXPECT_EQ(d.CurrentStreak(), 1);
  EXPECT_EQ(daily::LongestStreak({Day("2027-05-01"), Day("2027-05-02"), Day("2027-05-04")}), 2);

  // A daily of a day far ahead, then back to the 5th: the 5th's counted daily is open, and the
  // day ahead adds nothing to the streak.
  SetDay(h, "2100-01-01");
  m = &OpenDaily(h, game);
  EXPECT_EQ(m->_start.slot, daily::CountedSlot(game.prefix));
  GameOver(h, *m, 20, 1);
  SetDay(h, "2027-05-05");
  EXPECT_EQ(d.StateToday(), daily::State::NotPlayed);
  m = &OpenDaily(h, game);
  EXPECT_EQ(m->_start.slot, daily::CountedSlot(game.prefix));
  GameOver(h, *m, 30, 1);
  EXPECT_EQ(d.CurrentStreak(), 2);

  // The 6th's counted daily begun and left for the 7th's (the clock moved on): back on the 6th
  // it is never begun again.
  SetDay(h, "2027-05-06");
  m = &OpenDaily(h, game);
  SetDay(h, "2027-05-07");
  h.Load("Menu");
  EXPECT_EQ(d.StateToday(), daily::State::NotPlayed);
  m = &OpenDaily(h, game);
  EXPECT_EQ(m->_start.slot, daily::CountedSlot(game.prefix));
  h.Load("Menu");
  SetDay(h, "2027-05-06");
  EXPECT_EQ(d.StateToday(), daily::State::Practice);
  m = &OpenDaily(h, game);
  EXPECT_EQ(m->_start.slot, daily::PracticeSlot(game.prefix));
}

TEST(DailyChallengeTest, AnUnfinishedDailyIsContinuedFromItsDraw) {
  const GameInfo& game = catalogue::Find("orbfall")->info;
  SceneHarness h;
  SetDay(h, "2027-06-10");
  Manager* m = &OpenDaily(h, game);
  h.Tick(0.5);
  h.Script("key Space\ntick 3\n");  // a ball dropped
  ASSERT_EQ(h.prefs().GetInt(daily::CountedSlot(game.prefix) + "igcnt"), 1);
  const auto saved = Under(h, daily::CountedSlot(game.prefix));
  EXPECT_EQ(daily::Daily(h.engine, game).StateToday(), daily::State::InProgress);
  // Back in the menu (or after a new start of the app), Daily opens the same game to continue;
  // the normal game is untouched.
  h.Load("Menu");
  h.engine.random().Seed(424242);
  daily::Daily(h.engine, game).RequestForNextScene();
  h.Load(game.scene);
  h.Tick(0.5);
  m = h.Get<Manager>();
  EXPECT_TRUE(m->_isLastGameLoaded);
  EXPECT_FALSE(m->_isGamePlaying);  // the continue is offered, not forced
  EXPECT_EQ(m->_start.slot, daily::CountedSlot(game.prefix));
  EXPECT_EQ(h.engine.random().SeedValue(), daily::Seed("orbfall", Day("2027-06-10")));
  EXPECT_EQ(h.engine.random().Draws(),
            std::stoull(saved.at(daily::CountedSlot(game.prefix) + "sdraws")));
  EXPECT_FALSE(h.prefs().HasKey(game.prefix + "igcnt"));
}

TEST(DailyChallengeTest, ADamagedBookIsSetAsideAndBegunAnew) {
  const GameInfo& game = catalogue::Find("blockgame")->info;
  for (const char* text : {"garbage", "1;5;3:-7:1", "1;x;", "1;5;4:10:1,3:10:1", "2;5;"}) {
    SCOPED_TRACE(text);
    SceneHarness h;
    h.prefs().SetString(daily::BookKey(game.prefix), text);
    h.prefs().SetString("orbfall_dailyBook", "1;3;3:70:2");
    daily::Daily d(h.engine, game);
    EXPECT_TRUE(d.ReadBook().results.empty());
    EXPECT_EQ(h.prefs().GetString(daily::BookKey(game.prefix) + ".damaged"), text);
    EXPECT_FALSE(h.prefs().HasKey(daily::BookKey(game.prefix)));
    EXPECT_EQ(h.prefs().GetString("orbfall_dailyBook"), "1;3;3:70:2");
    bool logged = false;
    for (const auto& line : h.log().Lines())
      logged |= line.find("were damaged") != std::string::npos;
    EXPECT_TRUE(logged);
  }
  SceneHarness h;
  h.prefs().SetInt(daily::BookKey(game.prefix), 12);  // a value of another slot
  EXPECT_TRUE(daily::Daily(h.engine, game).ReadBook().results.empty());
}

}  // namespace

namespace {

// Drops `n` balls, each once the game waits for the next.
void Drop(SceneHarness& h, int n) {
  for (int i = 0; i < n; ++i) h.Script("key Space\ntick 2.5\n");
}

// A daily left and continued later draws what the same daily played through draws: the offers
// stay every player's.
TEST(DailyChallengeTest, AContinuedDailyDrawsWhatAnUninterruptedOneDraws) {
  const GameInfo& game = catalogue::Find("orbfall")->info;
  std::map<std::string, std::string> boards[2];
  for (int run = 0; run < 2; ++run) {
    SceneHarness h(run == 0 ? 5 : 6);
    SetDay(h, "2027-08-01");
    OpenDaily(h, game);
    h.Tick(0.5);
    Drop(h, 3);
    const std::string played = daily::CountedSlot(game.prefix) + "psecs";
    const int64_t firstPart = std::stoll(h.prefs().GetString(played));
    EXPECT_GE(firstPart, 7);
    if (run == 1) {
      h.Load("Menu");
      h.engine.random().Seed(777);  // another session's source
      daily::Daily(h.engine, game).RequestForNextScene();
      h.Load(game.scene);
      h.Tick(0.5);
      h.Press("continueGameButton");
      h.Tick(0.5);
    }
    Drop(h, 4);
    boards[run] = Under(h, daily::CountedSlot(game.prefix));
    boards[run].erase(daily::CountedSlot(game.prefix) + "rec");  // the record notes the continue
    boards[run].erase(played);
    // The time played is the whole game's, both sessions of the continued one.
    Manager& manager = *h.Get<Manager>();
    GameOver(h, manager, 1, 1);
    EXPECT_GE(stats::Read(h.engine, game.prefix).games.back().seconds, firstPart + 10);
  }
  EXPECT_EQ(boards[0], boards[1]);
}

}  // namespace
