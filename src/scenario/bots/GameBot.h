#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "rules/Record.h"
#include "scenario/Driver.h"

namespace services {
class ScriptedServices;
}
class PlayerPrefsManager;

namespace bots {

// How a bot chooses among the legal moves: uniformly at random, or leaning towards the moves that
// end a game soon (short games for soak runs: more game starts and game overs per minute).
enum class BotStyle { Random, Short };
// "random" or "short"; false for another word.
bool ParseBotStyle(const std::string& word, BotStyle& style);
const char* BotStyleName(BotStyle style);

// What a bot plays with: the headless engine, its driver, the scripted platform services (the
// bot watches rewarded ads through them) and the bot's own random source. The bot's choices never
// draw from the engine's gameplay stream, so a seed replays the same games.
struct BotContext {
  engine::Engine& engine;
  scenario::Driver& driver;
  services::ScriptedServices& services;
  std::mt19937_64 rng;

  BotContext(engine::Engine& e, scenario::Driver& d, services::ScriptedServices& s, uint64_t seed)
      : engine(e), driver(d), services(s), rng(seed) {}

  engine::Scene& scene() const { return *engine.scene(); }
  // Uniform from a to b, both included.
  int Range(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }
  bool Chance(int percent) { return Range(0, 99) < percent; }
};

// One game's player. It brings the scene from whatever it opens on (a tutorial, the settings panel
// with or without a saved game) into a running game, plays one legal move at a time chosen at
// random, and after each move checks what must always hold in that game.
class GameBot {
 public:
  enum class Outcome {
    Moved,     // a move was made and the game waits for the next one
    GameOver,  // the game ended (the bot may have made a last move)
    Stuck,     // the game neither waits for a move nor ended in time: a failure
  };

  virtual ~GameBot() = default;

  // The scene this bot plays.
  virtual std::string SceneName() const = 0;
  // From the loaded scene to a running game: continues a saved one when the scene offers it,
  // else starts a new one; what it finds wrong with a saved game goes to `failures`. False, with
  // the reason, when no game could be started.
  virtual bool Begin(BotContext& ctx, std::vector<std::string>& failures, std::string& error) = 0;
  // Makes one move (a drop, a tap, a bomb, an ad) and runs frames until the game waits for the
  // player again or is over.
  virtual Outcome Play(BotContext& ctx) = 0;
  // From a finished game to a new running game.
  virtual bool Restart(BotContext& ctx, std::string& error) = 0;
  // Appends one line for each invariant that does not hold right now.
  virtual void Check(BotContext& ctx, std::vector<std::string>& failures) = 0;
  // How the last Begin() found the game: "continued a saved game at level 12", "new game".
  virtual std::string StartNote() const { return ""; }
  // Why the last Play() reported Stuck.
  virtual std::string StuckReason() const { return "the game stopped answering"; }

  // The record of the game being played, as bytes (rules::Record); empty for a game that keeps
  // none.
  virtual std::string RecordBytes(BotContext& ctx) const {
    (void)ctx;
    return {};
  }

  // Replays: the saves a replay's store holds before its scene opens, beyond the level and the
  // coins that every game has (a game's own start values).
  virtual void PrepareReplayStore(PlayerPrefsManager& prefs, const ::rules::Record& record) const {
    (void)prefs, (void)record;
  }
  // Replays: from now on the bot answers the panels as a replay of `record` needs (its start
  // level chosen, offers declined, ads watched to their end).
  virtual void PrepareReplay(const ::rules::Record& record) { (void)record; }
  // Replays: plays entry `index` of `record` in the scene, whose game began as the record did,
  // the way a player would (a tap, a button, an ad watched) and runs frames until the game waits
  // again. False, with the reason, when the scene cannot play it.
  virtual bool ReplayEntry(BotContext& ctx, const ::rules::Record& record, size_t index,
                           std::string& error) {
    (void)ctx, (void)record, (void)index;
    error = "this game's replays are not played in its scene yet";
    return false;
  }

  virtual int Level(BotContext& ctx) const = 0;
  virtual int64_t Score(BotContext& ctx) const = 0;
};

}  // namespace bots
