#pragma once

#include <cmath>
#include <string>

#include "engine/Engine.h"

namespace bench {

// Keeps its object drifting so that every frame has work: transforms, triggers and drawing.
class Drifter : public engine::Behaviour {
 public:
  float phase = 0;
  void Update() override {
    phase += engine().clock().DeltaTime();
    transform().localPosition.x += 0.01f * std::sin(phase);
  }
};

// A scene of 200 drifting objects, each a sprite, a text and a trigger circle.
inline void BuildCrowd(engine::Scene& scene) {
  scene.MainCamera().orthographicSize = 4.7f;
  for (int i = 0; i < 200; ++i) {
    auto& o = scene.Create("Item" + std::to_string(i));
    o.tag = "Ball";
    o.transform.localPosition = {-2.5f + (i % 10) * 0.55f, -4 + (i / 10) * 0.4f};
    o.Sprite().sprite = "circle";
    o.Sprite().size = {0.5f, 0.5f};
    o.Text().text = std::to_string(i % 7 + 1);
    o.Collider().shape = engine::Collider2D::Shape::Circle;
    o.Collider().radius = 0.25f;
    o.AddBehaviour<Drifter>();
  }
}

}  // namespace bench
