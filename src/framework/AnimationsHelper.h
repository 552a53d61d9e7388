#pragma once

#include "engine/GameObject.h"

// Called by animations at their end to hide the object they played on.
class AnimationsHelper : public engine::Behaviour {
 public:
  void GameobjectSetActiveFalse() { gameObject().SetActive(false); }
};
