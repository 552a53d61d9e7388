#pragma once

#include <cmath>
#include <vector>

#include "engine/Engine.h"

namespace scenes {

// Sparks flying out from a pop: each child drifts off in its own direction, slowing and fading.
// Directions and speeds come from the cosmetic stream, so effects never change a game; they are
// drawn under reduce motion too, so that the stream runs the same either way.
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
      // Under reduce motion the sparks stay where they are and only fade.
      if (!engine().ReduceMotion()) children[i]->transform.localPosition += _velocities[i] * dt;
      _velocities[i] = _velocities[i] * (1 - 3 * dt);
      if (children[i]->sprite) children[i]->sprite->color.a *= 1 - 2.5f * dt;
    }
  }

 private:
  float _minSpeed, _maxSpeed;
  std::vector<engine::Vec2> _velocities;
};

// How a game's pop burst looks: a tinted flash that zooms out and fades, with sparks flying off.
struct BurstLook {
  const char* name;
  float size;                 // world units
  float zoomSeconds, zoomTo;  // the flash grows to `zoomTo` of its size
  float fadeSeconds;
  int sparks;
  float sparkSize;
  float minSpeed, maxSpeed;  // sparks, world units per second
  float lifeSeconds;
  int layer;
};

// A burst in `color`, destroyed once it has played.
inline engine::Template BurstTemplate(engine::Color color, BurstLook look) {
  return [color, look](engine::Scene& scene, engine::GameObject* parent) -> engine::GameObject& {
    auto& burst = scene.Create(look.name, parent);
    burst.tag = "BurstEffect";
    auto& sprite = burst.Sprite();
    sprite.sprite = "burst";
    sprite.size = {look.size, look.size};
    sprite.color = color.WithAlpha(0.55f);
    sprite.layer = look.layer;
    burst.Anim().AddRule(
        {"pop", true, engine::Animator::Motion::Zoom, look.zoomSeconds, look.zoomTo});
    burst.Anim().AddRule({"pop", true, engine::Animator::Motion::Fade, look.fadeSeconds, 0});
    burst.Anim().SetTrigger("pop");
    for (int i = 0; i < look.sparks; ++i) {
      auto& spark = scene.Create("Spark", &burst);
      spark.Sprite().sprite = i % 2 ? "circle" : "star";
      spark.Sprite().size = {look.sparkSize, look.sparkSize};
      spark.Sprite().color = i % 3 ? color : engine::Color::White();
      spark.Sprite().layer = look.layer;
      spark.Sprite().order = 1;
    }
    burst.AddBehaviour<Sparks>(look.minSpeed, look.maxSpeed);
    scene.Destroy(&burst, look.lifeSeconds);
    return burst;
  };
}

}  // namespace scenes
