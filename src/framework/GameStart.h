#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

// How the new games of a game scene start: where the running game is kept and what seeds its
// gameplay draws. A normal game keeps the game's own save slot (its prefix) and the random
// source as it stands; a daily challenge, or a seed a score server issued, names both.
class GameStartSource;

struct GameStart {
  // Prefix of the running game's save keys (score, level, coins, board, its record); empty: the
  // game's own prefix, the normal saved game. The player's own keys (best score and level, the
  // tutorial flag, the theme, the achievement flags, the kept records) stay under the game's
  // prefix whatever the slot.
  std::string slot;
  // Seeds the gameplay random source just before the game's first draw; a saved game of this
  // start continued later goes on from the same draw.
  std::optional<uint64_t> seed;
  // The level the game starts at instead of the difficulty panel's choice; 0: the player's.
  int level = 0;
  // No rewarded continue and no coins for ads: nothing but play changes the score.
  bool noAdRewards = false;
  // The scene begins the game by itself once it is ready (or offers its saved one).
  bool startAtOnce = false;
  // A "Strings" entry the game's HUD shows while the game of this start plays (a daily's
  // "Daily"); empty for none.
  std::string badge;
  // Who chose this start: asked for the start of every further new game of the scene, told
  // when one begins and ends. None for a normal start.
  std::shared_ptr<GameStartSource> source;

  bool IsNormal() const { return slot.empty() && !seed && level == 0 && !source; }
};

// The party that chose a scene's starts (the daily challenge, a score server's seeds).
class GameStartSource {
 public:
  virtual ~GameStartSource() = default;
  // The start of a new game the player asks for in the scene (the first one included).
  virtual GameStart Next() = 0;
  // The game of this start began: its first draw is next.
  virtual void Began(const GameStart& start) { (void)start; }
  // It ended (game over) at this score and level; `seconds` of game clock were played.
  virtual void Ended(const GameStart& start, int64_t score, int level, double seconds) {
    (void)start, (void)score, (void)level, (void)seconds;
  }
};

// The starts asked for the next scene of each game, by the game's save prefix: whoever opens a
// game another way than the normal one (the menu's daily button, the score server's client)
// asks here, and the game's scene takes the start when it loads. Provided to the engine by the
// app (engine.Provide<GameStarts>); without it every game starts as normal.
class GameStarts {
 public:
  void Request(const std::string& gamePrefix, GameStart start) {
    _requested[gamePrefix] = std::move(start);
  }
  // The requested start, which the scene keeps from now on; a normal one when none was asked.
  GameStart Take(const std::string& gamePrefix) {
    auto it = _requested.find(gamePrefix);
    if (it == _requested.end()) return {};
    GameStart start = std::move(it->second);
    _requested.erase(it);
    return start;
  }
  bool HasRequest(const std::string& gamePrefix) const { return _requested.count(gamePrefix) > 0; }

 private:
  std::map<std::string, GameStart> _requested;
};
