/*
 * Turns scripted presses, keys and waits into engine frames. They all end in Step, where the hooks
 * run around the engine's own step and where quitting and the frame bound are checked.
 */
#include "scenario/Driver.h"

#include <cmath>

namespace scenario {

void Driver::Step(const engine::InputFrame& in) {
  // Once the app is asked to quit it runs no more frames.
  if (_engine.QuitRequested()) return;
  // With a bound of 10, a step asked for when the clock stands at 10 is dropped and flagged.
  if (_engine.clock().Frame() >= _lastFrame) {
    _refusedFrame = true;
    return;
  }
  if (_before) _before();
  _engine.Step(in);
  if (_after) _after();
}

void Driver::Frames(int count) {
  for (int i = 0; i < count && !_engine.QuitRequested(); ++i) {
    // Checked here too, so a huge count ends at the bound instead of looping through refused
    // steps.
    if (_engine.clock().Frame() >= _lastFrame) {
      _refusedFrame = true;
      return;
    }
    Step({});
  }
}

void Driver::Tick(double seconds) {
  Frames(static_cast<int>(std::lround(seconds * 60)));
}

void Driver::PointerAt(engine::PointerEvent::Type type, engine::Vec2 canvas) {
  engine::InputFrame in;
  in.pointer.push_back({type, canvas});
  // Up releases here. Canvas coordinates keep the point in place if the camera moves meanwhile.
  _lastCanvas = canvas;
  Step(in);
}

void Driver::Down(engine::Vec2 world) {
  PointerAt(engine::PointerEvent::Type::Down, _engine.WorldToCanvas(world));
}

void Driver::Move(engine::Vec2 world) {
  PointerAt(engine::PointerEvent::Type::Move, _engine.WorldToCanvas(world));
}

void Driver::Up() {
  PointerAt(engine::PointerEvent::Type::Up, _lastCanvas);
}

void Driver::Back() {
  engine::InputFrame in;
  in.back = true;
  Step(in);
}

void Driver::Key(engine::Key key) {
  engine::InputFrame in;
  in.keys.push_back(key);
  in.back = key == engine::Key::Escape;
  Step(in);
}

void Driver::Tap(engine::Vec2 world) {
  Down(world);
  Up();
}

void Driver::Drag(engine::Vec2 from, engine::Vec2 to, double seconds) {
  Down(from);
  // At least one move, so a drag of zero seconds still reaches `to`; 0.1 s gives 6 moves, the last
  // at fraction 1.
  int steps = std::max(1, static_cast<int>(std::lround(seconds * 60)));
  for (int i = 1; i <= steps; ++i) Move(engine::Lerp(from, to, static_cast<float>(i) / steps));
  Up();
}

bool Driver::Press(const std::string& name, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  engine::Scene* scene = _engine.scene();
  if (!scene) return fail("no scene is loaded");
  engine::GameObject* target = nullptr;
  for (auto* o : scene->AllObjects()) {
    // Hidden or dying namesakes are passed over, so a later usable one is found.
    if (o->name != name || !o->ActiveInHierarchy() || o->IsDestroying()) continue;
    if (o->button || o->toggle || o->collider) {
      target = o;
      break;
    }
  }
  if (!target) return fail("no visible button or collider named " + name);
  if (target->button && !target->button->interactable)
    return fail("button " + name + " is not interactable");
  engine::Vec2 canvas = target->IsUi() ? scene->PlaceOnCanvas(*target).rect.Center()
                                       : _engine.WorldToCanvas(target->WorldPosition());
  PointerAt(engine::PointerEvent::Type::Down, canvas);
  // The position was taken before the press, so the target is not touched again after a frame that
  // may destroy it.
  PointerAt(engine::PointerEvent::Type::Up, canvas);
  return true;
}

}  // namespace scenario
