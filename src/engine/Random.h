#pragma once

#include <cstdint>
#include <random>

namespace engine {

// A seedable random source. The engine keeps two: gameplay draws and cosmetic draws.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : _gen(seed), _seed(seed) {}
  void Seed(uint64_t seed) { _gen.seed(seed), _seed = seed; }
  uint64_t SeedValue() const { return _seed; }
  // Uniform integer from a to b, both ends included.
  int Range(int a, int b);
  // Uniform float from a to b.
  float RangeF(float a, float b);
  // Uniform float in [0, 1].
  float Value() { return RangeF(0.0f, 1.0f); }

 private:
  std::mt19937_64 _gen;
  uint64_t _seed;
};

}  // namespace engine
