#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"

// Panels and the menu by keys: the arrows and Tab move a focus ring over the buttons a finger
// could press now, in reading order; Enter or Space presses the one in focus; Space stops a
// running reward slider. Acts only while something of the interface covers the middle of the
// screen (a panel, the menu), so that the keys of a running game stay the game's.
class PanelKeys : public engine::Behaviour {
 public:
  void Update() override;
  void LateUpdate() override;

  // The buttons and toggles a press would reach now, top row first, left to right.
  std::vector<engine::GameObject*> Pressable() const;
  engine::GameObject* Focused() const { return _focused.get(); }

 private:
  bool InterfaceOnTop() const;
  void Press(engine::GameObject& target);
  void PaintRing();
  engine::Ref<engine::GameObject> _focused;
  engine::GameObject* _ring = nullptr;
  // A dark outline under the palette's focus colour, so that the ring shows on any ground.
  engine::GameObject* _edges[8] = {};
};

// Adds the panel keys to every scene.
void InstallPanelKeys(engine::Engine& engine);
