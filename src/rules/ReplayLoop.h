#pragma once

#include <string>
#include <vector>

#include "rules/Record.h"
#include "rules/Registry.h"

namespace rules {

// Plays a record through a game's rules: the game's State, Move, Event and Step, and its
// StartOf, Decode, Legal and Apply (found beside its types). `title` names the game in the
// reasons ("it is no Dice Merge move"). The state has a score, a level and an `over` flag.
template <class State, class Move, class Event, class Step>
ReplayResult ReplayThrough(const Record& record, const std::string& game, uint32_t version,
                           const std::string& title) {
  ReplayResult result;
  auto refuse = [&](long index, long move, std::string reason) {
    result.refused = index;
    result.refusedMove = move;
    result.why = std::move(reason);
    return result;
  };
  if (record.game != game || record.rulesVersion != version)
    return refuse(0, 0, "not a record of " + title + "'s rules version " + std::to_string(version));
  State s;
  std::string why;
  if (!StartOf(record, s, &why)) return refuse(0, 0, "its start is no game: " + why);
  std::vector<Step> steps;
  for (size_t i = 0; i < record.entries.size(); ++i) {
    const Entry& e = record.entries[i];
    result.score = s.score, result.level = s.level;
    steps.clear();
    long index = static_cast<long>(i);
    if (!e.event) {
      Move move;
      if (!Decode(e, move)) return refuse(index, result.moves + 1, "it is no " + title + " move");
      if (!Legal(s, move, &why)) return refuse(index, result.moves + 1, why);
      Apply(s, move, steps);
      ++result.moves;
    } else {
      Event event;
      if (!Decode(e, event)) return refuse(index, 0, "it is no " + title + " event");
      if (!Legal(s, event, &why)) return refuse(index, 0, why);
      Apply(s, event, steps);
    }
  }
  result.score = s.score;
  result.level = s.level;
  result.over = s.over;
  return result;
}

}  // namespace rules
