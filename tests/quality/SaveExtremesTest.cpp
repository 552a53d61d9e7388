// A save damaged to the ends of its slots' ranges, continued in every game and played by its bot:
// no sum or product of a level, a coin count or a score wraps (the score of a game never goes
// down, the bot's checks hold), and what the store holds afterwards is in range.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "framework/PlayerPrefsManager.h"
#include "framework/SaveKeys.h"
#include "scenario/GameCatalogue.h"
#include "scenario/bots/BotRunner.h"
#include "support/SceneHarness.h"

namespace {

constexpr long kMoves = 40;

struct Extreme {
  const char* name;
  int count;  // every level, difficulty step and coin count
  // Far enough from the end that the moves' points still count (the bots check them), or at the
  // end itself, where the points are held back (the game saturates, the bots' sums must too).
  const char* score;
  const char* bestScore;
};
const Extreme kExtremes[] = {
    {"top", INT_MAX, "9223370000000000000", "9223372036854775807"},
    {"bottom", INT_MIN, "-9223370000000000000", "-9223372036854775808"},
    {"end of the score", 3, "9223372036854775807", "9223372036854775807"},
};

TEST(SaveExtremesTest, EveryGameContinuesASaveAtTheEndsOfItsRanges) {
  // Every level, difficulty step and coin count: the game keys of the store with a range.
  std::vector<const savekeys::Key*> counts;
  for (const savekeys::Key* key : catalogue::SaveKeys())
    if (key->scope == savekeys::Scope::Game && key->value == savekeys::Value::Int &&
        key->most != INT_MAX)
      counts.push_back(key);
  // At least the five games' levels, best levels and coins.
  ASSERT_GE(counts.size(), 6u);
  for (const catalogue::Game& game : catalogue::Games()) {
    if (!game.Built() || !game.bot) continue;
    for (const Extreme& e : kExtremes) {
      SCOPED_TRACE(game.name() + " at the " + e.name);
      const std::string& prefix = game.info.prefix;
      testing_support::SceneHarness h(3);
      h.engine.log().KeepLines(false);
      h.services.ads.SetAllReady();
      auto& prefs = h.prefs();
      prefs.Preload(prefix + "igcnt", 1);
      prefs.Preload(prefix + "stut", 1);
      for (const savekeys::Key* key : counts) prefs.Preload(savekeys::Name(*key, prefix), e.count);
      prefs.Preload(prefix + "scrLong", std::string(e.score));
      prefs.Preload(prefix + "bScrLong", std::string(e.bestScore));

      auto bot = game.bot(bots::BotStyle::Random);
      bots::BotContext ctx(h.engine, h.driver, h.services, 3);
      bots::BotOptions options;
      options.game = game.name();
      options.maxMoves = kMoves;
      bots::BotSummary summary = bots::BotRunner(ctx, *bot, options).Run();
      EXPECT_TRUE(summary.Ok()) << summary.Text();
      EXPECT_GT(summary.moves, 0);

      for (const savekeys::Key* key : counts) {
        std::string name = savekeys::Name(*key, prefix);
        int stored = prefs.GetInt(name, key->intDefault);
        // A key the game never reads is left as it was; one it read was repaired.
        if (stored == e.count) continue;
        EXPECT_GE(stored, key->least) << name;
        // A level-up a move at most since the load.
        EXPECT_LE(stored, key->most + kMoves) << name;
      }
      for (const char* suffix : {"scrLong", "bScrLong"}) {
        int64_t score = -1;
        EXPECT_TRUE(PlayerPrefsManager::ParseScoreText(prefs.GetString(prefix + suffix), score));
        EXPECT_GE(score, 0) << prefix + suffix;
      }
    }
  }
}

}  // namespace
