// A rush run is never continued: for every game of the catalogue that saves its board, a rush
// game played after a normal one leaves the saved normal game as it was, so that the settings
// panel's continue brings back that game and not the rush board.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>

#include "framework/Manager.h"
#include "framework/UI_Manager.h"
#include "scenario/GameCatalogue.h"
#include "support/SceneHarness.h"

namespace {

// The values a rush game may write under the game's prefix: the player's coins of the tools and
// the achievement flags belong to the player, not to the running game.
bool BelongsToThePlayer(const std::string& suffix) {
  return suffix == "srttcn" || suffix == "sbmhc" || suffix.rfind("_", 0) == 0;
}

std::map<std::string, engine::PrefValue> SavedGame(engine::PreferenceStore& store,
                                                   const std::string& prefix) {
  std::map<std::string, engine::PrefValue> saved;
  for (const auto& [key, value] : store.Values())
    if (key.rfind(prefix, 0) == 0 && !BelongsToThePlayer(key.substr(prefix.size())))
      saved[key] = value;
  return saved;
}

std::string Diff(const std::map<std::string, engine::PrefValue>& before,
                 const std::map<std::string, engine::PrefValue>& after) {
  std::string out;
  for (const auto& [key, value] : after) {
    auto it = before.find(key);
    if (it == before.end())
      out += key + " written\n";
    else if (it->second != value)
      out += key + " changed\n";
  }
  return out;
}

TEST(RushSaveTest, ARushGameNeverWritesOverTheSavedNormalGame) {
  int checked = 0;
  for (const auto& game : catalogue::Games()) {
    if (!game.Built() || !game.board) continue;  // a game without a saved board has no rush
    const uint64_t seed = 41;
    SCOPED_TRACE(game.name() + ", seed " + std::to_string(seed));
    std::cout << "RushSaveTest " << game.name() << ": seed " << seed << "\n";
    testing_support::SceneHarness h(seed);
    h.engine.log().KeepLines(false);
    const std::string& prefix = game.info.prefix;
    h.prefs().SetInt(prefix + "stut", 1);
    h.Load(game.scene());
    auto bot = game.bot(bots::BotStyle::Random);
    bots::BotContext ctx(h.engine, h.driver, h.services, seed);
    std::vector<std::string> failures;
    std::string error;
    ASSERT_TRUE(bot->Begin(ctx, failures, error)) << error;
    for (int move = 0; move < 8; ++move)
      if (bot->Play(ctx) != bots::GameBot::Outcome::Moved) break;
    h.Tick(2);
    auto normal = SavedGame(h.prefs(), prefix);

    h.Get<UI_Manager>()->Settings_RushModeButton();
    h.Tick(1);
    ASSERT_TRUE(h.Get<Manager>()->_isRushModeActive);
    int moves = 0;
    while (moves < 12 && bot->Play(ctx) == bots::GameBot::Outcome::Moved) ++moves;
    h.Tick(2);
    EXPECT_GT(moves, 0) << "the rush game was played";
    auto afterRush = SavedGame(h.prefs(), prefix);
    EXPECT_TRUE(afterRush == normal) << Diff(normal, afterRush);
    ++checked;
  }
  EXPECT_GE(checked, 4);
}

TEST(RushSaveTest, TheBotsChooseTheModeAgainAfterARushGame) {
  // After a lost rush game the game-over panel's New Game starts another rush game at once; the
  // bots go through the difficulty choice instead (normal most of the time), so that long runs
  // keep playing saved games.
  int checked = 0;
  for (const auto& game : catalogue::Games()) {
    if (!game.Built() || !game.board) continue;
    const uint64_t seed = 5;
    SCOPED_TRACE(game.name() + ", seed " + std::to_string(seed));
    testing_support::SceneHarness h(seed);
    h.engine.log().KeepLines(false);
    h.prefs().SetInt(game.info.prefix + "stut", 1);
    h.Load(game.scene());
    auto bot = game.bot(bots::BotStyle::Short);
    bots::BotContext ctx(h.engine, h.driver, h.services, seed);
    std::vector<std::string> failures;
    std::string error;
    ASSERT_TRUE(bot->Begin(ctx, failures, error)) << error;
    h.Get<UI_Manager>()->Settings_RushModeButton();
    h.Tick(1);
    ASSERT_TRUE(h.Get<Manager>()->_isRushModeActive);
    bots::GameBot::Outcome outcome = bots::GameBot::Outcome::Moved;
    for (int move = 0; move < 2000 && outcome == bots::GameBot::Outcome::Moved; ++move)
      outcome = bot->Play(ctx);
    if (outcome != bots::GameBot::Outcome::GameOver) continue;  // the rush game outlasted the test
    ASSERT_TRUE(bot->Restart(ctx, error)) << error;
    EXPECT_FALSE(h.Get<Manager>()->_isRushModeActive);
    ++checked;
  }
  EXPECT_GE(checked, 4);
}

}  // namespace
