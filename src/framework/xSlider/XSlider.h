#pragma once

#include "engine/GameObject.h"
#include "engine/Routine.h"

// The reward multiplier slider of the level-up panel and of Block Stack's game-over panel: an
// indicator sweeps back and forth over cells labelled "x" and a multiplier until the player
// presses the reward button; 1.5 s later the multiplier under the indicator is handed to
// UI_Manager. Positions are in world units, whether the parts are world or UI objects.
class XSlider : public engine::Behaviour {
 public:
  // True on Block Stack's game-over panel, false on the level-up panel.
  bool _isThisGameOverPanelSlider = false;
  // The moving indicator; its object is named "xSliderIndicator" and carries a trigger area.
  engine::GameObject* xSliderIndicator = nullptr;
  // The label on the indicator, and an optional second label with the same text.
  engine::GameObject* _xSliderIndicator = nullptr;
  engine::GameObject* _xSliderSecondIndicator = nullptr;
  // Decorative; its switch "Rotate" goes on when the slider shows. May be empty.
  engine::GameObject* _rotateAnimator = nullptr;
  float _speedIndicator = 5.0f;
  engine::GameObject* rewardedAdButton = nullptr;
  engine::GameObject* _sliderXminPoint = nullptr;
  engine::GameObject* _sliderXmaxPoint = nullptr;

  int xValue = 0;
  bool _rewardedAdButtonClicked = false;

  int _xValue() const { return xValue; }

  // Seconds between the press and the hand-over.
  static constexpr float kHandOverDelay = 1.5f;
  // The indicator turns this far (world units) before each end.
  static constexpr float kTurnDistance = 1.0f;

  void Start() override;
  void OnEnable() override;

  // Bound to rewardedAdButton.
  void RewardedBtnClicked();
  // The delayed hand-over to UI_Manager.
  void ReklamOdulluGecisIzle();
  engine::Routine MoveIndicatorToRightCo();
  engine::Routine MoveIndicatorToLeftCo();

  // Called by a cell whose trigger area the indicator touches.
  void CellTouched(int cellValue);

  // World x of a part of the slider.
  float WorldX(const engine::GameObject& part) const;

 private:
  // One step towards the end's x by the fraction speed x frame time of the remaining distance.
  void StepTowards(float targetX);
};
