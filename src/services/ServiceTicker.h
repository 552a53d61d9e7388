#pragma once

#include <functional>

#include "engine/GameObject.h"

namespace engine {
class Engine;
}

namespace services {

// Drives services from the engine's frame: every scene gets a hidden object whose behaviour
// hands the frame's real time to `tick` in its Update (frame step 5), so the services' events
// reach the game on the main thread at a fixed point of the frame, paused game clock or not.
// `tick` must stay callable for as long as the engine loads scenes.
void AttachTicker(engine::Engine& engine, std::function<void(double realSeconds)> tick);

// The name of the hidden object.
inline constexpr const char* kTickerName = "~ServiceTicker";

class ServiceTicker : public engine::Behaviour {
 public:
  explicit ServiceTicker(std::function<void(double)> tick) : _tick(std::move(tick)) {}
  void Update() override;

 private:
  std::function<void(double)> _tick;
};

}  // namespace services
