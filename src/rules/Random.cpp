#include "rules/Random.h"

#include <cmath>
#include <utility>

namespace rules {

namespace {

// The high and low halves of the 128-bit product of two 64-bit numbers.
void Multiply(uint64_t x, uint64_t y, uint64_t& high, uint64_t& low) {
  const uint64_t xl = x & 0xffffffffu, xh = x >> 32, yl = y & 0xffffffffu, yh = y >> 32;
  const uint64_t ll = xl * yl, lh = xl * yh, hl = xh * yl, hh = xh * yh;
  const uint64_t middle = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
  high = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
  low = (middle << 32) | (ll & 0xffffffffu);
}

}  // namespace

// Multiply-and-shift with rejection of the few low products that would favour some values:
// an output x maps to (x * span) >> 64 unless the product's low half falls below 2^64 mod span,
// in which case the next output is tried.
int Random::Range(int a, int b) {
  if (a > b) std::swap(a, b);
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;  // 1 .. 2^32
  uint64_t high = 0, low = 0;
  Multiply(Next(), span, high, low);
  if (low < span) {
    const uint64_t threshold = (0 - span) % span;
    while (low < threshold) Multiply(Next(), span, high, low);
  }
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(high));
}

// One output scaled into [0, 1) (rounded to float, the rare 1 taken as the float below it), then
// stretched over the span.
float Random::RangeF(float a, float b) {
  if (a > b) std::swap(a, b);
  if (a == b) return a;
  const float whole = 18446744073709551616.0f;  // 2^64
  float unit = static_cast<float>(Next()) / whole;
  if (unit >= 1.0f) unit = std::nextafter(1.0f, 0.0f);
  const float span = b - a;
  const float scaled = unit * span;
  return scaled + a;
}

}  // namespace rules
