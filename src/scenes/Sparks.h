#pragma once

#include <cmath>
#include <vector>

#include "engine/Engine.h"

namespace scenes {

// Sparks flying out from a pop: each child drifts off in its own direction, slowing and fading.
// Directions and speeds come from the cosmetic stream, so effects never change a game.
class Sparks : public engine::Behaviour {
 public:
  Sparks(float minSpeed, float maxSpeed) : _minSpeed(minSpeed), _maxSpeed(maxSpeed) {}
  void Start() override {
    auto& random = engine().cosmeticRandom();
    for (size_t i = 0; i < gameObject().Children().size(); ++i) {
      float angle = random.RangeF(0, 6.2831853f);
      float speed = random.RangeF(_minSpeed, _maxSpeed);
      _velocities.push_back({std::cos(angle) * speed, std::sin(angle) * speed});
    }
  }
  void Update() override {
    float dt = engine().clock().DeltaTime();
    const auto& children = gameObject().Children();
    for (size_t i = 0; i < children.size() && i < _velocities.size(); ++i) {
      children[i]->transform.localPosition += _velocities[i] * dt;
      _velocities[i] = _velocities[i] * (1 - 3 * dt);
      if (children[i]->sprite) children[i]->sprite->color.a *= 1 - 2.5f * dt;
    }
  }

 private:
  float _minSpeed, _maxSpeed;
  std::vector<engine::Vec2> _velocities;
};

}  // namespace scenes
