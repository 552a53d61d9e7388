#pragma once

#include <vector>

#include "engine/GameObject.h"

// The look of a pop-up on the board: it pops in, rises a little and fades out over its life.
// Cosmetic only; the object's DestroyItem decides when it goes.
class PopupMotion : public engine::Behaviour {
 public:
  float rise = 0.6f;      // world units over the whole life
  float duration = 1.2f;  // seconds of game clock
  float fadeFrom = 0.6f;  // fraction of the life after which it fades

  void Start() override;
  void Update() override;

 private:
  struct Tinted {
    engine::GameObject* object;
    float spriteAlpha, textAlpha, outlineAlpha;
  };
  void Collect(engine::GameObject& object);
  void ApplyAlpha(float alpha);

  engine::Vec2 _start;
  float _age = 0;
  std::vector<Tinted> _tinted;
};
