/*
 * Turns an object's collider into a world-space shape and tests such shapes for overlap or for
 * holding a point. The tests read only the WorldShape that PlaceCollider returns, so a shape must
 * be placed again after its object moves. Overlaps chooses by the pair of shapes: circles by
 * distance, two boxes by separating axes, and mixed pairs in the box's own frame.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kEpsilon = 1e-4f;

void BoxAxes(const WorldShape& b, Vec2 axes[2]) {
  axes[0] = Rotate({1, 0}, b.rotation);
  axes[1] = Rotate({0, 1}, b.rotation);
}

// Half the length of the box's shadow on an axis.
float Project(const WorldShape& b, Vec2 axis) {
  Vec2 ax[2];
  BoxAxes(b, ax);
  return std::abs(Dot(ax[0], axis)) * b.half.x + std::abs(Dot(ax[1], axis)) * b.half.y;
}

bool BoxBox(const WorldShape& a, const WorldShape& b) {
  Vec2 axes[4];
  BoxAxes(a, axes);
  BoxAxes(b, axes + 2);
  Vec2 d = b.center - a.center;
  for (auto& axis : axes) {
    // Distance between the centres on this axis, less both half shadows. Unrotated boxes of half
    // width 1 with centres 1.5 apart on x give 1.5 - 2 = -0.5, so x does not separate them. One
    // separating axis is enough to rule out an overlap.
    float gap = std::abs(Dot(d, axis)) - (Project(a, axis) + Project(b, axis));
    if (gap > -kEpsilon) return false;
  }
  return true;
}

Vec2 ToBoxLocal(const WorldShape& box, Vec2 p) {
  return Rotate(p - box.center, -box.rotation);
}

bool CircleBox(const WorldShape& c, const WorldShape& box) {
  Vec2 local = ToBoxLocal(box, c.center);
  // A centre inside the box is its own nearest point, which makes the distance 0.
  Vec2 nearest{std::clamp(local.x, -box.half.x, box.half.x),
               std::clamp(local.y, -box.half.y, box.half.y)};
  return (local - nearest).Length() < c.radius - kEpsilon;
}
}  // namespace

WorldShape PlaceCollider(const GameObject& object) {
  // The object must have a collider; there is no null check.
  const Collider2D& c = *object.collider;
  Vec2 scale = object.WorldScale();
  float rotation = object.WorldRotation();
  WorldShape s;
  s.shape = c.shape;
  s.rotation = rotation;
  s.center =
      object.WorldPosition() + Rotate({c.offset.x * scale.x, c.offset.y * scale.y}, rotation);
  // A negative scale mirrors the object, and std::abs keeps the extents positive.
  s.half = {std::abs(c.size.x * scale.x) / 2, std::abs(c.size.y * scale.y) / 2};
  // A circle stays a circle under uneven scale by taking the larger factor: radius 0.5 at scale
  // (2, -3) becomes 1.5.
  s.radius = c.radius * std::max(std::abs(scale.x), std::abs(scale.y));
  return s;
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
  using S = Collider2D::Shape;
  if (a.shape == S::Circle && b.shape == S::Circle)
    return Distance(a.center, b.center) < a.radius + b.radius - kEpsilon;
  if (a.shape == S::Circle) return CircleBox(a, b);
  if (b.shape == S::Circle) return CircleBox(b, a);
  return BoxBox(a, b);
}

bool ContainsPoint(const WorldShape& s, Vec2 point) {
  if (s.shape == Collider2D::Shape::Circle) return Distance(s.center, point) <= s.radius;
  Vec2 local = ToBoxLocal(s, point);
  return std::abs(local.x) <= s.half.x && std::abs(local.y) <= s.half.y;
}

}  // namespace engine
