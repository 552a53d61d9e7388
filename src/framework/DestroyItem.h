#pragma once

#include "engine/GameObject.h"

// Removes its object a set time after its first frame; with a time of 0 the object stays.
class DestroyItem : public engine::Behaviour {
 public:
  // Seconds of game clock (scene data).
  float destoryTime = 0;

  void Start() override;
  void DestroyTheItem();
};
