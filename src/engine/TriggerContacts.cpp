#include "engine/TriggerContacts.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Physics.h"
#include "engine/Scene.h"

namespace engine {

namespace {
// A UI collider covers its rectangle (times the collider's size, about its offset in px), placed
// in world units through the main camera so that distances read like those of world objects.
WorldShape PlaceUiCollider(Scene& scene, const GameObject& object, Vec2 canvasSize) {
  const Collider2D& c = *object.collider;
  Rect r = scene.PlaceOnCanvas(object).rect;
  Camera& camera = scene.MainCamera();
  float ppu = camera.PixelsPerUnit(canvasSize.y);
  WorldShape s;
  s.shape = c.shape;
  s.center = camera.CanvasToWorld(r.Center() + Vec2{c.offset.x, -c.offset.y}, canvasSize);
  s.half = {r.w * std::abs(c.size.x) / (2 * ppu), r.h * std::abs(c.size.y) / (2 * ppu)};
  s.radius = std::max(s.half.x, s.half.y);
  return s;
}

// Half the hair by which shapes must overlap to touch (Overlaps), to leave room for rounding.
constexpr float kBoundsHair = 0.5e-4f;

// The smallest upright rectangle around a shape.
Rect Bounds(const WorldShape& s) {
  if (s.shape == Collider2D::Shape::Circle)
    return {s.center.x - s.radius, s.center.y - s.radius, 2 * s.radius, 2 * s.radius};
  Vec2 x = Rotate({1, 0}, s.rotation);
  float ex = std::abs(x.x) * s.half.x + std::abs(x.y) * s.half.y;
  float ey = std::abs(x.y) * s.half.x + std::abs(x.x) * s.half.y;
  return {s.center.x - ex, s.center.y - ey, 2 * ex, 2 * ey};
}
}  // namespace

void TriggerContacts::Run(Scene& scene, Vec2 canvasSize) {
  std::vector<Placed>& placed = _placed;
  placed.clear();
  for (auto* o : scene.ObjectList()) {
    if (!o->collider || !o->collider->enabled || !o->ActiveInHierarchy()) continue;
    WorldShape s = o->IsUi() ? PlaceUiCollider(scene, *o, canvasSize) : PlaceCollider(*o);
    placed.push_back({o, s, Bounds(s)});
  }
  for (auto& c : _contacts) c.seen = false;
  Pairs& entered = _entered;
  Pairs& stayed = _stayed;
  Pairs& exited = _exited;
  entered.clear(), stayed.clear(), exited.clear();
  for (size_t i = 0; i < placed.size(); ++i) {
    for (size_t j = i + 1; j < placed.size(); ++j) {
      const Rect& a = placed[i].bounds;
      const Rect& b = placed[j].bounds;
      // Shapes that overlap by more than a hair overlap by as much along each world axis, so
      // boxes that only share an edge (the blocks of a row, a row and the next) stop here.
      if (a.x + a.w - b.x <= kBoundsHair || b.x + b.w - a.x <= kBoundsHair ||
          a.y + a.h - b.y <= kBoundsHair || b.y + b.h - a.y <= kBoundsHair)
        continue;
      // UI areas touch only each other: a panel's slider never meets the board under it.
      if (placed[i].object->IsUi() != placed[j].object->IsUi()) continue;
      if (!Overlaps(placed[i].shape, placed[j].shape)) continue;
      GameObject* x = placed[i].object;
      GameObject* y = placed[j].object;
      auto it = std::find_if(_contacts.begin(), _contacts.end(), [&](const Contact& c) {
        return (c.a.get() == x && c.b.get() == y) || (c.a.get() == y && c.b.get() == x);
      });
      if (it != _contacts.end()) {
        it->seen = true;
        stayed.emplace_back(x, y);
      } else {
        _contacts.push_back({x, y, true});
        entered.emplace_back(x, y);
      }
    }
  }
  for (auto& c : _contacts)
    if (!c.seen) exited.emplace_back(c.a, c.b);
  std::erase_if(_contacts, [](const Contact& c) { return !c.seen; });

  enum class Kind { Enter, Stay, Exit };
  auto notify = [](Ref<GameObject>& self, Ref<GameObject>& other, Kind kind) {
    if (!self || !other || !other->collider) return;
    // An object that left the scene still tells the one it touched, but is not told itself.
    if (!self->ActiveInHierarchy()) return;
    for (size_t i = 0; i < self->Behaviours().size() && self && other && other->collider; ++i) {
      Behaviour* b = self->Behaviours()[i].get();
      if (!b->enabled()) continue;
      if (kind == Kind::Enter) b->OnTriggerEnter2D(*other->collider);
      if (kind == Kind::Stay) b->OnTriggerStay2D(*other->collider);
      if (kind == Kind::Exit) b->OnTriggerExit2D(*other->collider);
    }
  };
  for (auto& [a, b] : exited) notify(a, b, Kind::Exit), notify(b, a, Kind::Exit);
  for (auto& [a, b] : entered) notify(a, b, Kind::Enter), notify(b, a, Kind::Enter);
  for (auto& [a, b] : stayed) notify(a, b, Kind::Stay), notify(b, a, Kind::Stay);
}

}  // namespace engine
