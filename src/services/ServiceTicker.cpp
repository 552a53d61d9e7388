/*
 * Hands each frame's real time to a callback through a hidden object in the scene.
 */
#include "services/ServiceTicker.h"

#include "engine/Engine.h"

namespace services {

void ServiceTicker::Update() {
  _tick(engine().clock().RealDeltaTime());
}

void AttachTicker(engine::Engine& engine, std::function<void(double)> tick) {
  auto add = [tick](engine::Scene& scene) {
    scene.Create(kTickerName).AddBehaviour<ServiceTicker>(tick);
  };
  engine.OnSceneLoaded(add);
  // A scene already current gets its ticker here, without waiting for a load.
  if (engine.scene()) add(*engine.scene());
}

}  // namespace services
