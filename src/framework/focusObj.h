#pragma once

#include "engine/GameObject.h"

class Themes;

// Colours a tutorial focus marker with the selected palette when the marker is made.
class focusObj : public engine::Behaviour {
 public:
  Themes* themes = nullptr;

  void Awake() override;
  void Start() override;
};
