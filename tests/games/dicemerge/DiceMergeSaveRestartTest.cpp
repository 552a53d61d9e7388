// A saved Dice Merge game outlives the app: play on a real SQLite store, quit, open the folder
// again in a new engine, continue, and the game is as it was left; the same across two runs of
// the binary with a scenario each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "games/dicemerge/Board_DiceMerge.h"
#include "games/dicemerge/DiceMergeFlow.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "platform/store/TempFolder.h"
#include "support/Process.h"

namespace dicemerge_flow_test {
namespace {

struct GameView {
  std::vector<std::string> cells;
  int level = 0, bombCoin = 0, bestLevel = 0;
  int64_t score = 0, bestScore = 0;
  bool operator==(const GameView&) const = default;
};

std::ostream& operator<<(std::ostream& out, const GameView& v) {
  for (const auto& row : v.cells) out << row << "\n";
  return out << "level " << v.level << " best " << v.bestLevel << " score " << v.score << " best "
             << v.bestScore << " coins " << v.bombCoin;
}

struct AppRun : DiceMergeApp {
  platform::SqlitePreferenceStore sqlite;
  AppRun(const std::string& folder, uint64_t seed)
      : DiceMergeApp(seed), sqlite(folder, &h.engine.log()) {
    h.engine.SetPrefs(&sqlite);
  }
  ~AppRun() {
    h.engine.UnloadScene();
    h.engine.SetPrefs(nullptr);
  }
  GameView View() {
    return {Grid(),         manager->Level,    manager->bombCoin, manager->bestLevel,
            manager->score, manager->bestScore};
  }
  // Drops the offer on the first free place for it, scanning the board from the bottom left.
  void DropSomewhere() {
    ASSERT_TRUE(h.RunUntil([&] { return Spawner() && !game->_isDicesMoving; }, 20));
    SpawnController_DiceMerge* s = Spawner();
    int dice = s->spawnDiceCount;
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x + dice <= 5; ++x) {
        if (game->DiceAt(x, y) || (dice == 2 && game->DiceAt(x + 1, y))) continue;
        engine::Vec2 at = Board_DiceMerge::TileWorldPosition(x, y);
        if (dice == 2) at.x += 0.495f;
        h.driver.Down(s->_spawnedDices.front()->gameObject().WorldPosition());
        h.Frames(1);
        h.driver.Move({at.x + 0.2f, at.y - 1.5f});
        h.Tick(0.4);
        h.driver.Up();
        h.Tick(0.2);
        return;
      }
  }
};

TEST(DiceMergeSaveRestart, AContinuedGameIsTheGameThatWasLeft) {
  storetest::TempFolder folder;
  GameView left;
  {
    std::cout << "seed 11\n";
    AppRun app(folder.Str(), 11);
    app.sqlite.SetInt("dicemerge_stut", 1);
    app.sqlite.Commit();
    app.Load();
    app.NewGame(1);
    for (int drop = 0; drop < 30 && !::testing::Test::HasFailure(); ++drop) app.DropSomewhere();
    ASSERT_TRUE(app.h.RunUntil([&] { return app.Spawner() && !app.game->_isDicesMoving; }, 20));
    app.h.Frames(2);
    left = app.View();
    ASSERT_GT(left.score, 100) << "the game is past the score that marks it as running";
    ASSERT_EQ(app.prefs->GetIsGameContinue(), 1);
  }
  AppRun again(folder.Str(), 99);
  again.Load();
  ASSERT_TRUE(DiceMergeApp::Shown(again.ui->continueGameButton));
  EXPECT_EQ(again.View(), left) << "loaded";
  again.h.Press("continueGameButton");
  again.h.Tick(1);
  EXPECT_EQ(again.Grid(), left.cells) << "nothing merges on a saved board";
  EXPECT_NE(again.Spawner(), nullptr);
  EXPECT_TRUE(again.manager->_isGamePlaying);
}

std::string ScenarioPath(const std::string& name) {
  return std::string(ORBFALL_TEST_DIR) + "/games/dicemerge/scenarios/" + name;
}

// The saved cells and values of a dump, and the dice on the board by cell.
struct Saved {
  std::map<std::string, nlohmann::json> prefs;
  std::map<std::string, std::string> dice;
};
Saved SavedOf(const std::filesystem::path& path) {
  std::ifstream in(path);
  nlohmann::json dump = nlohmann::json::parse(in);
  Saved s;
  for (auto& [key, value] : dump["prefs"].items())
    // (The time played goes on while the game is played: not a saved value of the board.)
    if (key.rfind("dicemerge_", 0) == 0 && key != "dicemerge_psecs") s.prefs[key] = value["value"];
  for (auto& o : dump["objects"])
    if (o["tag"] == "Dice") {
      int x = static_cast<int>(std::lround((o["x"].get<double>() + 1.98) / 0.99));
      int y = static_cast<int>(std::lround((o["y"].get<double>() + 1.48) / 0.99));
      s.dice[std::to_string(x) + "," + std::to_string(y)] = o["text"];
    }
  return s;
}

TEST(DiceMergeSaveRestart, TwoRunsOfTheAppOnOneDataFolder) {
  storetest::TempFolder folder;
  std::filesystem::path dir = folder.Path();
  std::string data = "--headless --data-dir " + dir.string();
  auto play = testing_support::RunOrbfall(data + " --script " +
                                          ScenarioPath("dicemerge_save_play.scenario") +
                                          " --dump " + (dir / "left.json").string());
  ASSERT_EQ(play.exitCode, 0) << play.output;
  auto again = testing_support::RunOrbfall(data + " --script " +
                                           ScenarioPath("dicemerge_save_continue.scenario") +
                                           " --dump " + (dir / "continued.json").string());
  ASSERT_EQ(again.exitCode, 0) << again.output;
  Saved left = SavedOf(dir / "left.json"), continued = SavedOf(dir / "continued.json");
  EXPECT_GE(left.dice.size(), 4u);
  EXPECT_EQ(continued.dice, left.dice) << "the board";
  EXPECT_EQ(continued.prefs, left.prefs) << "the saved values";
}

}  // namespace
}  // namespace dicemerge_flow_test
