#include "framework/panels/PanelAnimation.h"

#include "engine/Engine.h"

void PanelAnimation::OnEnable() {
  _t = 0;
  Apply(0);
}

void PanelAnimation::Update() {
  if (_t >= duration) return;
  _t += engine().clock().RealDeltaTime();
  Apply(engine::Clamp01(_t / duration));
}

void PanelAnimation::Apply(float t) {
  if (backdrop && backdrop->sprite)
    backdrop->sprite->color.a = backdropAlpha * engine::EaseOutCubic(t);
  if (card) {
    float s = engine::Lerp(startScale, 1.0f, engine::EaseOutBack(t));
    card->transform.localScale = {s, s};
  }
}
