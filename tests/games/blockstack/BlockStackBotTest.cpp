// Fifty games with random touch timing: nothing crashes and the game's state holds together.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "scenario/bots/BlockStackBot.h"
#include "services/ScriptedServices.h"
#include "support/SceneHarness.h"

namespace {

uint64_t SeedFromEnvironment(uint64_t fallback) {
  const char* text = std::getenv("ORBFALL_SEED");
  return text ? std::strtoull(text, nullptr, 10) : fallback;
}

TEST(BlockStackBotTest, FiftyGamesWithRandomTouchTiming) {
  uint64_t seed = SeedFromEnvironment(20261223);
  std::printf("BlockStackBotTest seed %llu (set ORBFALL_SEED to replay another)\n",
              static_cast<unsigned long long>(seed));
  testing_support::SceneHarness h(seed);
  h.services.ads.SetReady(services::AdFormat::RewardedInterstitial, true);
  h.services.ads.SetReady(services::AdFormat::Interstitial, true);
  scenario::bots::BlockStackBot bot(h.engine, seed, &h.services.ads);
  auto report = bot.Play(50);
  std::printf(
      "%d games, %d touches, %d rows stacked, highest row %d, %d clear-downs, %d continues\n",
      report.games, report.touches, report.stackedRows, report.highestRow, report.clearDowns,
      report.continues);
  for (const auto& v : report.violations) ADD_FAILURE() << v;
  EXPECT_EQ(report.games, 50);
  // The mix of players reaches the clear-downs and the slider's continue.
  EXPECT_GT(report.clearDowns, 0);
  EXPECT_GT(report.continues, 0);
}

}  // namespace
