#pragma once

#include "engine/InputFrame.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class GameObject;
class Input;
class Scene;

// Step 4 of the frame: the primary pointer's press goes to the topmost interactable UI element
// under it, else to the topmost world collider; that receiver gets the drags while it is held and
// the release wherever it happens. A held scroll area follows the pointer.
class PointerRouter {
 public:
  // Routes this frame's pointer events and fills the polling side, `input`.
  void Dispatch(Scene& scene, Vec2 canvasSize, Input& input, const InputFrame& in);
  // Forgets the receivers (the scene is gone).
  void Reset();

  // The topmost UI element under `canvas` that takes the pointer and can use it. A non-usable
  // element on top (a backdrop, a disabled button) blocks what lies under it: null and `blocked`.
  static GameObject* HitUi(const Scene& scene, Vec2 canvas, bool* blocked);
  // The topmost enabled world collider containing `world` (by sorting layer, then order; the
  // later object on a tie).
  static GameObject* HitWorld(const Scene& scene, Vec2 world);

 private:
  Ref<GameObject> _pointerReceiver;  // world collider that took the press
  Ref<GameObject> _uiPressed;        // UI element that took the press
  float _scrollGrab = 0;             // canvas y of the last event, where a scroll drag moves from
};

}  // namespace engine
