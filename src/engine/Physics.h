#pragma once

#include "engine/GameObject.h"

namespace engine {

// A collider placed in the world: an oriented box or a circle.
struct WorldShape {
  Collider2D::Shape shape;
  Vec2 center;
  Vec2 half;  // box half extents
  float rotation = 0;
  float radius = 0;
};

WorldShape PlaceCollider(const GameObject& object);
// True when the shapes overlap by more than a hair (shared edges do not count).
bool Overlaps(const WorldShape& a, const WorldShape& b);
bool ContainsPoint(const WorldShape& s, Vec2 point);

}  // namespace engine
