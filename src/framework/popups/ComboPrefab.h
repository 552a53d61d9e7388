#pragma once

#include "engine/GameObject.h"

// The combo pop-up: "x" and the combo count.
class ComboPrefab : public engine::Behaviour {
 public:
  engine::GameObject* comboText = nullptr;
  int __comboCount = 0;

  void RefreshComboText();
};
