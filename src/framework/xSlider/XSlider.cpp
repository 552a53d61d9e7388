/*
 * Sweeps an indicator between two end points with two coroutines that start each other, until the
 * reward button is pressed. CellTouched keeps xValue and the labels on the cell last reported. The
 * press sets _rewardedAdButtonClicked, which ends the sweep, and after a delay
 * ReklamOdulluGecisIzle hands xValue to the UI manager.
 */
#include "framework/xSlider/XSlider.h"

#include <string>

#include "engine/Engine.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"

void XSlider::Start() {
  _rewardedAdButtonClicked = false;
}

void XSlider::OnEnable() {
  if (rewardedAdButton) rewardedAdButton->Btn().interactable = true;
  // Cleared before the coroutine starts, because a flag left over from the last press would end
  // the sweep at its first check.
  _rewardedAdButtonClicked = false;
  if (_rotateAnimator) _rotateAnimator->Anim().SetBool("Rotate", true);
  StartCoroutine(MoveIndicatorToRightCo());
}

// Gives world x for UI and world objects alike, so the indicator and the end points can be
// compared whichever kind they are.
float XSlider::WorldX(const engine::GameObject& part) const {
  if (!part.IsUi()) return part.WorldPosition().x;
  return engine().CanvasToWorld(scene().PlaceOnCanvas(part).rect.Center()).x;
}

void XSlider::StepTowards(float targetX) {
  // Covers a share of the remaining gap, so the indicator slows as it nears the end. The loops
  // turn kTurnDistance short of it; without that margin the last stretch would drag on.
  float t = engine::Clamp01(_speedIndicator * engine().clock().DeltaTime());
  float x = WorldX(*xSliderIndicator);
  float dx = (targetX - x) * t;
  if (!xSliderIndicator->IsUi()) {
    engine::Vec2 p = xSliderIndicator->WorldPosition();
    xSliderIndicator->SetWorldPosition({p.x + dx, p.y});
    return;
  }
  // A UI indicator moves on its parent's rectangle: world units to canvas pixels, then undo the
  // scale it inherits.
  float ppu = scene().MainCamera().PixelsPerUnit(engine().CanvasSize().y);
  float parentScale = 1;
  if (auto* parent = xSliderIndicator->Parent(); parent && parent->IsUi())
    parentScale = scene().PlaceOnCanvas(*parent).scale.x;
  // At 100 pixels per unit under a parent scaled by 2, a dx of 0.1 adds 5 to the anchored
  // position. A parent scale of 0 is skipped because it would divide by zero.
  if (parentScale != 0) xSliderIndicator->Rect().anchoredPosition.x += dx * ppu / parentScale;
}

// Each step runs after the frame has been drawn, so even ends closer than two turning distances
// turn once per frame.
engine::Routine XSlider::MoveIndicatorToRightCo() {
  if (!xSliderIndicator || !_sliderXmaxPoint) co_return;
  while (true) {
    co_await engine::EndOfFrame();
    // Checked after the wait and before the step, so a press made in between leaves the indicator
    // where it stood.
    if (_rewardedAdButtonClicked) co_return;
    if (WorldX(*xSliderIndicator) >= WorldX(*_sliderXmaxPoint) - kTurnDistance) break;
    StepTowards(WorldX(*_sliderXmaxPoint));
  }
  StartCoroutine(MoveIndicatorToLeftCo());
}

engine::Routine XSlider::MoveIndicatorToLeftCo() {
  // Without a left end the indicator stays at the right, since nothing starts the next leg.
  if (!xSliderIndicator || !_sliderXminPoint) co_return;
  while (true) {
    co_await engine::EndOfFrame();
    if (_rewardedAdButtonClicked) co_return;
    if (WorldX(*xSliderIndicator) <= WorldX(*_sliderXminPoint) + kTurnDistance) break;
    StepTowards(WorldX(*_sliderXminPoint));
  }
  StartCoroutine(MoveIndicatorToRightCo());
}

void XSlider::CellTouched(int cellValue) {
  xValue = cellValue;
  std::string label = "x" + std::to_string(cellValue);
  if (auto* t = TextInChildren(_xSliderIndicator)) t->text = label;
  if (auto* t = TextInChildren(_xSliderSecondIndicator)) t->text = label;
}

void XSlider::RewardedBtnClicked() {
  // One press only.
  if (rewardedAdButton) rewardedAdButton->Btn().interactable = false;
  _rewardedAdButtonClicked = true;
  // xValue is read when the delay ends, not at the press.
  Invoke("ReklamOdulluGecisIzle", kHandOverDelay, [this] { ReklamOdulluGecisIzle(); });
}

void XSlider::ReklamOdulluGecisIzle() {
  engine().log().Info("Ödüllü Geçiş Reklamı Gösterilecek.");
  auto* ui = scene().FindObjectOfType<UI_Manager>();
  if (!ui) return;
  // The same component serves two panels; this flag picks which of them receives the value.
  if (_isThisGameOverPanelSlider)
    ui->GameOverPanelXSliderli_RewardedAdButtonClicked(xValue);
  else
    ui->LevelUpPanelClose(xValue);
}
