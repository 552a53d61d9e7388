/*
 * Passes a cell's trigger contacts on to the slider. Awake finds XSlider on the direct parent, and
 * Touch sends it the cell's xValue, dropping contacts with anything but the indicator.
 */
#include "framework/xSlider/xSliderCell.h"

#include "engine/Scene.h"
#include "framework/xSlider/XSlider.h"

namespace {
constexpr const char* kIndicatorName = "xSliderIndicator";

// Trigger callbacks give the other collider; the cell cares only about the indicator's.
bool IsIndicator(const engine::Scene& scene, const XSlider* slider,
                 const engine::Collider2D& other) {
  if (slider && slider->xSliderIndicator && slider->xSliderIndicator->collider.get() == &other)
    return slider->xSliderIndicator->name == kIndicatorName;
  // Reached when the collider is not that of the slider's own indicator; here the owner's name
  // alone decides.
  for (auto* o : scene.AllObjects())
    if (o->collider.get() == &other) return o->name == kIndicatorName;
  return false;
}
}  // namespace

void xSliderCell::Awake() {
  if (auto* parent = gameObject().Parent()) xSlider = parent->GetBehaviour<XSlider>();
}

void xSliderCell::Touch(engine::Collider2D& other) {
  if (!xSlider || !IsIndicator(scene(), xSlider, other)) return;
  xSlider->CellTouched(xValue);
}
