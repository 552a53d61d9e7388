#pragma once

#include "engine/GameObject.h"

// Small lookups shared by the framework's display code.

// The first text on the object or, depth first, on its children; null when there is none.
inline engine::TextPart* TextInChildren(engine::GameObject* object) {
  if (!object) return nullptr;
  if (object->text) return object->text.get();
  for (auto* child : object->Children())
    if (auto* t = TextInChildren(child)) return t;
  return nullptr;
}

// The first sprite on the object or, depth first, on its children; null when there is none.
inline engine::SpriteRenderer* SpriteInChildren(engine::GameObject* object) {
  if (!object) return nullptr;
  if (object->sprite) return object->sprite.get();
  for (auto* child : object->Children())
    if (auto* s = SpriteInChildren(child)) return s;
  return nullptr;
}

// Shows or hides a scene element. Elements that a later part of the scene brings (the panels)
// may not be there yet in every scene; those calls are skipped.
inline void SetActiveIfPresent(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}
