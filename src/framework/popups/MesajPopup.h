#pragma once

#include "engine/GameObject.h"

// A message pop-up. Its animation or a DestroyItem on the same object ends it.
class MesajPopup : public engine::Behaviour {
 public:
  engine::GameObject* mesajText = nullptr;

  void DestroyTheItem();
};
