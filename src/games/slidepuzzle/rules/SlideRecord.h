#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "games/slidepuzzle/rules/Rules.h"
#include "rules/Record.h"
#include "rules/Registry.h"

// Slide Puzzle's side of a game record: its moves and events as record entries, a saved game as
// a record's start, and the replay of a record through the rules.
namespace slidepuzzle::rules {

inline constexpr const char* kGameName = "slidepuzzle";
// Raised whenever a rule changes what a record replays to.
inline constexpr uint32_t kRulesVersion = 1;

::rules::Entry Encode(const Move& move);
::rules::Entry Encode(const Event& event);
// An entry back as a move or an event; false with `why` for one that is neither.
bool Decode(const ::rules::Entry& entry, Move& move, std::string* why);
bool Decode(const ::rules::Entry& entry, Event& event, std::string* why);

// A game state as bytes (a continued game's start), and back; false with `why` for bytes that
// are not a sound state (blocks over each other or off the board, values out of range).
std::string EncodeState(const State& state);
bool DecodeState(std::string_view bytes, State& state, std::string* why);

// The record of a new game: its level, rush, the coins it starts with and where in the stream
// of `seed` its first draw comes.
::rules::Record NewGameRecord(int level, bool rush, int bombs, int hammers, uint64_t seed,
                              uint64_t draws);
// The record of a game continued from a save that had none: it starts from the loaded state,
// before the waiting row rises.
::rules::Record ContinuedRecord(const State& loaded, uint64_t seed, uint64_t draws);

// The game at a record's start (a new game after its first rows, or a saved one after its
// waiting row rose); false with `why` when the start is no start of this game's.
bool StartOf(const ::rules::Record& record, State& state, std::string* why);
// Applies one entry of a record; false with `why` (and the game unchanged) for one that cannot
// be read or is not legal now.
bool ApplyEntry(State& state, const ::rules::Entry& entry, std::string* why);

// Plays a record through the rules. `state` is where it led (up to the first entry that is not
// legal); the result says so in figures and words. A record of another game or version, or one
// whose start cannot be read, is refused at its first entry with the reason.
struct Played {
  State state;
  ::rules::ReplayResult result;
  bool started = false;  // the start could be read
};
Played Play(const ::rules::Record& record);
::rules::ReplayResult Replay(const ::rules::Record& record);

}  // namespace slidepuzzle::rules
