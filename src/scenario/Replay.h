#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "scenario/Driver.h"

namespace services {
class ScriptedServices;
}

namespace scenario {

// A replay file larger than this is refused unread: a game's record is a few KiB.
inline constexpr std::uintmax_t kMaxReplayBytes = 1u << 20;

// What replaying a record in its game's scene came to.
struct ReplayOutcome {
  bool ok = false;
  std::string game;
  long moves = 0;     // the record's moves played in the scene
  long entries = 0;   // entries played (moves and outside events)
  int64_t score = 0;  // as the scene shows it at the end
  int level = 0;
  bool over = false;  // the game in the scene has ended
  std::string error;  // why the record could not be played (ok false)
};

// Plays a record (its bytes) in its game's scene, the way its bot plays: the game begun from the
// record's level, seed and coins, then every move and outside event through taps, buttons and
// watched ads, each checked against what the scene itself records. The scene runs on a store of
// its own, in memory, made for the replay: the engine's store is put back afterwards untouched.
// The scene stays loaded (for a dump or a screenshot) on that store until the next load.
class Replayer {
 public:
  Replayer(engine::Engine& engine, Driver& driver, services::ScriptedServices& services);
  ~Replayer();
  Replayer(const Replayer&) = delete;
  Replayer& operator=(const Replayer&) = delete;

  ReplayOutcome Play(std::string_view bytes);

 private:
  engine::Engine& _engine;
  Driver& _driver;
  services::ScriptedServices& _services;
  engine::PreferenceStore& _playerStore;
  std::unique_ptr<engine::PreferenceStore> _store;
};

// The record of the game running in the loaded scene, written into `folder` as
// "<game>-<UTC time>-error.orbrec" after an internal error (a routine stopped by one), and named
// in the log. The path, or empty when the scene runs no recorded game or the file cannot be
// written (the log says so).
std::string WriteErrorRecord(engine::Engine& engine, const std::string& folder);
// A log line that tells of an internal error.
bool IsInternalError(std::string_view line);

// Reads a replay file: false, with the reason, for one that cannot be read or is over
// kMaxReplayBytes.
bool ReadReplayFile(const std::string& path, std::string& bytes, std::string& error);

}  // namespace scenario
