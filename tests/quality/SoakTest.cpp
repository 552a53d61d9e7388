// Soak: each finished game played by its bot for 200 games in a row, restarts through the panels
// included, with every invariant checked after every move. The bots lean towards short games.
// ORBFALL_SOAK_SEED replays a run; ORBFALL_SOAK_GAMES plays more (or fewer) games.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "scenario/GameCatalogue.h"
#include "scenario/bots/BotRunner.h"
#include "support/SceneHarness.h"

namespace {

uint64_t EnvNumber(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

class SoakTest : public testing::TestWithParam<std::string> {};

TEST_P(SoakTest, TwoHundredGamesWithoutAnInvariantFailure) {
  const catalogue::Game* game = catalogue::Find(GetParam());
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->bot);
  const uint64_t seed = EnvNumber("ORBFALL_SOAK_SEED", 20250611);
  const int games = static_cast<int>(EnvNumber("ORBFALL_SOAK_GAMES", 200));
  std::cout << "SoakTest " << game->name() << ": seed " << seed << ", " << games
            << " games (ORBFALL_SOAK_SEED / ORBFALL_SOAK_GAMES)\n";

  // The same set-up as `orbfall --headless --bot GAME --bot-style short`, so that the replay
  // command of a failure plays the same games.
  testing_support::SceneHarness h(seed);
  h.engine.log().KeepLines(false);
  for (auto format : {services::AdFormat::Banner, services::AdFormat::Interstitial,
                      services::AdFormat::Rewarded, services::AdFormat::RewardedInterstitial})
    h.services.ads.SetReady(format, true);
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

INSTANTIATE_TEST_SUITE_P(FinishedGames, SoakTest, testing::ValuesIn(BuiltGames()),
                         [](const auto& info) { return info.param; });

}  // namespace
