#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Record.h"

namespace rules {

// What playing a record through its game's rules came to.
struct ReplayResult {
  int64_t score = 0;
  int level = 0;
  long moves = 0;     // moves played (outside events not counted)
  bool over = false;  // the game ended
  // The first entry the rules refused (0-based over all entries), with the rules' reason; -1
  // when every entry was legal. The figures above are those from just before it.
  long refused = -1;
  long refusedMove = 0;  // 1-based number of that move among the moves (0 for an event)
  std::string why;
};

using ReplayFunction = ReplayResult (*)(const Record&);

// The games with rules: each game's short name, the version of its rules its records carry,
// and the function that replays them. Filled by the layers that know the games.
struct RulesEntry {
  std::string game;
  uint32_t version = 0;
  ReplayFunction replay = nullptr;
};

// Adds or replaces the game's entry.
void RegisterRules(RulesEntry entry);
const RulesEntry* FindRules(std::string_view game);
std::vector<std::string> RulesGames();

// Reads a record and plays it through its game's rules: the lines to show (the last one
// "record: GAME score S level L moves M" when every move was legal), and the exit code: 0 for a
// record played through, 1 for one that could not be read or holds a move that is not legal.
struct CheckResult {
  int code = 1;
  std::string out;    // what goes to the standard output
  std::string error;  // why the record could not be read at all
};
CheckResult CheckRecord(std::string_view bytes);

}  // namespace rules
