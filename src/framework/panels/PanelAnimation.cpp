/*
 * Animates a panel in real time as it opens and leaves a ghost to play its closing. Enabling
 * restarts the timer, Update runs it to the end and from then on only refits the card, and
 * disabling builds the ghost, which shrinks, fades and destroys itself.
 */
#include "framework/panels/PanelAnimation.h"

#include "engine/Engine.h"

void PanelAnimation::OnEnable() {
  _t = 0;
  Apply(0);
}

void PanelAnimation::Update() {
  if (_t >= duration) {
    // The card's height follows its content, which may change while the panel is open.
    if (float fit = FitScale(); card && card->transform.localScale.x != fit)
      card->transform.localScale = {fit, fit};
    return;
  }
  _t += engine().clock().RealDeltaTime();
  Apply(engine::Clamp01(_t / duration));
}

float PanelAnimation::FitScale() const {
  if (!card || !card->rect) return 1;
  float height = card->rect->sizeDelta.y;
  float room = engine().CanvasSize().y - 2 * kFitMargin;
  // On a canvas 900 high the room is 852, so a card of 1000 is scaled by 0.852. Without positive
  // room the scale stays 1 instead of dropping to zero or below.
  return height > room && room > 0 ? room / height : 1;
}

void PanelAnimation::Apply(float t) {
  if (backdrop && backdrop->sprite)
    backdrop->sprite->color.a = backdropAlpha * engine::EaseOutCubic(t);
  // Under reduce motion the card stands at its size while the backdrop fades in.
  if (card) {
    float s =
        engine().ReduceMotion() ? 1.0f : engine::Lerp(startScale, 1.0f, engine::EaseOutBack(t));
    s *= FitScale();
    card->transform.localScale = {s, s};
  }
}

void PanelAnimation::OnDisable() {
  if (!gameObject().IsDestroying()) SpawnCloseGhost();
}

void PanelAnimation::SpawnCloseGhost() {
  if (!card || !card->rect || !gameObject().rect) return;
  auto& scene = this->scene();
  // The ghost is an object of its own, because a child of the disabled panel would be hidden with
  // it.
  auto& ghost = scene.CreateUi("PanelCloseGhost");
  *ghost.rect = *gameObject().rect;
  auto& look = ghost.AddBehaviour<PanelCloseGhost>();
  look.backdrop = &ghost;
  if (backdrop && backdrop->sprite) {
    ghost.Sprite() = *backdrop->sprite;
    ghost.sprite->raycastTarget = false;
    // The fade starts from the alpha shown at this moment, so a panel closed halfway through its
    // opening does not flash to full strength.
    look.backdropAlpha = ghost.sprite->color.a;
  }
  auto& shape = scene.CreateUi("Card", &ghost);
  *shape.rect = *card->rect;
  shape.transform.localScale = card->transform.localScale;
  if (card->sprite) {
    shape.Sprite() = *card->sprite;
    shape.sprite->raycastTarget = false;
    look.cardAlpha = shape.sprite->color.a;
  }
  look.card = &shape;
  look.fitScale = FitScale();
}

void PanelCloseGhost::Update() {
  _t += engine().clock().RealDeltaTime();
  float t = engine::Clamp01(_t / duration);
  float fade = 1 - engine::EaseOutCubic(t);
  if (backdrop && backdrop->sprite) backdrop->sprite->color.a = backdropAlpha * fade;
  if (card) {
    float s = (engine().ReduceMotion() ? 1.0f : engine::Lerp(1.0f, 0.85f, t)) * fitScale;
    card->transform.localScale = {s, s};
    if (card->sprite) card->sprite->color.a = cardAlpha * fade;
  }
  if (t >= 1) scene().Destroy(&gameObject());
}
