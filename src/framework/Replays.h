#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Engine;
}
class Manager;

// What the app does with a kept game's record (rules::Record as bytes) besides keeping it: plays
// it for the player to watch, or keeps it as a file the player can send. A window and a browser
// page provide it through the engine's locator; without it the game-over panel offers neither.
class ReplayService {
 public:
  // What keeping a replay came to: the "UI Text" entry that tells the player, and its {0}.
  struct Kept {
    bool ok = false;
    std::string entry, value;
  };

  virtual ~ReplayService() = default;
  // Plays the record to watch once the current frame is done, in the game's own scene on a store
  // of its own; the player's scene is back as it was when the replay is left.
  virtual void Watch(std::string bytes) = 0;
  // Whether Keep does anything here, and the "UI Text" entry of its button.
  virtual bool CanKeep() const = 0;
  virtual std::string KeepLabel() const { return "Replay Save"; }
  // Keeps the finished game's record for the player to send: a window writes
  // "<game>-<score>-<date>.orbrec" into the data folder, a page makes a link or a download.
  virtual Kept Keep(const std::string& bytes, int64_t score) = 0;
};

namespace replays {

// The game-over panel's replay actions for the scene's game: the game just finished and the kept
// best one, and saving the finished one (a message says where it went, or why not).
bool CanWatch(engine::Engine& engine, Manager& manager, bool best);
bool CanSave(engine::Engine& engine, Manager& manager);
void Watch(engine::Engine& engine, Manager& manager, bool best);
void Save(engine::Engine& engine, Manager& manager);

// "<game>-<score>-<YYYY-MM-DD>.orbrec", the date as `epochSeconds` is in UTC.
std::string FileName(const std::string& game, int64_t score, int64_t epochSeconds);

}  // namespace replays
