// A saved Orbfall game outlives the app: play, quit, open the database again in a new engine,
// continue, and the game is as it was left.
#include <gtest/gtest.h>

#include <iostream>

#include "games/orbfall/FlowFixture.h"
#include "games/orbfall/rules/Rules.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "platform/store/TempFolder.h"

namespace orbfall_flow_test {
namespace {

// What the player sees of a game: every cell with its crack, the waiting ball, the markers and
// the values of the heads-up display.
struct GameView {
  std::vector<std::string> cells;
  int waiting = 99;
  int markers = 0, levelBallsCount = 0, level = 0, bombCoin = 0, bestLevel = 0;
  int64_t score = 0, bestScore = 0;
  std::string scoreText, levelText;
  bool operator==(const GameView&) const = default;
};

std::ostream& operator<<(std::ostream& out, const GameView& v) {
  for (const auto& row : v.cells) out << row << "\n";
  return out << "waiting " << v.waiting << " markers " << v.markers << "/" << v.levelBallsCount
             << " level " << v.level << " best " << v.bestLevel << " score " << v.score << " best "
             << v.bestScore << " coins " << v.bombCoin << " texts " << v.scoreText << " "
             << v.levelText;
}

// One run of the app on the database in a folder.
struct AppRun : OrbfallApp {
  platform::SqlitePreferenceStore sqlite;
  AppRun(const std::string& folder, uint64_t seed)
      : OrbfallApp(seed), sqlite(folder, &h.engine.log()) {
    h.engine.SetPrefs(&sqlite);
  }
  ~AppRun() {
    h.engine.UnloadScene();
    h.engine.SetPrefs(nullptr);
  }

  GameView View() {
    GameView v;
    v.cells = Grid(8, 0);
    v.waiting = orbfall->topBall ? orbfall->topBall->number : 99;
    v.markers = Markers();
    v.levelBallsCount = orbfall->_levelBallsCount;
    v.level = manager->Level;
    v.bombCoin = manager->bombCoin;
    v.bestLevel = manager->bestLevel;
    v.score = manager->score;
    v.bestScore = manager->bestScore;
    v.scoreText = TextInChildren(ui->scoreText)->text;
    v.levelText = TextInChildren(ui->levelText)->text;
    return v;
  }
};

// Left at a level 2 rising ball, or seven drops into level 1, before any row has risen.
struct LeftAt {
  int drops, level, markers;
};

class OrbfallSaveRestart : public ::testing::TestWithParam<LeftAt> {};

TEST_P(OrbfallSaveRestart, AContinuedGameIsTheGameThatWasLeft) {
  const LeftAt at = GetParam();
  storetest::TempFolder folder;
  GameView left;
  {
    std::cout << "seed 7\n";
    AppRun app(folder.Str(), 7);
    app.sqlite.SetInt("orbfall_stut", 1);
    app.sqlite.Commit();
    app.Load();
    app.NewGame(1);
    for (int drop = 0; drop < at.drops && !::testing::Test::HasFailure(); ++drop)
      app.Drop(app.LowestColumn());
    left = app.View();
    ASSERT_EQ(left.level, at.level);
    ASSERT_EQ(left.markers, at.markers);
    if (at.markers == 1) {
      ASSERT_NE(left.cells.back(), ". . . . . . .") << "a rising ball waits";
    }
    ASSERT_NE(left.waiting, 99);
  }
  AppRun again(folder.Str(), 99);
  again.Load();
  ASSERT_TRUE(again.Active(again.ui->continueGameButton));
  EXPECT_EQ(again.View(), left) << "loaded";
  again.h.Press("continueGameButton");
  again.h.Tick(2);
  EXPECT_TRUE(again.Quiet());
  EXPECT_EQ(again.View(), left) << "continued";
  EXPECT_FALSE(again.Active(again.ui->settingsPanel));
  // And it plays on: the next drop counts off the level's markers (at the last one, the row
  // rises and the level goes up).
  again.Drop(again.LowestColumn());
  if (at.markers == 1) {
    EXPECT_EQ(again.View().level, at.level + 1);
  } else {
    EXPECT_EQ(again.View().markers, at.markers - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Orbfall, OrbfallSaveRestart,
                         ::testing::Values(LeftAt{19, 2, 1}, LeftAt{7, 1, 3}));

// The record saved with the game: it goes on across sessions; a save from before records (no
// record key) continues as it always did and a record begins from the continued game. Either
// way the record replays to the game on the board.
TEST(OrbfallSaveRecord, TheRecordGoesOnAcrossSessionsOrBeginsAtAnOldSave) {
  for (bool oldSave : {false, true}) {
    SCOPED_TRACE(oldSave ? "a save without a record" : "a save with its record");
    storetest::TempFolder folder;
    {
      AppRun app(folder.Str(), 7);
      app.sqlite.SetInt("orbfall_stut", 1);
      app.sqlite.Commit();
      app.Load();
      app.NewGame(1);
      for (int drop = 0; drop < 7; ++drop) app.Drop(app.LowestColumn());
      ASSERT_TRUE(app.sqlite.HasKey("orbfall_rec"));
      if (oldSave) app.sqlite.DeleteKey("orbfall_rec");
      app.sqlite.Commit();
    }
    AppRun again(folder.Str(), 99);
    again.Load();
    again.h.Press("continueGameButton");
    again.h.Tick(2);
    again.Drop(again.LowestColumn());
    again.Drop(again.LowestColumn());

    std::string bytes;
    rules::Record record;
    std::string error;
    ASSERT_TRUE(rules::Record::FromText(again.sqlite.GetString("orbfall_rec"), bytes));
    ASSERT_TRUE(rules::Record::Decode(bytes, record, error, "orbfall")) << error;
    EXPECT_EQ(record.start.state.empty(), !oldSave) << "an old save starts from its board";
    EXPECT_EQ(record.Moves(), oldSave ? 2 : 9);
    rules::ReplayResult replay = orbfall::rules::Replay(record);
    EXPECT_EQ(replay.refused, -1) << replay.why;
    EXPECT_EQ(replay.score, again.manager->score);
    EXPECT_EQ(replay.level, again.manager->Level);
  }
}

}  // namespace
}  // namespace orbfall_flow_test
