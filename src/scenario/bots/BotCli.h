#pragma once

#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "scenario/Driver.h"

namespace services {
class ScriptedServices;
}

namespace bots {

struct BotCliOptions {
  std::string game;  // short name: orbfall, blockgame, dicemerge, slidepuzzle, blockstack
  int games = 1;
  long moves = 0;  // 0: no limit
  uint64_t seed = 1;
  std::string style = "random";  // random or short
  // Crash-resume: checks the store against this journal first, then notes every commit in it.
  std::string journal;
  // Each finished game's record is written into this folder (none when empty).
  std::string records;
  // Keeps the draw list (the run is shown in a window).
  bool draw = false;
};

// `orbfall --headless --bot GAME --games N --seed S`: plays with the game's bot on the engine's
// store and the scripted services, prints progress lines and the summary to stdout, and returns
// the exit code: 0 when every invariant held, 1 on a failure, 2 for a game it cannot play.
int RunBotCli(engine::Engine& engine, scenario::Driver& driver,
              services::ScriptedServices& services, const BotCliOptions& options);

}  // namespace bots
