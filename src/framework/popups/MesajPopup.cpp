/*
 * Ends the message by destroying the object this component sits on.
 */
#include "framework/popups/MesajPopup.h"

#include "engine/Scene.h"

void MesajPopup::DestroyTheItem() {
  scene().Destroy(&gameObject());
}
