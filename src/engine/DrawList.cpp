/*
 * Boils a draw list down to one 64-bit FNV-1a style number, so that two frames can be compared
 * without keeping the older list.
 */
#include "engine/DrawList.h"

#include <cstring>

namespace engine {

namespace {
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  void F(float f) { Bytes(&f, sizeof f); }
  // The length follows the characters to mark where a string ends; without it "ab", "c" and "a",
  // "bc" would feed in the same bytes.
  void S(const std::string& s) { Bytes(s.data(), s.size()), F(static_cast<float>(s.size())); }
};
}  // namespace

uint64_t DrawList::Hash() const {
  Hasher h;
  h.F(canvasWidth), h.F(canvasHeight), h.F(shake.x), h.F(shake.y);
  h.F(background.r), h.F(background.g), h.F(background.b);
  for (auto& c : cmds) {
    // Fields go in one by one, because the raw struct holds padding and string pointers.
    h.Bytes(&c.kind, 1);
    h.S(c.sprite), h.S(c.text);
    h.F(c.center.x), h.F(c.center.y), h.F(c.size.x), h.F(c.size.y), h.F(c.rotation);
    h.F(c.color.r), h.F(c.color.g), h.F(c.color.b), h.F(c.color.a), h.F(c.radius);
    h.F(c.fontSize), h.Bytes(&c.bold, 1), h.Bytes(&c.alignX, 1), h.Bytes(&c.alignY, 1);
    h.Bytes(&c.wrap, 1), h.Bytes(&c.shrinkToFit, 1);
    h.F(c.outline.r), h.F(c.outline.g), h.F(c.outline.b), h.F(c.outline.a), h.F(c.outlineWidth),
        h.F(c.clip.x), h.F(c.clip.y), h.F(c.clip.w), h.F(c.clip.h);
  }
  return h.h;
}

}  // namespace engine
