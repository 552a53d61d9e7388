/*
 * Asks the scene to destroy its object through one delayed call.
 */
#include "framework/DestroyItem.h"

#include "engine/Scene.h"

void DestroyItem::Start() {
  if (destoryTime != 0) Invoke("DestroyTheItem", destoryTime, [this] { DestroyTheItem(); });
}

void DestroyItem::DestroyTheItem() {
  scene().Destroy(&gameObject());
}
