#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

// A game's statistics as the save store keeps them, under the player's key of the game
// (prefix + "stats"): the totals of every game played and the last kMostGames games one by one,
// updated at every game over. A damaged value is set aside under another key (with a log line)
// and the statistics rebuilt from what of it still reads, never with a negative count.
namespace stats {

inline constexpr size_t kMostGames = 1000;

struct Game {
  int64_t day = 0;  // the app's date when it ended
  int64_t score = 0;
  int level = 1;
  int64_t seconds = 0;  // game clock played
  bool operator==(const Game&) const = default;
};

struct Totals {
  int64_t played = 0;
  int64_t seconds = 0;
  int64_t best = 0;
  int64_t scoreSum = 0;     // of every game played, saturating
  std::vector<Game> games;  // the last kMostGames, oldest first

  int64_t Average() const { return played > 0 ? scoreSum / played : 0; }
  // "1;<played>;<seconds>;<best>;<score sum>;<day>:<score>:<level>:<seconds>,...".
  std::string ToText() const;
  // Reads a text; `damaged` says whether anything had to be left out or mended.
  static Totals Parse(const std::string& text, bool& damaged);
  void Add(const Game& game);
  // The last game ended again (played on after a rewarded continue): it is replaced.
  void ReplaceLast(const Game& game);
};

std::string Key(const std::string& gamePrefix);

// Reads (and, when damaged, sets aside and mends) a game's statistics.
Totals Read(engine::Engine& engine, const std::string& gamePrefix);
// A game ended: added, or the last one replaced when `again`.
void Record(engine::Engine& engine, const std::string& gamePrefix, const Game& game, bool again);

// How many of the games ended at each level, from level 1 up to the highest reached, in at most
// `buckets` bars: a bar holds `width` levels when there are more levels than bars.
struct Histogram {
  int width = 1;
  std::vector<int> counts;
};
Histogram LevelHistogram(const std::vector<Game>& games, int buckets);

}  // namespace stats
