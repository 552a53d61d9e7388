#pragma once

#include <string>

#include "engine/GameObject.h"

class Manager;

// The HUD's note of how the running game started (a daily challenge, a practice game of it):
// shown with the start's badge text, hidden for a normal game.
class StartBadge : public engine::Behaviour {
 public:
  engine::GameObject* label = nullptr;

  void Start() override;
  void LateUpdate() override;

 private:
  void Refresh();
  Manager* _manager = nullptr;
  std::string _shownEntry;
  uint64_t _shownVersion = 0;
};
