#pragma once

#include "engine/GameObject.h"

// Shows the score of the game that just ended when its panel opens.
class ScoreSummary : public engine::Behaviour {
 public:
  void OnEnable() override;
};
