// Soak: each finished game played by its bot for 200 games (in four shards of games in a row),
// restarts through the panels included, with every invariant checked after every move. The bots
// lean towards short games. ORBFALL_SOAK_SEED replays a run; ORBFALL_SOAK_GAMES plays more (or
// fewer) games.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <tuple>

#include "scenario/GameCatalogue.h"
#include "scenario/bots/BotRunner.h"
#include "support/SceneHarness.h"

namespace {

uint64_t EnvNumber(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

// The games of one game's soak are played in shards, each from a seed of its own, so that the
// shards of all the games run side by side.
constexpr int kShards = 4;

class SoakTest : public testing::TestWithParam<std::tuple<std::string, int>> {};

TEST_P(SoakTest, TwoHundredGamesWithoutAnInvariantFailure) {
  const auto& [name, shard] = GetParam();
  const catalogue::Game* game = catalogue::Find(name);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->bot);
  const uint64_t base = EnvNumber("ORBFALL_SOAK_SEED", 20250611);
  const uint64_t seed = base + static_cast<uint64_t>(shard);
  const int total = static_cast<int>(EnvNumber("ORBFALL_SOAK_GAMES", 200));
  const int games = total * (shard + 1) / kShards - total * shard / kShards;
  if (games == 0) GTEST_SKIP() << "no games for this shard";
  std::cout << "SoakTest " << game->name() << " shard " << shard + 1 << " of " << kShards
            << ": seed " << seed << " (ORBFALL_SOAK_SEED " << base << " plus the shard), " << games
            << " of " << total << " games (ORBFALL_SOAK_GAMES)\n";

  // The same set-up as `orbfall --headless --bot GAME --bot-style short`, so that the replay
  // command of a failure plays the same games.
  testing_support::SceneHarness h(seed);
  h.engine.log().KeepLines(false);
  h.services.ads.SetAllReady();
  auto bot = game->bot(bots::BotStyle::Short);
  bots::BotContext ctx(h.engine, h.driver, h.services, seed);
  bots::BotOptions options;
  options.game = game->name();
  options.style = bots::BotStyle::Short;
  options.games = games;
  options.seed = seed;
  bots::BotSummary summary = bots::BotRunner(ctx, *bot, options).Run();
  std::cout << summary.Text();
  EXPECT_TRUE(summary.Ok()) << summary.Text();
  EXPECT_EQ(summary.gamesFinished, games);
  EXPECT_GT(summary.moves, games);
}

// Every built game of the catalogue.
std::vector<std::string> BuiltGames() {
  std::vector<std::string> names;
  for (const auto& game : catalogue::Games())
    if (game.Built()) names.push_back(game.name());
  return names;
}

INSTANTIATE_TEST_SUITE_P(FinishedGames, SoakTest,
                         testing::Combine(testing::ValuesIn(BuiltGames()),
                                          testing::Range(0, kShards)),
                         [](const auto& info) {
                           return std::get<0>(info.param) + "_" +
                                  std::to_string(std::get<1>(info.param) + 1) + "of" +
                                  std::to_string(kShards);
                         });

}  // namespace
