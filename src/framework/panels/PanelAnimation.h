#pragma once

#include "engine/GameObject.h"

// The opening of a panel: the backdrop fades in and the card grows to its size with a little
// overshoot, in about 0.15 s of real time (panels also open while the clock is stopped).
class PanelAnimation : public engine::Behaviour {
 public:
  engine::GameObject* backdrop = nullptr;
  engine::GameObject* card = nullptr;
  float backdropAlpha = 0.6f;
  float duration = 0.16f;
  float startScale = 0.86f;

  void OnEnable() override;
  void Update() override;

 private:
  void Apply(float t);
  float _t = 0;
};
