#pragma once

#include "engine/GameObject.h"

// The closing of a panel, drawn after the panel itself has gone.
class PanelCloseGhost : public engine::Behaviour {
 public:
  engine::GameObject* backdrop = nullptr;
  engine::GameObject* card = nullptr;
  float backdropAlpha = 0, cardAlpha = 1;
  float duration = 0.14f;
  float fitScale = 1;  // the card's scale to fit the canvas (PanelAnimation::FitScale)

  void Update() override;

 private:
  float _t = 0;
};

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
  void OnDisable() override;
  void Update() override;
  // A card taller than the canvas (a long list of games, say) is drawn smaller, whole, with a
  // margin above and below; 1 for a card that fits.
  float FitScale() const;
  static constexpr float kFitMargin = 24;

 private:
  // The closing: the panel goes at once, and a plain copy of its backdrop and card shrinks and
  // fades in its place. The copy takes no touches.
  void SpawnCloseGhost();
  void Apply(float t);
  float _t = 0;
};
