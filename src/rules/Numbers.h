#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// The arithmetic every game's rules keep their counts with.
namespace rules {

// A count (coins, combo, level, lines) grows and shrinks, held at the ends of its 32-bit range:
// a save can stand anywhere in it.
inline int SaturatingAdd(int a, int b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int>(
      std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A score grows (or shrinks) by `points`, held at the ends of its 64-bit range: a save can stand
// anywhere in it.
inline void AddToScore(int64_t& score, int64_t points) {
  if (__builtin_add_overflow(score, points, &score))
    score = points > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// A record's value that a game keeps as an int.
inline bool FitsInt(int64_t v) {
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

}  // namespace rules
