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
// Bounds that touch by no more than a hair along one axis: shapes that overlap by more than a
// hair overlap by as much along each world axis, so boxes that only share an edge (the blocks of
// a row, a row and the next) are no pair.
bool Apart(const Rect& a, const Rect& b) {
  return a.x + a.w - b.x <= kBoundsHair || b.x + b.w - a.x <= kBoundsHair ||
         a.y + a.h - b.y <= kBoundsHair || b.y + b.h - a.y <= kBoundsHair;
}
}  // namespace

void TriggerContacts::FindCandidates() {
  const std::vector<Placed>& placed = _placed;
  _candidates.clear();
  auto consider = [&](size_t i, size_t j) {
    if (j < i) std::swap(i, j);
    // UI areas touch only each other: a panel's slider never meets the board under it.
    if (placed[i].ui != placed[j].ui) return;
    if (Apart(placed[i].bounds, placed[j].bounds)) return;
    _candidates.push_back(static_cast<uint64_t>(i) << 32 | j);
  };
  bool finite = true;
  for (auto& p : placed) finite = finite && std::isfinite(p.bounds.x) && std::isfinite(p.bounds.w);
  if (!finite) {
    _byLeft.clear();
    // No order along x to sweep in: every pair.
    for (size_t i = 0; i < placed.size(); ++i)
      for (size_t j = i + 1; j < placed.size(); ++j) consider(i, j);
    return;
  }
  auto before = [&](uint32_t i, uint32_t j) {
    return placed[i].bounds.x < placed[j].bounds.x ||
           (placed[i].bounds.x == placed[j].bounds.x && i < j);
  };
  // Most frames have the same shapes in about the same places as the last: last frame's order
  // sorted again by insertion takes about a step per shape. When too much moved, a full sort.
  bool sorted = false;
  if (_byLeft.size() == placed.size()) {
    size_t moves = 0;
    const size_t limit = 8 * placed.size() + 64;
    for (size_t p = 1; p < _byLeft.size() && moves <= limit; ++p)
      for (size_t q = p; q > 0 && moves <= limit && before(_byLeft[q], _byLeft[q - 1]); --q)
        std::swap(_byLeft[q], _byLeft[q - 1]), ++moves;
    sorted = moves <= limit;
  }
  if (!sorted) {
    _byLeft.resize(placed.size());
    for (size_t i = 0; i < placed.size(); ++i) _byLeft[i] = static_cast<uint32_t>(i);
    std::sort(_byLeft.begin(), _byLeft.end(), before);
  }
  for (size_t p = 0; p < _byLeft.size(); ++p) {
    const Rect& a = placed[_byLeft[p]].bounds;
    for (size_t q = p + 1; q < _byLeft.size(); ++q) {
      // Every later shape starts as far right as this one or further.
      if (a.x + a.w - placed[_byLeft[q]].bounds.x <= kBoundsHair) break;
      consider(_byLeft[p], _byLeft[q]);
    }
  }
  std::sort(_candidates.begin(), _candidates.end());
}

void TriggerContacts::Run(Scene& scene, Vec2 canvasSize) {
  std::vector<Placed>& placed = _placed;
  placed.clear();
  for (auto* o : scene.ObjectList()) {
    if (!o->collider || !o->collider->enabled || !o->ActiveInHierarchy()) continue;
    WorldShape s = o->IsUi() ? PlaceUiCollider(scene, *o, canvasSize) : PlaceCollider(*o);
    placed.push_back({o, s, Bounds(s), o->IsUi()});
  }
  for (auto& c : _contacts) c.seen = false;
  Pairs& entered = _entered;
  Pairs& stayed = _stayed;
  Pairs& exited = _exited;
  entered.clear(), stayed.clear(), exited.clear();

  // The contacts of the last frame by their two objects, to find a pair's in a binary search.
  auto key = [](const GameObject* x, const GameObject* y) {
    return x < y ? std::pair{x, y} : std::pair{y, x};
  };
  _known.clear();
  for (size_t k = 0; k < _contacts.size(); ++k)
    if (_contacts[k].a && _contacts[k].b)
      _known.push_back({key(_contacts[k].a.get(), _contacts[k].b.get()), k});
  std::sort(_known.begin(), _known.end());

  // The pairs whose bounds overlap by more than a hair along both axes: a sweep along x over the
  // shapes sorted by their left edge, then the pairs in the order of the objects in the scene,
  // which is the order their callbacks are made in.
  FindCandidates();
  for (uint64_t pair : _candidates) {
    const size_t i = pair >> 32, j = pair & 0xffffffffu;
    if (!Overlaps(placed[i].shape, placed[j].shape)) continue;
    GameObject* x = placed[i].object;
    GameObject* y = placed[j].object;
    auto k = key(x, y);
    auto it = std::lower_bound(_known.begin(), _known.end(), std::pair{k, size_t{0}});
    if (it != _known.end() && it->first == k) {
      _contacts[it->second].seen = true;
      stayed.emplace_back(x, y);
    } else {
      _contacts.push_back({x, y, true});
      entered.emplace_back(x, y);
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
