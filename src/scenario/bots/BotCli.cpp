/*
 * Turns the command line's bot options into one run and its exit code. The game, the records
 * folder and the journal are checked in that order, and a failed check returns before play begins.
 * The engine then saves through a JournalingStore laid over its own store while BotRunner plays,
 * and a progress callback prints lines as the counts change. Summary, timing and memory figures
 * follow on stdout, whereas a refused option is explained on stderr.
 */
#include "scenario/bots/BotCli.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <sys/resource.h>

#include "engine/Printable.h"
#include "rules/Registry.h"
#include "scenario/GameCatalogue.h"
#include "scenario/GameRules.h"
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
  for (auto& g : catalogue::Games())
    if (g.bot) names += (names.empty() ? "" : ", ") + g.name();
  return names;
}

// Null means the reason is already on stderr, so the caller only has to return. An unknown name
// lists all games of the catalogue, while a known one without a bot or scene lists those with a
// bot.
const catalogue::Game* Playable(engine::Engine& engine, const std::string& name) {
  const catalogue::Game* game = catalogue::Find(name);
  if (!game) {
    std::string all;
    for (auto& g : catalogue::Games()) all += (all.empty() ? "" : ", ") + g.name();
    std::fprintf(stderr, "orbfall: unknown game '%s' for --bot (the games: %s)\n", name.c_str(),
                 all.c_str());
    return nullptr;
  }
  if (!game->bot || !engine.HasScene(game->scene())) {
    std::fprintf(stderr,
                 "orbfall: %s cannot be played by a bot yet: the scene \"%s\" is not in this "
                 "build. Bots play: %s\n",
                 game->info.displayName.c_str(), game->scene().c_str(), PlayableGames().c_str());
    return nullptr;
  }
  return game;
}

// Padded with zeros to 16 digits, so that digests line up and compare by eye: 255 becomes
// 00000000000000ff.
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
    // Without an earlier journal there is no committed frame to compare with; `any` tells that
    // case apart from a real match.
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

// `started` and `finished` hold the counts last printed and belong to the caller, so calls after
// each move print nothing until a count changes.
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

// Benchmark figures of the run: how fast the headless game runs, and what saving costs.
std::string Timing(double simulated, double wall, long moves,
                   const JournalingStore::CommitTimes& t) {
  char line[400];
  // Each division is guarded, so a run without commits, moves or measurable time prints 0 there.
  // Store times come in milliseconds: 50 commits in 10 ms give 1000 * 10 / 50 = 200 us each, and
  // 120 s simulated in 0.5 s give 240x.
  std::snprintf(line, sizeof line,
                "timing: %.1f s of game simulated in %.3f s (%.0fx real time); store: %ld commits "
                "in %.1f ms (%.1f us each, longest %.2f ms, %.2f ms of it on the CPU; longest "
                "not preempted %.2f ms), %.1f us per move",
                simulated, wall, wall > 0 ? simulated / wall : 0.0, t.commits, t.totalMs,
                t.commits ? 1000 * t.totalMs / t.commits : 0.0, t.longestMs, t.longestCpuMs,
                t.longestUnpreemptedMs, moves ? 1000 * t.totalMs / moves : 0.0);
  return line;
}

// The most memory the process has held resident so far.
std::string PeakMemory() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  char line[80];
  // Linux counts ru_maxrss in KiB, so 51200 prints as 50.0 MiB.
  std::snprintf(line, sizeof line, "memory: peak resident %.1f MiB", usage.ru_maxrss / 1024.0);
  return line;
}

}  // namespace

int RunBotCli(engine::Engine& engine, scenario::Driver& driver,
              services::ScriptedServices& services, const BotCliOptions& options) {
  const catalogue::Game* game = Playable(engine, options.game);
  if (!game) return 2;

  if (!options.records.empty()) {
    catalogue::RegisterRules();
    if (!rules::FindRules(game->name())) {
      std::string kept;
      for (auto& name : rules::RulesGames()) kept += (kept.empty() ? "" : ", ") + name;
      std::fprintf(stderr, "orbfall: %s keeps no game record yet (games with records: %s)\n",
                   game->name().c_str(), kept.empty() ? "none" : kept.c_str());
      return 2;
    }
    // With an error code the call does not throw; whether a folder is there afterwards decides, so
    // one that already exists is fine.
    std::error_code ec;
    std::filesystem::create_directories(options.records, ec);
    if (!std::filesystem::is_directory(options.records, ec)) {
      std::fprintf(stderr, "orbfall: cannot make the records folder %s\n", options.records.c_str());
      return 2;
    }
  }

  engine::PreferenceStore& store = engine.prefs();
  const bool resuming = !options.journal.empty();
  // The check reads the journal before JournalingStore is given the same path to write, and before
  // any game can save to the store.
  if (resuming && !CheckStoreAgainstJournal(store, options.journal)) return 1;
  JournalingStore journal(store, options.journal);
  if (!journal.IsOpen()) {
    std::fprintf(stderr, "orbfall: cannot write the journal %s\n", options.journal.c_str());
    return 2;
  }
  engine.SetPrefs(&journal);
  // A long run must not keep every log line in memory.
  engine.log().KeepLines(false);
  services.ads.SetAllReady();

  BotStyle style;
  if (!ParseBotStyle(options.style, style)) {
    std::fprintf(stderr, "orbfall: unknown --bot-style '%s' (random or short)\n",
                 options.style.c_str());
    return 2;
  }
  std::unique_ptr<GameBot> bot = game->bot(style);
  BotContext ctx(engine, driver, services, options.seed);
  BotOptions run;
  run.game = game->name();
  run.games = options.games;
  run.maxMoves = options.moves;
  run.seed = options.seed;
  run.style = style;
  // A resumed run stops at its first failure, so that a kill cannot hide it.
  run.stopOnFailure = resuming;
  run.draw = options.draw;
  run.records = options.records;
  // A failed game's record goes beside the others, or into the temporary folder.
  std::error_code tempError;
  // If the temporary folder cannot be found the path comes back empty, and BotRunner then writes
  // no file for failed games.
  run.failureRecords = !options.records.empty()
                           ? options.records
                           : std::filesystem::temp_directory_path(tempError).string();
  int started = 0, finished = 0;
  bool resumeSaid = false, journalSaid = false;
  // Runs inside Run(), after a game has started, after each checked move and after a game is over;
  // the locals it captures by reference outlive that call.
  run.progress = [&](const BotSummary& s) {
    if (resuming && !resumeSaid && s.gamesStarted == 1) {
      resumeSaid = true;
      std::string note = bot->StartNote();
      Say(s.failureCount == 0 ? "resume: ok (" + (note.empty() ? "started" : note) + ")"
                              : "resume: FAILED checks");
    }
    SayProgress(s, started, finished);
    // journalSaid keeps a lasting write error to one line; play goes on, and the exit code takes
    // the error up at the end.
    if (!journalSaid && !journal.WriteError().empty()) {
      journalSaid = true;
      Say("journal: cannot write " + engine::Printable(options.journal) + " (" +
          journal.WriteError() + "); it ends here, before the store does");
    }
  };
  const double simulatedStart = engine.clock().RealTime();
  // The steady clock is not moved by changes to the system time, so the wall time cannot come out
  // negative.
  const auto wallStart = std::chrono::steady_clock::now();
  BotSummary summary = BotRunner(ctx, *bot, run).Run();
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  // Text() ends its lines itself, so no newline is added; the next Say flushes it.
  std::fputs(summary.Text().c_str(), stdout);
  Say(Timing(engine.clock().RealTime() - simulatedStart, wall, summary.moves, journal.Times()));
  Say(PeakMemory());

  // The scene stays loaded after this; its saves must reach the app's store directly again.
  engine.SetPrefs(&store);
  if (!journal.WriteError().empty()) {
    // A run resumed from it would find the store ahead of it and fail for nothing.
    std::fprintf(stderr,
                 "orbfall: the journal %s could not be written to the end (%s): a resume "
                 "checked against it would report a failure that is none\n",
                 engine::Printable(options.journal).c_str(), journal.WriteError().c_str());
    return 1;
  }
  return summary.Ok() ? 0 : 1;
}

}  // namespace bots
