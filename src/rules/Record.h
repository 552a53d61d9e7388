#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

// How a game began: enough, with the game's rules, to play it again move by move.
struct Start {
  int level = 1;
  bool rush = false;
  uint64_t seed = 0;
  // Outputs of the seed's stream taken before the game's first draw (a game started after others
  // in one session, or continued from a save, draws on from there).
  uint64_t draws = 0;
  int64_t coins = 0;
  // Start values of the game's own (its codec says what they are).
  std::vector<int64_t> extra;
  // A saved state the game was continued from, in the game's own form; empty for a game that
  // began from its level and seed alone.
  std::string state;

  bool operator==(const Start&) const = default;
};

// One thing that happened to a game: a move of the player's, or an event from outside the board
// (a rewarded continue, coins from an ad, the gift bomb, a level-up reward). Its values are the
// game's own encoding of it: a kind and a few small numbers.
struct Entry {
  static constexpr int kMaxValues = 6;
  bool event = false;
  uint8_t count = 0;
  std::array<int64_t, kMaxValues> values{};

  static Entry Move(std::initializer_list<int64_t> v) { return Make(false, v); }
  static Entry Event(std::initializer_list<int64_t> v) { return Make(true, v); }
  int64_t operator[](int i) const { return i < count ? values[i] : 0; }
  bool operator==(const Entry& o) const;

 private:
  static Entry Make(bool event, std::initializer_list<int64_t> v);
};

// The entry of a saved game continued in a new session: the game's own `tag` for it, then where
// the session's random source stood (its seed and the draws taken). ReadResumed takes the two
// back from an entry whose tag matched; false for an entry of another shape or a negative count.
Entry ResumedEntry(int64_t tag, uint64_t seed, uint64_t draws);
bool ReadResumed(const Entry& entry, uint64_t& seed, uint64_t& draws);

// The record of one game: which game under which version of its rules, how it began, and
// everything that happened since, in order. Written as compact bytes: a header, a few bytes a
// move, and a checksum.
struct Record {
  static constexpr uint32_t kFormatVersion = 1;

  std::string game;  // the game's short name
  uint32_t rulesVersion = 0;
  Start start;
  std::vector<Entry> entries;

  std::string Encode() const;
  // Reads `bytes` into `record`. On failure `error` says why in words ("the record is cut
  // short..."), and `record` is left as it was. `game` non-empty also refuses another game's.
  static bool Decode(std::string_view bytes, Record& record, std::string& error,
                     std::string_view game = {});

  // The bytes as text for a save key (base64), and back; false for text that is not such.
  static std::string ToText(std::string_view bytes);
  static bool FromText(std::string_view text, std::string& bytes);

  long Moves() const;
  bool operator==(const Record&) const = default;
};

}  // namespace rules
