/*
 * Moves a pop-up upwards and fades it over its duration on the game clock, so it halts when that
 * clock does. Start records the position and each part's alpha, and Update works from those
 * records.
 */
#include "framework/popups/PopupMotion.h"

#include "engine/Engine.h"

void PopupMotion::Start() {
  _start = transform().localPosition;
  Collect(gameObject());
  if (gameObject().animator) gameObject().animator->SetTrigger("Show");
}

void PopupMotion::Collect(engine::GameObject& object) {
  Tinted t{&object, object.sprite ? object.sprite->color.a : 0,
           object.text ? object.text->color.a : 0, object.text ? object.text->outline.a : 0};
  _tinted.push_back(t);
  for (auto* child : object.Children()) Collect(*child);
}

void PopupMotion::Update() {
  _age += engine().clock().DeltaTime();
  float t = engine::Clamp01(_age / duration);
  // Under reduce motion it stays in place (its animator fades it in in place of the pop).
  if (!engine().ReduceMotion())
    transform().localPosition = _start + engine::Vec2{0, rise * engine::EaseOutCubic(t)};
  // With fadeFrom at 0.6, t = 0.8 gives 1 - 0.2 / 0.4, half strength.
  float alpha = t < fadeFrom ? 1 : 1 - (t - fadeFrom) / (1 - fadeFrom);
  ApplyAlpha(engine::Clamp01(alpha));
}

void PopupMotion::ApplyAlpha(float alpha) {
  for (auto& t : _tinted) {
    // Scaling the recorded alpha, not the current one, keeps the fade from compounding each frame.
    if (t.object->sprite) t.object->sprite->color.a = t.spriteAlpha * alpha;
    if (t.object->text) {
      t.object->text->color.a = t.textAlpha * alpha;
      t.object->text->outline.a = t.outlineAlpha * alpha;
    }
  }
}
