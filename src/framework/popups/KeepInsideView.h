#pragma once

#include "engine/GameObject.h"

// Keeps a pop-up on the board wholly on screen: a pop-up asked for at a cell of the board's edge
// ("+16" over the last column) moves inwards until its texts and pictures lie inside the view,
// with a small margin, for its whole life. Cosmetic only.
class KeepInsideView : public engine::Behaviour {
 public:
  // World units kept free between the pop-up and the screen's edge.
  float margin = 0.06f;

  void LateUpdate() override;

  // The box the object's texts and sprites cover in world units (an estimate of the drawn text,
  // never smaller than it for the digits and signs of the pop-ups). False when it draws nothing.
  static bool Bounds(const engine::GameObject& object, engine::Vec2& min, engine::Vec2& max);
};
