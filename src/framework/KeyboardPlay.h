#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"

class Themes;

namespace keyboard {

// Presses the active, interactable UI button of that name as a tap would; false when there is
// none (a tool that is hidden or has no coins does nothing).
bool PressButton(engine::Scene& scene, const std::string& name);

// The arrows pressed this frame step (x, y) a cell each (Up raises y); true when one was pressed.
bool ArrowStep(const engine::Input& input, int& x, int& y);

// A pointer gesture made for the keys: the same down, moves and up a finger makes, in world
// coordinates, routed by the engine on the next frame.
class Finger {
 public:
  void Down(engine::Engine& engine, engine::Vec2 world);
  void Move(engine::Engine& engine, engine::Vec2 world);
  void Up(engine::Engine& engine);
  bool Held() const { return _held; }

 private:
  bool _held = false;
  engine::Vec2 _at;
};

}  // namespace keyboard

// The keyboard's cursor: a box outline over the cell or piece the next key acts on, in the
// palette's focus colour. Hidden until a key is used; a pointer press hides it again.
class KeyCursor : public engine::Behaviour {
 public:
  // Sorting layer above the game's pieces (scene data).
  int layer = 8;

  void Awake() override;
  void LateUpdate() override;
  // Shows the box centred at `world`, `size` world units wide and high.
  void Place(engine::Vec2 world, engine::Vec2 size);
  void Hide();
  bool Shown() const { return _shown; }

 private:
  void Paint();
  Themes* _themes = nullptr;
  // A dark outline under the palette's focus colour, so that the box shows on any ground.
  engine::GameObject* _edges[8] = {};
  engine::Vec2 _size{1, 1};
  bool _shown = false;
};

// Adds the cursor object to a game scene.
KeyCursor& CreateKeyCursor(engine::Scene& scene, int layer);
