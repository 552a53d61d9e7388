#pragma once

#include "engine/GameObject.h"

// The points pop-up with its combo badge: "+" and the points, "x" and the combo count. The games
// that use it show the badge group only for a combo above 1.
class ComboAndPointPopupBGPrefab : public engine::Behaviour {
 public:
  engine::GameObject* comboGroup = nullptr;
  engine::GameObject* comboText = nullptr;
  engine::GameObject* puanText = nullptr;
  int comboCount = 0;
  int _puan = 0;

  void RefreshComboText();
};
