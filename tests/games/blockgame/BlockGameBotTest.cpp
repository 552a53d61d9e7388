// Whole games of Block Game by the bot through the player's own touches and the panels: legal
// drops and turns, bad drops that must go back, bombs, coins for ads and continues, with the
// board, the saves, the offered pieces and the score checked after every move.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "scenario/bots/BlockGameBot.h"
#include "scenario/bots/BotRunner.h"
#include "scenes/BlockGameScene.h"
#include "support/SceneHarness.h"

namespace {

uint64_t SeedFromEnvironment(uint64_t fallback) {
  const char* text = std::getenv("ORBFALL_SEED");
  return text ? std::strtoull(text, nullptr, 10) : fallback;
}

bots::BotSummary Play(uint64_t seed, bots::BotStyle style, int games, long maxMoves) {
  testing_support::SceneHarness h(seed);
  h.services.ads.SetAllReady();
  h.log().KeepLines(false);
  bots::BotContext ctx(h.engine, h.driver, h.services, seed);
  bots::BlockGameBot bot(bots::BlockGameBot::OddsFor(style));
  bots::BotOptions options;
  options.game = "blockgame";
  options.style = style;
  options.games = games;
  options.seed = seed;
  options.maxMoves = maxMoves;
  return bots::BotRunner(ctx, bot, options).Run();
}

TEST(BlockGameBotTest, GamesPlayedThroughThePanelsKeepEveryInvariant) {
  uint64_t seed = SeedFromEnvironment(20261224);
  std::printf("BlockGameBotTest seed %llu (set ORBFALL_SEED to play others)\n",
              static_cast<unsigned long long>(seed));
  for (auto style : {bots::BotStyle::Short, bots::BotStyle::Random}) {
    bool shortGames = style == bots::BotStyle::Short;
    bots::BotSummary summary = Play(seed, style, shortGames ? 6 : 1, shortGames ? 0 : 400);
    std::printf("%s\n", summary.Text().c_str());
    EXPECT_TRUE(summary.Ok()) << summary.Text();
    EXPECT_GT(summary.moves, 20);
    EXPECT_GT(summary.highestScore, 0);
  }
}

}  // namespace
