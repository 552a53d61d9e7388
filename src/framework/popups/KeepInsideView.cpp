/*
 * Estimates the box a pop-up covers in world units and moves the pop-up so that the box lies
 * inside the camera's view less a margin. Grow walks the object tree and widens one shared box,
 * Bounds starts that walk, and LateUpdate applies the shift each frame, which also corrects a
 * pop-up that moves or grows.
 */
#include "framework/popups/KeepInsideView.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace {

// The advance of a bold glyph of the pop-ups' font, in font sizes: the widest of the digits and
// signs they show ("+", "x", "0".."9") and a little more.
constexpr float kGlyphAdvance = 0.86f;

size_t CodePoints(const std::string& text) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a character of several
  // bytes counts once.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

void Grow(const engine::GameObject& o, engine::Vec2& min, engine::Vec2& max, bool& any) {
  // An inactive object ends the walk here, since its children are not drawn either.
  if (!o.activeSelf()) return;
  engine::Vec2 at = o.WorldPosition();
  engine::Vec2 scale = o.WorldScale();
  auto add = [&](engine::Vec2 half) {
    half = {std::abs(half.x * scale.x), std::abs(half.y * scale.y)};
    // The first box replaces min and max outright, because the caller's values mean nothing until
    // any is set.
    min = any ? engine::Vec2{std::min(min.x, at.x - half.x), std::min(min.y, at.y - half.y)}
              : at - half;
    max = any ? engine::Vec2{std::max(max.x, at.x + half.x), std::max(max.y, at.y + half.y)}
              : at + half;
    any = true;
  };
  if (o.text && o.text->enabled && !o.text->text.empty()) {
    const engine::TextPart& t = *o.text;
    // "+16" at font size 1 is taken as 3 * 0.86 = 2.58 wide, before the box limits it.
    float width = static_cast<float>(CodePoints(t.text)) * kGlyphAdvance * t.fontSize;
    if (t.shrinkToFit || t.wrap) width = std::min(width, t.box.x);
    float height = std::min(t.fontSize * 1.25f, t.box.y);
    add({width / 2 + t.outlineWidth, height / 2 + t.outlineWidth});
  }
  if (o.sprite && o.sprite->enabled && o.sprite->color.a > 0) add(o.sprite->size / 2);
  for (const engine::GameObject* child : o.Children()) Grow(*child, min, max, any);
}

}  // namespace

bool KeepInsideView::Bounds(const engine::GameObject& object, engine::Vec2& min,
                            engine::Vec2& max) {
  bool any = false;
  Grow(object, min, max, any);
  return any;
}

void KeepInsideView::LateUpdate() {
  engine::Vec2 min, max;
  if (gameObject().IsUi() || !Bounds(gameObject(), min, max)) return;
  const engine::Camera& camera = scene().MainCamera();
  engine::Vec2 canvas = engine().CanvasSize();
  float halfHeight = camera.orthographicSize;
  float halfWidth = halfHeight * canvas.x / canvas.y;
  engine::Vec2 low = camera.position - engine::Vec2{halfWidth - margin, halfHeight - margin};
  engine::Vec2 high = camera.position + engine::Vec2{halfWidth - margin, halfHeight - margin};
  // With a view from -2.7 to 2.7, a box from 2.5 to 3.1 moves by -0.4. A box wider than the view
  // is centred, as it cannot fit at both ends.
  auto shift = [](float lo, float hi, float viewLo, float viewHi) {
    if (hi - lo > viewHi - viewLo) return (viewLo + viewHi) / 2 - (lo + hi) / 2;
    if (lo < viewLo) return viewLo - lo;
    if (hi > viewHi) return viewHi - hi;
    return 0.0f;
  };
  engine::Vec2 by{shift(min.x, max.x, low.x, high.x), shift(min.y, max.y, low.y, high.y)};
  if (by.x != 0 || by.y != 0) gameObject().SetWorldPosition(gameObject().WorldPosition() + by);
}
