#pragma once

#include "engine/GameObject.h"

class Manager;
class Manager_BlockStack;

// The touch area with which the player stops the moving row.
class TouchButton : public engine::Behaviour {
 public:
  Manager* _manager = nullptr;
  Manager_BlockStack* _manager_BlockStack = nullptr;

  void Awake() override;
  void OnPointerDown() override;
  void OnPointerUp() override;
};
