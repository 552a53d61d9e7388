#pragma once

#include <cstdint>
#include <random>

namespace rules {

// The gameplay random source: a 64-bit Mersenne Twister and the two mappings the games draw
// through, written out so that a seed gives the same draws with every standard library (a record
// made on the desktop replays in the browser). Each mapping takes whole 64-bit outputs of the
// generator; Draws() counts them, so a game can say where in the stream it started.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : _gen(seed), _seed(seed) {}
  void Seed(uint64_t seed) { _gen.seed(seed), _seed = seed, _draws = 0; }
  uint64_t SeedValue() const { return _seed; }
  // Outputs of the generator taken since it was seeded.
  uint64_t Draws() const { return _draws; }
  // Takes `count` outputs unseen: Seed(s), Skip(n) continues where a source of seed s was after
  // n draws.
  void Skip(uint64_t count) { _gen.discard(count), _draws += count; }

  // Uniform integer from a to b, both ends included (the ends may come in either order).
  int Range(int a, int b);
  // Uniform float from a to b; a itself, drawing nothing, when the two are equal.
  float RangeF(float a, float b);
  // Uniform float in [0, 1).
  float Value() { return RangeF(0.0f, 1.0f); }

  // One raw output of the generator.
  uint64_t Next() { return ++_draws, _gen(); }

 private:
  std::mt19937_64 _gen;
  uint64_t _seed;
  uint64_t _draws = 0;
};

}  // namespace rules
