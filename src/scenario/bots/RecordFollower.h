#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/Record.h"

namespace bots {

// A game's rules played along the scene's record: each look plays the entries the record gained
// since the last one (a new record, or one that shrank, starts over from its start). The game's
// State, Move, Event and Step, and its StartOf, Decode, Legal and Apply (found beside its types).
template <class State, class Move, class Event, class Step>
class RecordFollower {
 public:
  std::optional<State> state;

  // Plays what `record` gained; a refused entry or start is a line of `failures`. `played` is the
  // move the bot made, which the new entries must hold when it was legal where they began.
  // False when the record's start is no game (`state` is then left empty, its entries passed).
  bool Follow(const ::rules::Record& record, const std::optional<Move>& played,
              std::vector<std::string>& failures) {
    std::string why;
    if (!state || record.start != _start || record.entries.size() < _applied) {
      state.emplace();
      _start = record.start;
      _applied = 0;
      if (!StartOf(record, *state, &why)) {
        failures.push_back("the game's record has no start the rules take: " + why);
        state.reset();
        _applied = record.entries.size();
        return false;
      }
    }
    const State before = *state;
    bool movePlayed = false;
    std::vector<Step> steps;
    for (; _applied < record.entries.size(); ++_applied) {
      const ::rules::Entry& entry = record.entries[_applied];
      Move move;
      Event event;
      bool legal = false;
      steps.clear();
      if (Decode(entry, move)) {
        movePlayed = movePlayed || (played && move == *played);
        legal = Legal(*state, move, &why);
        if (legal) Apply(*state, move, steps);
      } else if (Decode(entry, event)) {
        legal = Legal(*state, event, &why);
        if (legal) Apply(*state, event, steps);
      } else {
        why = "it is no move or event of the game";
      }
      if (!legal)
        failures.push_back("entry " + std::to_string(_applied + 1) +
                           " of the game's record is refused by the rules: " + why);
    }
    // A drop that could not go down is no move: the record holds none.
    if (played && !movePlayed && Legal(before, *played, nullptr))
      failures.push_back("the game's record holds no entry of the move played");
    return true;
  }

  // Takes the scene's state where the rules and the scene parted, so that one fault is told once.
  void Resync(const State& seen) { state = seen; }
  void Reset() { state.reset(); }

 private:
  ::rules::Start _start;
  size_t _applied = 0;
};

}  // namespace bots
