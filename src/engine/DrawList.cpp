#include "engine/DrawList.h"

#include <cstring>

namespace engine {

namespace {
// Eight bytes at a time: each word is xored in, multiplied by an odd number and folded by a
// shift, all three reversible, so two lists that differ in a single word always hash apart (a
// byte-at-a-time hash costs a multiplication per byte, most of the list's time).
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Word(uint64_t w) {
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  static uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
  }
  void F2(float a, float b) { Word(uint64_t{Bits(a)} << 32 | Bits(b)); }
  void S(const std::string& s) {
    const char* p = s.data();
    size_t n = s.size();
    Word(n);
    for (; n >= 8; p += 8, n -= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      Word(w);
    }
    if (n > 0) {
      uint64_t w = 0;
      std::memcpy(&w, p, n);
      Word(w);
    }
  }
};
}  // namespace

uint64_t DrawList::Hash() const {
  Hasher h;
  h.F2(canvasWidth, canvasHeight), h.F2(shake.x, shake.y);
  h.F2(background.r, background.g), h.F2(background.b, 0);
  for (auto& c : cmds) {
    h.Word(uint64_t{static_cast<uint8_t>(c.kind)} | uint64_t{c.bold} << 8 |
           uint64_t{static_cast<uint8_t>(c.alignX)} << 16 |
           uint64_t{static_cast<uint8_t>(c.alignY)} << 24 | uint64_t{c.wrap} << 32 |
           uint64_t{c.shrinkToFit} << 40);
    h.S(c.sprite), h.S(c.text);
    h.F2(c.center.x, c.center.y), h.F2(c.size.x, c.size.y), h.F2(c.rotation, c.radius);
    h.F2(c.color.r, c.color.g), h.F2(c.color.b, c.color.a), h.F2(c.fontSize, c.outlineWidth);
    h.F2(c.outline.r, c.outline.g), h.F2(c.outline.b, c.outline.a);
    h.F2(c.clip.x, c.clip.y), h.F2(c.clip.w, c.clip.h);
  }
  return h.h;
}

}  // namespace engine
