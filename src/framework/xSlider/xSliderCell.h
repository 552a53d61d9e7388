#pragma once

#include "engine/GameObject.h"

class XSlider;

// One labelled cell of the slider: while the indicator touches its trigger area, the slider's
// multiplier is this cell's.
class xSliderCell : public engine::Behaviour {
 public:
  int xValue = 0;
  // The slider that is the direct parent of the cell.
  XSlider* xSlider = nullptr;

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override { Touch(other); }
  void OnTriggerStay2D(engine::Collider2D& other) override { Touch(other); }

 private:
  void Touch(engine::Collider2D& other);
};
