#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Engine.h"

namespace scenario {

// Drives a headless engine with fixed 1/60 s frames and pointer input in world coordinates.
// Shared by the scenario runner, the test harness and the bots.
class Driver {
 public:
  explicit Driver(engine::Engine& engine) : _engine(engine) {}

  void Frames(int count);
  // Whole frames for the given game-independent seconds (rounded to the nearest frame).
  void Tick(double seconds);
  void Down(engine::Vec2 world);
  void Move(engine::Vec2 world);
  void Up();
  // Down, one frame, up.
  void Tap(engine::Vec2 world);
  // One frame with the phone's back key (Escape on the desktop) pressed.
  void Back();
  // One frame with the key pressed (Escape also presses back).
  void Key(engine::Key key);
  // Down at `from`, moves over the frames of `seconds`, up at `to`.
  void Drag(engine::Vec2 from, engine::Vec2 to, double seconds);
  // A press at the centre of the active object of that name: a UI button or toggle, or any object
  // with a collider. False, with the reason, when there is none or the button is not interactable.
  bool Press(const std::string& name, std::string* error = nullptr);
  // Runs frames until the condition holds, at most `maxSeconds`; true when it held.
  // Called around every frame the driver runs (a window that shows a bot playing presents each
  // frame and measures it). Either may be empty.
  void SetFrameHooks(std::function<void()> before, std::function<void()> after) {
    _before = std::move(before);
    _after = std::move(after);
  }
  // No frame past this one runs (a bound on what a script or a fuzzer's input may ask for).
  void SetLastFrame(int64_t frame) { _lastFrame = frame, _refusedFrame = false; }
  int64_t LastFrame() const { return _lastFrame; }
  // Whether a frame was asked for past the last one since it was set.
  bool RefusedFrame() const { return _refusedFrame; }

  template <class Pred>
  bool RunUntil(Pred condition, double maxSeconds) {
    int limit = static_cast<int>(maxSeconds * 60 + 0.5);
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      Frames(1);
    }
    return condition();
  }

 private:
  void PointerAt(engine::PointerEvent::Type type, engine::Vec2 canvas);
  void Step(const engine::InputFrame& in);
  engine::Engine& _engine;
  std::function<void()> _before, _after;
  engine::Vec2 _lastCanvas;
  int64_t _lastFrame = INT64_MAX;
  bool _refusedFrame = false;
};

}  // namespace scenario
