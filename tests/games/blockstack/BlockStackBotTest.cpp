// Fifty games of Block Stack by the bot, with random touch timing: nothing crashes, no block
// leaves the board, the level follows the row number.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "scenario/bots/BlockStackBot.h"
#include "scenario/bots/BotRunner.h"
#include "support/SceneHarness.h"

namespace {

uint64_t SeedFromEnvironment(uint64_t fallback) {
  const char* text = std::getenv("ORBFALL_SEED");
  return text ? std::strtoull(text, nullptr, 10) : fallback;
}

TEST(BlockStackBotTest, FiftyGamesWithRandomTouchTiming) {
  uint64_t seed = SeedFromEnvironment(20261223);
  std::printf("BlockStackBotTest seed %llu (set ORBFALL_SEED to play others)\n",
              static_cast<unsigned long long>(seed));
  testing_support::SceneHarness h(seed);
  // As the bot's command line does: every ad loads, so the slider's continue is offered.
  h.services.ads.SetAllReady();
  h.log().KeepLines(false);
  bots::BotContext ctx(h.engine, h.driver, h.services, seed);
  bots::BlockStackBot bot;
  bots::BotOptions options;
  options.game = "blockstack";
  options.games = 50;
  options.seed = seed;
  bots::BotSummary summary = bots::BotRunner(ctx, bot, options).Run();
  std::printf("%s\n", summary.Text().c_str());
  EXPECT_TRUE(summary.Ok()) << summary.Text();
  EXPECT_EQ(summary.gamesFinished, 50);
  // The aimed touches carry some games past the first clear-down.
  EXPECT_GE(summary.highestLevel, 12);
}

}  // namespace
