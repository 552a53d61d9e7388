#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "framework/Replays.h"
#include "scenario/Driver.h"

namespace rules {
struct Record;
}

#include "services/ScriptedServices.h"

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
  bool left = false;  // the player left a watched replay before its end
  std::string error;  // why the record could not be played (ok false)
};

// What watching a replay adds around its entries: the bar drawn, the player's pauses and steps.
class ReplayWatcher {
 public:
  virtual ~ReplayWatcher() = default;
  // The game began in its scene as the record's start; the scene stays until the replay ends.
  virtual void Began(const rules::Record& record) = 0;
  // Before entry `index` is played, and once more past the last one at the end: false ends the
  // replay there (the player left).
  virtual bool BeforeEntry(size_t index) = 0;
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
  // A replay being watched: told of its start and of every entry (null: none).
  void SetWatcher(ReplayWatcher* watcher) { _watcher = watcher; }

 private:
  engine::Engine& _engine;
  Driver& _driver;
  services::ScriptedServices& _services;
  engine::PreferenceStore& _playerStore;
  std::unique_ptr<engine::PreferenceStore> _store;
  ReplayWatcher* _watcher = nullptr;
};

// Where a watched replay is shown: a window, a browser page, or a test's stand-in. Canvas
// positions as the engine's input has them.
class ReplayScreen {
 public:
  virtual ~ReplayScreen() = default;
  // The player's input since the last call: keys, the pointer, back, the window closed.
  virtual engine::InputFrame Poll() = 0;
  // Shows the frame and waits out the rest of one display frame.
  virtual void Show(const engine::DrawList& list) = 0;
  // Waits for input, at most one display frame (the replay stands still).
  virtual void Idle() = 0;
  // The screen's size in pixels (the replay's canvas has its aspect).
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};

// The controls of a watched replay: 1x, 2x or 4x, paused, stepped one entry at a time, left.
// Space pauses and plays on, the right arrow steps, up and down change the speed, Escape (back)
// leaves; the bar's buttons do the same when tapped.
class ReplayControls {
 public:
  enum class Action { None, Leave, Pause, Step, Speed };
  // The bar's height on the canvas, at its bottom edge.
  static constexpr float kBarHeight = 136;

  int speed() const { return _speed; }
  bool paused() const { return _paused; }
  bool left() const { return _left; }
  bool quit() const { return _quit; }  // the window was closed
  bool ended() const { return _ended; }

  // Reads the player's input; `canvas` is the canvas size the taps are on.
  void Input(const engine::InputFrame& in, engine::Vec2 canvas);
  void Do(Action action);
  // The bar's button under a tap at `canvas` (canvas size `size`).
  static Action ButtonAt(engine::Vec2 canvas, engine::Vec2 size);
  // An entry begins (`index`, of `entries`); true when the replay now waits (a step ended).
  bool AtEntry(size_t index, size_t entries);
  size_t entry() const { return _entry; }

 private:
  int _speed = 1;
  bool _paused = false, _left = false, _quit = false, _ended = false;
  long _stepTo = -1;  // the entry a step stops before
  size_t _entry = 0;
};

// Plays a record for the player to watch on `screen`, in the game's own scene with its
// animations, on an engine and a store of its own: the player's engine, its scene, saves and
// services are as they were afterwards. It speaks the player's language (the player's engine's
// texts and choices). At the end the last frame stays until the player leaves.
class WatchSession {
 public:
  WatchSession(engine::Engine& player, ReplayScreen& screen);
  ReplayOutcome Play(std::string_view bytes);
  const ReplayControls& controls() const { return _controls; }
  // Frames the replay ran and frames it showed (a test's measure of the speeds).
  long framesRun() const { return _framesRun; }
  long framesShown() const { return _framesShown; }

 private:
  friend class WatchBar;
  engine::Engine& _player;
  ReplayScreen& _screen;
  ReplayControls _controls;
  long _framesRun = 0, _framesShown = 0;
};

// A record played in its game's scene to its end at once, on an engine, services and a store of
// its own (a page cannot wait between frames): its last frame shows with the replay's bar until
// the player leaves. The player's engine is not touched.
class FinishedReplay {
 public:
  FinishedReplay(engine::Engine& player, int width, int height);
  ~FinishedReplay();
  FinishedReplay(const FinishedReplay&) = delete;
  FinishedReplay& operator=(const FinishedReplay&) = delete;

  const ReplayOutcome& Play(std::string_view bytes);
  const ReplayOutcome& outcome() const { return _outcome; }
  void Resize(int width, int height);
  // The replay's last frame with its bar.
  engine::DrawList Frame();
  // Reads the player's input: true once the player left (Escape, back, the bar's leave button).
  bool Input(const engine::InputFrame& in);

 private:
  engine::MemoryAppServices _app;
  engine::Engine _engine;
  Driver _driver{_engine};
  services::ScriptedServices _services;
  std::unique_ptr<Replayer> _replayer;
  ReplayControls _controls;
  ReplayOutcome _outcome;
};

// The replay service of a window session: Watch plays after the frame (RunPending, on the screen
// the window lends), Save writes into the data folder (none: it cannot save).
class WindowReplays : public ReplayService {
 public:
  explicit WindowReplays(std::string folder) : _folder(std::move(folder)) {}
  void Watch(std::string bytes) override { _pending = std::move(bytes); }
  bool CanKeep() const override { return !_folder.empty(); }
  Kept Keep(const std::string& bytes, int64_t score) override;
  // Writes the record into the folder: true with the file's path, false with the reason.
  bool Save(const std::string& bytes, int64_t score, std::string& pathOrError) const;
  bool HasPending() const { return !_pending.empty(); }
  // Plays the waiting replay on `screen`; a record that cannot be played is said in the player's
  // scene (a message in the player's language).
  ReplayOutcome RunPending(engine::Engine& player, ReplayScreen& screen);

 private:
  std::string _folder, _pending;
};

// The record of the game running in the loaded scene, written into `folder` as
// "<game>-<UTC time>-error.orbrec" after an internal error (a routine stopped by one), and named
// in the log. The path, or empty when the scene runs no recorded game or the file cannot be
// written (the log says so).
std::string WriteErrorRecord(engine::Engine& engine, const std::string& folder);
// A log line that tells of an internal error.
bool IsInternalError(std::string_view line);

// A record as the text of a link (base64url, no padding), and back; false for a text that is
// not one.
std::string ToLinkText(std::string_view bytes);
bool FromLinkText(std::string_view text, std::string& bytes);

// Reads a replay file: false, with the reason, for one that cannot be read or is over
// kMaxReplayBytes.
bool ReadReplayFile(const std::string& path, std::string& bytes, std::string& error);

}  // namespace scenario
