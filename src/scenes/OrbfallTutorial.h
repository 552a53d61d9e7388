#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "games/orbfall/TutorialStepsOrbfall.h"

class TutorialManagerOrbfall;

namespace scenes {

// The Orbfall lesson's thirty-five steps, step 1 first.
std::vector<TutorialStepsOrbfall> OrbfallTutorialSteps();

// Keeps the lesson's text card away from what the step points at: over the bottom band while a
// ball waits (the ball's way down the field stays clear), else over the top band or over the
// field's top rows, whichever covers no marker and no highlight. Sits on the tutorial panel.
class TutorialCardPlacement : public engine::Behaviour {
 public:
  static constexpr float kCardHeight = 380;      // with the continue button
  static constexpr float kTextOnlyHeight = 260;  // without it
  static constexpr float kMargin = 16;
  static constexpr float kTextTop = 22;  // the text's top edge in a card with the button
  // Canvas y of the card's top edge over the top band, over the field, and over the bottom band
  // of the reference canvas (at run time it follows the canvas height).
  static constexpr float kBottomTop = 1920 - kCardHeight - kMargin;
  static constexpr float kTopTop = kMargin;
  static constexpr float kFieldTop = 440;

  explicit TutorialCardPlacement(TutorialManagerOrbfall& tutorial) : _tutorial(tutorial) {}
  void LateUpdate() override;

 private:
  // What the step points at, in canvas pixels.
  std::vector<engine::Rect> PointedAt();
  TutorialManagerOrbfall& _tutorial;
};

}  // namespace scenes
