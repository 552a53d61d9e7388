// Games of Dice Merge by the bot through the panels and the player's touches: nothing crashes,
// no two dice share a cell, no die leaves the board, no group of three is left after a drop,
// the saves follow the board and the score is the sum of the points shown.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "scenario/bots/BotRunner.h"
#include "scenario/bots/DiceMergeBot.h"
#include "support/SceneHarness.h"

namespace {

uint64_t SeedFromEnvironment(uint64_t fallback) {
  const char* text = std::getenv("ORBFALL_SEED");
  return text ? std::strtoull(text, nullptr, 10) : fallback;
}

bots::BotSummary Play(uint64_t seed, bots::BotStyle style, int games) {
  testing_support::SceneHarness h(seed);
  h.services.ads.SetAllReady();
  h.log().KeepLines(false);
  bots::BotContext ctx(h.engine, h.driver, h.services, seed);
  bots::DiceMergeBot bot(bots::DiceMergeBot::OddsFor(style));
  bots::BotOptions options;
  options.game = "dicemerge";
  options.style = style;
  options.games = games;
  options.seed = seed;
  return bots::BotRunner(ctx, bot, options).Run();
}

TEST(DiceMergeBotTest, GamesThroughThePanelsKeepTheBoardSound) {
  uint64_t seed = SeedFromEnvironment(20261224);
  std::printf("DiceMergeBotTest seed %llu (set ORBFALL_SEED to play others)\n",
              static_cast<unsigned long long>(seed));
  bots::BotSummary summary = Play(seed, bots::BotStyle::Random, 6);
  std::printf("%s\n", summary.Text().c_str());
  EXPECT_TRUE(summary.Ok()) << summary.Text();
  EXPECT_EQ(summary.gamesFinished, 6);
  // Merges of sevens raise the level.
  EXPECT_GE(summary.highestLevel, 2);
}

TEST(DiceMergeBotTest, ShortGamesEndOnAFullBoard) {
  uint64_t seed = SeedFromEnvironment(7);
  std::printf("DiceMergeBotTest short seed %llu\n", static_cast<unsigned long long>(seed));
  bots::BotSummary summary = Play(seed, bots::BotStyle::Short, 20);
  std::printf("%s\n", summary.Text().c_str());
  EXPECT_TRUE(summary.Ok()) << summary.Text();
  EXPECT_EQ(summary.gamesFinished, 20);
}

}  // namespace
