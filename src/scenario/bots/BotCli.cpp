#include "scenario/bots/BotCli.h"

#include <cinttypes>
#include <cstdio>
#include <memory>

#include "scenario/bots/BotRunner.h"
#include "scenario/bots/CommitJournal.h"
#include "services/ScriptedServices.h"

namespace bots {

namespace {

// Lines go out at once: a run killed from outside must leave everything it said.
void Say(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string PlayableGames() {
  std::string names;
  for (auto& g : BotGames())
    if (g.make) names += (names.empty() ? "" : ", ") + g.name;
  return names;
}

const BotGame* Playable(engine::Engine& engine, const std::string& name) {
  const BotGame* game = FindBotGame(name);
  if (!game) {
    std::string all;
    for (auto& g : BotGames()) all += (all.empty() ? "" : ", ") + g.name;
    std::fprintf(stderr, "orbfall: unknown game '%s' for --bot (the games: %s)\n", name.c_str(),
                 all.c_str());
    return nullptr;
  }
  if (!game->make || !engine.HasScene(game->scene)) {
    std::fprintf(stderr,
                 "orbfall: %s cannot be played by a bot yet: the scene \"%s\" is not in this "
                 "build. Bots play: %s\n",
                 game->title.c_str(), game->scene.c_str(), PlayableGames().c_str());
    return nullptr;
  }
  return game;
}

std::string Hex(uint64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "%016" PRIx64, v);
  return text;
}

// The store as the process found it must be the last frame the journal saw committed.
bool CheckStoreAgainstJournal(const engine::PreferenceStore& store, const std::string& path) {
  JournalExpectation expected = ReadJournal(path);
  uint64_t digest = StoreDigest(store);
  if (expected.Accepts(digest)) {
    Say(expected.any ? "resume: the store holds the last committed frame (" + Hex(digest) + ")"
                     : "resume: no journal yet, first start");
    return true;
  }
  std::string line = "resume: FAILED: the store holds " + Hex(digest) +
                     ", the last committed frame was " + Hex(expected.committed);
  if (expected.underWay) line += " (a commit of " + Hex(*expected.underWay) + " was under way)";
  Say(line);
  return false;
}

void SayProgress(const BotSummary& s, int& started, int& finished) {
  if (s.gamesStarted != started) {
    started = s.gamesStarted;
    Say("game " + std::to_string(started) + " started");
  }
  if (s.gamesFinished != finished) {
    finished = s.gamesFinished;
    Say("game " + std::to_string(finished) + " over after " + std::to_string(s.moves) +
        " moves in all; highest level " + std::to_string(s.highestLevel) + ", score " +
        std::to_string(s.highestScore));
  }
}

}  // namespace

int RunBotCli(engine::Engine& engine, scenario::Driver& driver,
              services::ScriptedServices& services, const BotCliOptions& options) {
  const BotGame* game = Playable(engine, options.game);
  if (!game) return 2;

  engine::PreferenceStore& store = engine.prefs();
  std::unique_ptr<JournalingStore> journal;
  if (!options.journal.empty()) {
    if (!CheckStoreAgainstJournal(store, options.journal)) return 1;
    journal = std::make_unique<JournalingStore>(store, options.journal);
    if (!journal->IsOpen()) {
      std::fprintf(stderr, "orbfall: cannot write the journal %s\n", options.journal.c_str());
      return 2;
    }
    engine.SetPrefs(journal.get());
  }
  // A long run must not keep every log line in memory.
  engine.log().KeepLines(false);
  for (auto format : {services::AdFormat::Banner, services::AdFormat::Interstitial,
                      services::AdFormat::Rewarded, services::AdFormat::RewardedInterstitial})
    services.ads.SetReady(format, true);

  BotStyle style;
  if (!ParseBotStyle(options.style, style)) {
    std::fprintf(stderr, "orbfall: unknown --bot-style '%s' (random or short)\n",
                 options.style.c_str());
    return 2;
  }
  std::unique_ptr<GameBot> bot = game->make(style);
  BotContext ctx(engine, driver, services, options.seed);
  BotOptions run;
  run.game = game->name;
  run.games = options.games;
  run.maxMoves = options.moves;
  run.seed = options.seed;
  run.style = style;
  // A resumed run stops at its first failure, so that a kill cannot hide it.
  run.stopOnFailure = journal != nullptr;
  int started = 0, finished = 0;
  bool resumeSaid = false;
  run.progress = [&](const BotSummary& s) {
    if (journal && !resumeSaid && s.gamesStarted == 1) {
      resumeSaid = true;
      Say(s.failureCount == 0 ? "resume: ok, the game plays on" : "resume: FAILED checks");
    }
    SayProgress(s, started, finished);
  };
  BotSummary summary = BotRunner(ctx, *bot, run).Run();
  std::fputs(summary.Text().c_str(), stdout);
  std::fflush(stdout);

  // The scene stays loaded after this; its saves must reach the app's store directly again.
  engine.SetPrefs(&store);
  return summary.Ok() ? 0 : 1;
}

}  // namespace bots
