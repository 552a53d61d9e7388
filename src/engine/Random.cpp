/*
 * Draws uniform values from the seeded generator; bounds may come in either order, and equal float
 * bounds use no draw.
 */
#include "engine/Random.h"

#include <utility>

namespace engine {

int Random::Range(int a, int b) {
  if (a > b) std::swap(a, b);
  return std::uniform_int_distribution<int>(a, b)(_gen);
}

float Random::RangeF(float a, float b) {
  if (a > b) std::swap(a, b);
  if (a == b) return a;
  return std::uniform_real_distribution<float>(a, b)(_gen);
}

}  // namespace engine
